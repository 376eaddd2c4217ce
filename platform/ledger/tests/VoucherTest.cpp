/*
 * Drives vouchers through adding, auditing, un-auditing, changing and deleting against a real
 * database, and reads the outcome back with plain SQL from the voucher rows in gl_accvouch and the
 * balances in gl_accass. The fixture signs a user in first, because Add and Check through system()
 * record that user's name. The usual path is topUp, then Add, which writes the new ids into the
 * lines, then Check or UnCheck on one such id, so Add has to succeed before anything else is
 * called. Tests with threads give each thread a connection and result variables of its own, which
 * are read only after the join.
 */
#include "Voucher.h"
#include "RecordHelper.h"

#include <QSet>

#include <gtest/gtest.h>

#include <barrier>
#include <functional>
#include <thread>

#include "AccountSetFixture.h"
#include "Database.h"

namespace {

// Program, member and customer that topUp puts on its vouchers; balance() also looks up kCustomer
// unless told otherwise.
constexpr qint32 kTopUpProgram = 200071;
constexpr qint32 kMember = 7;
constexpr qint32 kCustomer = 3;

// Scales a whole amount to Money's integer units; amounts with decimals go through Money::parse
// instead.
Money yuan(qint64 whole)
{
    return Money::fromUnits(whole * Money::unitsPerOne);
}

class VoucherTest : public AccountSetFixture
{
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        // A failed ASSERT in the base set-up leaves only that function, so without this check the
        // sign-in would run on a half-built account set.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(signIn(adminName(), adminPassword()));
    }

    // A member top-up as the top-up form posts it: the member account for top-up and bonus,
    // the cash account for the top-up.
    static Voucher topUp(qint64 amount, qint64 bonus, qint32 period = 202403)
    {
        Voucher voucher;
        voucher.Period = period;
        // A period is year * 100 + month: 202403 / 100 is 2024 and 202403 % 100 is 3, which gives
        // 15 March 2024.
        voucher.VoucherDate = QDate(period / 100, period % 100, 15);
        voucher.Fields().setItem(QStringLiteral("progID"), kTopUpProgram);
        // Lines count from 1, and a new voucher already has its first one, so NewLine is needed
        // only from the second on.
        VoucherLine& member = voucher.Lines().Item(1);
        member.ccode = QStringLiteral("1920");
        member.direction = 1;
        member.md = yuan(amount + bonus);
        member.iperson_id = kMember;
        member.icus_id = kCustomer;
        member.cdigest = QStringLiteral("会员充值");
        // The reference to the first line is read again after this call, so adding a line must
        // leave earlier lines where they are.
        VoucherLine& cash = voucher.NewLine();
        // Copies person, customer and digest along with the rest, then replaces only what differs.
        // topUp(100, 50) ends with 150 on account 1920 and 100 on 1001.
        cash = member;
        cash.ccode = QStringLiteral("1001");
        cash.direction = 2;
        cash.md = yuan(amount);
        return voucher;
    }

    // Closing balance of one account and customer in one period. A missing row also reads as 0,
    // because a null QVariant converts to 0; a test that must tell the two apart has to count rows
    // instead.
    double balance(qint32 period, const QString& ccode, qint32 customer = kCustomer)
    {
        return db().Command(QStringLiteral("SELECT me FROM gl_accass WHERE iperiod = :p AND ccode = :c AND icus_id = :u"))
            .bind(QStringLiteral("p"), period)
            .bind(QStringLiteral("c"), ccode)
            .bind(QStringLiteral("u"), customer)
            .Scalar()
            .toDouble();
    }

    // One column of one voucher row, null when the row is gone. The column name is pasted into the
    // statement because SQL can bind values but not identifiers; the id is bound.
    QVariant column(qint64 id, const QString& name)
    {
        return db().Command(QStringLiteral("SELECT %1 FROM gl_accvouch WHERE i_id = :id").arg(name))
            .bind(QStringLiteral("id"), id)
            .Scalar();
    }

    // Counts over the fixture's own connection, so inside a transaction opened on db() the rows
    // not yet committed are included.
    qint64 count(const QString& table)
    {
        return db().Command(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).Scalar().toLongLong();
    }
};

// Follows one voucher from a refused Add to a saved and changed one, checking ids, stored columns
// and the voucher number on the way.
TEST_P(VoucherTest, AddWritesOneRowPerLineWithItsOwnId)
{
    Voucher voucher = topUp(100, 50);
    EXPECT_FALSE(voucher.Fields().setItem(QStringLiteral("ccode"), 1));
    // Starts as true so that the false expected below can only have been written by Add.
    bool ok = true;
    EXPECT_FALSE(voucher.Add(nullptr, nullptr, &ok));
    EXPECT_FALSE(ok);
    EXPECT_EQ(voucher.lastError(), QStringLiteral("没有数据库连接")) << "a failure without a system says why";
    ASSERT_TRUE(voucher.Add(&system())) << voucher.lastError().toStdString();
    // Add stores the new row id in each line; Check, Update and Delete depend on it later.
    const qint64 member = voucher.Lines().Item(1).i_id;
    const qint64 cash = voucher.Lines().Item(2).i_id;
    EXPECT_GT(member, 0);
    EXPECT_EQ(cash, member + 1) << "the lines' ids follow one another";
    // Had the counter moved by one for the whole voucher, the next NewID would hand out the cash
    // line's id a second time.
    EXPECT_GT(RecordHelper(&db()).NewID(QStringLiteral("gl_accvouch"), QStringLiteral("i_id")), cash)
        << "the id counter knows every id the lines took";
    EXPECT_EQ(count(QStringLiteral("gl_accvouch")), 2);
    EXPECT_EQ(column(member, QStringLiteral("md")).toDouble(), 150);
    EXPECT_EQ(column(cash, QStringLiteral("md")).toDouble(), 100);
    EXPECT_EQ(column(cash, QStringLiteral("ccode")).toString(), QStringLiteral("1001"));
    EXPECT_EQ(column(member, QStringLiteral("progid")).toInt(), kTopUpProgram);
    EXPECT_EQ(column(member, QStringLiteral("iperiod")).toInt(), 202403);
    EXPECT_EQ(column(member, QStringLiteral("iperson_id")).toInt(), kMember);
    EXPECT_EQ(column(member, QStringLiteral("cbill")).toString(), adminName());
    EXPECT_EQ(column(member, QStringLiteral("ibook")).toInt(), 0);
    EXPECT_GT(column(cash, QStringLiteral("isignseq")).toInt(), 0);
    // The number belongs to the voucher, not to the row: both lines carry 1, and the next voucher
    // gets 2.
    EXPECT_EQ(column(member, QStringLiteral("ino_id")).toInt(), 1);
    EXPECT_EQ(column(cash, QStringLiteral("ino_id")).toInt(), 1);
    EXPECT_EQ(balance(202403, QStringLiteral("1920")), 0) << "nothing counts before the audit";

    Voucher second = topUp(10, 0);
    ASSERT_TRUE(second.Add(&system()));
    EXPECT_EQ(column(second.Lines().Item(1).i_id, QStringLiteral("ino_id")).toInt(), 2);

    // The top-up form changes a saved top-up through Update.
    VoucherLine& line = voucher.Lines().Item(1);
    // Update finds the saved rows by the ids Add left in the lines. The count stays at 4, two
    // vouchers of two lines, so the row was changed in place and not inserted again.
    line.md = yuan(160);
    ASSERT_TRUE(voucher.Update(&system())) << voucher.lastError().toStdString();
    EXPECT_EQ(column(member, QStringLiteral("md")).toDouble(), 160);
    EXPECT_EQ(count(QStringLiteral("gl_accvouch")), 4);
}

// A text the code fills in (a document's remark, its number, the user's name) that is longer than
// its ledger column is refused in the ledger's words before anything is written, on both backends
// alike: the server would answer in its own, the file database would keep it. Its full length fits,
// counted as the column counts: a character outside the basic plane is one.
TEST_P(VoucherTest, ATextLongerThanItsLedgerColumnIsRefusedBeforeAnythingIsWritten)
{
    const QString ideograph(QChar(0x5b57));
    // This character takes two QChars, so 200 of them make a QString of size 400. A check built on
    // size() would refuse a text that fits.
    const QString extensionB = QStringLiteral("𠮷");
    // Each case puts one text into one field through fill and names the refusal expected, with
    // lengths on both sides of a limit: 200 fits and 201 does not.
    const struct
    {
        QString text;
        std::function<void(Voucher&, const QString&)> fill;
        const char* refusal;  // empty: added
    } cases[] = {
        {ideograph.repeated(200), [](Voucher& v, const QString& t) { v.Lines().Item(2).Remark = t; }, ""},
        {extensionB.repeated(200), [](Voucher& v, const QString& t) { v.Lines().Item(2).Remark = t; }, ""},
        {ideograph.repeated(201), [](Voucher& v, const QString& t) { v.Lines().Item(2).Remark = t; }, "凭证的备注超出允许的长度（最多200个字符），不能保存"},
        {extensionB.repeated(201), [](Voucher& v, const QString& t) { v.Lines().Item(2).Remark = t; }, "凭证的备注超出允许的长度（最多200个字符），不能保存"},
        {QStringLiteral("😀").repeated(200), [](Voucher& v, const QString& t) { v.Lines().Item(1).cdigest = t; }, ""},
        {ideograph.repeated(201), [](Voucher& v, const QString& t) { v.Lines().Item(1).cdigest = t; }, "凭证的摘要超出允许的长度（最多200个字符），不能保存"},
        {ideograph.repeated(61), [](Voucher& v, const QString& t) { v.Lines().Item(1).DocumentNumber = t; }, "凭证的单据编号超出允许的长度（最多60个字符），不能保存"},
        {ideograph.repeated(41), [](Voucher& v, const QString& t) { v.Maker = t; }, "凭证的制单人超出允许的长度（最多40个字符），不能保存"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        // Empties the table so that the count below belongs to this case alone: 2 rows when added,
        // 0 when refused.
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM gl_accvouch")));
        Voucher voucher = topUp(100, 0);
        c.fill(voucher, c.text);
        const QString refusal = QString::fromUtf8(c.refusal);
        EXPECT_EQ(voucher.Add(&system()), refusal.isEmpty()) << voucher.lastError().toStdString();
        EXPECT_EQ(voucher.lastError(), refusal);
        EXPECT_EQ(count(QStringLiteral("gl_accvouch")), refusal.isEmpty() ? 2 : 0);
        // An added text must also come back whole, so that one cut to the column's length would be
        // noticed.
        if (refusal.isEmpty()) {
            const VoucherLine& member = voucher.Lines().Item(1);
            const VoucherLine& cash = voucher.Lines().Item(2);
            EXPECT_EQ(column(member.i_id, QStringLiteral("cdigest")).toString(), member.cdigest);
            EXPECT_EQ(column(cash.i_id, QStringLiteral("cmemo")).toString(), cash.Remark);
        }
    }
    Voucher audited = topUp(100, 0);
    ASSERT_TRUE(audited.Add(&system()));
    // The auditor's name is given to Check, not Add, so its limit is tested there: 41 characters
    // are refused and the row stays unaudited.
    EXPECT_FALSE(audited.Check(db(), audited.Lines().Item(1).i_id, QString(41, u'a')));
    EXPECT_EQ(audited.lastError(), QStringLiteral("凭证的审核人超出允许的长度（最多40个字符），不能保存"));
    EXPECT_EQ(column(audited.Lines().Item(1).i_id, QStringLiteral("ibook")).toInt(), 0);
}

// Shows that auditing works on one row at a time, can be repeated without harm, and that
// un-auditing takes back exactly what that row had posted.
TEST_P(VoucherTest, AuditPostsTheBalanceAndUnauditTakesItBack)
{
    Voucher voucher = topUp(100, 50);
    ASSERT_TRUE(voucher.Add(&system()));
    const qint64 member = voucher.Lines().Item(1).i_id;
    // Only the member row is audited; the cash row of the same voucher stays unaudited and posts
    // nothing.
    ASSERT_TRUE(voucher.Check(&system(), member)) << voucher.lastError().toStdString();
    EXPECT_EQ(column(member, QStringLiteral("ibook")).toInt(), 1);
    EXPECT_EQ(column(member, QStringLiteral("cbook")).toString(), adminName());
    EXPECT_EQ(balance(202403, QStringLiteral("1920")), 150);
    // The repeated call reports success, yet the balance has to stay at 150 and not become 300.
    ASSERT_TRUE(voucher.Check(&system(), member)) << "a second audit changes nothing";
    EXPECT_EQ(balance(202403, QStringLiteral("1920")), 150);

    // A points exchange, on the credit side.
    Voucher exchange;
    exchange.Period = 202403;
    exchange.Fields().setItem(QStringLiteral("progID"), 200072);
    exchange.Lines().Item(1).ccode = QStringLiteral("1920");
    // A single credit line without a counterpart is enough here, as Add does not ask for debit and
    // credit to match. Credit lowers the balance: 150 - 40 = 110.
    exchange.Lines().Item(1).mc = yuan(40);
    exchange.Lines().Item(1).icus_id = kCustomer;
    ASSERT_TRUE(exchange.Add(&system()));
    ASSERT_TRUE(exchange.Check(&system(), exchange.Lines().Item(1).i_id));
    EXPECT_EQ(balance(202403, QStringLiteral("1920")), 110);

    ASSERT_TRUE(voucher.UnCheck(&system(), member));
    EXPECT_EQ(column(member, QStringLiteral("ibook")).toInt(), 0);
    EXPECT_EQ(column(member, QStringLiteral("cbook")).toString(), QString());
    // Only the voucher's own 150 goes: 110 - 150 = -40, with the exchange still posted.
    EXPECT_EQ(balance(202403, QStringLiteral("1920")), -40);
    ASSERT_TRUE(voucher.UnCheck(&system(), member)) << "an unaudited row stays as it is";
    EXPECT_EQ(balance(202403, QStringLiteral("1920")), -40);
}

TEST_P(VoucherTest, BalancesCarryIntoLaterPeriods)
{
    // March is posted before January on purpose, so that the earlier period has to reach a balance
    // row that already exists: 100 + 30 = 130.
    Voucher march = topUp(100, 0, 202403);
    ASSERT_TRUE(march.Add(&system()));
    ASSERT_TRUE(march.Check(&system(), march.Lines().Item(1).i_id));
    Voucher january = topUp(30, 0, 202401);
    ASSERT_TRUE(january.Add(&system()));
    ASSERT_TRUE(january.Check(&system(), january.Lines().Item(1).i_id));
    EXPECT_EQ(balance(202401, QStringLiteral("1920")), 30);
    EXPECT_EQ(balance(202403, QStringLiteral("1920")), 130);
    // May has no row yet and no April lies before it, so it must open from March's closing
    // balance: 130 + 5 = 135.
    Voucher may = topUp(5, 0, 202405);
    ASSERT_TRUE(may.Add(&system()));
    ASSERT_TRUE(may.Check(&system(), may.Lines().Item(1).i_id));
    EXPECT_EQ(balance(202405, QStringLiteral("1920")), 135);
    // Taking January back runs through all later periods as well: 135 - 30 = 105 in May.
    ASSERT_TRUE(january.UnCheck(&system(), january.Lines().Item(1).i_id));
    EXPECT_EQ(balance(202405, QStringLiteral("1920")), 105);
    EXPECT_EQ(balance(202403, QStringLiteral("1920"), 99), 0) << "balances are per customer";
}

// Balances add up to the last decimal: 0.1 + 0.2 - 0.3 leaves a balance that is zero (the file
// database's floating-point sum alone is not), in its period and in the ones it carries into,
// and the largest amounts keep their last decimal.
TEST_P(VoucherTest, BalancesKeepTheFourDecimalsOfTheirAmounts)
{
    // Adds and audits a one-line voucher with the given debit and credit. The stored debit is
    // compared as text, so callers must write amounts the way Money prints them.
    const auto post = [&](qint32 period, const QString& debit, const QString& credit) {
        Voucher voucher;
        voucher.Period = period;
        VoucherLine& line = voucher.Lines().Item(1);
        line.ccode = QStringLiteral("1920");
        line.icus_id = kCustomer;
        line.md = Money::parse(debit).value();
        line.mc = Money::parse(credit).value();
        ASSERT_TRUE(voucher.Add(&system())) << voucher.lastError().toStdString();
        ASSERT_TRUE(voucher.Check(&system(), line.i_id)) << voucher.lastError().toStdString();
        EXPECT_EQ(Money::fromVariant(column(line.i_id, QStringLiteral("md"))).toString(), debit);
    };
    // Counts the rows holding exactly this amount, compared inside the database, since a detour
    // through double could hide a wrong last decimal. The condition must contain :m for the bind.
    // Customers are not told apart, which works because post uses only one.
    const auto rows = [&](const QString& condition, const QString& value) {
        return db().Command(QStringLiteral("SELECT COUNT(*) FROM gl_accass WHERE ccode = '1920' AND ") + condition)
            .bind(QStringLiteral("m"), Money::parse(value).value())
            .Scalar()
            .toInt();
    };
    // April exists before the March postings, so each of them has to be carried into its opening
    // balance mb and its closing balance me.
    post(202404, QStringLiteral("1"), QStringLiteral("0"));
    post(202403, QStringLiteral("0.1"), QStringLiteral("0"));
    post(202403, QStringLiteral("0.2"), QStringLiteral("0"));
    post(202403, QStringLiteral("0"), QStringLiteral("0.3"));
    EXPECT_EQ(rows(QStringLiteral("iperiod = 202403 AND me = :m"), QStringLiteral("0")), 1);
    // March closes at 0.1 + 0.2 - 0.3 = 0, so April opens at exactly 0 and closes at its own 1.
    EXPECT_EQ(rows(QStringLiteral("iperiod = 202404 AND mb = :m"), QStringLiteral("0")), 1);
    EXPECT_EQ(rows(QStringLiteral("iperiod = 202404 AND me = :m"), QStringLiteral("1")), 1);

    // The two large amounts differ by 0.0001, which is what March must close at. Its debit total
    // md is not reduced by credits: 0.1 + 0.2 + 49999999999.9999 = 50000000000.2999.
    post(202403, QStringLiteral("49999999999.9999"), QStringLiteral("0"));
    post(202403, QStringLiteral("0"), QStringLiteral("49999999999.9998"));
    EXPECT_EQ(rows(QStringLiteral("iperiod = 202403 AND me = :m"), QStringLiteral("0.0001")), 1);
    EXPECT_EQ(rows(QStringLiteral("iperiod = 202403 AND md = :m"), QStringLiteral("50000000000.2999")), 1);
    EXPECT_EQ(rows(QStringLiteral("iperiod = 202404 AND me = :m"), QStringLiteral("1.0001")), 1);
}

// An audited row is locked until it is un-audited, while the unaudited row beside it can still be
// deleted.
TEST_P(VoucherTest, AnAuditedRowCanBeNeitherChangedNorDeleted)
{
    Voucher voucher = topUp(100, 0);
    ASSERT_TRUE(voucher.Add(&system()));
    const qint64 member = voucher.Lines().Item(1).i_id;
    const qint64 cash = voucher.Lines().Item(2).i_id;
    ASSERT_TRUE(voucher.Check(&system(), member));
    EXPECT_FALSE(voucher.Delete(&system(), member));
    EXPECT_FALSE(voucher.lastError().isEmpty());
    voucher.Lines().Item(1).md = yuan(1);
    // One audited line is enough to refuse the whole update, although the cash line is not
    // audited.
    EXPECT_FALSE(voucher.Update(&system()));
    EXPECT_EQ(column(member, QStringLiteral("md")).toDouble(), 100);
    EXPECT_EQ(column(cash, QStringLiteral("md")).toDouble(), 100) << "a refused update changes no line";

    // Delete takes a row id, not a voucher, so the cash row can go while the audited member row
    // remains.
    EXPECT_TRUE(voucher.Delete(&system(), cash));
    EXPECT_TRUE(column(cash, QStringLiteral("md")).isNull());
    EXPECT_FALSE(voucher.Delete(&system(), cash)) << "a missing row";
    EXPECT_FALSE(voucher.Check(&system(), cash));
    ASSERT_TRUE(voucher.UnCheck(&system(), member));
    EXPECT_TRUE(voucher.Delete(&system(), member));
    EXPECT_EQ(count(QStringLiteral("gl_accvouch")), 0);
    EXPECT_EQ(balance(202403, QStringLiteral("1920")), 0);
}

TEST_P(VoucherTest, WorkInTheCallersTransactionGoesWithItsRollback)
{
    // A second connection is needed to see what others see; db() itself would show its own
    // uncommitted rows.
    const std::unique_ptr<Database> other = testDb().openAnother();
    ASSERT_TRUE(db().BeginTrans());
    Voucher voucher = topUp(100, 20);
    ASSERT_TRUE(voucher.Add(&system())) << voucher.lastError().toStdString();
    ASSERT_TRUE(voucher.Check(&system(), voucher.Lines().Item(1).i_id));
    EXPECT_TRUE(db().InTransaction()) << "the voucher leaves the caller's transaction open";
    EXPECT_EQ(count(QStringLiteral("gl_accvouch")), 2) << "the caller sees its rows at once";
    EXPECT_EQ(balance(202403, QStringLiteral("1920")), 120);
    EXPECT_EQ(other->Command(QStringLiteral("SELECT COUNT(*) FROM gl_accvouch")).Scalar().toLongLong(), 0)
        << "nobody else sees them before the commit";
    ASSERT_TRUE(db().RollbackTrans());
    EXPECT_EQ(count(QStringLiteral("gl_accvouch")), 0);
    // The rollback must remove the balance row too, or a balance would remain with no voucher
    // behind it.
    EXPECT_EQ(count(QStringLiteral("gl_accass")), 0);

    // Committed, they stay.
    ASSERT_TRUE(db().BeginTrans());
    Voucher kept = topUp(1, 0);
    ASSERT_TRUE(kept.Add(&system()));
    ASSERT_TRUE(db().CommitTrans());
    EXPECT_EQ(other->Command(QStringLiteral("SELECT COUNT(*) FROM gl_accvouch")).Scalar().toLongLong(), 2);
}

// The flag iflagperson on the receivable follows the audited clearing rows that name its document:
// 1 when partly cleared, 2 when fully cleared. The receivable itself is never audited here and is
// marked all the same.
TEST_P(VoucherTest, ClearingLinesMarkTheDocumentTheyWriteOff)
{
    // A settlement's receivable, then two collections that clear it.
    Voucher receivable;
    receivable.Period = 202403;
    VoucherLine& owed = receivable.Lines().Item(1);
    owed.ccode = QStringLiteral("1122");
    owed.md = yuan(100);
    owed.ioutprogid = 500013;
    owed.iouti_id = 5;
    ASSERT_TRUE(receivable.Add(&system()));
    const qint64 owedId = owed.i_id;
    // Posts a collection of cash against the receivable and returns the id of its clearing row. It
    // uses EXPECT because ASSERT returns without a value and does not compile in a lambda that
    // returns one.
    auto collect = [&](qint64 amount) {
        Voucher collection;
        collection.Period = 202403;
        VoucherLine& cash = collection.Lines().Item(1);
        cash.ccode = QStringLiteral("1001");
        cash.md = yuan(amount);
        cash.ioutprogid = 500013;
        cash.iouti_id = 5;
        VoucherLine& clear = collection.NewLine();
        // The copy brings the cash line's debit along, so md is cleared before the amount goes to
        // the credit side. WriteOffProgID and WriteOffID then name the document being cleared.
        clear = cash;
        clear.ccode = QStringLiteral("1122");
        clear.md = Money();
        clear.mc = yuan(amount);
        clear.WriteOffProgID = 500013;
        clear.WriteOffID = 5;
        EXPECT_TRUE(collection.Add(&system()));
        for (int i = 1; i <= collection.Lines().Count(); ++i)
            EXPECT_TRUE(collection.Check(&system(), collection.Lines().Item(i).i_id));
        return collection.Lines().Item(2).i_id;
    };
    const qint64 first = collect(60);
    EXPECT_EQ(column(owedId, QStringLiteral("iflagperson")).toInt(), 1);
    EXPECT_EQ(column(first, QStringLiteral("iflagperson")).toInt(), 0);
    // 60 + 40 reaches the 100 owed, which moves the flag from 1 to 2.
    const qint64 second = collect(40);
    EXPECT_EQ(column(owedId, QStringLiteral("iflagperson")).toInt(), 2);
    // An empty voucher is enough, because UnCheck works from the row id and not from the object's
    // lines.
    Voucher undo;
    ASSERT_TRUE(undo.UnCheck(&system(), second));
    EXPECT_EQ(column(owedId, QStringLiteral("iflagperson")).toInt(), 1);
    // Un-auditing lowers the flag but keeps the reference to the cleared document, so the row can
    // be audited again later.
    EXPECT_EQ(column(second, QStringLiteral("ioutqzi_id")).toLongLong(), 5);
}

// A claim's payable row that another row writes off (names it in ioutqzprogid, ioutqzi_id,
// ioutqzmxi_id on the same account): the un-audit is refused while an audited row of another
// document holds it, and nothing of the refused un-audit stays, not even inside the caller's
// transaction, which goes on.
TEST_P(VoucherTest, ARowWrittenOffByAnotherDocumentCannotBeUnaudited)
{
    constexpr qint32 kClaims = 500058;
    constexpr qint64 kClaim = 9;
    constexpr qint64 kClaimLine = 91;
    struct Case
    {
        const char* what;
        qint32 clearingProg;
        qint64 clearingId;
        QString clearingAccount;
        bool clearingAudited;
        bool claimAudited;
        bool refused;
    };
    const QString payable = QStringLiteral("2202");
    // Taken together, the cases say that a clearing row blocks the un-audit only if it is audited,
    // is on the same account and differs from the claim in program or document id. Whether the
    // claim row itself is audited makes no difference.
    const Case cases[] = {
        {"another program and document", 500013, 4, payable, true, true, true},
        {"another program under the same id", 500013, kClaim, payable, true, true, true},
        {"another document of the same program", kClaims, 10, payable, true, true, true},
        {"a row that is not audited yet", 500013, 4, payable, true, false, true},
        {"the document's own clearing row", kClaims, kClaim, payable, true, true, false},
        {"a clearing row not audited", 500013, 4, payable, false, true, false},
        {"a row on another account", 500013, 4, QStringLiteral("1122"), true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM gl_accvouch")));
        Voucher claim;
        claim.Period = 202403;
        VoucherLine& owed = claim.Lines().Item(1);
        owed.ccode = payable;
        owed.mc = yuan(-250);
        owed.ioutprogid = kClaims;
        owed.iouti_id = kClaim;
        owed.ioutmxi_id = kClaimLine;
        ASSERT_TRUE(claim.Add(&system()));
        const qint64 owedId = owed.i_id;
        if (c.claimAudited) {
            ASSERT_TRUE(claim.Check(&system(), owedId));
        }
        Voucher clearing;
        clearing.Period = 202403;
        VoucherLine& clear = clearing.Lines().Item(1);
        clear.ccode = c.clearingAccount;
        clear.md = yuan(-250);
        clear.ioutprogid = c.clearingProg;
        clear.iouti_id = c.clearingId;
        clear.WriteOffProgID = kClaims;
        clear.WriteOffID = kClaim;
        clear.WriteOffLineID = kClaimLine;
        ASSERT_TRUE(clearing.Add(&system()));
        if (c.clearingAudited) {
            ASSERT_TRUE(clearing.Check(&system(), clear.i_id));
        }
        // The flag and balance are read before the attempt, as their values differ from case to
        // case and only a change would matter.
        const int flag = column(owedId, QStringLiteral("iflagperson")).toInt();
        // The lines here name no customer, hence the 0 in place of the default.
        const double posted = balance(202403, payable, 0);

        // Opened before the un-audit so that a refusal has to undo its own part only and leave the
        // caller's transaction usable.
        ASSERT_TRUE(db().BeginTrans());
        Voucher reversal;
        EXPECT_EQ(reversal.UnCheck(&system(), owedId), !c.refused);
        EXPECT_TRUE(db().InTransaction());
        if (c.refused) {
            EXPECT_EQ(reversal.lastError(),
                      QStringLiteral("凭证分录%1已被其他单据核销（程序%2，单据ID %3），不能反审核，请先反审核该单据")
                          .arg(owedId)
                          .arg(c.clearingProg)
                          .arg(c.clearingId));
            EXPECT_EQ(column(owedId, QStringLiteral("ibook")).toInt(), c.claimAudited ? 1 : 0);
            EXPECT_EQ(balance(202403, payable, 0), posted) << "the balance stays posted";
        } else {
            EXPECT_EQ(reversal.lastError(), QString());
            EXPECT_EQ(column(owedId, QStringLiteral("ibook")).toInt(), 0);
        }
        EXPECT_EQ(column(owedId, QStringLiteral("iflagperson")).toInt(), flag);
        ASSERT_TRUE(db().CommitTrans());
    }

    // A row marked written off by nobody is not looked at, whoever names it.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE gl_accvouch SET iflagperson = 0, ibook = 1, ccode = '2202'")));
    // The claim's row is the one that names no document to write off; the clearing row carries
    // kClaims in this column.
    const qint64 unmarked =
        db().Command(QStringLiteral("SELECT i_id FROM gl_accvouch WHERE ioutqzprogid = 0")).Scalar().toLongLong();
    Voucher reversal;
    EXPECT_TRUE(reversal.UnCheck(&system(), unmarked)) << reversal.lastError().toStdString();
}

TEST_P(VoucherTest, ConcurrentWritersNeverShareAnIdOrLoseABalance)
{
    constexpr int perThread = 15;
    const ConnectionSettings settings = testDb().settings();
    // Posts perThread vouchers, each in a transaction of its own. The thread writes only to the
    // list and text it was given, so the two threads need no lock between them.
    auto post = [&](QVector<qint64>* ids, QString* problem) {
        Database own;  // a connection belongs to the thread that made it
        if (!own.openWith(settings)) {
            *problem = own.Errors().Description();
            return;
        }
        for (int i = 0; i < perThread; ++i) {
            if (!own.BeginTrans()) {
                *problem = own.Errors().Description();
                return;
            }
            Voucher voucher = topUp(10, 0);
            // Check runs only after a successful Add, since the line has no row id before that.
            if (!voucher.Add(own, QStringLiteral("收银")) || !voucher.Check(own, voucher.Lines().Item(1).i_id, QStringLiteral("收银"))) {
                *problem = voucher.lastError();
                own.RollbackTrans();
                return;
            }
            if (!own.CommitTrans()) {
                *problem = own.Errors().Description();
                return;
            }
            // Ids are collected after the commit, so the list holds only rows that really stayed.
            for (int l = 1; l <= voucher.Lines().Count(); ++l)
                ids->append(voucher.Lines().Item(l).i_id);
        }
    };
    QVector<qint64> a, b;
    QString problemA, problemB;
    std::thread ta(post, &a, &problemA);
    std::thread tb(post, &b, &problemB);
    ta.join();
    tb.join();
    ASSERT_TRUE(problemA.isEmpty()) << problemA.toStdString();
    ASSERT_TRUE(problemB.isEmpty()) << problemB.toStdString();
    const QVector<qint64> all = a + b;
    // 2 threads * 15 vouchers * 2 lines = 60 ids. An id given out twice would make the set
    // smaller.
    EXPECT_EQ(QSet<qint64>(all.begin(), all.end()).size(), 4 * perThread);
    EXPECT_EQ(count(QStringLiteral("gl_accvouch")), 4 * perThread);
    // 2 * 15 * 10 = 300. If one thread overwrote a balance the other had just changed, the sum
    // would come out lower.
    EXPECT_EQ(balance(202403, QStringLiteral("1920")), 2 * perThread * 10);
}

// Two workstations that save at the same moment take different numbers: the one that asks
// second waits for the first to commit and takes the next number, not the same one; numbers
// still follow the rows, so the number of a removed last voucher is given again.
TEST_P(VoucherTest, TwoWorkstationsSavingAtOnceNeverShareAVoucherNumber)
{
    const ConnectionSettings settings = testDb().settings();
    // Holds both threads until each has tried to connect, so that their transactions start close
    // together and one is not finished before the other begins.
    std::barrier bothReady(2);
    struct Workstation
    {
        qint64 number = 0;
        QString problem;
    };
    auto save = [&](qint64 amount, Workstation* station) {
        Database own;  // a connection belongs to the thread that made it
        const bool opened = own.openWith(settings);
        // Reached even when the connection failed, so that the other one is never left waiting.
        bothReady.arrive_and_wait();
        if (!opened || !own.BeginTrans()) {
            station->problem = own.Errors().Description();
            return;
        }
        Voucher voucher = topUp(amount, 0);
        if (!voucher.Add(own, QStringLiteral("收银")) || !own.CommitTrans()) {
            // Either the voucher or the commit may have failed, so both texts are joined; the
            // error must not end up empty, as an empty problem counts as success.
            station->problem = voucher.lastError() + own.Errors().Description();
            return;
        }
        station->number = voucher.ino_id;
    };
    Workstation front, cashier;
    std::thread a(save, qint64(10), &front);
    std::thread b(save, qint64(20), &cashier);
    a.join();
    b.join();
    ASSERT_TRUE(front.problem.isEmpty()) << front.problem.toStdString();
    ASSERT_TRUE(cashier.problem.isEmpty()) << cashier.problem.toStdString();

    // Which workstation comes first is left open, so the numbers are compared as a set.
    EXPECT_EQ((QSet<qint64>{front.number, cashier.number}), (QSet<qint64>{1, 2}));
    EXPECT_EQ(db().Command(QStringLiteral("SELECT COUNT(DISTINCT ino_id) FROM gl_accvouch")).Scalar().toInt(), 2);

    Voucher removed;
    const Recordset last = db().Command(QStringLiteral("SELECT i_id FROM gl_accvouch WHERE ino_id = 2")).Recordset();
    // Both rows of voucher 2 have to go before its number is free. Their ids were read beforehand,
    // so the loop does not depend on the rows it deletes.
    for (int row = 0; row < last.RecordCount(); ++row)
        ASSERT_TRUE(removed.Delete(db(), last.value(row, 0).toLongLong())) << removed.lastError().toStdString();
    Voucher next = topUp(30, 0);
    ASSERT_TRUE(next.Add(&system()));
    // With voucher 1 the highest left, the next number is 2 again.
    EXPECT_EQ(next.ino_id, 2);
}

// A TEST_P runs only for the parameters of an instantiation, so new tests of this fixture need no
// further registration.
GD_INSTANTIATE_DB_TEST(VoucherTest);

// A server database in SQL_ASCII counts a column's length in the bytes of the text's UTF-8 (three
// for a Chinese character): a digest that fits by characters but not by bytes is refused there in
// the ledger's words, where the server would refuse it in its own; it is added everywhere else.
class VoucherTextBytesTest : public VoucherTest
{
};

TEST_P(VoucherTextBytesTest, ADigestIsHeldToTheBytesWhereTheDatabaseCountsThem)
{
    const bool bytes = backend() == TestDatabase::AsciiBackend;
    // 66 characters of 3 bytes make 198. Two Latin letters bring that to 200 bytes, which fits
    // everywhere; one more ideograph makes 201 bytes, too long where bytes count, yet only 67
    // characters.
    const QString ideographs = QString(QChar(0x5b57)).repeated(66);
    const struct
    {
        QString digest;
        bool added;
    } cases[] = {{ideographs + QStringLiteral("ab"), true}, {ideographs + QStringLiteral("字"), !bytes}};
    for (const auto& c : cases) {
        // The sizes 68 and 67 tell the two cases apart in a failure message.
        SCOPED_TRACE(c.digest.size());
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM gl_accvouch")));
        Voucher voucher = topUp(100, 0);
        voucher.Lines().Item(1).cdigest = c.digest;
        EXPECT_EQ(voucher.Add(&system()), c.added) << voucher.lastError().toStdString();
        EXPECT_EQ(voucher.lastError(), c.added ? QString() : QStringLiteral("凭证的摘要超出允许的长度（最多200个字节，一个汉字占3个），不能保存"));
        EXPECT_EQ(count(QStringLiteral("gl_accvouch")), c.added ? 2 : 0);
    }
}

// The separate fixture class lets this test run with the ASCII backend included, without running
// the whole of VoucherTest on it.
GD_INSTANTIATE_DB_TEST_WITH_ASCII(VoucherTextBytesTest);

}  // namespace
