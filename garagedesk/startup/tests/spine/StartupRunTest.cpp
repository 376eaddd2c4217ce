#include "AccountSetFixture.h"
#include "DialogService.h"
#include "ScriptedDialogs.h"
#include "SchemaSteps.h"
#include "Scrambler.h"
#include "SecurityObject.h"
#include "SetMemory.h"
#include "StartupHarness.h"
#include "UserSettings.h"
#include "ValueConverter.h"
#include "XPCombo.h"
#include "frmLogin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QWidget>

#include <memory>

#include <gtest/gtest.h>

namespace {

bool anyLineHas(const QStringList& lines, const QString& part)
{
    for (const QString& line : lines) {
        if (line.contains(part))
            return true;
    }
    return false;
}

const QString appName = QStringLiteral("汽修测试");

QString rememberedSet()
{
    return UserSettings::GetSetting(appName, QStringLiteral("main"), QStringLiteral("ZT"));
}

} // namespace

// Main against a program folder whose configuration names a fresh account set ("001", admin).
class StartupRunTest : public AccountSetFixture
{
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(programFolder().writeConfig(testDb().settings(), {{QStringLiteral("application.appname"), appName}}));
    }
    QString folder() { return programFolder().path(); }
    QStringList log() { return StartupHarness::logLines(folder()); }
    StartupHarness harness;
};

TEST_P(StartupRunTest, FullRunReachesTheMainWindowWithPluginsAndRecords)
{
    const QString plugin = StartupHarness::installPlugin(folder(), QStringLiteral(GD_TEST_STARTPROBE));
    const QString config = programFolder().configFile();
    ASSERT_TRUE(StartupHarness::addConfiguredPlugin(config, QStringLiteral("true"), 100, QStringLiteral("StartProbe"),
                                                    QStringLiteral("\\plugin\\") + QFileInfo(plugin).fileName()));
    ASSERT_TRUE(StartupHarness::addConfiguredPlugin(config, QStringLiteral("true"), 101,
                                                    QStringLiteral("startprobe.LoadedProbe"), plugin));
    // Not run: letter case of active counts, and the style must match the run point.
    ASSERT_TRUE(StartupHarness::addConfiguredPlugin(config, QStringLiteral("True"), 100, QStringLiteral("StartProbe"),
                                                    plugin));
    ASSERT_TRUE(StartupHarness::addConfiguredPlugin(config, QStringLiteral("true"), 102, QStringLiteral("StartProbe"),
                                                    plugin));
    // Configured, but there is no such file: logged, and the others still run.
    ASSERT_TRUE(StartupHarness::addConfiguredPlugin(config, QStringLiteral("true"), 101, QStringLiteral("Gone"),
                                                    QStringLiteral("plugin/gone.so")));
    harness.signInAs(adminName(), adminPassword());
    QWidget* opened = nullptr;
    startupWindows().openMainWindow = [&opened] {
        opened = new QWidget;
        opened->setObjectName(QStringLiteral("frmMain"));
        return opened;
    };

    ScriptedDialogs dialogs;
    ASSERT_TRUE(harness.run(folder()));
    std::unique_ptr<QWidget> mainWindow(opened);
    // The configured plug-in that is not there is the one thing the user is told.
    ASSERT_EQ(dialogs.shown().size(), 1) << dialogs.texts().join(u'|').toStdString();
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("插件[Gone]不能创建")));
    EXPECT_EQ(dialogs.last().icon, int(DialogService::Exclamation));
    EXPECT_TRUE(gSecurity->LoggedIn());
    EXPECT_EQ(rememberedSet(), QStringLiteral("默认帐套"));  // the only set is known by its name
    EXPECT_EQ(harness.splashShown, 1);
    EXPECT_EQ(harness.splashClosed, QList<int>{0});

    const QStringList runs = harness.pluginRuns();
    ASSERT_EQ(runs.size(), 2) << runs.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(runs[0], QStringLiteral("StartProbe|nosystem|configfileanme=%1;apppath=%2").arg(config, folder()));
    EXPECT_TRUE(runs[1].startsWith(QStringLiteral("LoadedProbe|system|configfileanme=%1;apppath=%2;systemperiod=")
                                       .arg(config, folder())));
    EXPECT_TRUE(runs[1].endsWith(QStringLiteral(";ztname=默认帐套")));

    const QStringList lines = log();
    for (const QString& part : {QStringLiteral("系统正常启动,登录操作"), QStringLiteral("操作员admin成功登录默认帐套"),
                                QStringLiteral("<user>admin</user><message>成功登录[默认帐套]！"),
                                QStringLiteral("<message>运行插件[StartProbe]</message>"),
                                QStringLiteral("<message>运行插件[LoadedProbe]</message>"),
                                QStringLiteral("插件[Gone]不能创建"), QStringLiteral("加载主工作窗体中...")})
        EXPECT_TRUE(anyLineHas(lines, part)) << part.toStdString();

    ShutDown();
    EXPECT_TRUE(anyLineHas(log(), QStringLiteral("<user>admin</user><message>正在注销用户并退出系统！")));
    EXPECT_EQ(gSystem, nullptr);
}

// The first start after an update in place: what the older build remembered without a set (the
// admin with the password, and the recent documents of a menu group) is offered by the set it was
// remembered for, ZT naming it; the sign-in window fills the password as before, and the values
// and documents are kept under the set from then on. The favourites stay the installation's.
TEST_P(StartupRunTest, TheFirstStartAfterTheUpdateFillsTheSignInWithWhatTheOlderBuildRemembered)
{
    ASSERT_TRUE(madeBeforeItsIdentity(db()));
    ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_accinformation SET item_value = '1' WHERE system_code = 'su' AND item_code = 'remerber'")));
    const QString main = QStringLiteral("main");
    UserSettings::SaveSetting(appName, main, QStringLiteral("LogonUser"), adminName());
    UserSettings::SaveSetting(appName, main, QStringLiteral("remerber"), QStringLiteral("1"));
    UserSettings::SaveSetting(appName, main, QStringLiteral("remerberString"),
                              Scrambler().Scramble(adminPassword(), Scrambler::userKey()));
    UserSettings::SaveSetting(appName, main, QStringLiteral("ZT"), QStringLiteral("默认帐套"));
    const QDir mode(folder() + QStringLiteral("/temp/mode"));
    ASSERT_TRUE(mode.mkpath(QStringLiteral(".")));
    for (const QString& name : {QStringLiteral("维修管理.mod"), QStringLiteral("Fav.fav")}) {
        QFile file(mode.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("nam=维修委托\r\ndat=100101\r\n");
    }

    QStringList offered;
    startupWindows().signIn = [&offered] {
        frmLogin window(gSystem, gSecurity);
        offered << window.findChild<XPCombo*>(QStringLiteral("CobUser"))->Text()
                << window.findChild<QLineEdit*>(QStringLiteral("Txt(2)"))->text();
        window.CheckLogin();
    };
    QWidget* opened = nullptr;
    startupWindows().openMainWindow = [&opened] { return opened = new QWidget; };
    ScriptedDialogs dialogs;
    ASSERT_TRUE(harness.run(folder()));
    std::unique_ptr<QWidget> mainWindow(opened);
    EXPECT_EQ(offered, (QStringList{adminName(), adminPassword()}));
    EXPECT_TRUE(gSecurity->LoggedIn());
    EXPECT_EQ(UserSettings::Keys(appName, main), QStringList{QStringLiteral("ZT")});
    EXPECT_EQ(mode.entryList(QDir::Files), QStringList{QStringLiteral("Fav.fav")});
    EXPECT_TRUE(QFileInfo::exists(QDir(SetMemory::recentFolder(*gSystem)).filePath(QStringLiteral("维修管理.mod"))));
    EXPECT_TRUE(anyLineHas(log(), QStringLiteral("旧版本保存的登录信息和最近常用单据已经归入帐套[001]")));
}

// The sign-in record names the installed version where the installation wrote one, and says
// nothing of an installed version where none was written.
TEST_P(StartupRunTest, TheSignInRecordNamesTheInstalledVersionOnlyWhereThereIsOne)
{
    for (const QString& installed : {QString(), QStringLiteral("3.2")}) {
        SCOPED_TRACE(installed.toStdString());
        StartupHarness run;
        if (!installed.isEmpty())
            UserSettings::SaveSetting(appName, QStringLiteral("main"), QStringLiteral("ISVERSION"), installed);
        run.signInAs(adminName(), adminPassword());
        QWidget* opened = nullptr;
        startupWindows().openMainWindow = [&opened] {
            opened = new QWidget;
            return opened;
        };
        ScriptedDialogs dialogs;
        ASSERT_TRUE(run.run(folder()));
        std::unique_ptr<QWidget> mainWindow(opened);
        ShutDown();
        QString record;
        for (const QString& line : log()) {
            if (line.contains(QStringLiteral("成功登录[默认帐套]！")))
                record = line;
        }
        ASSERT_FALSE(record.isEmpty());
        EXPECT_TRUE(record.contains(QStringLiteral("主控台版本:"))) << record.toStdString();
        if (installed.isEmpty())
            EXPECT_FALSE(record.contains(QStringLiteral("安装版本"))) << record.toStdString();
        else
            EXPECT_TRUE(record.contains(QStringLiteral(" 安装版本:") + installed)) << record.toStdString();
    }
}

TEST_P(StartupRunTest, WithoutAMainWindowTheRunEndsThroughTheCatchAll)
{
    harness.signInAs(adminName(), adminPassword());
    ScriptedDialogs dialogs;
    EXPECT_FALSE(harness.run(folder()));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("主程序执行过程中发生错误\r\n\r\n正在加载主程序(main)...;错误原因:")));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("错误:"));
    EXPECT_EQ(harness.splashClosed, QList<int>{-1});
    EXPECT_EQ(gSystem, nullptr);
    EXPECT_EQ(gConfig, nullptr);
    EXPECT_TRUE(anyLineHas(log(), QStringLiteral("正在注销用户并退出系统！")));
}

// The installation's date and time formats in the configuration are in force from the start, for
// every date and time the program shows.
TEST_P(StartupRunTest, TheConfiguredDateAndTimeFormatsApplyFromTheStart)
{
    ASSERT_TRUE(programFolder().writeConfig(testDb().settings(), {{QStringLiteral("application.appname"), appName},
                                                                  {QStringLiteral("settings.shortdateformat"), QStringLiteral("yyyy/M/d")},
                                                                  {QStringLiteral("settings.timeformat"), QStringLiteral("H:mm")}}));
    harness.signInAs(adminName(), QStringLiteral("nope"));
    ScriptedDialogs dialogs;
    EXPECT_FALSE(harness.run(folder()));
    EXPECT_EQ(ValueConverter::ShortDate(QDate(2026, 3, 7)), QStringLiteral("2026/3/7"));
    EXPECT_EQ(ValueConverter::ShortTime(QTime(9, 5, 30)), QStringLiteral("9:05"));
    ValueConverter::setShortDateFormat(QString());
    ValueConverter::setTimeFormat(QString());
}

TEST_P(StartupRunTest, SignInThatDoesNotSucceedEndsTheRun)
{
    struct Row
    {
        const char* name;
        QString password;
        const char* vetoing;  // the 302 plug-in that refuses, or nullptr
        const char* throwing; // the 302 plug-in that faults, or nullptr
        QString veto;         // part of the veto text
    };
    const Row rows[] = {
        {"cancelled", QString(), nullptr, nullptr, QString()},
        {"wrong password", QStringLiteral("nope"), nullptr, nullptr, QString()},
        {"302 refuses", adminPassword(), "LoginCheckProbe", nullptr, QStringLiteral("LoginCheckProbe不允许")},
        {"302 faults", adminPassword(), nullptr, "LoginCheckProbe", QStringLiteral("probe fault")},
    };
    StartupHarness::installPlugin(folder(), QStringLiteral(GD_TEST_LOGINPROBE));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StartupHarness attempt;
        if (row.vetoing)
            qputenv("GDTEST_PLUGIN_FAIL", row.vetoing);
        if (row.throwing)
            qputenv("GDTEST_PLUGIN_THROW", row.throwing);
        if (!row.password.isEmpty())
            attempt.signInAs(adminName(), row.password);
        ScriptedDialogs dialogs;
        EXPECT_FALSE(attempt.run(folder()));
        // Only a plug-in that faults is an error the user is shown (the vetoes are the sign-in
        // window's to show).
        EXPECT_EQ(dialogs.texts().filter(QStringLiteral("probe fault")).size(), row.throwing ? 1 : 0);
        EXPECT_EQ(dialogs.shown().size(), row.throwing ? 1 : 0) << dialogs.texts().join(u'|').toStdString();
        EXPECT_TRUE(attempt.vetoText.contains(row.veto)) << attempt.vetoText.toStdString();
        EXPECT_EQ(attempt.vetoText.isEmpty(), row.veto.isEmpty());
        EXPECT_TRUE(anyLineHas(log(), QStringLiteral("登录失败")));
        EXPECT_EQ(gSecurity, nullptr);
        // The 301 plug-in is created at 302 but does not run there.
        EXPECT_FALSE(anyLineHas(attempt.pluginRuns(), QStringLiteral("LoginOpenProbe")));
        qunsetenv("GDTEST_PLUGIN_FAIL");
        qunsetenv("GDTEST_PLUGIN_THROW");
    }
}

TEST_P(StartupRunTest, RefusedSignInIsShownByTheLogWriter)
{
    // The real sign-in window: a wrong password is refused through a warning record, and the
    // program's log writer puts that record in front of the user.
    startupWindows().signIn = harness.realWindows().signIn;
    QString loginTitle;
    const auto wrongPassword = [this, &loginTitle](QWidget* window) {
        auto* login = qobject_cast<frmLogin*>(window);
        ASSERT_NE(login, nullptr);
        loginTitle = login->windowTitle();
        login->findChild<XPCombo*>(QStringLiteral("CobUser"))->setText(adminName());
        login->findChild<QLineEdit*>(QStringLiteral("Txt(2)"))->setText(QStringLiteral("wrong"));
        login->CheckLogin();
    };
    ScriptedDialogs dialogs;
    dialogs.onModal(wrongPassword);
    EXPECT_FALSE(harness.run(folder()));
    const QString refusal = QStringLiteral("无效的密码或者用户名") + adminName() + QStringLiteral(" ，请重试!");
    QList<ShownDialog> boxes;
    for (const ShownDialog& shown : dialogs.shown()) {
        if (shown.kind == ShownDialog::MessageBox)
            boxes.append(shown);
    }
    ASSERT_EQ(boxes.size(), 1) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(boxes.at(0).text, refusal);
    EXPECT_EQ(boxes.at(0).icon, int(DialogService::Exclamation));
    // The record has no title of its own: the box shows the program's, never the log's maker name.
    EXPECT_EQ(boxes.at(0).title, appName);
    EXPECT_EQ(loginTitle, appName);
    EXPECT_TRUE(anyLineHas(log(), refusal));

    // Switched off in the configuration file, the refusal is only written.
    const QString config = programFolder().configFile();
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    ASSERT_TRUE(text.contains(QStringLiteral("</system>")));
    text.replace(QStringLiteral("</system>"), QStringLiteral("<log show=\"false\"/></system>"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
    file.close();
    StartupHarness quiet;
    startupWindows().signIn = quiet.realWindows().signIn;
    DialogService::script().clear();
    dialogs.onModal(wrongPassword);
    EXPECT_FALSE(quiet.run(folder()));
    for (const ShownDialog& shown : dialogs.shown())
        EXPECT_NE(shown.kind, ShownDialog::MessageBox) << shown.text.toStdString();
    EXPECT_EQ(log().filter(refusal).size(), 2);
}

TEST_P(StartupRunTest, NoAccountSetOfTheAttributeEndsTheRunWithItsMessage)
{
    ASSERT_TRUE(programFolder().writeConfig(testDb().settings(), {{QStringLiteral("attrib"), QStringLiteral("X'Y")},
                                                                 {QStringLiteral("application.appname"), appName}}));
    ScriptedDialogs dialogs;
    EXPECT_FALSE(harness.run(folder()));
    const QString empty = QStringLiteral("当前帐套为空，请先在服务器上创建帐套后再试");
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().text, empty);
    EXPECT_EQ(log().filter(empty).size(), 2);
    EXPECT_TRUE(rememberedSet().isEmpty());
}

TEST_P(StartupRunTest, AccountSetDatabaseThatCannotBeOpenedEndsTheRun)
{
    ASSERT_TRUE(exec(QStringLiteral("UPDATE sysdatabase SET zt_database = 'nosuchdb' WHERE zt_code = '001'")));
    harness.signInAs(adminName(), adminPassword());
    ScriptedDialogs dialogs;
    EXPECT_FALSE(harness.run(folder()));
    const QString text = QStringLiteral("不能打开数据库[nosuchdb]连接，程序不能继续!");
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().text, text);
    EXPECT_TRUE(anyLineHas(log(), text));
    // The choice is remembered before the set's database is opened.
    EXPECT_EQ(rememberedSet(), QStringLiteral("默认帐套"));
}

// A set the build's upgrade has not brought up (one step behind it) is refused before the sign-in:
// the program names the set and the command that upgrades it, and opens nothing on it.
TEST_P(StartupRunTest, ASetOneStepBehindTheBuildIsRefusedBeforeAnythingOpensOnIt)
{
    const auto step = [](int number) { return QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0')); };
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM xt_upgrade WHERE version = '%1'").arg(step(LastSchemaStep))));
    const QString behind = db().Command(QStringLiteral("SELECT MAX(version) FROM xt_upgrade")).Scalar().toString();
    bool signInShown = false;
    bool mainWindowOpened = false;
    startupWindows().signIn = [&signInShown] { signInShown = true; };
    startupWindows().openMainWindow = [&mainWindowOpened]() -> QWidget* {
        mainWindowOpened = true;
        return nullptr;
    };
    ScriptedDialogs dialogs;
    EXPECT_FALSE(harness.run(folder()));
    const QString text = QStringLiteral("帐套[默认帐套]的数据库还没有升级到本程序的版本（数据库 %1，程序 %2），不能使用：请先运行 "
                                        "garagedesk-newaccount --config <配置文件> --upgrade 升级帐套，再启动程序")
                             .arg(behind, step(LastSchemaStep));
    ASSERT_EQ(dialogs.shown().size(), 1) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(dialogs.last().text, text);
    EXPECT_EQ(dialogs.last().icon, int(DialogService::Critical));
    EXPECT_EQ(dialogs.last().title, appName);
    EXPECT_FALSE(signInShown);
    EXPECT_FALSE(mainWindowOpened);
    EXPECT_EQ(log().filter(text).size(), 1);
    EXPECT_EQ(gSystem, nullptr);
}

// A record of the steps the database will not read (a table of the same name the shop made over
// it) refuses the set too, in the program's words; the database's own go to the log.
TEST_P(StartupRunTest, ASetWhoseStepsCannotBeReadIsRefusedInTheProgramsWords)
{
    ASSERT_TRUE(exec(QStringLiteral("DROP TABLE xt_upgrade")));
    ASSERT_TRUE(exec(QStringLiteral("CREATE TABLE xt_upgrade (stepname integer)")));
    bool signInShown = false;
    startupWindows().signIn = [&signInShown] { signInShown = true; };
    ScriptedDialogs dialogs;
    EXPECT_FALSE(harness.run(folder()));
    const QString text = QStringLiteral("读不出帐套[默认帐套]的数据库升级记录，不能使用：请先运行 "
                                        "garagedesk-newaccount --config <配置文件> --upgrade 升级帐套，再启动程序");
    ASSERT_EQ(dialogs.shown().size(), 1) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(dialogs.last().text, text);
    EXPECT_FALSE(signInShown);
    EXPECT_EQ(log().filter(QStringLiteral("version")).size(), 1) << "the database's words, in the log";
}

GD_INSTANTIATE_DB_TEST(StartupRunTest);
