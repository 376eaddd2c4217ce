#include "Voucher.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "AccountSetFixture.h"
#include "Database.h"
#include "DatabaseError.h"
#include "OtherWorkstation.h"

inline void PrintTo(const Money& amount, std::ostream* os)
{
    *os << amount.text().toStdString();
}

// Two workstations posting onto the balances of one customer at once, on the server: whatever the
// order of the lines or of the rows being un-audited, one posting waits for the other instead of
// deadlocking, and nothing the other one posted is lost.

namespace {

constexpr qint32 kSettlementProgram = 500013;
constexpr qint32 kPeriod = 202403;

struct Entry
{
    const char* ccode;
    qint64 debit;
    qint64 credit;
};

class BalanceLockTest : public AccountSetFixture
{
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        if (HasFatalFailure())
            return;
        if (!isPg())
            GTEST_SKIP() << "the file database's write lock lets one writer in at a time";
        ASSERT_TRUE(signIn(adminName(), adminPassword()));
    }

    static Money yuan(qint64 whole) { return Money::fromUnits(whole * Money::unitsPerOne); }

    // The voucher of one document of a customer, saved (and audited when asked) and committed.
    Voucher document(qint64 documentId, qint32 customer, std::initializer_list<Entry> entries, bool audited,
                     qint32 period = kPeriod)
    {
        Voucher voucher;
        voucher.Period = period;
        voucher.VoucherDate = QDate(period / 100, period % 100, 10);
        bool first = true;
        for (const Entry& entry : entries) {
            VoucherLine& line = first ? voucher.Lines().Item(1) : voucher.NewLine();
            first = false;
            line.ccode = QString::fromLatin1(entry.ccode);
            line.md = yuan(entry.debit);
            line.mc = yuan(entry.credit);
            line.icus_id = customer;
            line.ioutprogid = kSettlementProgram;
            line.iouti_id = documentId;
        }
        EXPECT_TRUE(voucher.Add(db(), adminName())) << voucher.lastError().toStdString();
        for (int i = 1; audited && i <= voucher.Lines().Count(); ++i)
            EXPECT_TRUE(voucher.Check(db(), voucher.Lines().Item(i).i_id, adminName())) << voucher.lastError().toStdString();
        return voucher;
    }

    static qint64 idOf(const Voucher& voucher, int line) { return voucher.Lines().Item(line).i_id; }

    Money balance(const char* ccode, qint32 customer, qint32 period = kPeriod, const char* column = "me")
    {
        return Money::fromVariant(db().Command(QStringLiteral("SELECT %1 FROM gl_accass WHERE iperiod = :p AND ccode = :c "
                                                              "AND icus_id = :u")
                                                   .arg(QString::fromLatin1(column)))
                                      .bind(QStringLiteral("p"), period)
                                      .bind(QStringLiteral("c"), QString::fromLatin1(ccode))
                                      .bind(QStringLiteral("u"), customer)
                                      .Scalar());
    }

    // A step of the other workstation that audits or un-audits one row.
    static OtherWorkstation::Step audit(qint64 id, bool undo = false)
    {
        return [id, undo](Database& own) {
            Voucher voucher;
            const bool done = undo ? voucher.UnCheck(own, id) : voucher.Check(own, id, QStringLiteral("收银"));
            return done ? QString() : voucher.lastError();
        };
    }
    static OtherWorkstation::Step statement(const QString& sql)
    {
        return [sql](Database& own) { return own.Command(sql).Execute() < 0 ? own.Errors().Description() : QString(); };
    }

    // Audits the voucher row `mine` while the other workstation, which has audited the row
    // `theirs`, holds its transaction open; then lets the other one commit. Both audits go
    // through; whether this one waited for the other.
    bool auditBeside(qint64 theirs, qint64 mine)
    {
        OtherWorkstation second(testDb().settings(), audit(theirs));
        const QString held = second.holding();
        EXPECT_TRUE(held.isEmpty()) << held.toStdString();
        if (!held.isEmpty())
            return false;
        Voucher voucher;
        EXPECT_TRUE(voucher.Check(db(), mine, adminName())) << voucher.lastError().toStdString();
        bool waited = false;
        const QString otherError = second.finish(&waited);
        EXPECT_TRUE(otherError.isEmpty()) << otherError.toStdString();
        return waited;
    }
};

// A collection audits its lines cash first and receivable second, while a second workstation
// audits (or cancels) another settlement of the same customer receivable first: the one that
// comes second waits for the first one's commit at its first line.
TEST_P(BalanceLockTest, OppositeLineOrdersOfOneCustomerWaitInsteadOfDeadlocking)
{
    const struct
    {
        const char* name;
        bool rowsThere;       // the customer's balance rows of the period are there already
        bool otherUnaudits;   // the other workstation cancels an audited settlement's rows
    } cases[] = {
        {"two audits that make the period's balance rows", false, false},
        {"two audits on balance rows that are there", true, false},
        {"an audit beside a cancellation", true, true},
    };
    qint32 customer = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++customer;
        const Money cashBefore = c.rowsThere ? yuan(10) : Money();
        if (c.rowsThere)
            document(customer * 10, customer, {{"1001", 10, 0}, {"1122", 0, 10}}, true);
        const Voucher other = document(customer * 10 + 1, customer, {{"1001", 100, 0}, {"1122", 0, 100}}, c.otherUnaudits);
        const Voucher mine = document(customer * 10 + 2, customer, {{"1001", 40, 0}, {"1122", 0, 40}}, false);

        OtherWorkstation second(testDb().settings(), audit(idOf(other, 2), c.otherUnaudits),
                                  audit(idOf(other, 1), c.otherUnaudits));
        const QString held = second.holding();
        ASSERT_TRUE(held.isEmpty()) << held.toStdString();
        ASSERT_TRUE(db().BeginTrans());
        Voucher voucher;
        const bool posted = voucher.Check(db(), idOf(mine, 1), adminName()) && voucher.Check(db(), idOf(mine, 2), adminName());
        const QString reason = voucher.lastError();
        if (posted)
            EXPECT_TRUE(db().CommitTrans()) << db().Errors().Description().toStdString();
        else
            db().RollbackTrans();
        bool waited = false;
        const QString otherError = second.finish(&waited);

        EXPECT_TRUE(posted) << reason.toStdString();
        EXPECT_TRUE(otherError.isEmpty()) << otherError.toStdString();
        EXPECT_TRUE(waited) << "the second posting waits for the first";
        const Money otherPosted = c.otherUnaudits ? Money() : yuan(100);
        EXPECT_EQ(balance("1001", customer), cashBefore + otherPosted + yuan(40));
        EXPECT_EQ(balance("1122", customer), Money() - cashBefore - otherPosted - yuan(40));
    }
}

// A posting into a period whose balance row is not there yet brings the last period's balance
// forward: an audit in that period still in flight elsewhere is waited for and carried along.
TEST_P(BalanceLockTest, ANewPeriodsBalanceCarriesAPostingInFlightInThePeriodBefore)
{
    constexpr qint32 customer = 30;
    document(300, customer, {{"1122", 100, 0}}, true, 202402);
    const Voucher late = document(301, customer, {{"1122", 30, 0}}, false, 202402);
    const Voucher mine = document(302, customer, {{"1122", 50, 0}}, false, kPeriod);
    ASSERT_FALSE(HasFailure());

    auditBeside(idOf(late, 1), idOf(mine, 1));

    EXPECT_EQ(balance("1122", customer, 202402), yuan(130));
    EXPECT_EQ(balance("1122", customer, kPeriod, "mb"), yuan(130));
    EXPECT_EQ(balance("1122", customer), yuan(180));
}

// Two postings of one customer's account into two periods that have no balance row yet, audited at
// the same moment: whichever period comes first, the later period's balance carries the earlier
// one's amount, whether the other workstation made that row or this one did. With a balance row
// in an earlier period the two meet on it as well, and the later period still counts both.
TEST_P(BalanceLockTest, FirstPostingsIntoNewPeriodsCarryEachOther)
{
    const struct
    {
        const char* name;
        qint32 otherPeriod;
        qint32 minePeriod;
        bool earlierRow;  // the customer has a balance row in 202404 already (10 posted)
    } cases[] = {
        {"the other posts into the earlier period", 202405, 202406, false},
        {"the other posts into the later period", 202406, 202405, false},
        {"both after a period that has its row", 202405, 202406, true},
        {"both after a period that has its row, the other later", 202406, 202405, true},
    };
    qint32 customer = 50;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++customer;
        const Money before = c.earlierRow ? Money() - yuan(10) : Money();
        if (c.earlierRow)
            document(customer * 10, customer, {{"1920", 0, 10}}, true, 202404);
        const Voucher other = document(customer * 10 + 1, customer, {{"1920", 0, 100}}, false, c.otherPeriod);
        const Voucher mine = document(customer * 10 + 2, customer, {{"1920", 0, 7}}, false, c.minePeriod);

        EXPECT_TRUE(auditBeside(idOf(other, 1), idOf(mine, 1))) << "the second posting waits for the first";

        const Money first = before - (c.otherPeriod < c.minePeriod ? yuan(100) : yuan(7));
        EXPECT_EQ(balance("1920", customer, 202405), first);
        EXPECT_EQ(balance("1920", customer, 202406, "mb"), first);
        EXPECT_EQ(balance("1920", customer, 202406), before - yuan(107));
    }
}

// Two documents that each clear part of one settlement's receivable, audited at once: the second
// one counts what the first cleared, and the settlement's row ends fully written off.
TEST_P(BalanceLockTest, TwoWriteOffsAuditedAtOnceAddUp)
{
    const Voucher owed = document(41, 5, {{"1122", 100, 0}}, true);
    auto clearing = [&](qint64 documentId, qint32 customer, qint64 amount) {
        Voucher voucher;
        voucher.Period = kPeriod;
        VoucherLine& line = voucher.Lines().Item(1);
        line.ccode = QStringLiteral("1122");
        line.mc = yuan(amount);
        line.icus_id = customer;
        line.ioutprogid = 500099;
        line.iouti_id = documentId;
        line.WriteOffProgID = kSettlementProgram;
        line.WriteOffID = 41;
        EXPECT_TRUE(voucher.Add(db(), adminName())) << voucher.lastError().toStdString();
        return idOf(voucher, 1);
    };
    // Booked on other customers' accounts, so that nothing but the settlement's rows is shared.
    const qint64 mine = clearing(1, 6, 40);
    const qint64 other = clearing(2, 7, 60);
    ASSERT_FALSE(HasFailure());

    EXPECT_TRUE(auditBeside(other, mine));
    EXPECT_EQ(db().Command(QStringLiteral("SELECT iflagperson FROM gl_accvouch WHERE i_id = :id"))
                  .bind(QStringLiteral("id"), idOf(owed, 1))
                  .Scalar()
                  .toInt(),
              2);
}

// A deadlock the server still finds (here forced: two rows locked crosswise by the caller's own
// statements) reaches the caller as the words a clerk can act on, with nothing posted.
TEST_P(BalanceLockTest, ADeadlockIsToldInChinese)
{
    constexpr qint32 customer = 40;
    document(400, customer, {{"1001", 10, 0}, {"1122", 0, 10}}, true);
    const Voucher mine = document(401, customer, {{"1122", 0, 5}}, false);
    ASSERT_FALSE(HasFailure());
    const QString lockRow = QStringLiteral("UPDATE gl_accass SET md = md WHERE iperiod = %1 AND ccode = '%2' AND icus_id = %3");

    ASSERT_TRUE(db().BeginTrans());
    ASSERT_EQ(db().Command(lockRow.arg(kPeriod).arg(QStringLiteral("1001")).arg(customer)).Execute(), 1);
    OtherWorkstation second(testDb().settings(), statement(lockRow.arg(kPeriod).arg(QStringLiteral("1122")).arg(customer)),
                              statement(lockRow.arg(kPeriod).arg(QStringLiteral("1001")).arg(customer)));
    const QString held = second.holding();
    ASSERT_TRUE(held.isEmpty()) << held.toStdString();
    Voucher voucher;
    EXPECT_FALSE(voucher.Check(db(), idOf(mine, 1), adminName()));
    db().RollbackTrans();
    bool waited = false;
    const QString otherError = second.finish(&waited);
    EXPECT_TRUE(otherError.isEmpty()) << otherError.toStdString();

    EXPECT_EQ(voucher.lastError(), DatabaseError::conflictText());
    EXPECT_EQ(balance("1122", customer), yuan(-10));
    EXPECT_EQ(db().Command(QStringLiteral("SELECT ibook FROM gl_accvouch WHERE i_id = :id"))
                  .bind(QStringLiteral("id"), idOf(mine, 1))
                  .Scalar()
                  .toInt(),
              0);
}

GD_INSTANTIATE_DB_TEST(BalanceLockTest);

} // namespace
