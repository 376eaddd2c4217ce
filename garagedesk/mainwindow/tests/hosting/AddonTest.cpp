/*
 * Runs add-on menu items through a real main window and compares three records: the probe's own
 * log of the calls it received, the prompts the runner showed, and the log and action lines the
 * fixture collects. SetUp installs the probe as a plug-in file and adds three programs that use it
 * or have no class. The tests then start them by menu code or by program id, with the rights, the
 * account or the probe's behaviour changed beforehand.
 */
#include "HostingFixture.h"

#include "AddonRunner.h"
#include "ClassRegistry.h"
#include "UserAccounts.h"
#include "UserRights.h"
#include "frmMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

class AddonTest : public HostingFixture
{
protected:
    void SetUp() override
    {
        // Comes first because it provides the program folder, the database and the window used
        // below. A failed ASSERT in it leaves only that function, hence the check that follows.
        HostingFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The add-on is a plug-in file in the program folder's plugin folder, found by class identifier.
        const QString plugin = programFolder().filePath(QStringLiteral("plugin/") + QFileInfo(QStringLiteral(GD_TEST_ADDONPROBE)).fileName());
        ASSERT_TRUE(QFile::copy(QStringLiteral(GD_TEST_ADDONPROBE), plugin));
        // The registry is one instance for the whole process, so TearDown has to unregister the
        // class and put the application's folder back.
        ClassRegistry::instance().setProgramFolder(programFolder().path());
        QString error;
        ASSERT_TRUE(ClassRegistry::instance().registerPluginFile(plugin, &error)) << error.toStdString();
        qputenv("GDTEST_ADDON_LOG", programFolder().filePath(QStringLiteral("addon.log")).toUtf8());
        // Prompts go into a list instead of the window; an empty entry is a prompt being cleared.
        window().addons().setPrompt([this](const QString& text, int) { prompts.append(text); });
        // Three cases: type 230 with a command line and a class, type 210 with a class, and type
        // 210 without one.
        addProgram(500230, 230, QStringLiteral("5001"), QStringLiteral("维修设置"), QStringLiteral("x=1"),
                   QStringLiteral("addonprobe.AddonProbe"));
        addProgram(500210, 210, QStringLiteral("5002"), QStringLiteral("维修设置二"), QString(),
                   QStringLiteral("addonprobe.AddonProbe"));
        addProgram(500211, 210, QStringLiteral("5003"), QStringLiteral("无插件"));
    }

    void TearDown() override
    {
        // Environment variables outlive a test. Clearing them here also covers a test that stopped
        // at an ASSERT before its own qunsetenv.
        qunsetenv("GDTEST_ADDON_LOG");
        qunsetenv("GDTEST_ADDON_INIT");
        qunsetenv("GDTEST_ADDON_THROW");
        ClassRegistry::instance().unregister(QStringLiteral("addonprobe.AddonProbe"));
        ClassRegistry::instance().setProgramFolder(QCoreApplication::applicationDirPath());
        HostingFixture::TearDown();
    }

    // One entry per line of the probe's log. A file that was never written gives an empty list,
    // which is how the tests see that the add-on was not even created.
    QStringList calls()
    {
        QFile file(programFolder().filePath(QStringLiteral("addon.log")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QStringList prompts;
};

TEST_P(AddonTest, TypeTwoThirtyGetsItsParametersFirst)
{
    EXPECT_TRUE(open(QStringLiteral("5001")));
    // The whole list is compared, so the order counts too. The probe writes the Init line from the
    // parameters it holds at that moment, so all four must be filled in before Init is called.
    EXPECT_EQ(calls(), (QStringList{QStringLiteral("created"),
                                    QStringLiteral("Init|ProgID=500230;ModeCode=system;Caption=维修设置;CommandLine=x=1"),
                                    QStringLiteral("Action"), QStringLiteral("Clear")}));
    EXPECT_EQ(prompts, (QStringList{QStringLiteral("正在初始化[测试插件]对象"), QStringLiteral("正在运行测试插件"), QString()}));
    // Entries read "program id:message"; this action is recorded under program id 0, not 500230.
    EXPECT_TRUE(actions.contains(QStringLiteral("0:操作插件[测试插件]")));
    EXPECT_TRUE(logged.contains(QStringLiteral("1:检查外接程序的程序权限操作，progID=500230")));
    EXPECT_EQ(tabKeys().size(), 1);
}

TEST_P(AddonTest, TypeTwoTenGetsNone)
{
    EXPECT_TRUE(open(QStringLiteral("5002")));
    // Nothing follows the bar: the parameter collection was still empty when Init ran.
    EXPECT_EQ(calls(), (QStringList{QStringLiteral("created"), QStringLiteral("Init|"), QStringLiteral("Action"),
                                    QStringLiteral("Clear")}));
    EXPECT_EQ(prompts, (QStringList{QStringLiteral("正在初始化测试插件对象"), QStringLiteral("正在运行测试插件"), QString()}));
}

TEST_P(AddonTest, NothingOfTheAddOnRunsWithoutTheRight)
{
    // The right on the menu item is the same program's right; a user may lose it while the menu is up.
    ASSERT_TRUE(UserAccounts::setRights(db(), adminId(), 500210, {}));
    ASSERT_TRUE(UserAccounts::setRights(db(), adminId(), 500230, {}));
    // Called on the window directly, without going through the menu item, so the runner's own
    // check of the right is what refuses.
    window().RunPluginMenuEx(QStringLiteral("500210"));
    window().RunPluginMenu(500230, QStringLiteral("system"), QStringLiteral("维修设置"));
    // Not even "created" is there, so the right is checked before the object is made.
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_EQ(logged.count(QStringLiteral("2:没有运行权限，请检查后再试")), 2);
    EXPECT_EQ(prompts, (QStringList{QString(), QString()}));
}

TEST_P(AddonTest, RefusalsAndFailures)
{
    // The probe reads the variable at each call, so setting it just before the run is enough. A
    // refused Init must skip Action but still end with Clear.
    qputenv("GDTEST_ADDON_INIT", "false");
    window().RunPluginMenu(500230, QStringLiteral("system"), QStringLiteral("维修设置"));
    EXPECT_FALSE(calls().contains(QStringLiteral("Action")));
    EXPECT_TRUE(calls().contains(QStringLiteral("Clear")));
    qunsetenv("GDTEST_ADDON_INIT");

    qputenv("GDTEST_ADDON_THROW", "Action");
    window().RunPluginMenuEx(QStringLiteral("500210"));
    // The exception's text has to arrive in the log at level 8, and the prompt has to be cleared
    // although Action never returned.
    EXPECT_TRUE(logged.contains(QStringLiteral("8:程序执行错误，原因：probe fault")));
    EXPECT_EQ(prompts.last(), QString());

    // The probe's log keeps growing through this test, so the runs without a class are checked by
    // an unchanged line count.
    const int before = int(calls().size());
    window().RunPluginMenuEx(QStringLiteral("500211"));  // no class in the program's record
    window().RunPluginMenu(0, QString(), QString());
    window().RunPluginMenuEx(QStringLiteral("  "));
    EXPECT_EQ(calls().size(), before);
    // Three calls but two messages: one of them ends without this line.
    EXPECT_EQ(logged.count(QStringLiteral("4:插件未定义！")), 2);
}

TEST_P(AddonTest, SignInNoLongerValid)
{
    // The user is switched off while signed in: an add-on is not run and the refusal is logged; a
    // program without an add-on ends as it always does, with the default prompt.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE su_user SET inactive = 1 WHERE id = %1").arg(adminId())));
    window().RunPluginMenu(500211, QStringLiteral("system"), QStringLiteral("无插件"));
    EXPECT_EQ(prompts, QStringList{QString()});
    // Log entries start with their level, so the pattern picks out those of level 2.
    EXPECT_TRUE(logged.filter(QRegularExpression(QStringLiteral("^2:"))).isEmpty());

    // Emptied so that the check below sees the add-on runs only. The log needs no clearing, as it
    // was just shown to hold no level 2 entry; the two counted below come from these two runs.
    prompts.clear();
    window().RunPluginMenu(500230, QStringLiteral("system"), QStringLiteral("维修设置"));
    window().RunPluginMenuEx(QStringLiteral("500210"));
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_TRUE(prompts.isEmpty());
    EXPECT_EQ(logged.filter(QRegularExpression(QStringLiteral("^2:"))).size(), 2);
}

GD_INSTANTIATE_DB_TEST(AddonTest);

} // namespace
