#include "AccountSetFixture.h"
#include "WindowTestSupport.h"

#include "DialogService.h"
#include "ScriptedDialogs.h"
#include "frmPass.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

class PassWindowTest : public AccountSetFixture
{
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        support = std::make_unique<WindowTestSupport>();
        ASSERT_TRUE(signIn(adminName(), adminPassword()));
        window = std::make_unique<frmPass>(&system(), &security());
        window->Ux_Init(7, QStringLiteral("修改口令"));
    }
    void TearDown() override
    {
        window.reset();
        support.reset();
        AccountSetFixture::TearDown();
    }
    QLineEdit* box(const char* name) { return window->findChild<QLineEdit*>(QLatin1String(name)); }
    void type(const QString& old, const QString& fresh, const QString& again)
    {
        box("Oldpassword")->setText(old);
        box("newpassword")->setText(fresh);
        box("newpasswordagain")->setText(again);
    }

    std::unique_ptr<WindowTestSupport> support;
    std::unique_ptr<frmPass> window;
    ScriptedDialogs dialogs;
};

TEST_P(PassWindowTest, NewBoxesOpenOnlyOnceTheOldPasswordMatches)
{
    EXPECT_EQ(box("USER")->text(), adminName());
    EXPECT_FALSE(box("USER")->isEnabled());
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
    EXPECT_EQ(support->actions, (QStringList{QStringLiteral("7:修改当用户密码"), QStringLiteral("7:退出[修改口令]")}));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_P(PassWindowTest, EmptyNewPasswordAsksFirst)
{
    type(adminPassword(), QString(), QString());
    dialogs.answer(DialogService::No);
    window->CmdOK_Click();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("新密码为空，是否继续？"));
    EXPECT_TRUE(security().VerifyPassword(adminPassword()));

    dialogs.answer(DialogService::Yes);
    window->CmdOK_Click();
    EXPECT_TRUE(security().VerifyPassword(QString()));
}

GD_INSTANTIATE_DB_TEST(PassWindowTest);

} // namespace
