/*
 * Sets up and takes down the process-wide state a plug-in scan depends on: the registry's program
 * folder, the log and action handlers, and the journal with its switches. The place functions then
 * put whole, plain or damaged libraries under plugin/, and a window opened afterwards scans them.
 * They write beneath m_folder, so SetUp has to come first. The handlers fill logged and actions,
 * while prompts is only emptied here and filled by the test's own callback.
 */
#include "PluginFolderFixture.h"

#include "AppInfo.h"
#include "ClassRegistry.h"
#include "ProbeJournal.h"
#include "StartupHooks.h"

#include <QDir>
#include <QFile>

void PluginFolderFixture::SetUp()
{
    // The records are emptied here because some tests call TearDown and SetUp again for each case
    // on the same fixture object.
    logged.clear();
    actions.clear();
    prompts.clear();
    // TearDown leaves the folder in place; it is replaced here or goes with the fixture.
    m_folder = std::make_unique<TempProgramFolder>();
    ASSERT_TRUE(m_folder->isValid());
    m_system.AppInfo()->setConfigFileName(m_folder->configFile());
    m_system.AppInfo()->setAppPath(m_folder->path());
    // Read before the registry is redirected, so that TearDown can put it back.
    m_oldFolder = ClassRegistry::instance().programFolder();
    ClassRegistry::instance().setProgramFolder(m_folder->path());
    ProbeJournal::clear();
    // A record of level 4 with the text "x" is kept as "4:x", the form loggedAt takes apart.
    StartupHooks::setLogHandler([this](const QString& text, int level, const QString&) {
        logged.append(QString::number(level) + QLatin1Char(':') + text);
    });
    StartupHooks::setActionHandler([this](const QString& text, int progId, const QString&) {
        actions.append(QString::number(progId) + QLatin1Char(':') + text);
    });
    m_dialogs = std::make_unique<ScriptedDialogs>();
}

void PluginFolderFixture::TearDown()
{
    m_dialogs.reset();
    // Both handlers capture this, so they must be gone before the fixture is destroyed.
    StartupHooks::setLogHandler({});
    StartupHooks::setActionHandler({});
    ClassRegistry::instance().setProgramFolder(m_oldFolder);
    ProbeJournal::clear();
}

void PluginFolderFixture::copyInto(const QString& source, const QString& name)
{
    const QString target = m_folder->filePath(QStringLiteral("plugin/") + name);
    // QFile::copy does not overwrite, so a name can be used once per folder. A failed assertion
    // leaves only this function; the caller carries on.
    ASSERT_TRUE(QFile::copy(source, target)) << target.toStdString();
}

void PluginFolderFixture::placeProbes(const QString& name)
{
    copyInto(QStringLiteral(GD_TEST_PLUGINPROBES), name);
    QDir(m_folder->path()).mkpath(QStringLiteral("classes.d"));
    QByteArray text = "REGEDIT4\n\n";
    for (const char* probe :
         {"RunPointPlugin", "SilentPlugin", "PrintFunction", "PluginAndFunction", "ProbeChannel", "ProbeAddon"}) {
        // For "libbbb_probes.so" the first section maps pluginprobes.RunPointPlugin to
        // "plugin/libbbb_probes.so", a path relative to the program folder.
        text += "[HKEY_CLASSES_ROOT\\pluginprobes." + QByteArray(probe) + "]\n\"Library\"=\"plugin/" + name.toUtf8()
                + "\"\n\n";
    }
    // The fragment's name is fixed, so a second call under another library name replaces the
    // registrations of the first.
    QFile fragment(m_folder->filePath(QStringLiteral("classes.d/pluginprobes.reg")));
    ASSERT_TRUE(fragment.open(QIODevice::WriteOnly));
    fragment.write(text);
}

void PluginFolderFixture::placePlain(const QString& name)
{
    copyInto(QStringLiteral(GD_TEST_PLAINPROBES), name);
}

void PluginFolderFixture::placeBroken(const QString& name)
{
    QFile file(m_folder->filePath(QStringLiteral("plugin/") + name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a library");
}

void PluginFolderFixture::placeCutShort(const QString& name)
{
    QFile probes(QStringLiteral(GD_TEST_PLUGINPROBES));
    ASSERT_TRUE(probes.open(QIODevice::ReadOnly));
    const QByteArray bytes = probes.readAll();
    QFile file(m_folder->filePath(QStringLiteral("plugin/") + name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // left() returns everything when there are fewer bytes, so the copy is cut short only while
    // the library is larger than 8192 bytes.
    file.write(bytes.left(8192));
}

void PluginFolderFixture::unregister(const QString& classId)
{
    QString error;
    ASSERT_TRUE(ClassRegistry::instance().unregister(classId, &error)) << error.toStdString();
}

void PluginFolderFixture::writeConfig(const QByteArray& systemChildren)
{
    ASSERT_TRUE(m_folder->writeConfigText("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<configuration><system>"
                                          + systemChildren + "</system></configuration>\n"));
}

QByteArray PluginFolderFixture::configBytes() const
{
    QFile file(m_folder->configFile());
    // A file that cannot be opened gives the same empty result as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList PluginFolderFixture::loggedAt(int level) const
{
    QStringList texts;
    // The colon belongs to the prefix, so level 1 does not match "10:text"; colons within the text
    // itself are kept.
    const QString prefix = QString::number(level) + QLatin1Char(':');
    for (const QString& line : logged) {
        if (line.startsWith(prefix))
            texts.append(line.mid(prefix.size()));
    }
    return texts;
}
