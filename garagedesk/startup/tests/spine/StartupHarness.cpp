/*
 * Runs the program's start-up inside a test process, with its windows replaced by hooks and its
 * settings kept in a temporary folder. The constructor saves the hooks and installs quiet ones,
 * run enters Main, and the destructor shuts down and puts the hooks back. Plug-ins report through
 * a file named in an environment variable, which pluginRuns reads.
 */
#include "StartupHarness.h"

#include "AppInfo.h"
#include "PluginRunner.h"
#include "Registry.h"
#include "SecurityObject.h"
#include "SystemObject.h"
#include "XmlHelper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

StartupHarness::StartupHarness() : m_saved(startupWindows())
{
    Registry::setUserFolder(m_dir.filePath(QStringLiteral("registry")));
    qputenv("GDTEST_PLUGIN_LOG", m_dir.filePath(QStringLiteral("plugin-runs.txt")).toLocal8Bit());
    StartupWindows& windows = startupWindows();
    // Nobody signs in unless a test calls signInAs after construction.
    windows.signIn = [] {};
    // This hook and the next capture the harness itself, so they must not outlive it; the
    // destructor replaces them.
    windows.showSplash = [this] { ++splashShown; };
    windows.closeSplash = [this](int delay) { splashClosed.append(delay); };
    windows.openMainWindow = nullptr;
    windows.openAlertWindow = nullptr;
}

StartupHarness::~StartupHarness()
{
    // Shut down first, while the hooks and the temporary folder are still in place.
    ShutDown();
    startupWindows() = m_saved;
    qunsetenv("GDTEST_PLUGIN_LOG");
    // Tests set these two themselves; left behind, they would make plug-ins fail in the next test.
    qunsetenv("GDTEST_PLUGIN_FAIL");
    qunsetenv("GDTEST_PLUGIN_THROW");
}

bool StartupHarness::run(const QString& programFolder, const QStringList& options)
{
    // The first argument stands where a program finds its own path, so its folder part names the
    // program folder.
    return Main(QStringList{programFolder + QStringLiteral("/garagedesk")} + options);
}

QStringList StartupHarness::logLines(const QString& programFolder)
{
    QStringList lines;
    const QDir folder(programFolder + QStringLiteral("/log"));
    for (const QString& name : folder.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            lines += QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    return lines;
}

QStringList StartupHarness::pluginRuns() const
{
    QFile file(m_dir.filePath(QStringLiteral("plugin-runs.txt")));
    // No file means that no plug-in has reported, which is an empty list and not an error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString StartupHarness::installPlugin(const QString& programFolder, const QString& builtFile)
{
    const QString target = programFolder + QStringLiteral("/plugin/") + QFileInfo(builtFile).fileName();
    // QFile::copy does not overwrite, so an earlier copy has to go first.
    QFile::remove(target);
    QFile::copy(builtFile, target);
    return target;
}

bool StartupHarness::addConfiguredPlugin(const QString& configFile, const QString& active, int style,
                                         const QString& className, const QString& fileName)
{
    XmlHelper xml;
    if (!xml.OpenFromFile(configFile))
        return false;
    // Created only when absent, so a second call adds to the same list.
    if (xml.NodeCount(QStringLiteral("/configuration/system/plugins")) == 0)
        xml.InsertNode(QStringLiteral("/configuration/system"), QStringLiteral("plugins"));
    xml.InsertNode(QStringLiteral("/configuration/system/plugins"), QStringLiteral("plugin"), QVariant(),
                   QStringLiteral("active"), active);
    // XPath counts from 1, so the count after the insertion is the position of the new last entry:
    // plugin[1] on the first call, plugin[2] on the second.
    const QString entry =
        QStringLiteral("/configuration/system/plugins/plugin[%1]").arg(xml.NodeCount(QStringLiteral("/configuration/system/plugins/plugin")));
    xml.InsertNode(entry, QStringLiteral("friendlyname"), className);
    xml.InsertNode(entry, QStringLiteral("style"), QString::number(style));
    xml.InsertNode(entry, QStringLiteral("filename"), fileName);
    xml.InsertNode(entry, QStringLiteral("classname"), className);
    return xml.Save();
}

void StartupHarness::signInAs(const QString& user, const QString& password)
{
    // User and password are captured by value because the hook runs later, from within the
    // start-up.
    startupWindows().signIn = [this, user, password] {
        gSecurity->setUserName(user);
        if (!gSecurity->Login(password))
            return;
        // Runs only after a successful login. Any text left after trimming is a veto, which is
        // kept for the test and undoes the login before the application learns the user.
        vetoText = sfDoPlugUI(302).trimmed();
        if (!vetoText.isEmpty()) {
            gSecurity->Logout();
            return;
        }
        gSystem->AppInfo()->setUserID(gSecurity->UserID());
        gSystem->AppInfo()->setUserName(gSecurity->UserName());
    };
}
