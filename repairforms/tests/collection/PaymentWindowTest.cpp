/*
 * Plays scripted clicks and typing on FrmChgJz over a settlement of 300 and compares the box
 * texts, the messages, the ledger rows and the stored state with expected values. windowCases()
 * supplies the data; CollectsByTheTable builds each case's state, runs its act in the open window,
 * reads the boxes, confirms, and then reads the database. Separate tests cover the stored rates,
 * the locks, the refusals that come before the window, and the Enter key.
 * CollectOverLostDatabaseTest makes the database fail at one chosen read, checks that the
 * settlement is untouched, and collects the same settlement again.
 */
#include "CollectionFixture.h"

#include "FullDisk.h"
#include "LostAtStatement.h"

#include <QLineEdit>
#include <QTest>

// The payment window from its load to its posting: what the boxes show for each way of paying,
// what the balance test refuses, the ledger rows of each collection (audited, into the balances)
// and the settlement's collection state.

namespace {

// CollectsByTheTable checks the balance of each of these seven accounts after every case, so a
// posting to an account the case does not mention shows up as well.
const QString kCash = QStringLiteral("1001");
const QString kCard = QStringLiteral("1002");
const QString kReceivable = QStringLiteral("1122");
const QString kMemberMoney = QStringLiteral("1920");
const QString kPoints = QStringLiteral("1921");
const QString kPrepaid = QStringLiteral("2203");
const QString kDiscount = QStringLiteral("560303");

// The amount is kept as text with two decimals; expectedBalance() parses it back and adds it for
// this side.
Line dr(const QString& ccode, const char* amount)
{
    return {ccode, QStringLiteral("借"), QString::fromLatin1(amount)};
}
// The side expectedBalance() subtracts. A payment by member card is two credits: with 500 on the
// card, 1920 falls to 200, and 1122 goes from 300 to 0.
Line cr(const QString& ccode, const char* amount)
{
    return {ccode, QStringLiteral("贷"), QString::fromLatin1(amount)};
}

// Box numbers; 103 and 104 stand for the captions of Opt(3) and Opt(4).
using Boxes = std::map<int, QString>;
using Act = std::function<void(FrmChgJz&)>;

// One row of the table: the state to build first, then the act, then what must be found. The rows
// are initialised by position, so a field added in the middle has to be filled in at the same
// place in every row.
struct WindowCase
{
    const char* name;
    const char* before;   // cash of an earlier, partial collection; none: this is the first
    // With 0 the voucher reduces the service row only, with 2 it goes over every row. The two
    // cases with a voucher of 150 differ in just this input: one collects 150, the other is
    // refused.
    int mode;             // 代金券/扣减方式
    // Written as debit minus credit, so money the customer has paid ahead is negative: "-300"
    // appears as 300 in box 30. Null writes no balance row.
    const char* prepaid;  // the customer's prepayment balance
    // Positive, unlike the prepayment: "500" is 500 left to spend. Null writes no balance row.
    const char* card;     // the member-card balance
    // True creates member 5 and ties the settlement to it; false leaves the settlement with member
    // 0.
    bool points;          // an active member whose level earns points
    // Runs in the open window before the boxes are read. It must not confirm, since the test does
    // that itself after reading them.
    Act act;
    // Only the boxes named here are read and compared; a box left out of a case is not checked
    // there.
    Boxes boxes;
    // Empty means that the window closes as accepted without any message. Otherwise this is the
    // one message expected, and the window must not have been accepted.
    QString refusal;
    // Used twice: compared with the rows in the ledger, and summed by expectedBalance() for the
    // balances.
    std::vector<Line> lines;  // every row of the settlement afterwards, the earlier collection's first
    // 1 is audited with nothing collected, 5 partly collected, 9 completed by the first
    // collection, and 13 completed by a later one (120, then 180).
    int sign;
    const char* status;
};

// click() goes through the button's signals as a user's click does, where setChecked() would not
// emit clicked(). It does nothing on a disabled button, so such a case fails later, at its boxes
// or rows.
void click(QAbstractButton* button)
{
    button->click();
}

// The first collection debits the full amount due even when only 120 of it is paid. A voucher or a
// rate lowers this debit, so those cases write it out themselves. Has to stay below kReceivable,
// as globals of one source file are initialised in order.
const std::vector<Line> kFirstOf300 = {dr(kReceivable, "300.00")};
// Takes head by value, so the shared constants passed in keep their rows.
std::vector<Line> with(std::vector<Line> head, const std::vector<Line>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}
// A second collection adds only its payment rows to these: the receivable is not debited again.
const std::vector<Line> kEarlier120 = {dr(kReceivable, "300.00"), dr(kCash, "120.00"), cr(kReceivable, "120.00")};

// The settlement behind each case is 100 of service and 200 of parts. Payments are expected as
// pairs, one row for the way of paying and one credit on the receivable.
std::vector<WindowCase> windowCases()
{
    // Decodes as UTF-8 because of the Chinese captions; fromLatin1, used for the plain amounts,
    // would garble them.
    const auto T = [](const char* s) { return QString::fromUtf8(s); };
    return {
        {"cash in full", nullptr, 0, nullptr, nullptr, false, [](FrmChgJz&) {},
         {{0, T("300")}, {1, T("300")}, {4, T("现金付款")}, {17, T("300.00")}, {16, T("0.00")}, {23, T("0")}}, {},
         with(kFirstOf300, {dr(kCash, "300.00"), cr(kReceivable, "300.00")}), 9, "已收款"},
        {"cash in part, the rest owed", nullptr, 0, nullptr, nullptr, false,
         [](FrmChgJz& f) { f.textBox(1)->setText(QStringLiteral("120")); },
         {{22, T("180.00")}, {3, T("")}, {103, T("客户欠款 180.00元")}, {104, T("客户优惠 180.00元")}}, {},
         with(kFirstOf300, {dr(kCash, "120.00"), cr(kReceivable, "120.00")}), 5, "已结算"},
        {"cash in part, the rest granted", nullptr, 0, nullptr, nullptr, false,
         [](FrmChgJz& f) {
             // Leaves 50 open, which option(4) books as a discount: the receivable goes 300 − 250
             // − 50 = 0, and the state is 9 where an owed rest would give 5.
             f.textBox(1)->setText(QStringLiteral("250"));
             click(f.option(4));
         },
         {{22, T("50.00")}}, {},
         with(kFirstOf300, {dr(kCash, "250.00"), cr(kReceivable, "250.00"), dr(kDiscount, "50.00"), cr(kReceivable, "50.00")}),
         9, "已收款"},
        {"cash over the amount gives change", nullptr, 0, nullptr, nullptr, false,
         [](FrmChgJz& f) { f.textBox(1)->setText(QStringLiteral("350")); },
         {{3, T("50")}, {22, T("")}, {103, T("客户欠款 0元")}, {104, T("客户优惠 0元")}}, {},
         with(kFirstOf300, {dr(kCash, "300.00"), cr(kReceivable, "300.00")}), 9, "已收款"},
        {"credit card", nullptr, 0, nullptr, nullptr, false, [](FrmChgJz& f) { click(f.option(1)); },
         {{4, T("信用卡付款")}}, {}, with(kFirstOf300, {dr(kCard, "300.00"), cr(kReceivable, "300.00")}), 9, "已收款"},
        {"member card", nullptr, 0, nullptr, "500", false, [](FrmChgJz& f) { click(f.option(5)); },
         {{4, T("会员卡付款")}}, {}, with(kFirstOf300, {cr(kMemberMoney, "300.00"), cr(kReceivable, "300.00")}), 9, "已收款"},
        {"member card beyond its balance", nullptr, 0, nullptr, "100", false, [](FrmChgJz& f) { click(f.option(5)); },
         {}, T("会员卡付款金额大于卡内金额（100）！"), {}, 1, "已审核"},
        {"combined", nullptr, 0, nullptr, "500", false,
         [](FrmChgJz& f) {
             // 100 + 150 + 50 makes up the 300. Each way gets its own pair of rows, so the
             // receivable is credited three times and not once with the sum.
             click(f.option(2));
             f.textBox(1)->setText(QStringLiteral("100"));
             f.textBox(7)->setText(QStringLiteral("150"));
             f.textBox(24)->setText(QStringLiteral("50"));
         },
         {{4, T("联合结帐")}, {22, T("0.00")}, {103, T("客户欠款 0元")}}, {},
         with(kFirstOf300, {dr(kCash, "100.00"), cr(kReceivable, "100.00"), dr(kCard, "150.00"), cr(kReceivable, "150.00"),
                            cr(kMemberMoney, "50.00"), cr(kReceivable, "50.00")}),
         9, "已收款"},
        {"combined cuts a card amount down to what is open", nullptr, 0, nullptr, nullptr, false,
         [](FrmChgJz& f) {
             // After 100 in cash only 200 is open, so the 250 typed becomes 200.00 in the box and
             // in the ledger, and no change is given on a card.
             click(f.option(2));
             f.textBox(1)->setText(QStringLiteral("100"));
             f.textBox(7)->setText(QStringLiteral("250"));
         },
         {{7, T("200.00")}, {22, T("0.00")}}, {},
         with(kFirstOf300, {dr(kCash, "100.00"), cr(kReceivable, "100.00"), dr(kCard, "200.00"), cr(kReceivable, "200.00")}),
         9, "已收款"},
        {"voucher of 150 over every row", nullptr, 2, nullptr, nullptr, false,
         [](FrmChgJz& f) {
             // The service row is used up by 100 and the parts carry the other 50, leaving 0 + 150
             // due. The receivable is debited with 150, not 300.
             click(f.ChkD());
             f.textBox(2)->setText(QStringLiteral("150"));
         },
         {{21, T("")}, {27, T("150.00")}, {6, T("0.00")}, {12, T("150.00")}, {17, T("150.00")}, {16, T("0.00")}, {1, T("150.00")}},
         {}, {dr(kReceivable, "150.00"), dr(kCash, "150.00"), cr(kReceivable, "150.00")}, 9, "已收款"},
        // The service row takes 100 of it; the rest would be carried nowhere. Nothing due is shown
        // while the box holds it: the amounts worked out have no voucher to come from.
        {"voucher of 150 on the service row only", nullptr, 0, nullptr, nullptr, false,
         [](FrmChgJz& f) {
             click(f.ChkD());
             f.textBox(2)->setText(QStringLiteral("150"));
         },
         {{27, T("200")}, {6, T("")}, {17, T("")}, {16, T("")}, {1, T("")}}, T("代金券输入有误，请重新输入！"), {}, 1, "已审核"},
        {"voucher of 100 on the service row only", nullptr, 0, nullptr, nullptr, false,
         [](FrmChgJz& f) {
             // The boundary of the case above: a voucher equal to the service amount is accepted,
             // takes the service to 0.00 and leaves the 200 of parts due.
             click(f.ChkD());
             f.textBox(2)->setText(QStringLiteral("100"));
         },
         {{21, T("0.00")}, {27, T("200")}, {6, T("0.00")}, {12, T("200.00")}, {17, T("200.00")}, {16, T("0.00")}}, {},
         {dr(kReceivable, "200.00"), dr(kCash, "200.00"), cr(kReceivable, "200.00")}, 9, "已收款"},
        {"service rate 90", nullptr, 0, nullptr, nullptr, false, [](FrmChgJz& f) { f.textBox(9)->setText(QStringLiteral("90")); },
         {{6, T("90.00")}, {17, T("290.00")}, {16, T("10.00")}, {1, T("290.00")}}, {},
         {dr(kReceivable, "290.00"), dr(kCash, "290.00"), cr(kReceivable, "290.00")}, 9, "已收款"},
        {"member points", nullptr, 0, nullptr, nullptr, true, [](FrmChgJz&) {}, {{25, T("10")}, {26, T("20")}, {9, T("100")}}, {},
         {dr(kReceivable, "300.00"), dr(kPoints, "40.00"), dr(kCash, "300.00"), cr(kReceivable, "300.00")}, 9, "已收款"},
        {"prepayment covers it all", nullptr, 0, "-300", nullptr, false, [](FrmChgJz&) {},
         {{30, T("300")}, {31, T("300.00")}, {1, T("0.00")}}, {},
         with(kFirstOf300, {dr(kPrepaid, "300.00"), cr(kReceivable, "300.00")}), 9, "已收款"},
        {"prepayment covers a part", nullptr, 0, "-100", nullptr, false, [](FrmChgJz&) {},
         {{30, T("100")}, {31, T("100.00")}, {1, T("200.00")}}, {},
         with(kFirstOf300, {dr(kCash, "200.00"), cr(kReceivable, "200.00"), dr(kPrepaid, "100.00"), cr(kReceivable, "100.00")}),
         9, "已收款"},
        {"prepayment used beyond its balance", nullptr, 0, "-100", nullptr, false,
         [](FrmChgJz& f) { f.textBox(31)->setText(QStringLiteral("400")); }, {}, T("冲余款大于预收余额（100）！"), {}, 1, "已审核"},
        // Unchecked, the prepayment is neither booked nor counted, although its hidden box keeps
        // the amount: the window is not balanced.
        {"prepayment unchecked and nothing paid", nullptr, 0, "-300", nullptr, false, [](FrmChgJz& f) { click(f.ChkY()); },
         {{31, T("300.00")}}, T("实收金额不等于折后金额，差额：300.00！"), {}, 1, "已审核"},
        {"prepayment unchecked and paid in cash", nullptr, 0, "-300", nullptr, false,
         [](FrmChgJz& f) {
             // If the hidden prepayment still counted, these 300 would be too much and box 3 would
             // show change; it shows 0.
             click(f.ChkY());
             f.textBox(1)->setText(QStringLiteral("300"));
         },
         {{31, T("300.00")}, {3, T("0")}, {22, T("")}}, {},
         with(kFirstOf300, {dr(kCash, "300.00"), cr(kReceivable, "300.00")}), 9, "已收款"},
        {"second collection of the rest", "120", 0, nullptr, nullptr, false, [](FrmChgJz&) {},
         {{1, T("180")}, {23, T("120")}}, {}, with(kEarlier120, {dr(kCash, "180.00"), cr(kReceivable, "180.00")}), 13, "已收款"},
        {"second collection of a part", "120", 0, nullptr, nullptr, false,
         [](FrmChgJz& f) { f.textBox(1)->setText(QStringLiteral("80")); }, {{22, T("100.00")}}, {},
         with(kEarlier120, {dr(kCash, "80.00"), cr(kReceivable, "80.00")}), 5, "已结算"},
        {"second collection leaving all owed", "120", 0, nullptr, nullptr, false,
         [](FrmChgJz& f) { f.textBox(1)->setText(QString()); }, {{22, T("180.00")}}, {}, kEarlier120, 5, "已结算"},
    };
}

// Subtracts 100 from the two caption numbers, so 103 reads option(3); any other number is a text
// box's own.
QString boxText(FrmChgJz& form, int box)
{
    if (box == 103 || box == 104)
        return form.option(box - 100)->text();
    return form.textBox(box)->Text();
}

class PaymentWindowTest : public CollectionFixture
{
protected:
    // Σ(debit − credit) of the rows on an account, plus what the case started the balance with.
    Money expectedBalance(const WindowCase& c, const QString& ccode)
    {
        // Zero for every account but the two that a case can open with a balance.
        Money total;
        if (ccode == kPrepaid && c.prepaid)
            total = Money::parse(QString::fromLatin1(c.prepaid)).value();
        if (ccode == kMemberMoney && c.card)
            total = Money::parse(QString::fromLatin1(c.card)).value();
        // The earlier collection's rows are among these, so a second collection needs no opening
        // figure: after the 120 alone the receivable stands at 300 − 120 = 180.
        for (const Line& line : c.lines) {
            if (line.ccode != ccode)
                continue;
            const Money amount = Money::parse(line.amount).value();
            // A prepayment of −300 that is used in full gets a debit of 300 and ends at zero.
            total += line.side == QStringLiteral("借") ? amount : Money() - amount;
        }
        return total;
    }
};

// All cases share one database and differ by settlement id, so the rows of earlier cases stay and
// lines(id) picks out the current ones.
TEST_P(PaymentWindowTest, CollectsByTheTable)
{
    const std::vector<WindowCase> cases = windowCases();
    qint64 id = 0;
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        ++id;
        // Balances are kept per account and not per settlement: without this, the second case
        // would find 300 + 120 = 420 on cash and not its own 120. The members go too, so that each
        // case starts without one.
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM gl_accass")));
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM pdmhy")));
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM pdmhyjb")));
        // Set in every case, also for 0: the setting outlasts a case, and the mode 2 of one would
        // otherwise decide the next one's voucher.
        setAttribute(QStringLiteral("代金券"), QStringLiteral("扣减方式"), QString::number(c.mode));
        if (c.points)
            member(5, 10, 20);
        // The last argument has to match the id given to member() above; 0 is a settlement without
        // a member.
        settlement(id, 1, QStringLiteral("02"), c.points ? 5 : 0);
        if (c.prepaid)
            balance(kPrepaid, QString::fromLatin1(c.prepaid));
        if (c.card)
            balance(kMemberMoney, QString::fromLatin1(c.card));
        // The earlier part goes through the window as well, with dialogs of its own so that its
        // messages stay out of the case's. Unless it leaves sign 5, what follows would not be a
        // second collection, hence the ASSERT.
        if (c.before) {
            ScriptedDialogs earlier;
            collect(earlier, id, [&](FrmChgJz& f) {
                f.textBox(1)->setText(QString::fromLatin1(c.before));
                confirm(f);
            });
            ASSERT_EQ(sign(id), 5);
        }
        ScriptedDialogs dialogs;
        Boxes shown;
        bool closed = false;
        collect(dialogs, id, [&](FrmChgJz& f) {
            c.act(f);
            // Read before confirming, so these are the texts the cashier decides on. Going by the
            // case's own keys means that the two maps can differ only in a text.
            for (const auto& [box, text] : c.boxes)
                shown[box] = boxText(f, box);
            confirm(f);
            // Taken while the form is at hand; a refused confirmation leaves the result at
            // something other than Accepted.
            closed = f.result() == QDialog::Accepted;
        });
        EXPECT_EQ(shown, c.boxes);
        EXPECT_EQ(closed, c.refusal.isEmpty());
        EXPECT_EQ(messages(dialogs), c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal});
        EXPECT_EQ(lines(id), c.lines);
        EXPECT_EQ(sign(id), c.sign);
        EXPECT_EQ(status(id), QString::fromUtf8(c.status));
        // Accounts without a row in the case are expected at their opening balance, mostly zero,
        // which catches stray postings.
        for (const QString& ccode : {kCash, kCard, kReceivable, kMemberMoney, kPoints, kPrepaid, kDiscount})
            EXPECT_EQ(accass(ccode), expectedBalance(c, ccode)) << ccode.toStdString();
    }
}

// A first collection records the voucher, the four rates and the discounted total; the totals
// are summed again from the ledger.
TEST_P(PaymentWindowTest, FirstCollectionStoresVoucherRatesAndTotals)
{
    // In this mode a voucher above 100 would run on into the parts; the 50 used here stays within
    // the service.
    setAttribute(QStringLiteral("代金券"), QStringLiteral("扣减方式"), QStringLiteral("2"));
    settlement(1);
    ScriptedDialogs dialogs;
    collect(dialogs, 1, [](FrmChgJz& f) {
        click(f.ChkD());
        f.textBox(2)->setText(QStringLiteral("50"));
        f.textBox(11)->setText(QStringLiteral("90"));
        // Typed after the voucher and the rate, because changing those refills this box with the
        // new amount due, as the case "service rate 90" shows with 290.00.
        f.textBox(1)->setText(QStringLiteral("200"));
        click(f.option(4));
        confirm(f);
    });
    // Service 100 − 50 = 50; parts 200 × 90% = 180; due 230, paid 200, 30 granted.
    EXPECT_EQ(amount(1, QStringLiteral("代金券")), Money::parse(u"50").value());
    EXPECT_EQ(amount(1, QStringLiteral("配件费用折扣")), Money::parse(u"90").value());
    // A rate nobody touched is stored as 100, meaning no reduction, and not as zero.
    EXPECT_EQ(amount(1, QStringLiteral("项目费用折扣")), Money::parse(u"100").value());
    EXPECT_EQ(amount(1, QStringLiteral("折后费用")), Money::parse(u"230").value());
    EXPECT_EQ(amount(1, QStringLiteral("收款合计")), Money::parse(u"200").value());
    EXPECT_EQ(amount(1, QStringLiteral("扣款合计")), Money::parse(u"30").value());
    EXPECT_EQ(sign(1), 9);

    // A later look shows the stored voucher and rates, locked.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE qxjs SET sign = 5 WHERE 单据ID = 1")));
    // Only the sign is put back: at 9 the window would be refused before it opens, while the
    // stored voucher and rates remain those of the real collection.
    ScriptedDialogs again;
    collect(again, 1, [](FrmChgJz& f) {
        EXPECT_EQ(f.textBox(2)->Text(), QStringLiteral("50"));
        EXPECT_TRUE(f.ChkD()->isChecked());
        EXPECT_FALSE(f.ChkD()->isEnabled());
        // The receivable was debited once at the discounted amount and later collections do not
        // debit it again, so a rate changed now would no longer match it.
        for (int rate : {9, 11, 14, 19})
            EXPECT_TRUE(f.textBox(rate)->Locked()) << rate;
        EXPECT_EQ(f.textBox(11)->Text(), QStringLiteral("90"));
    });
}

// The setting locks box 11, whose rate is stored as 配件费用折扣, and leaves the service rate in box 9
// open to typing.
TEST_P(PaymentWindowTest, RateLocksOfTheSettings)
{
    setAttribute(QStringLiteral("折扣率"), QStringLiteral("销售折扣率锁定"), QStringLiteral("1"));
    settlement(1);
    ScriptedDialogs dialogs;
    collect(dialogs, 1, [](FrmChgJz& f) {
        EXPECT_TRUE(f.textBox(11)->Locked());
        EXPECT_FALSE(f.textBox(9)->Locked());
        EXPECT_EQ(f.windowTitle(), QStringLiteral("收款窗口"));
    });
}

// Three states that stop before the window: no settlement 99 is ever created, settlement 1 is not
// audited, and settlement 2 is already at 9.
TEST_P(PaymentWindowTest, RefusedSettlementsOpenNoWindow)
{
    settlement(1, 0, QStringLiteral("01"));
    settlement(2, 9);
    const struct
    {
        qint64 id;
        const char* text;
    } cases[] = {
        {99, "当前结算单不存在，请检查！"},
        {1, "当前结算单未审核，请先审核！"},
        {2, "当前结算单已收款完成，不用再次收款！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ScriptedDialogs dialogs;
        // Called directly and not through collect(), because there is no window for an action to
        // run in.
        ClsChgJz().Ux_Init(&system(), c.id, true);
        EXPECT_EQ(messages(dialogs), QStringList{QString::fromUtf8(c.text)});
        EXPECT_FALSE(windowShown(dialogs));
        EXPECT_EQ(dialogs.last().title, QStringLiteral("提示："));
    }
}

// Enter in the box that takes the way's last amount confirms: 实付金额 for a single way, 会员卡付款
// for the combined one. Enter in 实付金额 of the combined way only moves on, and posts nothing.
TEST_P(PaymentWindowTest, EnterInTheWaysLastAmountConfirms)
{
    // Sends real key events, since Enter is what is tested and setText() would not produce it. A
    // null text presses Enter on what the box already holds.
    const auto typeAndEnter = [](FrmChgJz& f, int box, const char* text) {
        QLineEdit* editor = f.textBox(box)->editor();
        editor->setFocus();
        if (text) {
            // The box can come filled, as box 1 does with 300; without the selection the keys
            // would be added to that text.
            editor->selectAll();
            QTest::keyClicks(editor, QString::fromLatin1(text));
        }
        QTest::keyClick(editor, Qt::Key_Return);
    };
    const struct
    {
        const char* name;
        bool combined;
        int sign;
    } cases[] = {{"cash", false, 9}, {"combined", true, 9}};
    qint64 id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settlement(++id);
        ScriptedDialogs dialogs;
        bool closed = false;
        collect(dialogs, id, [&](FrmChgJz& f) {
            if (c.combined) {
                click(f.option(2));
                // The 300 already balances the window, so only the rule on which box is last keeps
                // this Enter from confirming. The rows are counted while the window is still open;
                // the Enter in box 24 then confirms with its text unchanged.
                typeAndEnter(f, 1, "300");
                EXPECT_NE(f.result(), QDialog::Accepted) << "Enter in 现金付款 confirmed the combined way";
                EXPECT_EQ(rowCount(id), 0);
                typeAndEnter(f, 24, nullptr);
            } else {
                typeAndEnter(f, 1, "300");
            }
            // confirm() is not called in this test, so an accepted result can only come from the
            // Enter key.
            closed = f.result() == QDialog::Accepted;
        });
        EXPECT_TRUE(closed);
        EXPECT_EQ(messages(dialogs), QStringList());
        // The same rows for both ways: a combined payment posts nothing for the ways left without
        // an amount.
        EXPECT_EQ(lines(id), with(kFirstOf300, {dr(kCash, "300.00"), cr(kReceivable, "300.00")}));
        EXPECT_EQ(sign(id), c.sign);
    }
}

// The database goes away at one read of a collection and is back at the next statement: the
// server's session ended (a restart, an administrator), the file database's disk failed the read.
class CollectOverLostDatabaseTest : public OverFullDisk<CollectionFixture>
{
};

// Told as the data layer words it, and nothing is posted. Before the window, a failed read of the
// settlement's program gave program 0, whose accounts are the account set's and not the
// program's own (its 现金 here); one of the voucher's mode gave the mode of a program without
// one. In the posting, on the file database, the failed read ended the transaction, and what was
// written after it stood alone: a receipt of no account, a collection state without its ledger rows.
TEST_P(CollectOverLostDatabaseTest, AFailedReadIsToldAndPostsNothingAndTheNextCollectionPosts)
{
    // Gives the program its own cash account, 1002 in place of 1001, so that a collection wrongly
    // made under program 0 would be seen in its rows. MAX(autoid) + 1 gives the new row an unused
    // number.
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO xt_billattribute (autoid, ProgID, attribute, code, caption, text) "
                                    "SELECT MAX(autoid) + 1, 500013, 'glcode', '03', '现金', '1002' FROM xt_billattribute")));
    const QString reading = lostWords(DatabaseError::Work::Reading);
    // Expected for the two failures inside the posting, although the statement that fails there is
    // a select.
    const QString writing = lostWords(DatabaseError::Work::Writing);
    const struct
    {
        const char* name;
        const char* statement;
        // False for reads that fail before the window opens; those cases call Ux_Init directly, as
        // there is nothing to confirm.
        bool window;
        QString text;
    } reads[] = {
        {"the settlement's program", "select progid from qxjs", false, reading},
        {"the voucher's mode", "select text from xt_billattribute where progID=", false, QStringLiteral("LoadData:") + reading},
        {"a receipt's account", "select min(科目ID) from pdmkjkm", true, writing},
        {"the collected total", "select sum(md) from gl_accvouch", true, writing},
    };
    qint64 id = 0;
    for (const auto& read : reads) {
        SCOPED_TRACE(read.name);
        settlement(++id);
        {
            ScriptedDialogs dialogs;
            // Lives only in this block, so it is destroyed before the tables are checked and
            // before the second collection runs.
            LostAtStatement lost(db(), testDb().settings(), m_disk.get(), QString::fromUtf8(read.statement));
            if (read.window)
                collect(dialogs, id, [](FrmChgJz& f) { confirm(f); });
            else
                ClsChgJz().Ux_Init(&system(), id, true);
            EXPECT_EQ(lost.problem(), QString());
            EXPECT_EQ(windowShown(dialogs), read.window);
            // Exactly one message: the failure is neither swallowed nor told a second time by a
            // caller further up.
            EXPECT_EQ(messages(dialogs), QStringList{read.text});
        }
        // Ledger rows, receipts, state and total are checked separately, because a posting cut in
        // half could leave one of them without the others.
        EXPECT_EQ(rowCount(id), 0);
        EXPECT_EQ(receiptCount(id), 0);
        EXPECT_EQ(sign(id), 1);
        EXPECT_EQ(status(id), QStringLiteral("已审核"));
        EXPECT_TRUE(amount(id, QStringLiteral("收款合计")).isZero());

        // The same settlement again, with new dialogs: the failed attempt must leave neither a
        // changed state nor an unusable connection behind.
        ScriptedDialogs dialogs;
        collect(dialogs, id, [](FrmChgJz& f) { confirm(f); });
        EXPECT_EQ(messages(dialogs), QStringList());
        // Paid in cash, yet expected on 1002, the account inserted above for this program.
        EXPECT_EQ(lines(id), with(kFirstOf300, {dr(kCard, "300.00"), cr(kReceivable, "300.00")}));
        EXPECT_EQ(sign(id), 9);
    }
}

} // namespace

// GoogleTest runs a TEST_P suite only once it is instantiated, and each class needs a line of its
// own.
GD_INSTANTIATE_DB_TEST(PaymentWindowTest);
GD_INSTANTIATE_DB_TEST(CollectOverLostDatabaseTest);
