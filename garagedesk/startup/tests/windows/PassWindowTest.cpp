/*
 * Signs the administrator in, drives the change-password window through its text boxes and OK
 * handler, and then asks the security object which password it accepts. The scripted dialogs
 * answer and record the messages, while the support object records log lines and user actions. The
 * longest test also passes through the sign-in window, because a password kept on the workstation
 * has to follow a change made here. The tests are parameterised and get their databases from the
 * instantiation at the end.
 */
#include "AccountSetFixture.h"
#include "WindowTestSupport.h"

#include "AppSettings.h"
#include "CheckBox_XP.h"
#include "Database.h"
#include "DialogService.h"
#include "ScriptedDialogs.h"
#include "XPCombo.h"
#include "frmLogin.h"
#include "frmPass.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

class PassWindowTest : public AccountSetFixture
{
protected:
    // The order matters: the window is given the system and security objects of the base fixture,
    // and it shows the name of the user signed in, so both must be ready before it is built.
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        support = std::make_unique<WindowTestSupport>();
        ASSERT_TRUE(signIn(adminName(), adminPassword()));
        window = std::make_unique<frmPass>(&system(), &security());
        // The number and the caption come back in the recorded actions, as in "7:退出[修改口令]", so
        // changing either breaks the test of the accepted change.
        window->Ux_Init(7, QStringLiteral("修改口令"));
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the window still points at the system and security objects, so
        // it has to go before the base fixture takes them down.
        window.reset();
        support.reset();
        AccountSetFixture::TearDown();
    }
    // Looks the box up by its exact object name, case included: Oldpassword has a capital,
    // newpassword has none.
    QLineEdit* box(const char* name) { return window->findChild<QLineEdit*>(QLatin1String(name)); }
    // Fills the old password first, since that is what opens the other two boxes. setText also
    // writes to a disabled box, so a wrong old password can still be combined with new text.
    void type(const QString& old, const QString& fresh, const QString& again)
    {
        box("Oldpassword")->setText(old);
        box("newpassword")->setText(fresh);
        box("newpasswordagain")->setText(again);
    }

    std::unique_ptr<WindowTestSupport> support;
    std::unique_ptr<frmPass> window;
    // A plain member, so it exists before SetUp runs and outlives the window that TearDown
    // destroys.
    ScriptedDialogs dialogs;
};

TEST_P(PassWindowTest, NewBoxesOpenOnlyOnceTheOldPasswordMatches)
{
    EXPECT_EQ(box("USER")->text(), adminName());
    EXPECT_FALSE(box("USER")->isEnabled());
    // The first three characters stand for a half-typed password: a matching beginning must not
    // open the new boxes.
    box("Oldpassword")->setText(adminPassword().left(3));
    EXPECT_FALSE(box("newpassword")->isEnabled());
    box("Oldpassword")->setText(adminPassword());
    EXPECT_TRUE(box("newpassword")->isEnabled());
    EXPECT_TRUE(box("newpasswordagain")->isEnabled());
}

TEST_P(PassWindowTest, RefusedChangesLeaveThePasswordAlone)
{
    struct Row {
        QString old;
        QString fresh;
        QString again;
        QString message;
    };
    // The second row differs only in the case of one letter, New-1 against new-1, so the two
    // entries must be compared case-sensitively. Both rows use the same window, which has to stay
    // usable after a refusal.
    const Row rows[] = {
        {QStringLiteral("wrong"), QStringLiteral("New-1"), QStringLiteral("New-1"), QStringLiteral("请先输入原先的旧密码后继续..")},
        {adminPassword(), QStringLiteral("New-1"), QStringLiteral("new-1"), QStringLiteral("密码两次输入不一致，请重输！")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message.toStdString());
        type(row.old, row.fresh, row.again);
        window->CmdOK_Click();
        EXPECT_EQ(dialogs.last().text, row.message);
        EXPECT_EQ(dialogs.last().title, QStringLiteral("提示："));
        // Rejected is also the result a dialog starts with, so this shows that the window was not
        // accepted, not that it was closed.
        EXPECT_EQ(window->result(), QDialog::Rejected);
        EXPECT_TRUE(security().VerifyPassword(adminPassword()));
    }
}

TEST_P(PassWindowTest, AcceptedChangeIsStoredLoggedAndClosesTheWindow)
{
    type(adminPassword(), QStringLiteral("Fresh-Pa55"), QStringLiteral("Fresh-Pa55"));
    window->CmdOK_Click();
    EXPECT_TRUE(security().VerifyPassword(QStringLiteral("Fresh-Pa55")));
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_TRUE(support->logged.contains(QStringLiteral("2:祝贺你，修改密码成功！")));
    // Compares the whole list, so the change must be recorded before the exit and nothing else may
    // be recorded with them.
    EXPECT_EQ(support->actions, (QStringList{QStringLiteral("7:修改当用户密码"), QStringLiteral("7:退出[修改口令]")}));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_P(PassWindowTest, EmptyNewPasswordAsksFirst)
{
    type(adminPassword(), QString(), QString());
    // The answer is set before the click because the question is asked inside CmdOK_Click.
    dialogs.answer(DialogService::No);
    window->CmdOK_Click();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("新密码为空，是否继续？"));
    EXPECT_TRUE(security().VerifyPassword(adminPassword()));

    // Nothing is typed again: after a No the boxes must still hold what the second click needs.
    // This time the empty password is really stored.
    dialogs.answer(DialogService::Yes);
    window->CmdOK_Click();
    EXPECT_TRUE(security().VerifyPassword(QString()));
}

// A workstation that remembers a user's password for the set fills it at the next sign-in: after
// that user changes it here, what it fills is the new one, and it signs in. What it remembers of
// another user, or a password it was told not to keep, stays as it was.
TEST_P(PassWindowTest, TheNextSignInFillsThePasswordTheUserChangedTo)
{
    // Requires exactly one changed row, so an account set without this item stops the test here
    // instead of failing later for an unclear reason.
    ASSERT_EQ(db().Command(QStringLiteral("UPDATE xt_accinformation SET item_value = '1'"
                                          " WHERE system_code = 'su' AND item_code = 'remerber'"))
                  .Execute(),
              1);
    system().AppSettings()->setItem(QStringLiteral("application.appname"), QStringLiteral("garagedesk-pass-test"));
    struct Row {
        const char* what;
        QString user;     // who signed in last on this workstation, as typed
        bool remember;    // with 保存密码 ticked
        bool changedOwn;  // the administrator, who then changes the password
    };
    // The leading space in " admin" is deliberate: a name typed that way must still count as the
    // user who changes the password.
    const Row rows[] = {
        {"the user who changed it", QStringLiteral(" admin"), true, true},
        {"another user", clerkName(), true, false},
        {"nothing kept", adminName(), false, true},
    };
    // Every round really changes the administrator's password, so the next one must start from the
    // new one: after round one it is Fresh-Pa55-1, after round two Fresh-Pa55-2.
    QString current = adminPassword();
    int round = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QString typed = row.changedOwn ? current : clerkPassword();
        security().Logout();
        {
            // The inner scope destroys this sign-in window before the password changes, so only
            // what was stored can reach the later one.
            frmLogin login(&system(), &security());
            login.findChild<XPCombo*>(QStringLiteral("CobUser"))->setText(row.user);
            login.findChild<QLineEdit*>(QStringLiteral("Txt(2)"))->setText(typed);
            login.findChild<CheckBox_XP*>(QStringLiteral("chkRemberme"))->setValue(row.remember ? 1 : 0);
            login.CheckLogin();
            ASSERT_TRUE(security().LoggedIn());
        }
        // The administrator makes the change in each round, even when the clerk was the last to
        // sign in through the window.
        security().Logout();
        ASSERT_TRUE(signIn(adminName(), current));
        const QString fresh = QStringLiteral("Fresh-Pa55-%1").arg(++round);
        frmPass change(&system(), &security());
        change.findChild<QLineEdit*>(QStringLiteral("Oldpassword"))->setText(current);
        change.findChild<QLineEdit*>(QStringLiteral("newpassword"))->setText(fresh);
        change.findChild<QLineEdit*>(QStringLiteral("newpasswordagain"))->setText(fresh);
        change.CmdOK_Click();
        ASSERT_TRUE(security().VerifyPassword(fresh));
        current = fresh;
        security().Logout();

        // Built only after the change and the sign-out. The password box is read straight after
        // construction, so it holds what the window filled in itself.
        frmLogin next(&system(), &security());
        const QString filled = next.findChild<QLineEdit*>(QStringLiteral("Txt(2)"))->text();
        // Round one expects Fresh-Pa55-1, round two the clerk's untouched password, and round
        // three an empty box, because nothing was to be kept.
        EXPECT_EQ(filled, !row.remember ? QString() : row.changedOwn ? fresh : typed);
        if (!filled.isEmpty()) {
            next.CheckLogin();
            EXPECT_TRUE(security().LoggedIn());
            EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.last().text.toStdString();
        }
    }
}

// TEST_P only defines the tests; this line supplies the parameters they run with.
GD_INSTANTIATE_DB_TEST(PassWindowTest);

} // namespace
