/*
 * Sets, changes and clears one partner's password through the modal window, then checks the stored
 * column and the verification call. The work given to open runs while the window is up, so box
 * states and refusals are checked inside it and the stored result after it closes.
 */
#include "PartnerFixture.h"

#include "DialogService.h"
#include "FrmPass.h"
#include "PasswordHash.h"
#include "jqTxt_S.h"

#include <QLineEdit>
#include <QTest>

// The partner password window: the password is kept as a salted hash and checked through it.
class FrmPassTest : public PartnerFixture
{
protected:
    void SetUp() override
    {
        PartnerFixture::SetUp();
        // A fatal failure in the base returns only from the base, so without this the insert would
        // run on a half-built fixture.
        if (HasFatalFailure())
            return;
        addPartner(1, 1, QStringLiteral("C01"), QStringLiteral("张伟"));
    }

    // Opens the window for partner 1 and, while it is up, runs `work` on it.
    void open(const std::function<void(FrmPass*)>& work)
    {
        FrmPass window;
        dialogs().onModal([&](QWidget* w) {
            auto* shown = qobject_cast<FrmPass*>(w);
            ASSERT_NE(shown, nullptr);
            work(shown);
        });
        EXPECT_TRUE(window.ux_Init(&system(), 1));
    }
    // The window keeps the hash in 开票帐号, whatever that column's name suggests.
    QString stored() { return scalar(QStringLiteral("select 开票帐号 from pdmwldw where 往来ID=1")).toString(); }
};

TEST_P(FrmPassTest, APasswordIsStoredAsAHashAndCheckedThroughIt)
{
    open([&](FrmPass* w) {
        EXPECT_EQ(w->codeBox()->Text(), QStringLiteral("C01"));
        EXPECT_EQ(w->nameBox()->Text(), QStringLiteral("张伟"));
        EXPECT_FALSE(w->codeBox()->isEnabled());
        EXPECT_FALSE(w->oldBox()->isEnabled()) << "no password yet";
        EXPECT_TRUE(w->newBox()->isEnabled());
        EXPECT_EQ(w->newBox()->echoMode(), QLineEdit::Password);
        w->newBox()->setText(QStringLiteral("abc123"));
        w->confirmBox()->setText(QStringLiteral("abc123"));
        EXPECT_EQ(w->newBox()->displayText(), QStringLiteral("******"));
        EXPECT_EQ(w->confirmBox()->displayText(), QStringLiteral("******"));
        EXPECT_TRUE(w->save());
    });
    EXPECT_EQ(lastBox().text, QStringLiteral("祝贺你，修改密码成功！"));
    EXPECT_FALSE(stored().contains(QStringLiteral("abc123")));
    EXPECT_TRUE(stored().startsWith(QStringLiteral("pbkdf2-sha256$")));
    EXPECT_TRUE(FrmPass::verifyPartnerPassword(db(), 1, QStringLiteral("abc123")));
    EXPECT_FALSE(FrmPass::verifyPartnerPassword(db(), 1, QStringLiteral("ABC123")));
    // An empty password passes only while none is stored; compare the test that clears it.
    EXPECT_FALSE(FrmPass::verifyPartnerPassword(db(), 1, QString()));

    open([&](FrmPass* w) {
        EXPECT_TRUE(w->oldBox()->isEnabled());
        w->oldBox()->setText(QStringLiteral("wrong"));
        // The old password is checked after a pause in typing. Waiting it out makes a box that is
        // still disabled mean refused, not unchecked.
        QTest::qWait(400);
        EXPECT_FALSE(w->newBox()->isEnabled());
        EXPECT_FALSE(w->save());
        EXPECT_EQ(lastBox().text, QStringLiteral("请先输入原先的旧密码后继续.."));
        w->oldBox()->setText(QStringLiteral("abc123"));
        EXPECT_FALSE(w->newBox()->isEnabled()) << "checked once the typing pauses";
        // Polls and goes on as soon as the box is enabled, with 3000 ms as the limit.
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->newBox()->isEnabled(); }, 3000));
        w->newBox()->setText(QStringLiteral("letters"));
        w->confirmBox()->setText(QStringLiteral("letterz"));
        EXPECT_FALSE(w->save());
        EXPECT_EQ(lastBox().text, QStringLiteral("密码两次输入不一致，请重输！"));
        // The mismatch leaves the window usable, so correcting the one box is enough.
        w->confirmBox()->setText(QStringLiteral("letters"));
        EXPECT_TRUE(w->save());
    });
    EXPECT_TRUE(FrmPass::verifyPartnerPassword(db(), 1, QStringLiteral("letters")));
}

TEST_P(FrmPassTest, AnEmptyNewPasswordIsAskedForFirst)
{
    // Stored directly, so this test does not depend on the window to set a first password.
    exec(QStringLiteral("UPDATE pdmwldw SET 开票帐号='%1' WHERE 往来ID=1").arg(PasswordHash::make(QStringLiteral("old"), 1000)));
    open([&](FrmPass* w) {
        // No pause is waited for here: the save gets as far as its question straight after the
        // typing.
        w->oldBox()->setText(QStringLiteral("old"));
        dialogs().answer(DialogService::No);
        EXPECT_FALSE(w->save());
        EXPECT_EQ(lastBox().text, QStringLiteral("新密码为空，是否继续？"));
        dialogs().answer(DialogService::Yes);
        EXPECT_TRUE(w->save());
    });
    // Clearing stores an empty string, not the hash of one.
    EXPECT_EQ(stored(), QString());
    EXPECT_TRUE(FrmPass::verifyPartnerPassword(db(), 1, QString()));
}

GD_INSTANTIATE_DB_TEST(FrmPassTest);
