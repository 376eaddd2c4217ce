#pragma once

#include "bMain.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// What every start-up test needs around a run of Main: a per-user registry of its own, the
// start-up's windows replaced by scripted ones, a file the probe plug-ins report to, and the
// log records of the run.
class StartupHarness
{
public:
    StartupHarness();
    ~StartupHarness();

    // Runs Main with the program file programFolder/garagedesk and the options.
    bool run(const QString& programFolder, const QStringList& options = {});
    // Lines of the run's log files below programFolder/log, oldest first.
    static QStringList logLines(const QString& programFolder);
    // Lines the probe plug-ins wrote.
    QStringList pluginRuns() const;
    // Puts a test plug-in into the folder's plugin/ folder; its path there.
    static QString installPlugin(const QString& programFolder, const QString& builtFile);
    // Adds a plug-in entry to the configuration file.
    static bool addConfiguredPlugin(const QString& configFile, const QString& active, int style,
                                    const QString& className, const QString& fileName);

    // A sign-in that succeeds with that user and password (and then asks the 302 plug-ins,
    // signing out again on a veto, as the sign-in window does).
    void signInAs(const QString& user, const QString& password);

    // The windows of a real run, as they were before the harness replaced them.
    const StartupWindows& realWindows() const { return m_saved; }

    QString vetoText;
    int splashShown = 0;
    QList<int> splashClosed;

private:
    QTemporaryDir m_dir;
    StartupWindows m_saved;
};
