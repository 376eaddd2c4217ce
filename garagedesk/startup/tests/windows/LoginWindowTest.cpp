#include "AccountSetFixture.h"
#include "WindowTestSupport.h"

#include "ASpinnerBox.h"
#include "AccountSet.h"
#include "AccountSetChoice.h"
#include "AppInfo.h"
#include "AppSettings.h"
#include "CheckBox_XP.h"
#include "DialogService.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "Scrambler.h"
#include "SecurityObject.h"
#include "SetMemory.h"
#include "UserAccounts.h"
#include "UserSettings.h"
#include "XPCombo.h"
#include "LanguageTexts.h"
#include "XmlHelper.h"
#include "frmLogin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kLoginApp = QStringLiteral("garagedesk-login-test");
const QString kMain = QStringLiteral("main");

class LoginWindowTest : public AccountSetFixture
{
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        support = std::make_unique<WindowTestSupport>();
        system().AppSettings()->setItem(QStringLiteral("application.appname"), kLoginApp);
    }
    void TearDown() override
    {
        support.reset();
        AccountSetFixture::TearDown();
    }

    void setSetting(const QString& section, const QString& key, const QString& value) { setSetting(db(), section, key, value); }
    static void setSetting(Database& set, const QString& section, const QString& key, const QString& value)
    {
        ASSERT_EQ(set.Command(QStringLiteral("UPDATE xt_accinformation SET item_value = :v "
                                             "WHERE system_code = :s AND item_code = :k"))
                      .bind(QStringLiteral(":v"), value)
                      .bind(QStringLiteral(":s"), section)
                      .bind(QStringLiteral(":k"), key)
                      .Execute(),
                  1);
    }
    // Where the window keeps what it remembers of the fixture's set.
    QString setSection() { return kMain + u'\\' + system().AccountSet()->LocalKey(); }
    QString stored(const QString& key) { return UserSettings::GetSetting(kLoginApp, setSection(), key, QStringLiteral("<missing>")); }

    // The sign-in of `set` offers to remember the password and lists the recent users.
    static void rememberOn(Database& set)
    {
        setSetting(set, QStringLiteral("su"), QStringLiteral("remerber"), QStringLiteral("1"));
        setSetting(set, QStringLiteral("system"), QStringLiteral("loginuserstyle"), QStringLiteral("2"));
    }
    // What a run has on another set of this workstation (`set`, a database of its own).
    struct OtherRun
    {
        explicit OtherRun(Database& set) : security(&set) {}
        SystemObject system;
        SecurityObject security;
    };
    std::unique_ptr<OtherRun> runOn(Database& set)
    {
        auto run = std::make_unique<OtherRun>(set);
        EXPECT_TRUE(run->system.Init(&set, programFolder().configFile(), programFolder().path()));
        run->system.AppSettings()->setItem(QStringLiteral("application.appname"), kLoginApp);
        return run;
    }
    // A set made apart from the fixture's, as the demonstration's and a shop's are.
    std::unique_ptr<TestDatabase> setMadeApart()
    {
        auto set = std::make_unique<TestDatabase>(backend(), contents());
        EXPECT_TRUE(set->isReady()) << set->error().toStdString();
        EXPECT_TRUE(set->isReady() && giveOwnIdentity(set->db()));
        return set;
    }

    // What the builds that knew no set left among the user's values: the admin signed in last
    // with the password remembered, the clerk before; ZT names the set they opened last (`chosen`,
    // none where null).
    void rememberAsAnOlderBuild(const QString& chosen)
    {
        const QList<QPair<QString, QString>> older{
            {QStringLiteral("LogonUser"), adminName()},
            {QStringLiteral("LogonUser1"), adminName()},
            {QStringLiteral("LogonUser2"), clerkName()},
            {QStringLiteral("remerber"), QStringLiteral("1")},
            {QStringLiteral("remerberString"), Scrambler().Scramble(adminPassword(), Scrambler::userKey())},
        };
        for (const auto& [key, value] : older)
            UserSettings::SaveSetting(kLoginApp, kMain, key, value);
        if (!chosen.isNull())
            UserSettings::SaveSetting(kLoginApp, kMain, QStringLiteral("ZT"), chosen);
    }
    // The start of this build as far as the sign-in, on the installation whose system database is
    // `listing`: the choice remembers set `code` in ZT, which it opens.
    static void start(SystemObject& on, Database& listing, const QString& code)
    {
        SetMemory::claimUnkeyed(on, listing, QString(), CountAccountSets(listing, QString()));
        UserSettings::SaveSetting(kLoginApp, kMain, QStringLiteral("ZT"), code);
        ASSERT_TRUE(on.AccountSet()->Load(code)) << on.AccountSet()->lastError().toStdString();
        SetMemory::carryToSet(on);
    }
    void expectOffered(frmLogin& w, bool offered)
    {
        EXPECT_EQ(userBox(w)->Text(), offered ? adminName() : QString());
        EXPECT_EQ(userBox(w)->ListCount(), offered ? 2 : 0);
        EXPECT_EQ(passwordBox(w)->text(), offered ? adminPassword() : QString());
        EXPECT_EQ(rememberBox(w)->Value(), offered ? 1 : 0);
    }

    std::unique_ptr<frmLogin> open() { return std::make_unique<frmLogin>(&system(), &security()); }
    static XPCombo* userBox(frmLogin& w) { return w.findChild<XPCombo*>(QStringLiteral("CobUser")); }
    static QLineEdit* passwordBox(frmLogin& w) { return w.findChild<QLineEdit*>(QStringLiteral("Txt(2)")); }
    static ASpinnerBox* spinner(frmLogin& w, int i) { return w.findChild<ASpinnerBox*>(QStringLiteral("Spinner(%1)").arg(i)); }
    static CheckBox_XP* rememberBox(frmLogin& w) { return w.findChild<CheckBox_XP*>(QStringLiteral("chkRemberme")); }

    std::unique_ptr<WindowTestSupport> support;
    ScriptedDialogs dialogs;
};

TEST_P(LoginWindowTest, SignInOutcomes)
{
    struct Row {
        QString user;
        QString password;
        bool accepted;
        QString logged;
    };
    const Row rows[] = {
        {adminName(), adminPassword(), true, QString()},
        {adminName(), QStringLiteral("wrong"), false, QStringLiteral("4:无效的密码或者用户名admin ，请重试!")},
        {QStringLiteral("nobody"), adminPassword(), false, QStringLiteral("4:无效的密码或者用户名nobody ，请重试!")},
        {QString(), adminPassword(), false, QStringLiteral("4:用户名不能为空，请重试!")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.user.toStdString() + "/" + row.password.toStdString());
        security().Logout();
        support->logged.clear();
        auto w = open();
        userBox(*w)->setText(row.user);
        passwordBox(*w)->setText(row.password);
        w->CheckLogin();
        EXPECT_EQ(security().LoggedIn(), row.accepted);
        EXPECT_EQ(w->result() == QDialog::Accepted, row.accepted);
        if (row.accepted) {
            EXPECT_EQ(system().AppInfo()->UserName(), adminName());
            EXPECT_EQ(system().AppInfo()->LoginDate(), QDate::currentDate());
            EXPECT_EQ(stored(QStringLiteral("LogonUser")), adminName());
        } else {
            EXPECT_TRUE(support->logged.contains(row.logged)) << support->logged.join(u'|').toStdString();
        }
    }
}

// The password box takes as many characters as the account-set tool lets a password have, and a
// password that long signs in from it; one more is not typed.
TEST_P(LoginWindowTest, ThePasswordBoxTakesTheLongestPasswordTheToolStores)
{
    const QString longest = QString(SecurityObject::LongestPassword - 1, QChar(0x5BC6)) + QLatin1Char('9');
    const int admin = UserAccounts::userId(db(), adminName());
    ASSERT_GT(admin, 0);
    ASSERT_TRUE(UserAccounts::setPassword(db(), admin, longest));
    security().Logout();
    auto w = open();
    userBox(*w)->setText(adminName());
    passwordBox(*w)->setText(longest);
    QTest::keyClicks(passwordBox(*w), QStringLiteral("x"));
    EXPECT_EQ(passwordBox(*w)->text(), longest);
    w->CheckLogin();
    EXPECT_TRUE(security().LoggedIn());
}

// The product name is one caption with its shadow, not two names side by side; the date row
// names the year and the month, and the day box stands after 月 without a unit of its own.
TEST_P(LoginWindowTest, TheProductNameReadsOnceAndTheDateRowKeepsItsLabels)
{
    auto w = open();
    w->show();
    QCoreApplication::processEvents();
    auto* shadow = w->findChild<QLabel*>(QStringLiteral("lblProductName_B(0)"));
    auto* name = w->findChild<QLabel*>(QStringLiteral("lblProductName_B(1)"));
    ASSERT_TRUE(shadow && name);
    for (QLabel* l : {shadow, name}) {
        EXPECT_EQ(l->text(), kLoginApp);
        EXPECT_TRUE(l->isVisible());
    }
    EXPECT_EQ(shadow->geometry(), name->geometry());
    // The shadow lies beneath, shifted down and to the right.
    const QObjectList& stack = name->parentWidget()->children();
    EXPECT_LT(stack.indexOf(shadow), stack.indexOf(name));
    EXPECT_GT(shadow->contentsRect().top(), name->contentsRect().top());
    EXPECT_GT(shadow->contentsRect().left(), name->contentsRect().left());

    auto* period = w->findChild<QWidget*>(QStringLiteral("fra(1)"));
    ASSERT_TRUE(period);
    QStringList captions;
    for (QLabel* l : period->findChildren<QLabel*>())
        captions.append(l->text());
    EXPECT_EQ(captions, (QStringList{QStringLiteral("报表期间"), QStringLiteral("年"), QStringLiteral("月")}));
}

TEST_P(LoginWindowTest, CancelSignsOutAndEmptiesTheUserName)
{
    ASSERT_TRUE(signIn(adminName(), adminPassword()));
    auto w = open();
    w->reject();
    EXPECT_FALSE(security().LoggedIn());
    EXPECT_TRUE(security().UserName().isEmpty());
}

TEST_P(LoginWindowTest, PluginFailuresShowAndAVetoSignsOut)
{
    StartupHooks::setPluginRunner([](int runPoint) {
        return runPoint == 301 ? QStringLiteral("p1 failed\r\n") : QStringLiteral("\r\n");
    });
    auto w = open();
    StartupHooks::setPluginRunner({});
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblMess"))->text(), QStringLiteral("提示：管理员密码在建立帐套时设定 p1 failed\r\n"));

    StartupHooks::setPluginRunner([](int) { return QStringLiteral("\r\n"); });
    userBox(*w)->setText(adminName());
    passwordBox(*w)->setText(adminPassword());
    w->CheckLogin();
    StartupHooks::setPluginRunner({});
    EXPECT_EQ(dialogs.last().text, QStringLiteral("\r\n"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("登录检查"));
    EXPECT_EQ(dialogs.last().icon, int(DialogService::Critical));
    EXPECT_FALSE(security().LoggedIn());
    EXPECT_NE(w->result(), QDialog::Accepted);
    EXPECT_EQ(stored(QStringLiteral("LogonUser")), QStringLiteral("<missing>"));
}

TEST_P(LoginWindowTest, EnterSignsInAndClipboardKeysDoNothing)
{
    auto w = open();
    userBox(*w)->setText(adminName());
    QLineEdit* box = passwordBox(*w);
    box->setText(adminPassword());
    box->selectAll();
    QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(box->text(), adminPassword());
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(security().LoggedIn());
}

TEST_P(LoginWindowTest, DateSpinnersWrapAndAnImpossibleDateIsRefused)
{
    auto w = open();
    spinner(*w, 1)->setValue(13);
    EXPECT_EQ(spinner(*w, 1)->Value(), 1);
    spinner(*w, 1)->setValue(0);
    EXPECT_EQ(spinner(*w, 1)->Value(), 12);
    spinner(*w, 2)->setValue(32);
    EXPECT_EQ(spinner(*w, 2)->Value(), 1);
    spinner(*w, 2)->setValue(0);
    EXPECT_EQ(spinner(*w, 2)->Value(), 31);

    spinner(*w, 0)->setValue(2023);
    spinner(*w, 1)->setValue(2);
    spinner(*w, 2)->setValue(30);
    userBox(*w)->setText(adminName());
    passwordBox(*w)->setText(adminPassword());
    w->CheckLogin();
    EXPECT_FALSE(security().LoggedIn());
    EXPECT_TRUE(support->logged.contains(QStringLiteral("4:操作日期2023-2-30不正确,请重新选择")));
}

TEST_P(LoginWindowTest, RecentUsersMoveToTheFrontAndFillTheList)
{
    setSetting(QStringLiteral("system"), QStringLiteral("loginuserstyle"), QStringLiteral("2"));
    setSetting(QStringLiteral("su"), QStringLiteral("loginusercount"), QStringLiteral("5"));
    const QStringList before = {QStringLiteral("a"), QStringLiteral("b"), adminName(), QStringLiteral("d"), QStringLiteral("e")};
    for (int i = 0; i < before.size(); ++i)
        UserSettings::SaveSetting(kLoginApp, setSection(), QStringLiteral("LogonUser%1").arg(i + 1), before.at(i));

    auto w = open();
    ASSERT_EQ(userBox(*w)->ListCount(), 5);
    EXPECT_EQ(userBox(*w)->List(2), adminName());
    userBox(*w)->setText(adminName());
    passwordBox(*w)->setText(adminPassword());
    w->CheckLogin();
    ASSERT_TRUE(security().LoggedIn());
    const QStringList after = {adminName(), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d"), QStringLiteral("e")};
    for (int i = 0; i < after.size(); ++i)
        EXPECT_EQ(stored(QStringLiteral("LogonUser%1").arg(i + 1)), after.at(i));

    // The next window lists every user of the account set when the style says so, and puts the
    // last user's name in the box.
    setSetting(QStringLiteral("system"), QStringLiteral("loginuserstyle"), QStringLiteral("0"));
    auto next = open();
    EXPECT_EQ(userBox(*next)->Text(), adminName());
    EXPECT_GE(userBox(*next)->ListCount(), 2);
}

TEST_P(LoginWindowTest, RememberedPasswordIsKeptScrambledAndFilledIn)
{
    setSetting(QStringLiteral("su"), QStringLiteral("remerber"), QStringLiteral("1"));
    auto w = open();
    ASSERT_FALSE(rememberBox(*w)->isHidden());
    userBox(*w)->setText(adminName());
    passwordBox(*w)->setText(adminPassword());
    rememberBox(*w)->setValue(1);
    w->CheckLogin();
    ASSERT_TRUE(security().LoggedIn());
    EXPECT_EQ(stored(QStringLiteral("remerber")), QStringLiteral("1"));
    const QString scrambled = stored(QStringLiteral("remerberString"));
    EXPECT_FALSE(scrambled.isEmpty());
    EXPECT_FALSE(scrambled.contains(adminPassword()));
    // Only the user's own key opens it; the program's old key does not.
    EXPECT_EQ(Scrambler().Unscramble(scrambled, QStringLiteral("qbot")), QString());
    EXPECT_EQ(Scrambler().Unscramble(scrambled, Scrambler::userKey()), adminPassword());

    auto next = open();
    EXPECT_EQ(rememberBox(*next)->Value(), 1);
    EXPECT_EQ(passwordBox(*next)->text(), adminPassword());

    // Switching the feature off hides the box and forgets the password at the next sign-in.
    setSetting(QStringLiteral("su"), QStringLiteral("remerber"), QStringLiteral(" FALSE "));
    security().Logout();
    auto off = open();
    EXPECT_TRUE(rememberBox(*off)->isHidden());
    EXPECT_TRUE(passwordBox(*off)->text().isEmpty());
    userBox(*off)->setText(adminName());
    passwordBox(*off)->setText(adminPassword());
    off->CheckLogin();
    ASSERT_TRUE(security().LoggedIn());
    EXPECT_EQ(stored(QStringLiteral("remerber")), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("remerberString")), QString());
}

// Two sets on one workstation (the demonstration's and a shop's): each offers the user who signed
// in to it last, and that user's password, and nothing of the other.
TEST_P(LoginWindowTest, EachSetOffersOnlyWhatWasRememberedOfIt)
{
    const auto otherDb = setMadeApart();
    ASSERT_FALSE(HasFailure());
    const auto otherRun = runOn(otherDb->db());
    SystemObject& otherSystem = otherRun->system;
    SecurityObject& otherSecurity = otherRun->security;
    for (Database* set : {&db(), &otherDb->db()})
        rememberOn(*set);

    auto w = open();
    userBox(*w)->setText(clerkName());
    passwordBox(*w)->setText(clerkPassword());
    rememberBox(*w)->setValue(1);
    w->CheckLogin();
    ASSERT_TRUE(security().LoggedIn());

    frmLogin other(&otherSystem, &otherSecurity);
    EXPECT_EQ(userBox(other)->Text(), QString());
    EXPECT_EQ(userBox(other)->ListCount(), 0);
    EXPECT_EQ(passwordBox(other)->text(), QString());
    EXPECT_EQ(rememberBox(other)->Value(), 0);
    userBox(other)->setText(adminName());
    passwordBox(other)->setText(adminPassword());
    other.CheckLogin();
    ASSERT_TRUE(otherSecurity.LoggedIn());

    security().Logout();
    auto again = open();
    EXPECT_EQ(userBox(*again)->Text(), clerkName());
    EXPECT_EQ(userBox(*again)->ListCount(), 1);
    EXPECT_EQ(passwordBox(*again)->text(), clerkPassword());
    frmLogin otherAgain(&otherSystem, &otherSecurity);
    EXPECT_EQ(userBox(otherAgain)->Text(), adminName());
    EXPECT_EQ(passwordBox(otherAgain)->text(), QString());
}

// What a build that knew no set remembered (user, recent users, flag, password) is offered by the
// set ZT named, by its code or its name, or by the only set, and is kept under that set from then
// on; where there are several sets and none is named, it is removed. The choice itself stays.
TEST_P(LoginWindowTest, WhatAnOlderBuildRememberedIsOfferedByTheSetItWasRememberedFor)
{
    ASSERT_TRUE(madeBeforeItsIdentity(db()));
    rememberOn(db());
    const struct
    {
        const char* what;
        QString chosen;
        bool secondSet;
        bool offered;
    } cases[] = {
        {"ZT names the set by its code", QStringLiteral("001"), false, true},
        {"ZT names the set by its name", QStringLiteral("默认帐套"), false, true},
        {"no ZT, the only set", QString(), false, true},
        {"ZT names a set that is gone, the only set", QStringLiteral("009"), false, true},
        {"ZT names a set that is gone, two sets", QStringLiteral("009"), true, false},
        {"no ZT, two sets", QString(), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Registry::deleteKey(UserSettings::keyPath(kLoginApp, kMain));
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM sysdatabase WHERE zt_code = '002'")));
        if (c.secondSet) {
            ASSERT_TRUE(exec(QStringLiteral("INSERT INTO sysdatabase (zt_code, zt_name, zt_database) VALUES ('002', '二店', 'shop2')")));
        }
        rememberAsAnOlderBuild(c.chosen);

        start(system(), db(), QStringLiteral("001"));
        auto w = open();
        expectOffered(*w, c.offered);
        EXPECT_EQ(UserSettings::Keys(kLoginApp, kMain), QStringList{QStringLiteral("ZT")});
        if (c.offered) {
            EXPECT_EQ(stored(QStringLiteral("LogonUser2")), clerkName());
            // Offered as before, the next start too.
            start(system(), db(), QStringLiteral("001"));
            expectOffered(*open(), true);
        }
    }
}

// A workstation that sees several sets may open another set first after the update: what an older
// build remembered for the set ZT named waits for that set, however many starts later, and is
// offered by it alone.
TEST_P(LoginWindowTest, WhatAnOlderBuildRememberedWaitsForTheSetZTNamed)
{
    const auto shopDb = setMadeApart();
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(shopDb->exec(QStringLiteral("UPDATE sysdatabase SET zt_code = '002', zt_name = '二店'")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO sysdatabase (zt_code, zt_name, zt_database) VALUES ('002', '二店', 'shop2')")));
    const auto shopRun = runOn(shopDb->db());
    SystemObject& shop = shopRun->system;
    for (Database* set : {&db(), &shopDb->db()})
        rememberOn(*set);
    rememberAsAnOlderBuild(QStringLiteral("002"));

    // Two starts on 001, which the choice writes into ZT each time.
    for (int i = 0; i < 2; ++i) {
        start(system(), db(), QStringLiteral("001"));
        expectOffered(*open(), false);
    }
    start(shop, db(), QStringLiteral("002"));
    frmLogin shopWindow(&shop, &shopRun->security);
    expectOffered(shopWindow, true);
    EXPECT_EQ(UserSettings::Keys(kLoginApp, kMain), QStringList{QStringLiteral("ZT")});
    start(system(), db(), QStringLiteral("001"));
    expectOffered(*open(), false);
}

// What the builds that named a set by its place kept is carried to the set's own key; from there
// the set offers it wherever it is reached: its file moved with the program folder, its server
// named another way.
TEST_P(LoginWindowTest, ASetReachedAnotherWayOffersWhatWasRememberedOfIt)
{
    ASSERT_TRUE(madeBeforeItsIdentity(db()));
    setSetting(QStringLiteral("su"), QStringLiteral("remerber"), QStringLiteral("1"));
    const QString placed = kMain + u'\\' + system().AccountSet()->PlaceKey();
    UserSettings::SaveSetting(kLoginApp, placed, QStringLiteral("LogonUser"), clerkName());
    UserSettings::SaveSetting(kLoginApp, placed, QStringLiteral("remerber"), QStringLiteral("1"));
    UserSettings::SaveSetting(kLoginApp, placed, QStringLiteral("remerberString"),
                              Scrambler().Scramble(clerkPassword(), Scrambler::userKey()));
    SetMemory::carryToSet(system());
    EXPECT_FALSE(Registry::keyExists(UserSettings::keyPath(kLoginApp, placed)));
    {
        auto w = open();
        EXPECT_EQ(userBox(*w)->Text(), clerkName());
        EXPECT_EQ(passwordBox(*w)->text(), clerkPassword());
    }

    QTemporaryDir elsewhere;
    ConnectionSettings reached = testDb().settings();
    if (isPg()) {
        reached.host = reached.host == QLatin1String("localhost") ? QStringLiteral("127.0.0.1") : QStringLiteral("localhost");
    } else {
        reached.file = elsewhere.filePath(QStringLiteral("moved.db"));
        ASSERT_TRUE(exec(QStringLiteral("VACUUM INTO '%1'").arg(reached.file)));
    }
    Database movedDb;
    ASSERT_TRUE(movedDb.openWith(reached)) << movedDb.Errors().Description().toStdString();
    const auto moved = runOn(movedDb);
    EXPECT_NE(moved->system.AccountSet()->PlaceKey(), system().AccountSet()->PlaceKey());
    SetMemory::carryToSet(moved->system);
    frmLogin w(&moved->system, &moved->security);
    EXPECT_EQ(userBox(w)->Text(), clerkName());
    EXPECT_EQ(passwordBox(w)->text(), clerkPassword());
    EXPECT_EQ(rememberBox(w)->Value(), 1);
}

// A shop's own set, made by this build where the demonstration's was (its file or database, its
// name 默认帐套) before this build first started there: what the older builds remembered of the
// demonstration, without a set or under its place, is not the shop's. Its sign-in offers none of
// it, its recent documents are its own, and what was remembered is removed.
TEST_P(LoginWindowTest, ASetMadeByThisBuildTakesNothingOlderBuildsRememberedWhereItIsNow)
{
    ASSERT_TRUE(system().AccountSet()->MadeWithIdentity());
    rememberOn(db());
    system().AppInfo()->setTempPath(programFolder().filePath(QStringLiteral("temp")));
    const QString placed = kMain + u'\\' + system().AccountSet()->PlaceKey();
    const QDir mode(SetMemory::modeFolder(system()));
    const struct
    {
        const char* what;
        bool underPlace;
        QString chosen;
    } cases[] = {
        {"without a set, ZT naming the set's name", false, QStringLiteral("默认帐套")},
        {"without a set, the only set", false, QString()},
        {"under the place of the set's file or database", true, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Registry::deleteKey(UserSettings::keyPath(kLoginApp, kMain));
        const QString recent = c.underPlace ? system().AccountSet()->PlaceKey() + QStringLiteral("/维修管理.mod")
                                            : QStringLiteral("维修管理.mod");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(mode.filePath(recent)).absolutePath()));
        QFile file(mode.filePath(recent));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("nam=维修委托\r\ndat=100101\r\n");
        file.close();
        if (c.underPlace) {
            UserSettings::SaveSetting(kLoginApp, placed, QStringLiteral("LogonUser"), adminName());
            UserSettings::SaveSetting(kLoginApp, placed, QStringLiteral("remerber"), QStringLiteral("1"));
            UserSettings::SaveSetting(kLoginApp, placed, QStringLiteral("remerberString"),
                                      Scrambler().Scramble(adminPassword(), Scrambler::userKey()));
        } else {
            rememberAsAnOlderBuild(c.chosen);
        }

        start(system(), db(), QStringLiteral("001"));
        expectOffered(*open(), false);
        EXPECT_EQ(UserSettings::Keys(kLoginApp, kMain), QStringList{QStringLiteral("ZT")});
        EXPECT_FALSE(Registry::keyExists(UserSettings::keyPath(kLoginApp, placed)));
        EXPECT_FALSE(QFileInfo::exists(mode.filePath(recent)));
        EXPECT_FALSE(QFileInfo::exists(QDir(SetMemory::recentFolder(system())).filePath(QStringLiteral("维修管理.mod"))));
    }
}

GD_INSTANTIATE_DB_TEST(LoginWindowTest);

TEST(RememberedUsers, MovesTheUserToTheFrontWithinTheCount)
{
    struct Row {
        QStringList stored;
        QString user;
        int count;
        QStringList expected;
    };
    const Row rows[] = {
        {{"a", "b", "u", "d", "e"}, "u", 5, {"u", "a", "b", "d", "e"}},
        {{"a", "b"}, "u", 5, {"u", "a", "b"}},
        {{"a", "b", "c"}, "u", 3, {"u", "a", "b"}},
        {{"u", "a"}, "u", 5, {"u", "a"}},
        {{}, "u", 0, {}},
        {{"a"}, "U", 5, {"U", "a"}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(frmLogin::RememberedUsers(row.stored, row.user, row.count), row.expected)
            << row.stored.join(u',').toStdString() << " + " << row.user.toStdString();
}

// What the clerk reads before signing in comes from the program folder as it is shipped: the
// configuration names the language file, and its texts are true and Chinese.
TEST(ShippedLanguageFile, SignInAndStatusTextsAreChineseAndTrue)
{
    const QString program = QStringLiteral(GD_PROGRAM_SOURCE_DIR);
    XmlHelper config;
    config.Initialize();
    ASSERT_TRUE(config.OpenFromFile(program + QStringLiteral("/garagedesk.exe.Config")));
    const QString setting = config.ReadNode(QStringLiteral("/configuration/system/language")).toString();
    LanguageTexts texts;
    ASSERT_TRUE(texts.load(program + QStringLiteral("/Language"), setting));
    ASSERT_FALSE(texts.fileName().isEmpty()) << setting.toStdString();

    const QString hint = texts.text(QStringLiteral("/login/hint"), QString());
    EXPECT_TRUE(hint.contains(QStringLiteral("密码"))) << hint.toStdString();
    // Every account set is created with an administrator's password.
    EXPECT_FALSE(hint.contains(QStringLiteral("为空"))) << hint.toStdString();
    // A language file without the hint shows the same words.
    EXPECT_EQ(frmLogin::defaultHint(), hint);
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    for (const char* key : {"/login/caption", "/login/hint", "/mdimain/statusbar/wait"}) {
        const QString text = texts.text(QString::fromLatin1(key), QString());
        EXPECT_FALSE(text.isEmpty()) << key;
        EXPECT_FALSE(text.contains(latin)) << key << " " << text.toStdString();
    }
}

} // namespace
