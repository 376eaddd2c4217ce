/*
 * Runs the whole start-up in temporary program folders that lack something it needs, and checks
 * where it stops. Each test spoils or renames a file or holds a lock, runs the harness and reads
 * the outcome from the recorded dialogs or from gConfigFile, the global naming the configuration
 * file in use. The folders have no database file, so a run that passes the earlier checks still
 * ends there, which the later tests use as proof of how far it got.
 */
#include "DialogService.h"
#include "ScriptedDialogs.h"
#include "StartupHarness.h"
#include "TempProgramFolder.h"
#include "TestDatabase.h"

#include <QFile>
#include <QLockFile>

#include <gtest/gtest.h>

// The exits before an account set is involved: each ends the run with its own message.
TEST(StartupExit, EachEarlyExitShowsItsMessage)
{
    struct Row
    {
        const char* name;
        // Called on the row's new folder before the start-up runs.
        std::function<void(TempProgramFolder&)> prepare;
        QStringList options;
        QString text;  // the start of the message
        QString title;
        int icon;
    };
    const QString noConfig = QStringLiteral("找不到参数文件，软件不能继续运行！");
    // The shop's server, with a password file that libpq would pass over (or, null, none at all).
    auto serverWithPassfile = [](const char* content, QFile::Permissions permissions) {
        // Captures by copy, because the returned function runs long after the outer parameters are
        // gone.
        return [=](TempProgramFolder& f) {
            f.writeConfigText("<configuration><system><database driver='pgsql' host='127.0.0.1' port='1' name='shop'"
                              " passfile='pg.pass' options='connect_timeout=2'/></system></configuration>");
            // Null leaves the configuration naming a file that does not exist, while an empty text
            // still creates one, so missing and empty are separate cases.
            if (!content)
                return;
            QFile file(f.filePath(QStringLiteral("pg.pass")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(content);
            file.close();
            // A new file gets its permissions from the process's umask, so they are set explicitly
            // to make the rows the same everywhere.
            ASSERT_TRUE(file.setPermissions(permissions));
        };
    };
    // libpq ignores a password file that group or others can access. Adding ReadOther to this pair
    // makes such a file, while the empty one keeps the accepted permissions and fails by its
    // content.
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    const QString passfileTold = QStringLiteral("不能连接数据库服务器上的数据库[shop]：数据库密码文件 ");
    // The title shows the stage reached: with a colon for trouble with the configuration file,
    // without one for the database. Only the start of each text is compared, as the rest can hold
    // paths or details.
    const Row rows[] = {
        {"no configuration file", [](TempProgramFolder& f) { QFile::remove(f.configFile()); }, {}, noConfig,
         QStringLiteral("错误："), DialogService::Critical},
        {"cfg names a missing file", [](TempProgramFolder&) {}, {QStringLiteral("cfg=other.Config")}, noConfig,
         QStringLiteral("错误："), DialogService::Critical},
        {"hidden configuration file",
         [](TempProgramFolder& f) { QFile::rename(f.configFile(), f.filePath(QStringLiteral(".hidden.Config"))); },
         {QStringLiteral("cfg=.hidden.Config")}, noConfig, QStringLiteral("错误："), DialogService::Critical},
        {"configuration is no XML", [](TempProgramFolder& f) { f.writeConfigText("<configuration><system>"); }, {},
         QStringLiteral("程序错误，初始化参数文件"), QStringLiteral("错误："), DialogService::Critical},
        {"database file missing", [](TempProgramFolder&) {}, {}, QStringLiteral("不能打开数据库文件["),
         QStringLiteral("错误"), DialogService::Critical},
        // A workstation started while the shop's server restarts, or with the network down.
        {"server not answering",
         [](TempProgramFolder& f) {
             // Nothing is expected to listen on port 1, and the timeout keeps the row short where
             // the connection is not refused at once.
             f.writeConfigText("<configuration><system><database driver='pgsql' host='127.0.0.1' port='1' name='shop'"
                               " options='connect_timeout=2'/></system></configuration>");
         },
         {}, QStringLiteral("不能连接数据库服务器上的数据库[shop]：服务器没有响应或拒绝了连接"), QStringLiteral("错误"),
         DialogService::Critical},
        // libpq says only that no password was supplied.
        {"password file missing", serverWithPassfile(nullptr, {}), {}, passfileTold, QStringLiteral("错误"),
         DialogService::Critical},
        {"password file readable by others", serverWithPassfile("*:*:*:*:secret\n", ownerOnly | QFile::ReadOther), {},
         passfileTold, QStringLiteral("错误"), DialogService::Critical},
        {"password file empty", serverWithPassfile("", ownerOnly), {}, passfileTold, QStringLiteral("错误"),
         DialogService::Critical},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Declared before the harness and so destroyed after it: the harness shuts the program
        // down while the folder still exists.
        TempProgramFolder folder;  // its database file data.db does not exist
        row.prepare(folder);
        StartupHarness harness;
        ScriptedDialogs dialogs;
        EXPECT_FALSE(harness.run(folder.path(), row.options));
        // Exactly one box, since a second would mean that the run went on after its exit. It is an
        // ASSERT because the lines below read the last dialog.
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_TRUE(dialogs.last().text.startsWith(row.text)) << dialogs.last().text.toStdString();
        EXPECT_FALSE(dialogs.last().text.isEmpty());
        EXPECT_EQ(dialogs.last().title, row.title);
        EXPECT_EQ(dialogs.last().icon, row.icon);
    }
}

TEST(StartupExit, CfgWithoutSeparatorNamesAFileOfTheProgramFolder)
{
    TempProgramFolder folder;
    ASSERT_TRUE(QFile::rename(folder.configFile(), folder.filePath(QStringLiteral("Shop.Config"))));
    StartupHarness harness;
    ScriptedDialogs dialogs;
    // The option name is in capitals here and in small letters in the table above; both must work.
    EXPECT_FALSE(harness.run(folder.path(), {QStringLiteral("CFG=Shop.Config")}));
    // The bare name must have become a full path in the program folder, not in the current
    // directory.
    EXPECT_EQ(gConfigFile, folder.filePath(QStringLiteral("Shop.Config")));
    // It got as far as the database, which the folder does not have.
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("错误"));
}

TEST(StartupExit, FallsBackToTheOldConfigurationName)
{
    TempProgramFolder folder;
    ASSERT_TRUE(QFile::rename(folder.configFile(), folder.filePath(QStringLiteral("raDurod.exe.Config"))));
    StartupHarness harness;
    ScriptedDialogs dialogs;
    // The result is not checked, as the run ends at the missing database anyway; only the
    // configuration file it picked matters.
    harness.run(folder.path());
    EXPECT_EQ(gConfigFile, folder.filePath(QStringLiteral("raDurod.exe.Config")));
}

TEST(StartupExit, SecondInstanceIsRefusedOnlyWhenMultiThreadIsFalse)
{
    TempProgramFolder folder;
    // The test holds the lock that a running program would hold. Folder and name must match those
    // the harness starts with, or the run would look at another lock.
    QLockFile running(InstanceLockPath(folder.path(), QStringLiteral("garagedesk")));
    ASSERT_TRUE(running.tryLock(0));
    const QString refused = QStringLiteral("程序正在运行，不能启动另一个主窗体");
    // The option name is matched in any case but its value is not: "False" does not count as
    // false, so that run goes on like one without the option.
    const struct
    {
        QStringList options;
        bool refusedExpected;
    } rows[] = {
        {{QStringLiteral("MultiThread=false")}, true},
        {{QStringLiteral("multithread=false")}, true},
        {{QStringLiteral("MultiThread=False")}, false},
        {{}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.options.join(QLatin1Char(' ')).toStdString());
        StartupHarness harness;
        ScriptedDialogs dialogs;
        // False in every row, because a run that is not refused still fails at the database. The
        // first message tells the two apart.
        EXPECT_FALSE(harness.run(folder.path(), row.options));
        ASSERT_FALSE(dialogs.shown().isEmpty());
        EXPECT_EQ(dialogs.shown().first().text == refused, row.refusedExpected);
        if (row.refusedExpected) {
            EXPECT_EQ(dialogs.shown().first().title, QStringLiteral("提示："));
            EXPECT_EQ(dialogs.shown().first().icon, int(DialogService::Information));
        }
    }
}
