/*
 * Drives the Hy_Jfth form through saving, changing, auditing and deleting points exchanges, and
 * checks both what its boxes show and what lands in gl_accvouch and gl_accass. A saved exchange is
 * one voucher row with ibook 0, which lowers the points on offer but leaves the balance alone; the
 * audit sets ibook to 1 and takes the points off the balance. The tests share the form and error
 * spy that SetUp builds over a starting balance of 100 points. Refusals arrive as dialogs, so each
 * test creates its ScriptedDialogs before it drives the form.
 */
#include "MemberFixture.h"

#include "Hy_Jfth.h"
#include "OtherWorkstation.h"
#include "ValueConverter.h"

#include <QSignalSpy>

#include <memory>

namespace {

// Only partner 1 gets a balance row, so card 88000001 has points to spend and card 88000002 has
// none.
class PointsExchangeTest : public MemberFixture
{
protected:
    void SetUp() override
    {
        MemberFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Partner 1 holds 100 points in the current period.
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO gl_accass (iperiod, ccode, icus_id, mb, md, mc, me) VALUES (%1, '1921', 1, 0, 100, 0, 100)")
                             .arg(period())));
        form = std::make_unique<Hy_Jfth>();
        // The spy is attached before Init, so messages raised while the form opens are recorded
        // too.
        errors = std::make_unique<QSignalSpy>(form.get(), &Hy_Jfth::ErrMessage);
        ASSERT_TRUE(form->Init(&system(), ExchangeProgram, 0));
        ASSERT_TRUE(form->Refresh());
    }

    void TearDown() override
    {
        // The spy goes while the form it listens to still exists, and the form goes before the
        // base fixture takes down the account set that Init was given. The form is still null when
        // SetUp stopped early.
        errors.reset();
        if (form)
            form->Clear();
        form.reset();
        MemberFixture::TearDown();
    }

    // Leaves a new, unsaved exchange on the form with the card looked up. It returns void because
    // ASSERT_TRUE cannot be used in a function that returns a value.
    void chooseCard(const QString& card)
    {
        ASSERT_TRUE(form->FileNew());
        type(form->box(Hy_Jfth::CardBox), card);
        form->box(Hy_Jfth::CardBox)->IsValid();  // leaving the box looks the card up
    }

    // Returns what FileSave answers. After a refusal the entry is still open, so callers use
    // FileCancel to drop it.
    bool exchange(const QString& card, const QString& points)
    {
        chooseCard(card);
        type(form->box(Hy_Jfth::AmountBox), points);
        type(form->box(Hy_Jfth::DigestBox), QStringLiteral("洗车一次"));
        return form->FileSave();
    }

    QString available() const { return form->box(Hy_Jfth::AvailableBox)->Text(); }
    double balance() { return number(QStringLiteral("select me from gl_accass where icus_id=1 and ccode='1921' and iperiod=%1").arg(period())); }
    // Gives the first argument of the latest ErrMessage, or an empty string when none was raised,
    // so it can be streamed into a failed assertion.
    QString lastError() const { return errors->isEmpty() ? QString() : errors->last().at(0).toString(); }

    std::unique_ptr<Hy_Jfth> form;
    std::unique_ptr<QSignalSpy> errors;
};

TEST_P(PointsExchangeTest, TheCardShowsItsPointsAndAnExchangeOfAllOfThemIsSaved)
{
    ScriptedDialogs dialogs;
    chooseCard(QStringLiteral("88000001"));
    EXPECT_EQ(available(), QStringLiteral("100"));
    EXPECT_EQ(form->box(Hy_Jfth::NameBox)->Text(), QStringLiteral("张伟"));

    type(form->box(Hy_Jfth::AmountBox), QStringLiteral("100"));
    ASSERT_TRUE(form->FileSave()) << dialogs.texts().join('|').toStdString();
    const Recordset rs = db().Command(QStringLiteral("select * from gl_accvouch")).Recordset();
    // An exchange is a single row, with the points in mc and md left at 0; a top-up, in contrast,
    // writes two rows.
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Fields(QStringLiteral("i_id")).toInt(), form->GetID());
    EXPECT_EQ(rs.Fields(QStringLiteral("ccode")).toString(), QStringLiteral("1921"));
    EXPECT_EQ(rs.Fields(QStringLiteral("mc")).toDouble(), 100);
    EXPECT_EQ(rs.Fields(QStringLiteral("md")).toDouble(), 0);
    EXPECT_EQ(rs.Fields(QStringLiteral("progid")).toInt(), ExchangeProgram);
    EXPECT_EQ(rs.Fields(QStringLiteral("icus_id")).toInt(), 1);
    EXPECT_EQ(rs.Fields(QStringLiteral("iperson_id")).toInt(), 11);
    // The shown exchange is left out of what is still pending.
    EXPECT_EQ(available(), QStringLiteral("100"));
    // If the saved row counted against itself, the card would show 100 - 100 = 0 available and
    // could not be edited.
    EXPECT_EQ(form->box(Hy_Jfth::AmountBox)->Text(), QStringLiteral("100"));

    // A changed exchange keeps its row.
    const int id = form->GetID();
    ASSERT_TRUE(form->FileEdit());
    type(form->box(Hy_Jfth::AmountBox), QStringLiteral("80"));
    ASSERT_TRUE(form->FileSave()) << dialogs.texts().join('|').toStdString();
    // The same id and a row count of 1 show that the edit updates the row rather than deleting and
    // inserting it.
    EXPECT_EQ(form->GetID(), id);
    EXPECT_EQ(number(QStringLiteral("select count(*) from gl_accvouch")), 1);
    EXPECT_EQ(number(QStringLiteral("select mc from gl_accvouch where i_id=%1").arg(id)), 80);
}

TEST_P(PointsExchangeTest, PendingExchangesSpendThePoints)
{
    ScriptedDialogs dialogs;
    ASSERT_TRUE(exchange(QStringLiteral("88000001"), QStringLiteral("60")));

    chooseCard(QStringLiteral("88000001"));
    // The balance row still says 100, as nothing is audited yet; the form itself subtracts the 60
    // pending: 100 - 60 = 40.
    EXPECT_EQ(available(), QStringLiteral("40"));
    // 41 is one more than the 40 left. The next exchange takes exactly 40, which is allowed and
    // brings the available points to 0.
    EXPECT_FALSE(exchange(QStringLiteral("88000001"), QStringLiteral("41")));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("兑换积分不能大于可用积分，请修改"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("提示:"));
    form->FileCancel();
    ASSERT_TRUE(exchange(QStringLiteral("88000001"), QStringLiteral("40")));

    EXPECT_FALSE(exchange(QStringLiteral("88000001"), QStringLiteral("1")));
    // With nothing left the refusal is about the card, not about the amount typed.
    EXPECT_EQ(dialogs.last().text, QStringLiteral("可用积分为零不能兑换，请重新选择会员"));
    form->FileCancel();
    // 60 + 40 = 100: the two refused exchanges left no row.
    EXPECT_EQ(number(QStringLiteral("select sum(mc) from gl_accvouch")), 100);
}

// Points are counted to the ten-thousandth: what the pending exchanges leave is exact, shown as
// such, and may be spent to the last tenth.
TEST_P(PointsExchangeTest, FractionalPointsAreSpentExactly)
{
    ScriptedDialogs dialogs;
    ASSERT_TRUE(exec(QStringLiteral("UPDATE gl_accass SET me = 0.3 WHERE icus_id = 1")));
    ASSERT_TRUE(exchange(QStringLiteral("88000001"), QStringLiteral("0.1"))) << dialogs.texts().join('|').toStdString();

    chooseCard(QStringLiteral("88000001"));
    // In binary floating point 0.3 - 0.1 gives 0.19999999999999998, which would show wrongly and
    // make an exchange of 0.2 look too large.
    EXPECT_EQ(available(), QStringLiteral("0.2"));
    type(form->box(Hy_Jfth::AmountBox), QStringLiteral("0.2"));
    ASSERT_TRUE(form->FileSave()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(form->box(Hy_Jfth::AmountBox)->Text(), QStringLiteral("0.2"));

    // After 0.1 and 0.2 the rest must be exactly zero, so even the smallest step of 0.0001 is
    // refused.
    EXPECT_FALSE(exchange(QStringLiteral("88000001"), QStringLiteral("0.0001")));
    EXPECT_EQ(available(), QStringLiteral("0"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("可用积分为零不能兑换，请重新选择会员"));
    form->FileCancel();
    EXPECT_EQ(number(QStringLiteral("select count(*) from gl_accvouch")), 2);
}

TEST_P(PointsExchangeTest, RefusalsOfTheSave)
{
    // One case for each reason: a card without a balance, a zero amount, a negative amount, and
    // 101 against the 100 available.
    const struct
    {
        QString card;
        QString points;
        QString refusal;
    } cases[] = {
        {QStringLiteral("88000002"), QStringLiteral("10"), QStringLiteral("可用积分为零不能兑换，请重新选择会员")},
        {QStringLiteral("88000001"), QStringLiteral("0"), QStringLiteral("兑换积分为零，不能保存")},
        {QStringLiteral("88000001"), QStringLiteral("-5"), QStringLiteral("兑换积分输入有误，请重新输入！")},
        {QStringLiteral("88000001"), QStringLiteral("101"), QStringLiteral("兑换积分不能大于可用积分，请修改")},
    };
    for (const auto& c : cases) {
        // Fresh dialogs for each case, so last() cannot return the refusal of the case before.
        ScriptedDialogs dialogs;
        EXPECT_FALSE(exchange(c.card, c.points));
        EXPECT_EQ(dialogs.last().text, c.refusal);
        form->FileCancel();
    }
    EXPECT_EQ(number(QStringLiteral("select count(*) from gl_accvouch")), 0);
}

TEST_P(PointsExchangeTest, AuditTakesThePointsOffTheBalanceAndCancellingPutsThemBack)
{
    ScriptedDialogs dialogs;
    ASSERT_TRUE(exchange(QStringLiteral("88000001"), QStringLiteral("30")));
    ASSERT_TRUE(form->Check(nullptr)) << lastError().toStdString();
    EXPECT_TRUE(form->CheckStatus(QString()));
    EXPECT_EQ(number(QStringLiteral("select ibook from gl_accvouch")), 1);
    EXPECT_EQ(balance(), 70);
    // Once audited, the exchange is no longer pending: 100 - 30 = 70. Subtracting it again as
    // pending would give 40.
    EXPECT_EQ(available(), QStringLiteral("70"));

    EXPECT_FALSE(form->FileDelete());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("单据已审核，不能删除！"));

    ASSERT_TRUE(form->UnCheck(nullptr)) << lastError().toStdString();
    EXPECT_FALSE(form->CheckStatus(QString()));
    EXPECT_EQ(balance(), 100);

    // The answer is queued for the confirmation that FileDelete asks once the exchange is no
    // longer audited.
    dialogs.answer(DialogService::Yes);
    EXPECT_TRUE(form->FileDelete());
    EXPECT_EQ(number(QStringLiteral("select count(*) from gl_accvouch")), 0);
}

TEST_P(PointsExchangeTest, AnAuditIsRefusedWhenThePointsWereSpentMeanwhile)
{
    ScriptedDialogs dialogs;
    ASSERT_TRUE(exchange(QStringLiteral("88000001"), QStringLiteral("80")));
    const int first = form->GetID();
    // The balance changes behind the form's back. 80 was fine against 100 when saved, so only a
    // fresh reading at the audit can refuse it against 50.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE gl_accass SET me = 50 WHERE icus_id = 1")));
    ASSERT_EQ(form->GetID(), first);
    EXPECT_FALSE(form->Check(nullptr));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("兑换积分不能大于可用积分，请修改"));
    EXPECT_EQ(number(QStringLiteral("select ibook from gl_accvouch")), 0);
}

// Another workstation spends 80 of the 100 points in a transaction still open while this one
// audits an exchange of 50: the audit waits, counts the points as they are then and is refused.
TEST_P(PointsExchangeTest, AnAuditWaitsForPointsSpentInFlightAndIsRefused)
{
    if (!isPg())
        GTEST_SKIP() << "the file database's write lock serialises the writers";
    ScriptedDialogs dialogs;
    ASSERT_TRUE(exchange(QStringLiteral("88000001"), QStringLiteral("50")));
    const int shown = form->GetID();
    // The statements take the lock on the member's row first, then add an audited exchange of 80
    // and lower the balance from 100 to 20.
    OtherWorkstation spending(
        testDb().settings(),
        {QStringLiteral("SELECT inactive FROM pdmhy WHERE 会员ID = 11 FOR UPDATE"),
         QStringLiteral("INSERT INTO gl_accvouch (i_id, progid, iperiod, ccode, mc, icus_id, iperson_id, ibook, cdigest) "
                        "VALUES (900, %1, %2, '1921', 80, 1, 11, 1, '洗车')")
             .arg(ExchangeProgram)
             .arg(period()),
         QStringLiteral("UPDATE gl_accass SET mc = mc + 80, me = me - 80 WHERE ccode = '1921' AND icus_id = 1 AND iperiod = %1")
             .arg(period())});
    const QString held = spending.holding();
    // The other transaction has to be holding its lock before the audit starts, or there would be
    // nothing to wait for.
    ASSERT_TRUE(held.isEmpty()) << held.toStdString();
    EXPECT_FALSE(form->Check(nullptr));
    bool waited = false;
    const QString otherError = spending.finish(&waited);
    EXPECT_TRUE(otherError.isEmpty()) << otherError.toStdString();
    // Without this check the test would also pass if the other transaction had simply finished
    // first.
    EXPECT_TRUE(waited);

    EXPECT_EQ(dialogs.last().text, QStringLiteral("兑换积分不能大于可用积分，请修改"));
    // 100 - 80 = 20 comes from the other workstation alone; the refused 50 was not taken off.
    EXPECT_EQ(balance(), 20);
    EXPECT_EQ(number(QStringLiteral("select ibook from gl_accvouch where i_id=%1").arg(shown)), 0);
}

// TEST_P bodies run only for a suite that has been instantiated with parameters.
GD_INSTANTIATE_DB_TEST(PointsExchangeTest);

} // namespace
