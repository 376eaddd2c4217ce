#include "ClassRegistry.h"
#include "DialogService.h"
#include "LogBoxes.h"
#include "LogSettings.h"
#include "LogWriter.h"
#include "Logging.h"
#include "PluginRunner.h"
#include "ScriptedDialogs.h"
#include "StartupHarness.h"
#include "TempProgramFolder.h"
#include "TestDatabase.h"
#include "bCommon.h"
#include "modCreateObj.h"

#include <QFile>

#include <gtest/gtest.h>

// The plug-in runners on their own: a program folder, its log, no database.
class PluginRunnerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetProgramFolder(m_folder.path());
        ClassRegistry::instance().setProgramFolder(m_folder.path());
        gConfigFile = m_folder.configFile();
        m_writer.Open(gConfigFile);
        m_writer.Init(m_folder.path(), m_settings);
        Logging::install(&m_writer, nullptr);
        LogBoxes::install();
    }
    void TearDown() override
    {
        LogBoxes::uninstall();
        Logging::uninstall();
        SetProgramFolder(QString());
    }
    QStringList log() const { return StartupHarness::logLines(m_folder.path()); }

    TempProgramFolder m_folder;
    LogSettings m_settings;
    LogWriter m_writer;
    StartupHarness m_harness;
    ScriptedDialogs m_dialogs;  // the program's log boxes show warnings and errors
};

TEST_F(PluginRunnerTest, ConfiguredPluginsLogTheirFailuresAndAFaultEndsTheRunPoint)
{
    const QString plugin = StartupHarness::installPlugin(m_folder.path(), QStringLiteral(GD_TEST_STARTPROBE));
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(StartupHarness::addConfiguredPlugin(gConfigFile, QStringLiteral("true"), 100,
                                                        QStringLiteral("StartProbe"), plugin));
    const struct
    {
        const char* variable;
        int runs;         // how many Run calls reached the plug-in
        QString logged;   // a record of the run point
    } rows[] = {
        {nullptr, 2, QStringLiteral("运行插件[StartProbe]")},
        {"GDTEST_PLUGIN_FAIL", 2, QStringLiteral("StartProbe不允许\\n\\n程序继续运行！")},
        {"GDTEST_PLUGIN_THROW", 1, QStringLiteral("插件运行时发生错误，原因：probe fault")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.variable ? row.variable : "plain");
        QFile::remove(m_folder.filePath(QStringLiteral("log/") + QFileInfo(m_writer.fileName()).fileName()));
        StartupHarness harness;
        Logging::install(&m_writer, nullptr);
        LogBoxes::install();
        if (row.variable)
            qputenv(row.variable, "StartProbe");
        RunPlugins(100);
        RunPlugins(101);
        EXPECT_EQ(harness.pluginRuns().size(), row.runs);
        const QString all = log().join(QLatin1Char('\n'));
        EXPECT_TRUE(all.contains(row.logged)) << all.toStdString();
        // A plug-in that refuses or fails is a warning the user sees; one that ran is not.
        EXPECT_EQ(m_dialogs.texts().filter(QStringLiteral("StartProbe不允许")).size(), row.variable && row.runs == 2 ? 2 : 0);
        EXPECT_EQ(m_dialogs.texts().filter(QStringLiteral("probe fault")).size(), row.variable && row.runs == 1 ? 1 : 0);
        DialogService::script().clear();
    }
}

// A file of the plugin folder that is no whole library (no library at all, or a library cut short,
// which the loader would map past its end) holds no plug-in that could have its say: it is
// reported and skipped at both run points, the plug-ins after it still run, and it keeps no one
// from signing in (taking the file away would do no more).
TEST_F(PluginRunnerTest, AFileThatIsNoWholeLibraryIsReportedAndSkipped)
{
    QFile probe(QStringLiteral(GD_TEST_LOGINPROBE));
    ASSERT_TRUE(probe.open(QIODevice::ReadOnly));
    const QByteArray library = probe.readAll();
    StartupHarness::installPlugin(m_folder.path(), QStringLiteral(GD_TEST_LOGINPROBE));
    const struct
    {
        const char* name;
        QByteArray bytes;
    } rows[] = {
        {"no library", "not a library"},
        {"cut short", library.left(8192)},  // inside the segments the loader maps
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QFile bad(m_folder.filePath(QStringLiteral("plugin/aaa.so")));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
        bad.write(row.bytes);
        bad.close();
        StartupHarness harness;
        Logging::install(&m_writer, nullptr);
        LogBoxes::install();
        DialogService::script().clear();

        EXPECT_EQ(sfDoPlugUI(301), QString());
        EXPECT_EQ(harness.pluginRuns(), QStringList{QStringLiteral("LoginOpenProbe|nosystem|")});
        EXPECT_EQ(sfDoPlugUI(302), QString());
        EXPECT_EQ(harness.pluginRuns().size(), 2);

        const QStringList shown = m_dialogs.texts().filter(QStringLiteral("sfDoPlugUI:aaa.so "));
        EXPECT_EQ(shown.size(), 2) << m_dialogs.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(log().join(QLatin1Char('\n')).contains(QStringLiteral("sfDoPlugUI:aaa.so")));
    }
}

TEST_F(PluginRunnerTest, ClassesComeStraightFromTheFile)
{
    const QString plugin = StartupHarness::installPlugin(m_folder.path(), QStringLiteral(GD_TEST_LOGINPROBE));
    QList<ClassEntry> entries;
    ASSERT_TRUE(ListTypeLibClasses(plugin, entries));
    QStringList names;
    for (const ClassEntry& entry : entries)
        names.append(entry.classId);
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("loginprobe.LoginCheckProbe"), QStringLiteral("loginprobe.LoginOpenProbe")}));

    for (const QString& name : {QStringLiteral("logincheckprobe"), QStringLiteral("loginprobe.LoginCheckProbe")}) {
        std::unique_ptr<QObject> object(CreateObjectFromFile(plugin, name));
        EXPECT_NE(object, nullptr) << name.toStdString();
    }
    EXPECT_EQ(CreateObjectFromFile(plugin, QStringLiteral("Nothing")), nullptr);
    QList<ClassEntry> none;
    EXPECT_FALSE(ListTypeLibClasses(m_folder.filePath(QStringLiteral("plugin/missing.so")), none));
    EXPECT_TRUE(none.isEmpty());
}
