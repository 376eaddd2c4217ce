#include "ToolLedgerFixture.h"

#include "ConnectionSettings.h"
#include "Database.h"
#include "OtherWorkstation.h"
#include "RecordHelper.h"
#include "basCheckEQ.h"
#include "cGoodsZz_Jz.h"
#include "clsDj_Jz.h"

#include <QThread>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

// The employee tool ledger as the tool auditors post it: each period's row sums its journal and
// takes the closing quantity of the period before, up to the current period.

namespace {

// Another workstation that first holds what `before` locks, then, once a statement of the audit
// under test waits on a lock, runs `after` in the same transaction and commits: it takes its rows
// in the other order than the audit would without care, which the server ends as a deadlock.
class CrossingWorkstation
{
public:
    CrossingWorkstation(const ConnectionSettings& settings, const QString& before, const QString& after)
        : m_thread([this, settings, before, after] { work(settings, before, after); })
    {
    }
    ~CrossingWorkstation()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    QString holding() { return m_held.get_future().get(); }
    // Empty when both statements ran and the transaction committed.
    QString finish()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_error;
    }

private:
    void work(const ConnectionSettings& settings, const QString& before, const QString& after)
    {
        Database db;
        Database watcher;
        if (!db.openWith(settings) || !watcher.openWith(settings) || !db.BeginTrans() || db.Command(before).Execute() < 0) {
            m_error = db.Errors().Description();
            m_held.set_value(m_error.isEmpty() ? QStringLiteral("no connection") : m_error);
            return;
        }
        m_held.set_value(QString());
        const QString waiting = QStringLiteral(
            "SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() AND wait_event_type = 'Lock'");
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until && ValueConverter::ToLong(watcher.Command(waiting).Scalar()) == 0)
            QThread::msleep(20);
        if (db.Command(after).Execute() < 0) {
            m_error = db.Errors().Description();
            db.RollbackTrans();
            return;
        }
        if (!db.CommitTrans())
            m_error = db.Errors().Description();
    }

    std::promise<QString> m_held;
    QString m_error;
    std::thread m_thread;
};

class ToolLedgerTest : public ToolLedgerFixture
{
};

TEST(ToolPeriodArithmetic, NextPeriodTurnsTheYearAfterDecember)
{
    const struct {
        int period;
        int next;
    } cases[] = {{202512, 202601}, {202511, 202512}, {202601, 202602}, {199912, 200001}};
    for (const auto& c : cases)
        EXPECT_EQ(dfGetNewKj(c.period), c.next) << c.period;
}

// Opening balances of 202510 with 202601 current: the row of 202510 and one row in every later
// period up to the current one carry the closing quantity; a second batch is a row of its own;
// a quantity of 0 posts no journal row but keeps its ledger row; the cancel takes the journal
// back and leaves rows of 0.
TEST_P(ToolLedgerTest, PostingRollsTheClosingQuantityUpToTheCurrentPeriod)
{
    document(1, Opening, QDate(2025, 10, 15));
    line(11, 1, Wang, Wrench, QString(), "2");
    line(12, 1, Wang, Wrench, QStringLiteral("A"), "3");
    line(13, 1, Li, Jack, QString(), "0");
    ASSERT_TRUE(run(Opening, 1, CheckActionAudit)) << dialogs.texts().join(QLatin1Char('\n')).toStdString();

    EXPECT_EQ(text(QStringLiteral("SELECT smark FROM eqdj WHERE 单据ID=1")), QStringLiteral("02"));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM eqdjmx WHERE 单据ID=1 AND 会计期间=202510")), 3);
    EXPECT_EQ(rows(QStringLiteral("SELECT 原单据体ID,出入库方向,摘要,数量,调整数,借用数,归还数,报损数,部门ID,单据类型,会计期间 "
                                  "FROM EQGoodsMx ORDER BY 原单据体ID")),
              (QStringList{"11|调|员工工具库初始化|2|2|0|0|0|0|11|202510", "12|调|员工工具库初始化|3|3|0|0|0|0|11|202510"}));
    const QStringList posted{
        "202510|1|41||0|2|0|0|0|2",   "202511|1|41||2|2|0|0|0|2",   "202512|1|41||2|2|0|0|0|2",
        "202601|1|41||2|2|0|0|0|2",   "202510|1|41|A|0|3|0|0|0|3",  "202511|1|41|A|3|3|0|0|0|3",
        "202512|1|41|A|3|3|0|0|0|3",  "202601|1|41|A|3|3|0|0|0|3",  "202510|2|42||0|0|0|0|0|0",
        "202511|2|42||0|0|0|0|0|0",   "202512|2|42||0|0|0|0|0|0",   "202601|2|42||0|0|0|0|0|0"};
    EXPECT_EQ(ledger(), posted);

    ASSERT_TRUE(run(Opening, 1, CheckActionCancel)) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM EQGoodsMx")), 0);
    EXPECT_EQ(text(QStringLiteral("SELECT smark FROM eqdj WHERE 单据ID=1")), QStringLiteral("01"));
    for (const QString& row : ledger())
        EXPECT_TRUE(row.endsWith(QLatin1String("|0|0|0|0|0|0"))) << row.toStdString();

    // Audited again: the same rows, no journal row twice.
    ASSERT_TRUE(run(Opening, 1, CheckActionAudit));
    EXPECT_EQ(ledger(), posted);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM EQGoodsMx")), 2);
}

// Scrap of 1 of the two in 202601 after opening balances in 202511: the later movement reaches
// only its own period; the row ids are the counter's, so the next id it gives is free.
TEST_P(ToolLedgerTest, AScrapTakesFromTheHoldingOfItsPeriod)
{
    document(1, Opening, QDate(2025, 11, 3));
    line(11, 1, Wang, Wrench, QString(), "2");
    ASSERT_TRUE(run(Opening, 1, CheckActionAudit));
    document(2, Scrap, QDate(2026, 1, 5));
    line(21, 2, Wang, Wrench, QString(), "1", "35");
    ASSERT_TRUE(run(Scrap, 2, CheckActionAudit)) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ledger(), (QStringList{"202511|1|41||0|2|0|0|0|2", "202512|1|41||2|2|0|0|0|2", "202601|1|41||2|2|0|0|1|1"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT 出入库方向,摘要,报损数,部门ID FROM EQGoodsMx WHERE progid=320022")),
              (QStringList{"出|员工工具报损|1|8"}));
    RecordHelper ids(&db());
    const qint64 next = ids.NewID(QStringLiteral("EQGoodsZzTz"), QStringLiteral("AutoID"));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM EQGoodsZzTz WHERE AutoID>=%1").arg(next)), 0);
}

// A refusal in the second posting of a run leaves nothing of the run: no period stamp, no journal
// or ledger row of the first line, and the document still filled.
TEST_P(ToolLedgerTest, AFailedAuditLeavesNothingBehind)
{
    document(1, Scrap, QDate(2025, 12, 20));
    line(11, 1, Wang, Wrench, QString(), "1");
    line(12, 1, 0, Jack, QString(), "1");
    EXPECT_FALSE(run(Scrap, 1, CheckActionAudit));
    EXPECT_TRUE(dialogs.texts().join(QLatin1Char('\n')).contains(QStringLiteral("没有具体的员工,请检查!")))
        << dialogs.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT smark FROM eqdj WHERE 单据ID=1")), QStringLiteral("01"));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM eqdjmx WHERE 会计期间<>202601")), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM EQGoodsMx")), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM EQGoodsZzTz")), 0);
}

// Lending and return documents: the run's first auditor stamps the period of the stored date and
// writes the stock-journal rows from the stored lines ('21' lent, '12' returned, no salesman or
// currency); a refusal in the second posting takes the stamp and those rows back with the rest.
TEST_P(ToolLedgerTest, LendingAndReturnWriteTheirStockJournalInsideTheRun)
{
    const struct {
        int program;
        const char* code;
        const char* summary;
        const char* direction;
    } documents[] = {{Lending, "21", "-工具借用", "入"}, {Return, "12", "-工具归还", "出"}};
    qint64 id = 0;
    for (const auto& d : documents) {
        SCOPED_TRACE(d.program);
        ++id;
        document(id, d.program, QDate(2025, 12, 20));
        line(id * 10 + 1, id, Wang, Wrench, QString(), "2", "12.5");
        line(id * 10 + 2, id, 0, Jack, QString(), "1");
        const QStringList ledgerBefore = ledger();
        EXPECT_FALSE(run(d.program, id, CheckActionAudit));
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM jxcgoodslist WHERE progid=%1").arg(d.program)), 0);
        EXPECT_EQ(number(QStringLiteral("SELECT 会计期间 FROM eqdj WHERE 单据ID=%1").arg(id)), 202601);
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM EQGoodsMx WHERE progid=%1").arg(d.program)), 0);
        EXPECT_EQ(ledger(), ledgerBefore);

        ASSERT_TRUE(exec(QStringLiteral("UPDATE eqdjmx SET 员工ID=2 WHERE 单据明细ID=%1").arg(id * 10 + 2)));
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(run(d.program, id, CheckActionAudit)) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(rows(QStringLiteral("SELECT progid,单据明细ID,单据编号,仓库填单,仓库审核,部门ID,业务员ID,仓库ID,产品ID,数量,单价,"
                                          "金额,实际金额,会计期间,sFunNumber,摘要,币种ID FROM jxcgoodslist WHERE 单据ID=%1 "
                                          "ORDER BY 单据明细ID").arg(id)),
                      (QStringList{QStringLiteral("%1|%2|GJ%3|张三|admin|8|0|7|41|2|12.5|25|25|202512|%4|王工%5|0")
                                       .arg(d.program).arg(id * 10 + 1).arg(id).arg(QLatin1String(d.code), QString::fromUtf8(d.summary)),
                                   QStringLiteral("%1|%2|GJ%3|张三|admin|8|0|7|42|1|0|0|0|202512|%4|李工%5|0")
                                       .arg(d.program).arg(id * 10 + 2).arg(id).arg(QLatin1String(d.code), QString::fromUtf8(d.summary))}));
            EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM eqdjmx WHERE 单据ID=%1 AND 会计期间=202512").arg(id)), 2);
            EXPECT_EQ(text(QStringLiteral("SELECT DISTINCT 出入库方向 FROM EQGoodsMx WHERE progid=%1").arg(d.program)),
                      QString::fromUtf8(d.direction));
            // A cancel leaves the stock-journal rows; the next audit writes them afresh.
            ASSERT_TRUE(run(d.program, id, CheckActionCancel));
            EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM jxcgoodslist WHERE 单据ID=%1").arg(id)), 2);
        }
    }
}

// A document whose lines lie in a closed period is refused, and so is its cancel once the period
// has been closed after the audit.
TEST_P(ToolLedgerTest, ClosedPeriodsAreNeitherPostedNorTakenBack)
{
    document(1, Scrap, QDate(2025, 10, 20));
    line(11, 1, Wang, Wrench, QString(), "1");
    ASSERT_TRUE(run(Scrap, 1, CheckActionAudit));
    setSetting("jzperiod", "202510");
    EXPECT_FALSE(run(Scrap, 1, CheckActionCancel));
    EXPECT_TRUE(dialogs.texts().join(QLatin1Char('\n')).contains(QStringLiteral("不能对已结帐会计期的单据进行取消审核!")));
    EXPECT_EQ(text(QStringLiteral("SELECT smark FROM eqdj WHERE 单据ID=1")), QStringLiteral("02"));
    document(2, Scrap, QDate(2025, 9, 30));
    line(21, 2, Wang, Wrench, QString(), "1");
    EXPECT_FALSE(run(Scrap, 2, CheckActionAudit));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM EQGoodsMx WHERE progid=320022")), 1);
}

// The month and the year carry copy the rows holding tools with their batch and fill the 上月
// columns; a second carry replaces the first; a posting after the carry finds the carried row of
// its key.
TEST_P(ToolLedgerTest, CarryForwardCopiesRowsWithTheirBatch)
{
    setSetting("period", "202511");
    document(1, Opening, QDate(2025, 11, 3));
    line(11, 1, Wang, Wrench, QStringLiteral("A"), "2");
    line(12, 1, Li, Jack, QString(), "-1");
    line(13, 1, Li, Wrench, QString(), "0");
    ASSERT_TRUE(run(Opening, 1, CheckActionAudit));

    auto carry = auditor(QStringLiteral("cGoodsZz_Jz"));
    auto* carrier = qobject_cast<cGoodsZz_Jz*>(carry.get());
    ASSERT_TRUE(carrier);
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(db().BeginTrans());
        ASSERT_TRUE(carrier->CarryForward(202511, 202512));
        ASSERT_TRUE(db().CommitTrans());
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT 会计期间,员工ID,产品ID,产品批次,上月数量,期初数量,库存数量 FROM EQGoodsZzTz "
                                  "WHERE 会计期间=202512 ORDER BY 员工ID,产品ID")),
              (QStringList{"202512|1|41|A|2|2|2", "202512|2|42||-1|-1|-1"}));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(DISTINCT AutoID) FROM EQGoodsZzTz")),
              number(QStringLiteral("SELECT COUNT(*) FROM EQGoodsZzTz")));

    // A posting in the new period finds the carried row of its key, batch and all.
    setSetting("period", "202512");
    document(2, Scrap, QDate(2025, 12, 9));
    line(21, 2, Wang, Wrench, QStringLiteral("A"), "1");
    ASSERT_TRUE(run(Scrap, 2, CheckActionAudit)) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT 产品批次,上月数量,期初数量,本月报损数,库存数量 FROM EQGoodsZzTz WHERE 会计期间=202512 "
                                  "AND 员工ID=1")),
              (QStringList{"A|2|2|1|1"}));

    // The year carry fills the 上月 columns as the month carry does: the first posting of January
    // starts from the December holding instead of wiping it.
    ASSERT_TRUE(db().BeginTrans());
    ASSERT_TRUE(carrier->CarryForward(202512, 202601));
    ASSERT_TRUE(db().CommitTrans());
    EXPECT_EQ(rows(QStringLiteral("SELECT 产品批次,上月数量,期初数量,库存数量 FROM EQGoodsZzTz WHERE 会计期间=202601 ORDER BY 员工ID")),
              (QStringList{"A|1|1|1", "|-1|-1|-1"}));
    setSetting("period", "202601");
    document(3, Lending, QDate(2026, 1, 9));
    line(31, 3, Wang, Wrench, QStringLiteral("A"), "2");
    ASSERT_TRUE(run(Lending, 3, CheckActionAudit)) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT 产品批次,上月数量,期初数量,本月借用数,库存数量 FROM EQGoodsZzTz WHERE 会计期间=202601 "
                                  "ORDER BY 员工ID")),
              (QStringList{"A|1|1|2|3", "|-1|-1|0|-1"}));
}

// Two lendings of one employee and tool audited at once on two workstations, with the ledger row
// of the key there already or made by the first: the second waits for the first, and journal and
// ledger agree on the 3 lent.
TEST_P(ToolLedgerTest, TwoLendingsOfOneKeyAuditedAtOnceAddUp)
{
    if (!isPg())
        GTEST_SKIP() << "the file database's write lock serialises the writers";
    const struct {
        const char* what;
        bool rowThere;
    } cases[] = {{"the key's ledger row there", true}, {"the first lending makes the row", false}};
    qint64 id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM EQGoodsMx")));
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM EQGoodsZzTz")));
        if (c.rowThere) {
            ASSERT_TRUE(exec(QStringLiteral("INSERT INTO EQGoodsZzTz (AutoID, 会计期间, 员工ID, 产品ID, 产品批次) "
                                            "VALUES (9500, 202601, 1, 41, '')")));
        }
        const qint64 first = ++id;
        const qint64 second = ++id;
        document(first, Lending, QDate(2026, 1, 5));
        line(first * 10 + 1, first, Wang, Wrench, QString(), "1");
        document(second, Lending, QDate(2026, 1, 6));
        line(second * 10 + 1, second, Wang, Wrench, QString(), "2");
        QStringList auditOfFirst{
            QStringLiteral("SELECT 单据ID FROM eqdj WHERE 单据ID = %1 FOR UPDATE").arg(first),
            QStringLiteral("UPDATE eqdj SET smark = '02', 系统 = '审核', 会计期间 = 202601 WHERE 单据ID = %1").arg(first),
            QStringLiteral("INSERT INTO EQGoodsMx (AutoID, progid, 会计期间, 员工ID, 产品ID, 产品批次, 数量, 借用数, 原单据ID, "
                           "原单据体ID, 单据类型) VALUES (9600, 320020, 202601, 1, 41, '', 1, 1, %1, %2, 11)")
                .arg(first)
                .arg(first * 10 + 1)};
        if (c.rowThere)
            auditOfFirst << QStringLiteral("SELECT AutoID FROM EQGoodsZzTz WHERE AutoID = 9500 FOR UPDATE")
                         << QStringLiteral("UPDATE EQGoodsZzTz SET 本月借用数 = 1, 库存数量 = 1 WHERE AutoID = 9500");
        else
            auditOfFirst << QStringLiteral("INSERT INTO EQGoodsZzTz (AutoID, 会计期间, 员工ID, 产品ID, 产品批次, 本月借用数, 库存数量) "
                                           "VALUES (9500, 202601, 1, 41, '', 1, 1)");
        OtherWorkstation other(testDb().settings(), auditOfFirst);
        ASSERT_EQ(other.holding(), QString());
        EXPECT_TRUE(run(Lending, second, CheckActionAudit)) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
        bool waited = false;
        EXPECT_EQ(other.finish(&waited), QString());
        EXPECT_TRUE(waited) << "the audit did not wait for the other workstation";
        EXPECT_EQ(number(QStringLiteral("SELECT SUM(借用数) FROM EQGoodsMx")), 3);
        EXPECT_EQ(ledger(), QStringList{"202601|1|41||0|0|3|0|0|3"});
    }
}

// A scrap of two tools, one with its ledger row there and one without, while another workstation
// holds the ledger's id counter and then wants the row that is there: the posting takes its ids
// before it locks a row, so it waits without holding one and both go through.
TEST_P(ToolLedgerTest, APostingTakesItsIdsBeforeItLocksALedgerRow)
{
    if (!isPg())
        GTEST_SKIP() << "the file database's write lock serialises the writers";
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO EQGoodsZzTz (AutoID, 会计期间, 员工ID, 产品ID, 产品批次, 上月数量, 期初数量, 库存数量) "
                                    "VALUES (9500, 202601, 1, 41, '', 2, 2, 2)")));
    RecordHelper ids(&db());
    ASSERT_GT(ids.NewID(QStringLiteral("EQGoodsZzTz"), QStringLiteral("AutoID")), 0);
    document(1, Scrap, QDate(2026, 1, 5));
    line(11, 1, Wang, Wrench, QString(), "1");
    line(12, 1, Wang, Jack, QString(), "1");
    CrossingWorkstation other(testDb().settings(),
                              QStringLiteral("UPDATE xt_ids SET lastid = lastid WHERE tablename = 'eqgoodszztz' AND keycolumn = 'autoid'"),
                              QStringLiteral("SELECT AutoID FROM EQGoodsZzTz WHERE AutoID = 9500 FOR UPDATE"));
    ASSERT_EQ(other.holding(), QString());
    EXPECT_TRUE(run(Scrap, 1, CheckActionAudit)) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(other.finish(), QString());
    EXPECT_EQ(ledger(), (QStringList{"202601|1|41||2|2|0|0|1|1", "202601|1|42||0|0|0|0|1|-1"}));
}

// A posting of the period being closed is still open on another workstation: the carry waits for
// it and copies the holding it committed.
TEST_P(ToolLedgerTest, TheCarryWaitsForAPostingOfThePeriodItCloses)
{
    if (!isPg())
        GTEST_SKIP() << "the file database's write lock serialises the writers";
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO EQGoodsZzTz (AutoID, 会计期间, 员工ID, 产品ID, 产品批次, 期初数量, 库存数量) "
                                    "VALUES (9500, 202511, 1, 41, '', 2, 2)")));
    auto carry = auditor(QStringLiteral("cGoodsZz_Jz"));
    auto* carrier = qobject_cast<cGoodsZz_Jz*>(carry.get());
    ASSERT_TRUE(carrier);
    OtherWorkstation other(testDb().settings(),
                           {QStringLiteral("SELECT AutoID FROM EQGoodsZzTz WHERE AutoID = 9500 FOR UPDATE"),
                            QStringLiteral("UPDATE EQGoodsZzTz SET 本月借用数 = 3, 库存数量 = 5 WHERE AutoID = 9500")});
    ASSERT_EQ(other.holding(), QString());
    ASSERT_TRUE(db().BeginTrans());
    EXPECT_TRUE(carrier->CarryForward(202511, 202512));
    ASSERT_TRUE(db().CommitTrans());
    bool waited = false;
    EXPECT_EQ(other.finish(&waited), QString());
    EXPECT_TRUE(waited) << "the carry did not wait for the other workstation";
    EXPECT_EQ(rows(QStringLiteral("SELECT 上月数量,期初数量,库存数量 FROM EQGoodsZzTz WHERE 会计期间=202512")),
              QStringList{"5|5|5"});
}

// Closing a period with unaudited tool documents: 1 refuses, 2 asks, anything else moves them
// and their lines into the next period.
TEST_P(ToolLedgerTest, UnauditedDocumentsFollowTheClose)
{
    document(1, Scrap, QDate(2026, 1, 9));
    line(11, 1, Wang, Wrench, QString(), "1");
    auto close = auditor(QStringLiteral("clsDj_Jz"));
    auto* check = qobject_cast<ICheckUI*>(close.get());
    ASSERT_TRUE(check);
    setSystemValue("haveuncheckisjz", "1");
    EXPECT_FALSE(check->IsCanCheck(0, 0, CheckActionAudit));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("有未审核工具设备单，请先全部审核后再结转！"));
    setSystemValue("haveuncheckisjz", "2");
    dialogs.answer(DialogService::No);
    EXPECT_FALSE(check->IsCanCheck(0, 0, CheckActionAudit));
    EXPECT_FALSE(check->IsCanCheck(0, 0, CheckActionCancel));
    setSystemValue("haveuncheckisjz", "0");
    EXPECT_TRUE(check->IsCanCheck(0, 0, CheckActionAudit));
    ASSERT_TRUE(check->Check(0, 0, CheckActionAudit));
    EXPECT_EQ(number(QStringLiteral("SELECT 会计期间 FROM eqdj WHERE 单据ID=1")), 202602);
    EXPECT_EQ(number(QStringLiteral("SELECT 会计期间 FROM eqdjmx WHERE 单据明细ID=11")), 202602);
    EXPECT_FALSE(check->Check(0, 0, CheckActionCancel));
}

// A read of the tool documents that fails is no answer: the close that can't count the unaudited
// documents may not run, and the document auditor that can't read the state refuses; each shows
// the database's words, and nothing is thrown out of the class.
TEST_P(ToolLedgerTest, AFailedReadOfTheToolDocumentsRefusesWithTheDatabasesWords)
{
    auto close = auditor(QStringLiteral("clsDj_Jz"));
    auto document = auditor(QStringLiteral("clsDj"));
    auto* closing = qobject_cast<ICheckUI*>(close.get());
    auto* auditing = qobject_cast<ICheckUI*>(document.get());
    ASSERT_TRUE(closing && auditing);
    ASSERT_TRUE(exec(QStringLiteral("ALTER TABLE eqdj RENAME TO eqdj_away")));
    const struct {
        const char* what;
        std::function<bool()> step;
    } cases[] = {
        {"close, refusing", [&] { setSystemValue("haveuncheckisjz", "1"); return closing->IsCanCheck(0, 0, CheckActionAudit); }},
        {"close, asking", [&] { setSystemValue("haveuncheckisjz", "2"); return closing->IsCanCheck(0, 0, CheckActionAudit); }},
        {"audit", [&] { return auditing->Check(Scrap, 1, CheckActionAudit); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int shown = dialogs.shown().size();
        EXPECT_FALSE(c.step());
        ASSERT_EQ(dialogs.shown().size(), shown + 1);
        EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("eqdj"))) << dialogs.last().text.toStdString();
        EXPECT_EQ(dialogs.last().icon, int(DialogService::Critical));
    }
}

// A read the audit of a tool document needs that fails is no answer of "none": the audit is
// refused with the database's words for what failed, and nothing of it is stamped, journalled or posted.
TEST_P(ToolLedgerTest, AFailedReadOfTheAuditRefusesWithTheDatabasesWords)
{
    document(1, Lending, QDate(2026, 1, 10));
    line(11, 1, Wang, Wrench, QString(), "1");
    const struct {
        const char* what;
        const char* breaks;  // the statement that takes away what the read needs
        const char* mends;
        const char* words;   // as either database names it
        const char* failure; // the run's box, naming the auditor that failed
    } cases[] = {
        {"the document's date", "ALTER TABLE eqdj RENAME COLUMN 操作日期 TO 操作日期_away",
         "ALTER TABLE eqdj RENAME COLUMN 操作日期_away TO 操作日期", "操作日期",
         "审核数据工具单会计期间及出入库记录ver:0.0.0.1失败"},
        {"the ledger rows the posting has", "ALTER TABLE EQGoodsZzTz RENAME TO EQGoodsZzTz_away",
         "ALTER TABLE EQGoodsZzTz_away RENAME TO EQGoodsZzTz", "eqgoodszztz",
         "审核数据员工工具借用-入库ver:0.0.0.1失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(exec(QString::fromUtf8(c.breaks)));
        const int shown = dialogs.shown().size();
        const bool audited = run(Lending, 1, CheckActionAudit);
        ASSERT_TRUE(exec(QString::fromUtf8(c.mends)));
        EXPECT_FALSE(audited);
        const QString error = dialogs.shown().value(shown).text;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.words), Qt::CaseInsensitive)) << error.toStdString();
        EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.failure));
        EXPECT_EQ(rows(QStringLiteral("SELECT smark, 会计期间 FROM eqdj")), QStringList{"01|202601"});
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM jxcgoodslist")) + number(QStringLiteral("SELECT COUNT(*) FROM EQGoodsMx")), 0);
        EXPECT_TRUE(ledger().isEmpty());
    }
}

GD_INSTANTIATE_DB_TEST(ToolLedgerTest);

} // namespace
