/*
 * Drives the Hy_Cz form through the life of a member top-up and checks its boxes, its dialogs and
 * the rows behind them. A save writes two gl_accvouch rows under one voucher number: the member
 * line on account 1920 holds payment plus bonus, the cash line on 1001 the payment alone. Balances
 * in gl_accass move only when the top-up is audited, and move back when the audit is cancelled.
 * Most tests enter data through topUp() and then read the database directly, so that the form is
 * not its own witness. TopUpInitTest covers openings that must fail, for which the shared SetUp
 * would be in the way.
 */
#include "../FindFieldsCheck.h"
#include "ClerkTextInput.h"
#include "MemberFixture.h"

#include "CodeRoutines.h"
#include "OtherWorkstation.h"
#include "Hy_Cz.h"
#include "ParameterCollection.h"
#include "TextBoxSetup.h"
#include "ValueConverter.h"

#include <QLabel>
#include <QSignalSpy>

#include <memory>

namespace {

// Opens one Hy_Cz form per test without asking for a particular record. The form and the spy on
// its errors are shared by the helpers below.
class TopUpTest : public MemberFixture
{
protected:
    void SetUp() override
    {
        MemberFixture::SetUp();
        if (HasFatalFailure())
            return;
        form = std::make_unique<Hy_Cz>();
        // Connected before Init, so that errors raised while the form opens are kept as well.
        errors = std::make_unique<QSignalSpy>(form.get(), &Hy_Cz::ErrMessage);
        ASSERT_TRUE(form->Init(&system(), TopUpProgram, 0));
        ASSERT_TRUE(form->Refresh());
    }

    void TearDown() override
    {
        errors.reset();
        // SetUp may have stopped before the form was made, in which case there is nothing to
        // clear.
        if (form)
            form->Clear();
        // The form was initialised with the account set's system object, so it is destroyed before
        // the base fixture tears that down.
        form.reset();
        MemberFixture::TearDown();
    }

    // A new top-up on the card: false when the save refused or failed.
    bool topUp(const QString& card, const QString& amount, const QString& bonus = QString())
    {
        // EXPECT rather than ASSERT, because this function returns a value and ASSERT needs a void
        // one.
        EXPECT_TRUE(form->FileNew());
        type(form->box(Hy_Cz::CardBox), card);
        type(form->box(Hy_Cz::AmountBox), amount);
        // Without a bonus the box is left as FileNew made it, so the tests also cover a bonus that
        // was never entered.
        if (!bonus.isEmpty())
            type(form->box(Hy_Cz::BonusBox), bonus);
        type(form->box(Hy_Cz::DigestBox), QStringLiteral("充值"));
        return form->FileSave();
    }

    double balance(int partner, const QString& account)
    {
        return number(QStringLiteral("select sum(me) from gl_accass where icus_id=%1 and ccode='%2' and iperiod=%3")
                          .arg(partner)
                          .arg(account)
                          .arg(period()));
    }

    bool auditedShown() { return form->CheckStatus(QString()); }
    QString lastError() const { return errors->isEmpty() ? QString() : errors->last().at(0).toString(); }

    std::unique_ptr<Hy_Cz> form;
    std::unique_ptr<QSignalSpy> errors;
};

TEST_P(TopUpTest, SavePostsTheMemberAndTheCashLineUnderOneNumber)
{
    ScriptedDialogs dialogs;
    EXPECT_FALSE(form->box(Hy_Cz::CardBox)->Setup()->HelpFlag()) << "a card number is typed; there is no picker";
    ASSERT_TRUE(topUp(QStringLiteral("88000001"), QStringLiteral("500"), QStringLiteral("50"))) << dialogs.texts().join('|').toStdString();
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // The member line is written first and so has the lower i_id; ordering by it fixes which row
    // is read first below.
    const Recordset rs = db().Command(QStringLiteral("select * from gl_accvouch order by i_id")).Recordset();
    ASSERT_EQ(rs.RecordCount(), 2);
    // rs is const, so a copy is used to move through the rows.
    Recordset rows = rs;
    rows.MoveFirst();
    EXPECT_EQ(rows.Fields(QStringLiteral("i_id")).toInt(), form->GetID());
    EXPECT_EQ(rows.Fields(QStringLiteral("ccode")).toString(), QStringLiteral("1920"));
    // 500 paid + 50 bonus = 550 on the member line, while the cash line below holds only the 500
    // received. The bonus has no row of its own.
    EXPECT_EQ(rows.Fields(QStringLiteral("md")).toDouble(), 550);
    EXPECT_EQ(rows.Fields(QStringLiteral("direction")).toInt(), 1);
    EXPECT_EQ(rows.Fields(QStringLiteral("ino_id")).toInt(), 1);
    EXPECT_EQ(rows.Fields(QStringLiteral("progid")).toInt(), TopUpProgram);
    EXPECT_EQ(rows.Fields(QStringLiteral("iperiod")).toInt(), period());
    EXPECT_EQ(rows.Fields(QStringLiteral("iperson_id")).toInt(), 11);
    EXPECT_EQ(rows.Fields(QStringLiteral("icus_id")).toInt(), 1);
    EXPECT_EQ(rows.Fields(QStringLiteral("cbill")).toString(), adminName());
    EXPECT_EQ(rows.Fields(QStringLiteral("cdigest")).toString(), QStringLiteral("充值"));
    rows.MoveNext();
    // GetID() stands for the member line; the cash line's id is kept separately.
    EXPECT_EQ(rows.Fields(QStringLiteral("i_id")).toInt(), form->cashLineId());
    EXPECT_EQ(rows.Fields(QStringLiteral("ccode")).toString(), QStringLiteral("1001"));
    EXPECT_EQ(rows.Fields(QStringLiteral("md")).toDouble(), 500);
    EXPECT_EQ(rows.Fields(QStringLiteral("direction")).toInt(), 2);
    EXPECT_EQ(rows.Fields(QStringLiteral("ino_id")).toInt(), 1);

    // Shown again from the rows: the bonus is what the member line holds beyond the cash.
    EXPECT_EQ(form->box(Hy_Cz::AmountBox)->Text(), QStringLiteral("500"));
    EXPECT_EQ(form->box(Hy_Cz::BonusBox)->Text(), QStringLiteral("50"));
    EXPECT_EQ(form->box(Hy_Cz::NameBox)->Text(), QStringLiteral("张伟"));
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblRecord"))->text(), QStringLiteral("记录：1/1"));
    // Filling the boxes from the saved rows must not count as an edit.
    EXPECT_FALSE(form->IsDirty());

    // A second top-up takes the next number; changing the first keeps its number for both lines.
    ASSERT_TRUE(topUp(QStringLiteral("88000002"), QStringLiteral("100")));
    EXPECT_EQ(number(QStringLiteral("select max(ino_id) from gl_accvouch")), 2);
    // The form shows the second top-up after its save; this goes back to the first, which has
    // number 1.
    ASSERT_TRUE(form->RecordTop());
    ASSERT_TRUE(form->FileEdit());
    type(form->box(Hy_Cz::AmountBox), QStringLiteral("600"));
    ASSERT_TRUE(form->FileSave());
    EXPECT_EQ(number(QStringLiteral("select count(*) from gl_accvouch where ino_id=1")), 2);
    // Only the payment was changed: 600 + the kept bonus of 50 = 650. The cash line has to follow
    // to 600, or the bonus shown next time would be wrong.
    EXPECT_EQ(number(QStringLiteral("select md from gl_accvouch where ino_id=1 and ccode='1920'")), 650);
    EXPECT_EQ(number(QStringLiteral("select md from gl_accvouch where ino_id=1 and ccode='1001'")), 600);
}

// The bonus shown is the member line less the cash line, exactly: a top-up of 0.1 with a bonus of
// 0.2 comes back as it was typed, the member line holding 0.3.
TEST_P(TopUpTest, FractionalAmountsComeBackAsTyped)
{
    ScriptedDialogs dialogs;
    ASSERT_TRUE(topUp(QStringLiteral("88000001"), QStringLiteral("0.1"), QStringLiteral("0.2")))
        << dialogs.texts().join('|').toStdString();
    // Money counts in ten-thousandths, so 3000 units are 0.3. The comparison is made on whole
    // units because 0.1 + 0.2 in binary floating point is 0.30000000000000004.
    EXPECT_EQ(db().Command(QStringLiteral("select md from gl_accvouch where ccode='1920'")).Recordset().money(0, 0),
              Money::fromUnits(3000));
    // The record is loaded again from the database, so the boxes show what was stored and not what
    // was typed.
    ASSERT_TRUE(form->Refresh());
    ASSERT_TRUE(form->RecordTop());
    EXPECT_EQ(form->box(Hy_Cz::AmountBox)->Text(), QStringLiteral("0.1"));
    EXPECT_EQ(form->box(Hy_Cz::BonusBox)->Text(), QStringLiteral("0.2"));

    ASSERT_TRUE(form->Check(nullptr)) << lastError().toStdString();
    // The posted balance must be as exact as the voucher line it came from.
    EXPECT_EQ(Money::fromVariant(scalar(QStringLiteral("select sum(me) from gl_accass where icus_id=1 and ccode='1920'"))),
              Money::fromUnits(3000));
}

TEST_P(TopUpTest, EveryFieldOfferedToTheFindDialogCanBeSearched)
{
    ASSERT_TRUE(topUp(QStringLiteral("88000001"), QStringLiteral("100")));
    // With an empty list the next check would pass without having searched anything.
    EXPECT_FALSE(form->property("findFields").toList().isEmpty());
    EXPECT_EQ(failingFindFields(*form), QStringList());
}

TEST_P(TopUpTest, AuditPostsBothLinesAndCancellingTakesThemBack)
{
    ScriptedDialogs dialogs;
    // The spy is in place before the first save, so the count at the end covers the save, the
    // audit, its cancellation and the deletion.
    QSignalSpy sent(form.get(), &Hy_Cz::SendMessage);
    ASSERT_TRUE(topUp(QStringLiteral("88000001"), QStringLiteral("300"), QStringLiteral("20")));
    // A saved top-up is only a voucher; nothing reaches the balance before the audit.
    EXPECT_EQ(balance(1, QStringLiteral("1920")), 0);

    ASSERT_TRUE(form->Check(nullptr)) << lastError().toStdString();
    EXPECT_TRUE(auditedShown());
    EXPECT_EQ(number(QStringLiteral("select count(*) from gl_accvouch where ibook=1")), 2);
    EXPECT_EQ(scalar(QStringLiteral("select cbook from gl_accvouch where i_id=%1").arg(form->GetID())).toString(), adminName());
    EXPECT_EQ(form->box(Hy_Cz::AuditorBox)->Text(), adminName());
    // The member account gains payment and bonus, 300 + 20 = 320, and the cash account only the
    // 300.
    EXPECT_EQ(balance(1, QStringLiteral("1920")), 320);
    EXPECT_EQ(balance(1, QStringLiteral("1001")), 300);

    // An audited top-up is neither changed nor deleted.
    EXPECT_FALSE(form->FileEdit());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("单据已审核，不能修改！"));
    EXPECT_FALSE(form->FileDelete());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("单据已审核，不能删除！"));
    // The refused deletion must leave both rows, not just the member line the form points at.
    EXPECT_EQ(number(QStringLiteral("select count(*) from gl_accvouch")), 2);

    ASSERT_TRUE(form->UnCheck(nullptr)) << lastError().toStdString();
    EXPECT_FALSE(auditedShown());
    EXPECT_EQ(number(QStringLiteral("select count(*) from gl_accvouch where ibook=1")), 0);
    EXPECT_EQ(balance(1, QStringLiteral("1920")), 0);
    EXPECT_EQ(balance(1, QStringLiteral("1001")), 0);

    // The refused deletion above was turned down without a question, so this answer is meant for
    // the confirmation of the deletion that follows.
    dialogs.answer(DialogService::Yes);
    EXPECT_TRUE(form->FileDelete());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("是否删除当前记录:")) << "asked once";
    EXPECT_EQ(number(QStringLiteral("select count(*) from gl_accvouch")), 0);
    // The only top-up is gone, so the form has no record left to stand on.
    EXPECT_EQ(form->GetID(), 0);
    EXPECT_EQ(sent.count(), 0) << "a member document tells no list";
}

TEST_P(TopUpTest, RefusalsOfTheSave)
{
    const QString program = DialogService::applicationTitle();
    // Cases that leave out the title get the default below, which marks a refusal by the save
    // itself. Those that pass the program's title are refused by a box.
    const struct
    {
        QString card;
        QString amount;
        QString bonus;
        QString refusal;
        QString title = QStringLiteral("提示:");  // a box's own wrong-input text is titled by the program
    } cases[] = {
        {QString(), QStringLiteral("100"), QString(), QStringLiteral("会员卡号为空，请选择")},
        {QStringLiteral("88000001"), QStringLiteral("0"), QString(), QStringLiteral("充值金额为零，不能保存")},
        {QStringLiteral("88000001"), QString(), QStringLiteral("50"), QStringLiteral("充值金额为零，不能保存")},
        // What the boxes refuse: a payment below zero, a decimal comma, a third decimal (100.005 once
        // reached the voucher lines as typed).
        {QStringLiteral("88000001"), QStringLiteral("-100"), QString(), QStringLiteral("充值金额输入有误，请重新输入！"), program},
        {QStringLiteral("88000001"), QStringLiteral("100"), QStringLiteral("-5"), QStringLiteral("赠送金额输入有误，请重新输入！"), program},
        {QStringLiteral("88000001"), QStringLiteral("100,5"), QString(), QStringLiteral("充值金额输入有误，请重新输入！"), program},
        {QStringLiteral("88000001"), QStringLiteral("100.005"), QString(), QStringLiteral("充值金额输入有误，请重新输入！"), program},
        {QStringLiteral("88000001"), QStringLiteral("100"), QStringLiteral("0.005"), QStringLiteral("赠送金额输入有误，请重新输入！"), program},
    };
    for (const auto& c : cases) {
        ScriptedDialogs dialogs;
        EXPECT_FALSE(topUp(c.card, c.amount, c.bonus));
        // The expected refusal has to be the last dialog, so the save may not follow a box's
        // complaint with another message.
        EXPECT_EQ(dialogs.last().text, c.refusal);
        EXPECT_EQ(dialogs.last().title, c.title);
        // Drops the refused entry, so the next case does not begin with its text in the boxes.
        form->FileCancel();
    }
    EXPECT_EQ(number(QStringLiteral("select count(*) from gl_accvouch")), 0);
}

// The digest goes to the ledger's 200 characters: typing stops there, and a longer one put in by
// code is refused naming the box before anything is written, on both backends alike (the server
// would answer in its own words).
TEST_P(TopUpTest, ADigestLongerThanTheLedgerKeepsIsStoppedOrRefused)
{
    ScriptedDialogs dialogs;
    // This character takes one UTF-16 unit, so 200 of them are exactly 200 characters by either
    // way of counting.
    const QString digest(200, QChar(0x5145));
    ASSERT_TRUE(form->FileNew());
    type(form->box(Hy_Cz::CardBox), QStringLiteral("88000001"));
    type(form->box(Hy_Cz::AmountBox), QStringLiteral("100"));
    type(form->box(Hy_Cz::DigestBox), digest + QStringLiteral("多出的字"));
    // The four extra characters were never taken in, so the save goes through without a complaint.
    ASSERT_TRUE(form->FileSave()) << dialogs.texts().join('|').toStdString();
    // Both lines carry the digest, hence 2. The comparison is with the full text, so a line cut
    // shorter would not be counted.
    EXPECT_EQ(db().Command(QStringLiteral("select count(*) from gl_accvouch where cdigest=:d"))
                  .bind(QStringLiteral("d"), digest)
                  .Scalar()
                  .toInt(),
              2);

    ASSERT_TRUE(form->FileNew());
    type(form->box(Hy_Cz::CardBox), QStringLiteral("88000002"));
    type(form->box(Hy_Cz::AmountBox), QStringLiteral("100"));
    // setText gets past the limit that stops typing, which leaves 201 characters for the save to
    // catch.
    form->box(Hy_Cz::DigestBox)->setText(digest + QStringLiteral("多"));
    EXPECT_FALSE(form->FileSave());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("摘要超出允许的长度（最多200个字符），请修改后重试！"));
    // The two rows belong to the first top-up; the refused one added none.
    EXPECT_EQ(number(QStringLiteral("select count(*) from gl_accvouch")), 2);
}

// The digest keeps whole characters, however the clerk puts them in, counted as the ledger's column
// counts them: 199 letters and an emoji are 200 and kept whole; past 200 a paste, a drop, an input
// method's text or a key stops between two characters the clerk sees, and both ledger lines hold
// what the box showed, on both backends.
TEST_P(TopUpTest, TheDigestKeepsWholeCharactersHoweverTheyCome)
{
    // 198 letters leave room for two more characters, so the values below are cut at a known
    // place.
    const QString full(198, u'a');
    // Four emoji held together by three joiners: seven code points that are seen as a single
    // character.
    const QString family = QStringLiteral("👨\u200d👩\u200d👧\u200d👦");
    // The limit counts code points, but a cut may not split what is seen as one character. For
    // "xe" with an accent, 198 + x makes 199, and e with its mark would make 201, so both are
    // dropped. For the family, the letter a makes 199 and the seven code points do not fit, so
    // none of them is kept.
    const struct
    {
        const char* name;
        QString before;  // the cursor at its end, or at "|"
        QString offered;
        QString added;
        int told;  // the characters a paste or a drop kept, when it was cut
    } values[] = {
        {"199 letters and an emoji", QString(), QString(199, u'b') + QStringLiteral("😀"),
         QString(199, u'b') + QStringLiteral("😀"), -1},
        {"emoji", full, QStringLiteral("😀😁😂"), QStringLiteral("😀😁"), 2},
        {"emoji inside the text", QStringLiteral("充值|") + QString(196, u'w'), QStringLiteral("😀👷😂"),
         QStringLiteral("😀👷"), 2},
        {"CJK Extension B", full, QStringLiteral("𠮷𠮷𠮷"), QStringLiteral("𠮷𠮷"), 2},
        {"a letter and its mark", full, QStringLiteral("xe\u0301"), QStringLiteral("x"), 1},
        {"a family joined", full, QStringLiteral("a") + family, QStringLiteral("a"), 1},
    };
    // A widget can take the keyboard focus only when its window is shown.
    form->show();
    for (const ClerkTextInput::Way& way : ClerkTextInput::Ways) {
        for (const auto& value : values) {
            SCOPED_TRACE(testing::Message() << way.name << ": " << value.name);
            ScriptedDialogs dialogs;
            // The rows of the round before are removed, so the digests read at the end belong to
            // this round alone.
            ASSERT_TRUE(exec(QStringLiteral("DELETE FROM gl_accvouch")));
            ASSERT_TRUE(form->FileNew());
            type(form->box(Hy_Cz::CardBox), QStringLiteral("88000001"));
            type(form->box(Hy_Cz::AmountBox), QStringLiteral("100"));
            jqTxt_S* digest = form->box(Hy_Cz::DigestBox);
            // The bar marks the cursor and is no part of the text; it is taken out before the text
            // goes into the box.
            const qsizetype at = value.before.contains(QLatin1Char('|')) ? value.before.indexOf(QLatin1Char('|'))
                                                                          : value.before.size();
            const QString before = QString(value.before).remove(QLatin1Char('|'));
            digest->setText(before);
            digest->editor()->setFocus();
            digest->editor()->setCursorPosition(int(at));
            way.put(digest->editor(), value.offered);
            // Lets events that the input left in the queue be handled before the box is read.
            QCoreApplication::processEvents();
            // The accepted part goes in at the cursor and the text behind it stays whole. With the
            // bar after the second character, two emoji go in there and the 196 letters that
            // follow are kept: 2 + 2 + 196 = 200.
            const QString shown = QString(before).insert(at, value.added);
            EXPECT_EQ(digest->Text(), shown);
            // A message is expected only where the way of entering has a name for it and the text
            // was cut. In the other cases the list must be empty, which also rules out an unwanted
            // dialog.
            const QStringList told = way.told && value.told >= 0
                                         ? QStringList{QStringLiteral("摘要最多200个字符，%1只保留了前%2个字符。")
                                                           .arg(QString::fromUtf8(way.told))
                                                           .arg(value.told)}
                                         : QStringList();
            EXPECT_EQ(dialogs.texts(), told);

            ASSERT_TRUE(form->FileSave()) << dialogs.texts().join('|').toStdString();
            Recordset stored = db().Command(QStringLiteral("select cdigest from gl_accvouch order by i_id")).Recordset();
            QStringList digests;
            for (; !stored.Eof(); stored.MoveNext())
                digests << stored.Fields(0).toString();
            // Two entries, one for each ledger line, both equal to what the box showed.
            EXPECT_EQ(digests, QStringList({shown, shown}));
        }
    }
}

TEST_P(TopUpTest, ACancelledCardIsNotFoundAndItsTopUpIsNotAudited)
{
    ScriptedDialogs dialogs;
    EXPECT_FALSE(topUp(QStringLiteral("88000009"), QStringLiteral("100")));
    // The first dialog is checked, since the failed save may add others after the card's own
    // complaint.
    EXPECT_EQ(dialogs.shown().first().text, QStringLiteral("会员卡号输入有误,请重新输入！"));
    form->FileCancel();

    ASSERT_TRUE(topUp(QStringLiteral("88000002"), QStringLiteral("100")));
    // In this column 1 means usable and 0 cancelled, the reverse of what its name suggests. The
    // card was valid at the save, so only the audit can notice the change.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE pdmhy SET inactive = 0 WHERE 会员ID = 12")));
    EXPECT_FALSE(form->Check(nullptr));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("当前会员已失效，不能审核操作！"));
    EXPECT_EQ(number(QStringLiteral("select count(*) from gl_accvouch where ibook=1")), 0);
}

// A top-up audited while another workstation cancels the membership: the audit waits for the
// cancellation, then finds the card cancelled and is refused, so nothing is left on it.
TEST_P(TopUpTest, AnAuditWaitsForACancellationInFlightAndIsRefused)
{
    if (!isPg())
        GTEST_SKIP() << "the file database's write lock serialises the writers";
    ScriptedDialogs dialogs;
    ASSERT_TRUE(topUp(QStringLiteral("88000001"), QStringLiteral("300")));
    // Auditing the first top-up puts 300 on the card, which the cancellation below pays out. The
    // second, of 50, stays unaudited and is the one at stake.
    ASSERT_TRUE(form->Check(nullptr)) << lastError().toStdString();
    ASSERT_TRUE(topUp(QStringLiteral("88000001"), QStringLiteral("50")));
    const int shown = form->GetID();

    // The member's row is locked first and marked as cancelled last, all in one open transaction.
    // An audit that read the row without waiting would still see the card as usable.
    OtherWorkstation cancellation(
        testDb().settings(),
        {QStringLiteral("SELECT inactive FROM pdmhy WHERE 会员ID = 11 FOR UPDATE"),
         QStringLiteral("UPDATE gl_accass SET mc = mc + 300, me = me - 300 WHERE ccode = '1920' AND icus_id = 1 AND iperiod = %1")
             .arg(period()),
         QStringLiteral("UPDATE pdmhy SET inactive = 0, 退会时间 = '2025-03-15' WHERE 会员ID = 11")});
    const QString held = cancellation.holding();
    // If the other workstation could not take its lock, the audit would have nothing to wait for
    // and the test would prove nothing.
    ASSERT_TRUE(held.isEmpty()) << held.toStdString();
    EXPECT_FALSE(form->Check(nullptr));
    bool waited = false;
    const QString otherError = cancellation.finish(&waited);
    EXPECT_TRUE(otherError.isEmpty()) << otherError.toStdString();
    // Shows that the audit really met the lock, and did not just arrive after the cancellation was
    // over.
    EXPECT_TRUE(waited);

    EXPECT_EQ(dialogs.last().text, QStringLiteral("当前会员已失效，不能审核操作！"));
    // 300 - 300 = 0. Had the audit gone through, 50 would be left on a cancelled card.
    EXPECT_EQ(balance(1, QStringLiteral("1920")), 0);
    EXPECT_EQ(number(QStringLiteral("select ibook from gl_accvouch where i_id=%1").arg(shown)), 0);
    EXPECT_FALSE(auditedShown());
}

// The second line failing takes the first one back with it.
TEST_P(TopUpTest, ASaveThatFailsOnTheCashLineLeavesNoRow)
{
    // The trigger refuses account 1001 only, so the member line is accepted and the failure comes
    // between the two inserts. PostgreSQL needs a function for it; the file database takes the
    // condition in the trigger itself.
    if (isPg()) {
        ASSERT_TRUE(exec(QStringLiteral("CREATE FUNCTION refuse_cash() RETURNS trigger AS $$ BEGIN "
                                        "IF NEW.ccode = '1001' THEN RAISE EXCEPTION 'cash refused'; END IF; RETURN NEW; END $$ "
                                        "LANGUAGE plpgsql")));
        ASSERT_TRUE(exec(QStringLiteral("CREATE TRIGGER refuse_cash BEFORE INSERT ON gl_accvouch FOR EACH ROW "
                                        "EXECUTE FUNCTION refuse_cash()")));
    } else {
        ASSERT_TRUE(exec(QStringLiteral("CREATE TRIGGER refuse_cash BEFORE INSERT ON gl_accvouch WHEN NEW.ccode = '1001' "
                                        "BEGIN SELECT RAISE(ABORT, 'cash refused'); END")));
    }
    ScriptedDialogs dialogs;
    EXPECT_FALSE(topUp(QStringLiteral("88000001"), QStringLiteral("100")));
    // Only the beginning is compared, because the reason that follows is worded by the database.
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("保存时发生错误，原因:"))) << dialogs.last().text.toStdString();
    EXPECT_EQ(dialogs.last().title, QStringLiteral("提示:"));
    EXPECT_EQ(number(QStringLiteral("select count(*) from gl_accvouch")), 0);
    EXPECT_EQ(form->GetID(), 0);
    // A transaction left open would take in whatever the form writes next.
    EXPECT_FALSE(db().InTransaction());

    // Once the cause is gone the same entry is saved as a new top-up: no id of the rolled-back
    // rows was kept.
    ASSERT_TRUE(exec(isPg() ? QStringLiteral("DROP TRIGGER refuse_cash ON gl_accvouch") : QStringLiteral("DROP TRIGGER refuse_cash")));
    // Nothing is typed again: the failed save has to leave the entry in the boxes.
    ASSERT_TRUE(form->FileSave()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(number(QStringLiteral("select count(*) from gl_accvouch")), 2);
    // The cash line's id has to point at the row just written, not at the one rolled back.
    EXPECT_EQ(number(QStringLiteral("select count(*) from gl_accvouch where i_id=%1 and ccode='1001'").arg(form->cashLineId())), 1);
}

TEST_P(TopUpTest, FilterAndFindBindWhatWasTyped)
{
    ScriptedDialogs dialogs;
    ASSERT_TRUE(topUp(QStringLiteral("88000001"), QStringLiteral("100")));
    ASSERT_TRUE(topUp(QStringLiteral("88000002"), QStringLiteral("200")));
    // Builds the nested list that Filter and Find take: two equal groups, each holding one pair of
    // value and field. The field text carries its operator, as in "会员卡号=".
    const auto criteria = [](const QString& value, const QString& field) {
        return QVariantList{QVariant(QVariantList{QVariantList{value, field}}), QVariant(QVariantList{QVariantList{value, field}})};
    };

    form->Filter(criteria(QStringLiteral("88000001"), QStringLiteral("会员卡号=")));
    EXPECT_FALSE(form->findChild<QLabel*>(QStringLiteral("LabFilter"))->isHidden());
    EXPECT_EQ(form->box(Hy_Cz::CardBox)->Text(), QStringLiteral("88000001"));
    // Two top-ups exist, so 1/1 shows that the count follows the filter too.
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblRecord"))->text(), QStringLiteral("记录：1/1"));

    // Text that would widen a pasted condition stays a value.
    form->Filter(criteria(QStringLiteral("x' or '1'='1"), QStringLiteral("会员卡号=")));
    // Compared as a plain value, the text matches no card and no record is shown. Pasted into the
    // statement, its '1'='1' would match both top-ups.
    EXPECT_EQ(form->GetID(), 0);
    // An empty value takes the filter away instead of searching for an empty card number.
    form->Filter(criteria(QString(), QStringLiteral("会员卡号=")));
    EXPECT_TRUE(form->findChild<QLabel*>(QStringLiteral("LabFilter"))->isHidden());
    EXPECT_EQ(form->box(Hy_Cz::CardBox)->Text(), QStringLiteral("88000002"));

    form->Find(criteria(QStringLiteral("张"), QStringLiteral("会员姓名 like")));
    EXPECT_EQ(form->box(Hy_Cz::CardBox)->Text(), QStringLiteral("88000001"));
    form->FindNext();  // no further match: stays
    EXPECT_EQ(form->box(Hy_Cz::CardBox)->Text(), QStringLiteral("88000001"));

    const int shown = form->GetID();
    // Here the field name is the tampered part, and a name cannot be bound like a value. The form
    // has to refuse it with an error and stay on the record it shows.
    form->Find(criteria(QStringLiteral("1"), QStringLiteral("1=1 or i_id>")));
    EXPECT_EQ(form->GetID(), shown);
    EXPECT_FALSE(errors->isEmpty());
}

TEST_P(TopUpTest, NavigationKeepsToThePeriodWindowButARequestedTopUpIsShownFirst)
{
    ScriptedDialogs dialogs;
    ASSERT_TRUE(topUp(QStringLiteral("88000001"), QStringLiteral("100")));
    const int old = form->GetID();
    ASSERT_TRUE(topUp(QStringLiteral("88000002"), QStringLiteral("200")));
    const int recent = form->GetID();
    // Four months back lies outside the window of the setting befmonth (3).
    ASSERT_TRUE(exec(QStringLiteral("UPDATE gl_accvouch SET iperiod = %1 WHERE ino_id = 1").arg(PeriodBack(period(), 4))));

    // Two top-ups are stored, but the first one now lies outside the window, so both the move and
    // the count of 1/1 see only the recent one.
    ASSERT_TRUE(form->RecordTop());
    EXPECT_EQ(form->GetID(), recent);
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblRecord"))->text(), QStringLiteral("记录：1/1"));

    // New, then cancelled: the top-up shown before comes back.
    ASSERT_TRUE(form->FileNew());
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblRecord"))->text(), QStringLiteral("新建记录..."));
    ASSERT_TRUE(form->FileCancel());
    EXPECT_EQ(form->GetID(), recent);

    // A second form is given the id of the old top-up when it opens, and must show it although
    // navigation would not reach it.
    Hy_Cz opened;
    ASSERT_TRUE(opened.Init(&system(), TopUpProgram, old));
    ASSERT_TRUE(opened.Refresh());
    EXPECT_EQ(opened.GetID(), old);
    EXPECT_EQ(opened.box(Hy_Cz::CardBox)->Text(), QStringLiteral("88000001"));
    // Until it moves, the card keeps to it: a cancel and an audit show it again.
    ASSERT_TRUE(opened.FileEdit());
    ASSERT_TRUE(opened.FileCancel());
    EXPECT_EQ(opened.GetID(), old);
    ASSERT_TRUE(opened.Check(nullptr));
    EXPECT_EQ(opened.GetID(), old);
    EXPECT_EQ(opened.box(Hy_Cz::AuditorBox)->Text(), adminName());
    // The first move gives up the requested top-up. From then on the window applies, and the old
    // record cannot be reached from here.
    ASSERT_TRUE(opened.RecordTop());
    EXPECT_EQ(opened.GetID(), recent);
    EXPECT_EQ(opened.findChild<QLabel*>(QStringLiteral("lblRecord"))->text(), QStringLiteral("记录：1/1"));
}

// Top-ups whose rows share a voucher number (as rows written before numbers were locked may).
TEST_P(TopUpTest, TopUpsSharingANumberKeepTheirOwnCashLines)
{
    ScriptedDialogs dialogs;
    ASSERT_TRUE(topUp(QStringLiteral("88000001"), QStringLiteral("100"), QStringLiteral("10")));
    const int first = form->GetID();
    ASSERT_TRUE(topUp(QStringLiteral("88000002"), QStringLiteral("200"), QStringLiteral("20")));
    // All four rows now carry number 1, so the number no longer tells which cash line belongs to
    // which member line.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE gl_accvouch SET ino_id = 1")));

    ASSERT_TRUE(form->RecordBottom());
    EXPECT_EQ(form->box(Hy_Cz::AmountBox)->Text(), QStringLiteral("200"));
    // 220 - 200 = 20. Paired with the other top-up's cash line, the bonus would come out as 220 -
    // 100 = 120.
    EXPECT_EQ(form->box(Hy_Cz::BonusBox)->Text(), QStringLiteral("20"));
    dialogs.answer(DialogService::Yes);
    ASSERT_TRUE(form->FileDelete());
    EXPECT_EQ(form->GetID(), first);
    EXPECT_EQ(form->box(Hy_Cz::AmountBox)->Text(), QStringLiteral("100"));
    // Deleting by number would have taken the first top-up as well; its two rows have to remain.
    EXPECT_EQ(number(QStringLiteral("select count(*) from gl_accvouch where icus_id=1")), 2);
    EXPECT_EQ(number(QStringLiteral("select count(*) from gl_accvouch")), 2);
}

TEST_P(TopUpTest, ANavigationThatFailsReportsTheDatabaseReasonAsItStands)
{
    ScriptedDialogs dialogs;
    ASSERT_TRUE(topUp(QStringLiteral("88000001"), QStringLiteral("100")));
    const int shown = form->GetID();
    // With the member table out of the way, the query behind the next move has to fail.
    ASSERT_TRUE(exec(QStringLiteral("ALTER TABLE pdmhy RENAME TO pdmhy_away")));
    // Cleared so that the single error counted below is the one from RecordTop.
    errors->clear();
    EXPECT_FALSE(form->RecordTop());
    ASSERT_EQ(errors->count(), 1);
    EXPECT_FALSE(lastError().isEmpty());
    EXPECT_FALSE(lastError().startsWith(QStringLiteral("Hy_Cz-->"))) << lastError().toStdString();
    EXPECT_EQ(errors->last().at(1).toInt(), 8);
    // A move that fails leaves the form on the record it had.
    EXPECT_EQ(form->GetID(), shown);
}

TEST_P(TopUpTest, AHandedInPartnerStartsTheNewTopUpOnItsCard)
{
    ParameterCollection parameters;
    // The value is a partner's id, not a member's: partner 2 holds member 12 with card 88000002.
    parameters.Add(QStringLiteral("lHyID"), 2);
    form->setDesignParameters(&parameters);
    ASSERT_TRUE(form->FileNew());
    EXPECT_EQ(form->box(Hy_Cz::CardBox)->Text(), QStringLiteral("88000002"));
    EXPECT_EQ(form->box(Hy_Cz::NameBox)->Text(), QStringLiteral("李娜"));
    ASSERT_TRUE(form->FileNew());
    EXPECT_EQ(form->box(Hy_Cz::CardBox)->Text(), QString());  // taken once
}

// Kept apart from TopUpTest because that SetUp insists on an Init that succeeds, while these tests
// change the settings first and expect it to fail.
class TopUpInitTest : public MemberFixture
{
};

TEST_P(TopUpInitTest, WithoutAMemberAccountTheFormDoesNotOpen)
{
    // The form takes the member account from the program's command line, so a blank one leaves it
    // without an account to post to.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_objects SET progCommandLine = '' WHERE ProgID = %1").arg(TopUpProgram)));
    ScriptedDialogs dialogs;
    Hy_Cz form;
    EXPECT_FALSE(form.Init(&system(), TopUpProgram, 0));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("对应科目没有指定，请在系统对象中修改！"));
}

TEST_P(TopUpInitTest, AnAccountThatIsNoDetailAccountUnloadsTheForm)
{
    // Points the cash account at 5603, which the form must recognise as unfit for posting before
    // any top-up can be entered.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_accinformation SET item_value = '5603' WHERE item_code = 'glcode_xj'")));
    ScriptedDialogs dialogs;
    Hy_Cz form;
    // Watched from before Init, since the request to unload is raised while Init runs.
    QSignalSpy unload(&form, &Hy_Cz::UnLoad);
    EXPECT_FALSE(form.Init(&system(), TopUpProgram, 0));
    EXPECT_EQ(unload.count(), 1);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("[现金：5603]不是明细级科目，请与供应商联系！"));
}

// Each fixture is a suite of its own and needs its own instantiation; without it, its TEST_P
// bodies would not run.
GD_INSTANTIATE_DB_TEST(TopUpTest);
GD_INSTANTIATE_DB_TEST(TopUpInitTest);

} // namespace
