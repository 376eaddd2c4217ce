#pragma once

#include "ScriptedDialogs.h"
#include "SystemObject.h"
#include "TempProgramFolder.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// A program folder of its own for each test: the class registry looks there, the windows read and
// write its configuration file, the probe plug-ins are copied into its plugin folder under the
// names a test gives (the scan takes them in name order), and the log and action records and the
// status prompts of the run are kept.
class PluginFolderFixture : public ::testing::Test
{
protected:
    // The name the probe library is placed under where a test gives none of its own.
    static inline const QString probesFile = QStringLiteral("libbbb_probes.so");

    void SetUp() override;
    void TearDown() override;

    // Copies the probe library into plugin/<name> and registers its classes there.
    void placeProbes(const QString& name = probesFile);
    // Copies the library whose classes offer no plug-in interface into plugin/<name>.
    void placePlain(const QString& name);
    // A file with a library's name that is no library.
    void placeBroken(const QString& name);
    // The probe library's first 8 KB, as a copy cut short would lie there: the segments that the
    // loader maps reach past the end of the file.
    void placeCutShort(const QString& name);
    // Withdraws one class identifier from the registrations, its library staying in the folder.
    void unregister(const QString& classId);
    void writeConfig(const QByteArray& systemChildren);
    QByteArray configBytes() const;

    // The log records of a level, as written.
    QStringList loggedAt(int level) const;

    SystemObject m_system;
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    QStringList logged;   // "level:text"
    QStringList actions;  // "progId:text"
    QStringList prompts;

private:
    void copyInto(const QString& source, const QString& name);
    QString m_oldFolder;
};
