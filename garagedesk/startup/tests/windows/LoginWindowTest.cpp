#include "AccountSetFixture.h"
#include "WindowTestSupport.h"

#include "ASpinnerBox.h"
#include "AppInfo.h"
#include "AppSettings.h"
#include "CheckBox_XP.h"
#include "DialogService.h"
#include "ScriptedDialogs.h"
#include "Scrambler.h"
#include "UserSettings.h"
#include "XPCombo.h"
#include "LanguageTexts.h"
#include "XmlHelper.h"
#include "frmLogin.h"

#include <QCoreApplication>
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

    void setSetting(const QString& section, const QString& key, const QString& value)
    {
        ASSERT_EQ(db().Command(QStringLiteral("UPDATE xt_accinformation SET item_value = :v "
                                              "WHERE system_code = :s AND item_code = :k"))
                      .bind(QStringLiteral(":v"), value)
                      .bind(QStringLiteral(":s"), section)
                      .bind(QStringLiteral(":k"), key)
                      .Execute(),
                  1);
    }
    QString stored(const QString& key) { return UserSettings::GetSetting(kLoginApp, kMain, key, QStringLiteral("<missing>")); }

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
        UserSettings::SaveSetting(kLoginApp, kMain, QStringLiteral("LogonUser%1").arg(i + 1), before.at(i));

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

TEST_P(LoginWindowTest, PasswordRememberedUnderTheOldKeyMovesToTheUserKey)
{
    setSetting(QStringLiteral("su"), QStringLiteral("remerber"), QStringLiteral("1"));
    const struct
    {
        const char* name;
        QString configuredKey;  // the configuration's login.rememberkey
        QString oldKey;
    } rows[] = {
        {"built-in key", QString(), QStringLiteral("qbot")},
        {"configured key", QStringLiteral("店里的钥匙"), QStringLiteral("店里的钥匙")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (!row.configuredKey.isEmpty())
            system().AppSettings()->setItem(QStringLiteral("login.rememberkey"), row.configuredKey);
        UserSettings::SaveSetting(kLoginApp, kMain, QStringLiteral("remerber"), QStringLiteral("1"));
        UserSettings::SaveSetting(kLoginApp, kMain, QStringLiteral("remerberString"),
                                  Scrambler().Scramble(adminPassword(), row.oldKey));

        auto w = open();
        EXPECT_EQ(passwordBox(*w)->text(), adminPassword());
        const QString moved = stored(QStringLiteral("remerberString"));
        EXPECT_EQ(Scrambler().Unscramble(moved, row.oldKey), QString());
        EXPECT_EQ(Scrambler().Unscramble(moved, Scrambler::userKey()), adminPassword());
        EXPECT_EQ(passwordBox(*open())->text(), adminPassword());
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
