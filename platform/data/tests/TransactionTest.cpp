#include "Database.h"
#include "FullDisk.h"
#include "HeldLocks.h"
#include "TestDatabase.h"
#include "TransactionGuard.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <chrono>
#include <future>
#include <thread>

namespace {

class TransactionTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        exec(QStringLiteral("CREATE TABLE stock (code VARCHAR(20) PRIMARY KEY, qty INTEGER NOT NULL)"));
    }
    bool insert(const QString& code, int qty)
    {
        return db().Command(QStringLiteral("INSERT INTO stock (code, qty) VALUES (?, ?)")).addValue(code).addValue(qty).Execute() == 1;
    }
    QStringList codes()
    {
        // A second connection sees only what was committed.
        auto other = testDb().openAnother();
        Recordset rs = other->Command(QStringLiteral("SELECT code FROM stock ORDER BY code")).Recordset();
        QStringList list;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            list << rs.Fields(0).toString();
        return list;
    }
    // A clerk's connection with a small page cache and a table of drawings, so that saving two of
    // them takes many writes of the journal.
    void openDrawings(Database& clerk)
    {
        ASSERT_TRUE(clerk.openWith(testDb().settings())) << clerk.Errors().Description().toStdString();
        ASSERT_EQ(clerk.Command(QStringLiteral("PRAGMA cache_size = 10")).Execute(), 0);
        ASSERT_EQ(clerk.Command(QStringLiteral("CREATE TABLE drawing (code TEXT PRIMARY KEY, data BLOB)")).Execute(), 0);
    }
    // Two drawings saved in one transaction; false from the first step refused.
    static bool saveTwoDrawings(Database& clerk)
    {
        const QByteArray picture(60000, 'p');
        bool done = clerk.BeginTrans();
        for (const char* code : {"front", "side"})
            done = done && clerk.Command(QStringLiteral("INSERT INTO drawing (code, data) VALUES (?, ?)"))
                                   .addValue(QString::fromLatin1(code))
                                   .addValue(picture)
                                   .Execute() == 1;
        return done && clerk.CommitTrans();
    }
    // The drawings another connection sees saved.
    int drawings()
    {
        return testDb().openAnother()->Command(QStringLiteral("SELECT COUNT(*) FROM drawing")).Scalar().toInt();
    }
};

TEST_P(TransactionTest, CommitKeepsAndRollbackDiscards)
{
    ASSERT_TRUE(db().BeginTrans());
    EXPECT_TRUE(db().InTransaction());
    ASSERT_TRUE(insert(QStringLiteral("A"), 1));
    ASSERT_TRUE(db().CommitTrans());
    EXPECT_FALSE(db().InTransaction());

    ASSERT_TRUE(db().BeginTrans());
    ASSERT_TRUE(insert(QStringLiteral("B"), 1));
    ASSERT_TRUE(db().RollbackTrans());
    EXPECT_EQ(codes(), QStringList{QStringLiteral("A")});

    EXPECT_FALSE(db().CommitTrans()) << "no transaction is open";
    EXPECT_FALSE(db().Errors().Description().isEmpty());
    EXPECT_FALSE(db().RollbackTrans());
}

TEST_P(TransactionTest, NestedLevelsRollBackOnTheirOwn)
{
    ASSERT_TRUE(db().BeginTrans());
    ASSERT_TRUE(insert(QStringLiteral("outer"), 1));
    ASSERT_TRUE(db().BeginTrans());
    ASSERT_TRUE(insert(QStringLiteral("inner-dropped"), 1));
    ASSERT_TRUE(db().RollbackTrans());
    ASSERT_TRUE(db().BeginTrans());
    ASSERT_TRUE(insert(QStringLiteral("inner-kept"), 1));
    ASSERT_TRUE(db().CommitTrans());
    EXPECT_TRUE(db().InTransaction()) << "the outer level is still open";
    EXPECT_TRUE(codes().isEmpty()) << "nothing is visible before the outer commit";
    ASSERT_TRUE(db().CommitTrans());
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("inner-kept"), QStringLiteral("outer")}));
}

TEST_P(TransactionTest, GuardRollsBackUnlessCommitted)
{
    {
        TransactionGuard guard(db());
        ASSERT_TRUE(guard.active());
        ASSERT_TRUE(insert(QStringLiteral("lost"), 1));
        {
            TransactionGuard inner(db());
            ASSERT_TRUE(insert(QStringLiteral("lost-too"), 1));
            EXPECT_TRUE(inner.commit());
        }
    }
    EXPECT_FALSE(db().InTransaction());
    {
        TransactionGuard guard(db());
        ASSERT_TRUE(insert(QStringLiteral("kept"), 1));
        ASSERT_TRUE(guard.commit());
        EXPECT_FALSE(guard.active());
    }
    EXPECT_EQ(codes(), QStringList{QStringLiteral("kept")});
}

// A save that fails half-way: the failed statement leaves nothing behind and the transaction is
// still usable, so the caller can roll back (nothing lands) or go on and commit the rest.
TEST_P(TransactionTest, FailedStatementInsideTransactionLeavesNothingHalfDone)
{
    ASSERT_TRUE(insert(QStringLiteral("dup"), 5));
    ASSERT_TRUE(db().BeginTrans());
    ASSERT_TRUE(insert(QStringLiteral("first"), 1));
    // A multi-row statement failing on its second row must not keep its first row.
    EXPECT_EQ(db().Command(QStringLiteral("INSERT INTO stock (code, qty) VALUES ('half', 1), ('dup', 2)")).Execute(), -1);
    EXPECT_FALSE(db().Errors().Description().isEmpty());
    EXPECT_TRUE(db().InTransaction());
    EXPECT_EQ(db().Command(QStringLiteral("SELECT COUNT(*) FROM stock WHERE code = 'half'")).Scalar().toInt(), 0)
        << db().Errors().Description().toStdString();
    ASSERT_TRUE(insert(QStringLiteral("second"), 1)) << db().Errors().Description().toStdString();
    const QString failure = QStringLiteral("kept for the message");
    db().Errors().set(failure);
    ASSERT_TRUE(db().RollbackTrans());
    EXPECT_EQ(db().Errors().Description(), failure) << "a rollback keeps the error that led to it";
    EXPECT_EQ(codes(), QStringList{QStringLiteral("dup")});

    ASSERT_TRUE(db().BeginTrans());
    ASSERT_TRUE(insert(QStringLiteral("third"), 1));
    EXPECT_EQ(db().Command(QStringLiteral("UPDATE stock SET qty = NULL WHERE code = 'dup'")).Execute(), -1);
    ASSERT_TRUE(db().CommitTrans()) << db().Errors().Description().toStdString();
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("dup"), QStringLiteral("third")}));
    EXPECT_EQ(db().Command(QStringLiteral("SELECT qty FROM stock WHERE code = 'dup'")).Scalar().toInt(), 5);
}

// A save that gives up at its first failure: nothing of it lands, a level of its own inside still
// recovers from its failed statements, and the server refuses to commit what failed.
TEST_P(TransactionTest, ALevelThatFailsTogetherIsRolledBackAsAWhole)
{
    ASSERT_TRUE(insert(QStringLiteral("dup"), 5));
    {
        TransactionGuard save(db(), Database::Level::FailsTogether);
        ASSERT_TRUE(save.active());
        ASSERT_TRUE(insert(QStringLiteral("first"), 1));
        {
            TransactionGuard probe(db());
            EXPECT_EQ(db().Command(QStringLiteral("UPDATE stock SET qty = NULL WHERE code = 'dup'")).Execute(), -1);
            ASSERT_TRUE(insert(QStringLiteral("probed"), 1)) << db().Errors().Description().toStdString();
            ASSERT_TRUE(probe.commit()) << db().Errors().Description().toStdString();
        }
        ASSERT_TRUE(insert(QStringLiteral("second"), 1)) << db().Errors().Description().toStdString();
        EXPECT_FALSE(insert(QStringLiteral("dup"), 2));
        const QString failure = db().Errors().Description();
        EXPECT_FALSE(failure.isEmpty());
        EXPECT_TRUE(db().InTransaction());
        if (GetParam() == QLatin1String("pgsql")) {
            EXPECT_FALSE(save.commit()) << "the server keeps nothing of a failed level";
            EXPECT_TRUE(db().InTransaction());
        }
    }
    EXPECT_FALSE(db().InTransaction());
    EXPECT_EQ(codes(), QStringList{QStringLiteral("dup")});

    {
        TransactionGuard save(db(), Database::Level::FailsTogether);
        ASSERT_TRUE(insert(QStringLiteral("third"), 1));
        ASSERT_TRUE(save.commit()) << db().Errors().Description().toStdString();
    }
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("dup"), QStringLiteral("third")}));
}

TEST_P(TransactionTest, ErrorsClearOnSuccessAndRowsAffectedAreCounted)
{
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(insert(QStringLiteral("c%1").arg(i), i));

    struct Case { const char* sql; qint64 rows; };
    const Case cases[] = {
        {"UPDATE stock SET qty = qty + 1 WHERE qty >= 2", 2},
        {"UPDATE stock SET qty = 0 WHERE code = 'none'", 0},
        {"CREATE TABLE other (x INTEGER)", 0},
        {"SELECT code FROM stock", 4},
        {"DELETE FROM stock WHERE code IN ('c0', 'c1', 'c2')", 3},
        {"UPDATE missing_table SET x = 1", -1},
    };
    for (const Case& c : cases) {
        db().Errors().set(QStringLiteral("stale"));
        EXPECT_EQ(db().Command(QString::fromUtf8(c.sql)).Execute(), c.rows) << c.sql;
        EXPECT_EQ(db().Errors().Description().isEmpty(), c.rows >= 0) << c.sql;
    }
    EXPECT_TRUE(db().Command(QStringLiteral("SELECT * FROM missing_table")).Scalar().isNull());
    EXPECT_FALSE(db().Command(QStringLiteral("SELECT * FROM missing_table")).Recordset().isValid());
    EXPECT_FALSE(db().Errors().sql().isEmpty());
}

// A write held up by another user's unfinished save fails after the wait with words a clerk can
// act on, on the file database (busy timeout: another user's write holds the file) and on the
// server (the session's lock_timeout, here the shop's own shorter one: another workstation holds
// the row); the driver's own text stays for the log, and the write goes through once the other
// save is done.
TEST_P(TransactionTest, AWriteHeldUpByAnotherSaveSaysSoInChinese)
{
    ASSERT_TRUE(insert(QStringLiteral("a"), 1));
    ConnectionSettings quick = testDb().settings();
    quick.busyTimeoutMs = 100;
    quick.options += QStringLiteral(" options='-c lock_timeout=100'");
    Database waiter;
    ASSERT_TRUE(waiter.openWith(quick)) << waiter.Errors().Description().toStdString();
    ASSERT_TRUE(waiter.Connect());

    ASSERT_TRUE(db().BeginTrans());
    ASSERT_EQ(db().Command(QStringLiteral("UPDATE stock SET qty = 2 WHERE code = 'a'")).Execute(), 1);

    EXPECT_EQ(waiter.Command(QStringLiteral("UPDATE stock SET qty = 3 WHERE code = ?")).addValue(QStringLiteral("a")).Execute(), -1);
    const DatabaseError& error = waiter.Errors();
    EXPECT_TRUE(error.isBusy());
    EXPECT_EQ(error.Description(), isPg() ? QStringLiteral("其他工作站正在处理同一张单据或同一条资料：本次的修改没有保存，请稍后再试。")
                                          : QStringLiteral("其他用户正在保存数据，数据库暂时不能写入：本次的修改没有保存，请稍后再试。"));
    EXPECT_EQ(error.Description(), isPg() ? DatabaseError::lockWaitText() : DatabaseError::busyText());
    if (isPg()) {
        EXPECT_EQ(error.nativeText(), QStringLiteral("55P03"));
    }
    EXPECT_FALSE(error.detail().isEmpty());
    EXPECT_NE(error.detail(), error.Description());

    // Any other failure stays as the driver tells it, and clears the busy mark.
    EXPECT_EQ(waiter.Command(QStringLiteral("UPDATE missing_table SET x = 1")).Execute(), -1);
    EXPECT_FALSE(waiter.Errors().isBusy());
    EXPECT_NE(waiter.Errors().Description(), DatabaseError::busyText());
    EXPECT_NE(waiter.Errors().Description(), DatabaseError::lockWaitText());

    ASSERT_TRUE(db().CommitTrans());
    EXPECT_EQ(waiter.Command(QStringLiteral("UPDATE stock SET qty = 3 WHERE code = ?")).addValue(QStringLiteral("a")).Execute(), 1);
    EXPECT_FALSE(waiter.Errors().isBusy());
}

// The server undoes a transaction to break a deadlock or a serialization conflict with another
// user's: the clerk reads, in Chinese, that nothing was saved and the work may be done again; the
// driver's own text stays for the log. Both run on the server only: the file database's write
// lock lets one writer in at a time, and a waiting writer fails as busy instead.
TEST_P(TransactionTest, WorkTheServerUndoesForAnotherUsersSaysSoInChinese)
{
    if (!isPg())
        GTEST_SKIP() << "deadlocks and serialization failures are the server's";
    ASSERT_TRUE(insert(QStringLiteral("a"), 1));
    ASSERT_TRUE(insert(QStringLiteral("b"), 1));
    const QString conflict = QStringLiteral("其他用户同时在修改相同的数据，数据库撤销了本次操作：本次的修改没有保存，可以重新操作。");

    // Two rows locked crosswise. This connection waits first, so its deadlock check runs first
    // and makes it the one the server undoes; the other one's check is put off further still.
    ASSERT_TRUE(db().BeginTrans());
    ASSERT_EQ(db().Command(QStringLiteral("UPDATE stock SET qty = qty + 1 WHERE code = 'a'")).Execute(), 1);
    std::promise<QString> holdsB;
    QString otherProblem;
    const ConnectionSettings settings = testDb().settings();
    std::thread other([&] {
        Database own;
        Database watcher;
        if (!own.openWith(settings) || !watcher.openWith(settings) || !own.BeginTrans()) {
            holdsB.set_value(QStringLiteral("no connection"));
            return;
        }
        own.Command(QStringLiteral("SET LOCAL deadlock_timeout = '30s'")).Execute();
        if (own.Command(QStringLiteral("UPDATE stock SET qty = qty + 1 WHERE code = 'b'")).Execute() != 1) {
            holdsB.set_value(own.Errors().Description());
            return;
        }
        holdsB.set_value(QString());
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        const QString waiting = QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                               "AND wait_event_type = 'Lock'");
        while (std::chrono::steady_clock::now() < until && watcher.Command(waiting).Scalar().toInt() == 0)
            QThread::msleep(20);
        if (own.Command(QStringLiteral("UPDATE stock SET qty = qty + 1 WHERE code = 'a'")).Execute() != 1 || !own.CommitTrans())
            otherProblem = own.Errors().Description();
    });
    const QString held = holdsB.get_future().get();
    EXPECT_TRUE(held.isEmpty()) << held.toStdString();
    if (held.isEmpty()) {
        EXPECT_EQ(db().Command(QStringLiteral("UPDATE stock SET qty = qty + 1 WHERE code = 'b'")).Execute(), -1);
    }
    const DatabaseError deadlock = db().Errors();
    ASSERT_TRUE(db().RollbackTrans());
    other.join();
    EXPECT_TRUE(otherProblem.isEmpty()) << otherProblem.toStdString();
    EXPECT_EQ(deadlock.Description(), conflict);
    EXPECT_EQ(deadlock.Description(), DatabaseError::conflictText());
    EXPECT_EQ(deadlock.nativeText(), QStringLiteral("40P01"));
    EXPECT_TRUE(deadlock.detail().contains(QStringLiteral("deadlock"))) << deadlock.detail().toStdString();
    EXPECT_FALSE(deadlock.isBusy());

    // A snapshot that another user's committed change made stale (a level without a savepoint per
    // statement: the isolation is set before the transaction's first one).
    ASSERT_TRUE(db().BeginTrans(Database::Level::FailsTogether));
    ASSERT_EQ(db().Command(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ")).Execute(), 0)
        << db().Errors().Description().toStdString();
    EXPECT_EQ(db().Command(QStringLiteral("SELECT qty FROM stock WHERE code = 'a'")).Scalar().toInt(), 2);
    ASSERT_EQ(testDb().openAnother()->Command(QStringLiteral("UPDATE stock SET qty = 5 WHERE code = 'a'")).Execute(), 1);
    EXPECT_EQ(db().Command(QStringLiteral("UPDATE stock SET qty = qty + 1 WHERE code = 'a'")).Execute(), -1);
    const DatabaseError stale = db().Errors();
    ASSERT_TRUE(db().RollbackTrans());
    EXPECT_EQ(stale.Description(), conflict);
    EXPECT_EQ(stale.nativeText(), QStringLiteral("40001"));
    EXPECT_FALSE(stale.detail().isEmpty());
    EXPECT_NE(stale.detail(), stale.Description());
}

// A statement the server cancels (its statement_timeout, an administrator's pg_cancel_backend)
// is told in Chinese as the server's stop, outside a transaction as a read not done and inside one
// as a change not saved, where the clerk read "ERROR:  canceling statement due to statement
// timeout"; the driver's words go to the trouble log, and the session works on.
TEST_P(TransactionTest, AStatementTheServerCancelsSaysSoInChinese)
{
    if (!isPg())
        GTEST_SKIP() << "the server's statement_timeout and its cancel";
    using Work = DatabaseError::Work;
    QStringList logged;
    Database::setTroubleLog([&logged](const DatabaseError& error) { logged << error.detail(); });
    ASSERT_EQ(db().Command(QStringLiteral("SET statement_timeout = 100")).Execute(), 0);
    for (const Work work : {Work::Reading, Work::Writing}) {
        SCOPED_TRACE(int(work));
        logged.clear();
        if (work == Work::Writing) {
            ASSERT_TRUE(db().BeginTrans());
        }
        EXPECT_FALSE(db().Command(QStringLiteral("SELECT pg_sleep(5)")).Scalar().isValid());
        const DatabaseError cancelled = db().Errors();
        if (work == Work::Writing) {
            ASSERT_TRUE(db().RollbackTrans());
        }
        EXPECT_TRUE(cancelled.isCancelled());
        EXPECT_EQ(cancelled.Description(), DatabaseError::cancelledText(work));
        EXPECT_EQ(cancelled.nativeText(), QStringLiteral("57014"));
        EXPECT_TRUE(cancelled.detail().contains(QStringLiteral("canceling statement"))) << cancelled.detail().toStdString();
        EXPECT_EQ(logged, QStringList{cancelled.detail()});
    }
    EXPECT_EQ(DatabaseError::cancelledText(Work::Writing),
              QStringLiteral("数据库服务器中止了正在执行的操作（超过了服务器规定的执行时间，或被管理员取消）：本次的修改没有保存，请重新操作。"));
    ASSERT_EQ(db().Command(QStringLiteral("SET statement_timeout TO DEFAULT")).Execute(), 0);
    EXPECT_EQ(db().Command(QStringLiteral("SELECT 1")).Scalar().toInt(), 1);
    Database::setTroubleLog({});
}

// A full disk: on the file database a journal write refused for want of space, at each of the
// writes a piece of work makes (in its statements, where a small cache spills, and at its
// commit); on the server its own disk full (SQLSTATE 53100, raised here as the server raises it,
// in a statement and at the commit). The clerk reads in Chinese that nothing was saved and why,
// the driver's words stay for the log, nothing of the work is left, and the same work goes
// through once there is room.
TEST_P(TransactionTest, AFullDiskSaysSoInChinese)
{
    const QString full = QStringLiteral("数据库所在的磁盘空间已满，数据不能写入：本次的修改没有保存，请腾出磁盘空间后再试。");
    auto expectFull = [&full](const DatabaseError& error) {
        EXPECT_EQ(error.Description(), full);
        EXPECT_EQ(error.Description(), DatabaseError::diskFullText());
        EXPECT_TRUE(error.isDiskFull());
        EXPECT_FALSE(error.isBusy());
        EXPECT_FALSE(error.detail().isEmpty());
        EXPECT_NE(error.detail(), error.Description());
    };
    if (isPg()) {
        ASSERT_TRUE(db().BeginTrans());
        ASSERT_TRUE(insert(QStringLiteral("a"), 1));
        EXPECT_EQ(db().Command(QStringLiteral("DO $$ BEGIN RAISE EXCEPTION 'could not extend file, No space left on device'"
                                              " USING ERRCODE = 'disk_full'; END $$"))
                      .Execute(),
                  -1);
        const DatabaseError inStatement = db().Errors();
        ASSERT_TRUE(db().RollbackTrans());
        expectFull(inStatement);
        EXPECT_EQ(inStatement.nativeText(), QStringLiteral("53100"));
        EXPECT_TRUE(inStatement.detail().contains(QStringLiteral("No space left"))) << inStatement.detail().toStdString();

        exec(QStringLiteral("CREATE FUNCTION gd_disk_full() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                            " RAISE EXCEPTION 'could not write to file, No space left on device' USING ERRCODE = 'disk_full';"
                            " END $$"));
        exec(QStringLiteral("CREATE CONSTRAINT TRIGGER stock_disk_full AFTER INSERT ON stock DEFERRABLE INITIALLY DEFERRED"
                            " FOR EACH ROW EXECUTE FUNCTION gd_disk_full()"));
        ASSERT_TRUE(db().BeginTrans());
        ASSERT_TRUE(insert(QStringLiteral("b"), 1));
        EXPECT_FALSE(db().CommitTrans());
        expectFull(db().Errors());
        EXPECT_FALSE(db().InTransaction());
        EXPECT_TRUE(codes().isEmpty());
        exec(QStringLiteral("DROP TRIGGER stock_disk_full ON stock"));
        ASSERT_TRUE(insert(QStringLiteral("c"), 1)) << db().Errors().Description().toStdString();
        EXPECT_EQ(codes(), QStringList{QStringLiteral("c")});
        return;
    }

    FullDisk disk;
    Database clerk;
    openDrawings(clerk);
    int refused = 0;
    bool done = false;
    for (int k = 1; !done && k < 1000; ++k) {
        SCOPED_TRACE(k);
        disk.fillAfter(k);
        done = saveTwoDrawings(clerk);
        if (done)
            break;
        ++refused;
        expectFull(clerk.Errors());
        EXPECT_TRUE(clerk.Errors().detail().contains(QStringLiteral("full"))) << clerk.Errors().detail().toStdString();
        if (clerk.InTransaction()) {
            ASSERT_TRUE(clerk.RollbackTrans()) << clerk.Errors().Description().toStdString();
        }
        EXPECT_EQ(drawings(), 0);
    }
    EXPECT_TRUE(done);
    EXPECT_GT(refused, 10) << "the statements' writes and the commit's";
    EXPECT_EQ(drawings(), 2);
}

// The file database ends the whole transaction when its disk refuses a write: what the caller
// runs next, before it has heard and rolled back, fails with it, where it ran on its own and was
// saved (a settlement marked collected without its receipts, say).
TEST_P(TransactionTest, AfterTheFileDatabaseEndedATransactionNothingRunsOutsideIt)
{
    if (isPg())
        GTEST_SKIP() << "the server keeps an aborted transaction open until it is rolled back";
    FullDisk disk;
    Database clerk;
    openDrawings(clerk);
    const QByteArray picture(60000, 'p');
    auto late = [this] {
        return testDb().openAnother()->Command(QStringLiteral("SELECT COUNT(*) FROM stock WHERE code = 'late'")).Scalar().toInt();
    };
    int ended = 0;
    for (int k = 1; k < 200; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(clerk.BeginTrans()) << clerk.Errors().Description().toStdString();
        disk.fillAfter(k);
        bool written = true;
        for (int i = 0; written && i < 4; ++i)
            written = clerk.Command(QStringLiteral("INSERT INTO drawing (code, data) VALUES (?, ?)"))
                          .addValue(QStringLiteral("d%1").arg(i))
                          .addValue(picture)
                          .Execute() == 1;
        disk.fillAfter(0);
        if (written) {
            ASSERT_TRUE(clerk.RollbackTrans());
            break;
        }
        const QString ending = clerk.Errors().Description();
        if (clerk.Errors().detail().contains(QStringLiteral("rolled back")))
            ++ended;
        // What the caller runs next, as if nothing had happened: another row, a level, the commit.
        const bool more = clerk.Command(QStringLiteral("INSERT INTO stock (code, qty) VALUES ('late', 1)")).Execute() == 1;
        if (!more) {
            EXPECT_EQ(clerk.Errors().Description(), ending) << "what ended the transaction is still told";
            EXPECT_FALSE(clerk.BeginTrans());
            EXPECT_FALSE(clerk.CommitTrans());
        }
        if (clerk.InTransaction()) {
            ASSERT_TRUE(clerk.RollbackTrans()) << clerk.Errors().Description().toStdString();
        }
        EXPECT_FALSE(clerk.InTransaction());
        EXPECT_EQ(late(), 0);
        EXPECT_EQ(drawings(), 0);
    }
    EXPECT_GT(ended, 0) << "the disk never ended a transaction";
    ASSERT_TRUE(clerk.Command(QStringLiteral("INSERT INTO stock (code, qty) VALUES ('late', 1)")).Execute() == 1)
        << clerk.Errors().Description().toStdString();
    EXPECT_EQ(late(), 1);
}

// A file database whose disk fails under it while it writes (a failing disk answering EIO, a network
// share gone or refusing to sync): a journal write, a sync at the commit. The clerk reads in Chinese
// that the file could not be read or written and that the change was not saved; the driver's words
// stay in the detail and go to the trouble log; nothing of the work is left, and the same work goes
// through once the disk answers again.
TEST_P(TransactionTest, AFileThatCannotBeReadOrWrittenSaysSoInChinese)
{
    if (isPg())
        GTEST_SKIP() << "the file database's own: the server reads and writes its files itself";
    using Work = DatabaseError::Work;
    EXPECT_EQ(DatabaseError::ioErrorText(Work::Writing),
              QStringLiteral("数据库文件不能读写，存放它的磁盘或网络可能出了故障：本次的修改没有保存，请检查磁盘或网络后再试。"));
    EXPECT_EQ(DatabaseError::ioErrorText(Work::Reading),
              QStringLiteral("数据库文件不能读写，存放它的磁盘或网络可能出了故障，刚才的操作没有完成：请检查磁盘或网络后再试。"));
    QStringList logged;
    Database::setTroubleLog([&logged](const DatabaseError& error) { logged << error.detail(); });
    auto expectIoError = [&logged](const DatabaseError& error, Work work) {
        EXPECT_TRUE(error.isIoError());
        EXPECT_EQ(error.Description(), DatabaseError::ioErrorText(work));
        EXPECT_TRUE(error.detail().contains(QStringLiteral("disk I/O error"))) << error.detail().toStdString();
        EXPECT_TRUE(!logged.isEmpty() && error.detail().startsWith(logged.last())) << logged.join(QLatin1Char('|')).toStdString();
    };

    FullDisk disk;
    Database clerk;
    openDrawings(clerk);
    for (const FullDisk::Fault fault : {FullDisk::Fault::WriteError, FullDisk::Fault::SyncRefused}) {
        SCOPED_TRACE(int(fault));
        int refused = 0;
        bool done = false;
        for (int k = 1; !done && k < 1000; ++k) {
            SCOPED_TRACE(k);
            disk.failAfter(k, fault);
            done = saveTwoDrawings(clerk);
            disk.failAfter(0, fault);
            if (done)
                break;
            ++refused;
            expectIoError(clerk.Errors(), Work::Writing);
            if (clerk.InTransaction()) {
                ASSERT_TRUE(clerk.RollbackTrans()) << clerk.Errors().Description().toStdString();
            }
            EXPECT_EQ(drawings(), 0);
        }
        EXPECT_TRUE(done);
        EXPECT_GT(refused, 0);
        EXPECT_EQ(drawings(), 2);
        ASSERT_EQ(clerk.Command(QStringLiteral("DELETE FROM drawing")).Execute(), 2) << clerk.Errors().Description().toStdString();
    }
    Database::setTroubleLog({});
}

// A read of the file that the disk refused (SQLite takes the EIO of a failing disk or of a network
// share gone for a damaged page) and a file that is damaged indeed: the clerk reads that the file
// could not be read, that the disk or the network may have failed or the file be damaged, what to
// check first and, where a change was being written, that it was not saved, where the driver's
// "database disk image is malformed" was shown; those words stay in the detail and the log. Once
// the disk answers again the same read goes through.
TEST_P(TransactionTest, AFileThatCannotBeReadNamesTheDiskAndADamagedFile)
{
    if (isPg())
        GTEST_SKIP() << "the file database's own: the server reads its files itself";
    using Work = DatabaseError::Work;
    EXPECT_EQ(DatabaseError::unreadableText(Work::Reading),
              QStringLiteral("数据库文件不能读取，存放它的磁盘或网络可能出了故障，也可能是文件已经损坏，刚才的操作没有完成："
                             "请先检查磁盘或网络后再试，仍然出错时请检查数据库文件。"));
    EXPECT_EQ(DatabaseError::unreadableText(Work::Committing), DatabaseError::unreadableText(Work::Writing));
    QStringList logged;
    Database::setTroubleLog([&logged](const DatabaseError& error) { logged << error.detail(); });
    // Pages enough that the table's root is a page of its own, away from the file's first.
    exec(QStringLiteral("CREATE TABLE ledger (note TEXT)"));
    exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)"
                        " INSERT INTO ledger (note) SELECT hex(zeroblob(250)) FROM n"));
    FullDisk disk;
    for (const bool damaged : {false, true}) {
        if (damaged) {
            ASSERT_EQ(db().Command(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).Scalar().toInt(), 0);
            const qint64 page = db().Command(QStringLiteral("PRAGMA page_size")).Scalar().toLongLong();
            const qint64 root = db().Command(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'ledger'")).Scalar().toLongLong();
            ASSERT_GT(root, 1);
            QFile file(testDb().settings().file);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.seek((root - 1) * page));
            ASSERT_EQ(file.write(QByteArray(int(page), '\x5a')), page);
        }
        for (const bool writing : {false, true}) {
            SCOPED_TRACE(std::string(damaged ? "damaged" : "refused") + (writing ? " writing" : " reading"));
            // A connection of its own reads the file, not pages it holds.
            Database clerk;
            ASSERT_TRUE(clerk.openWith(testDb().settings())) << clerk.Errors().Description().toStdString();
            if (!damaged)
                disk.failAfter(1, FullDisk::Fault::ReadError);
            const bool read = (!writing || clerk.BeginTrans()) && clerk.Command(QStringLiteral("SELECT COUNT(*) FROM ledger")).Recordset().isValid();
            disk.failAfter(0, FullDisk::Fault::ReadError);
            EXPECT_FALSE(read);
            const DatabaseError& error = clerk.Errors();
            EXPECT_TRUE(error.isUnreadable());
            EXPECT_EQ(error.Description(), DatabaseError::unreadableText(writing ? Work::Writing : Work::Reading));
            EXPECT_TRUE(error.detail().contains(QStringLiteral("database disk image is malformed"))) << error.detail().toStdString();
            EXPECT_TRUE(!logged.isEmpty() && error.detail().startsWith(logged.last())) << logged.join(QLatin1Char('|')).toStdString();
            if (clerk.InTransaction()) {
                ASSERT_TRUE(clerk.RollbackTrans()) << clerk.Errors().Description().toStdString();
            }
            if (!damaged) {
                EXPECT_EQ(clerk.Command(QStringLiteral("SELECT COUNT(*) FROM ledger")).Scalar().toInt(), 200)
                    << clerk.Errors().Description().toStdString();
            }
        }
    }
    Database::setTroubleLog({});
}

// A read or a write of the file that fails inside a transaction which SQLite itself keeps open: the
// transaction is failed all the same. What the caller runs next as if nothing had happened (another
// row, a level, the commit) is refused with the words of what failed, the outermost rollback undoes
// what the transaction wrote before, and the next statement runs again, where the commit saved the
// rows written before and after the failed read.
TEST_P(TransactionTest, AFileThatFailedInsideATransactionFailsItUntilTheRollback)
{
    if (isPg())
        GTEST_SKIP() << "the file database's own: the server reads and writes its files itself";
    exec(QStringLiteral("CREATE TABLE ledger (note TEXT)"));
    exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)"
                        " INSERT INTO ledger (note) SELECT hex(zeroblob(250)) FROM n"));
    FullDisk disk;
    Database clerk;
    ASSERT_TRUE(clerk.openWith(testDb().settings())) << clerk.Errors().Description().toStdString();
    ASSERT_TRUE(clerk.BeginTrans());
    ASSERT_TRUE(clerk.BeginTrans());
    ASSERT_EQ(clerk.Command(QStringLiteral("INSERT INTO stock (code, qty) VALUES ('early', 1)")).Execute(), 1);
    disk.failAfter(1, FullDisk::Fault::ReadError);
    EXPECT_FALSE(clerk.Command(QStringLiteral("SELECT COUNT(*) FROM ledger")).Recordset().isValid());
    disk.failAfter(0, FullDisk::Fault::ReadError);
    const QString failed = clerk.Errors().Description();
    ASSERT_TRUE(clerk.Errors().isUnreadable()) << failed.toStdString();

    EXPECT_FALSE(clerk.Command(QStringLiteral("INSERT INTO stock (code, qty) VALUES ('late', 1)")).Execute() == 1);
    EXPECT_EQ(clerk.Errors().Description(), failed);
    EXPECT_FALSE(clerk.BeginTrans());
    EXPECT_FALSE(clerk.CommitTrans());
    ASSERT_TRUE(clerk.RollbackTrans());
    EXPECT_TRUE(clerk.InTransaction()) << "the level below stays until its caller rolls it back";
    EXPECT_FALSE(clerk.CommitTrans());
    ASSERT_TRUE(clerk.RollbackTrans());
    EXPECT_FALSE(clerk.InTransaction());
    EXPECT_EQ(codes(), QStringList());
    EXPECT_EQ(clerk.Command(QStringLiteral("INSERT INTO stock (code, qty) VALUES ('again', 1)")).Execute(), 1)
        << clerk.Errors().Description().toStdString();
    EXPECT_EQ(codes(), QStringList{QStringLiteral("again")});
}

// What the dialog service asks before a box comes up: the transactions this thread holds open, over
// its connections, counted by their outermost level; another thread's do not count here.
TEST_P(TransactionTest, TheThreadHoldsLocksFromTheFirstLevelBegunToTheLastEnded)
{
    ASSERT_EQ(HeldLocks::openTransactions(), 0);
    ASSERT_TRUE(db().BeginTrans());
    ASSERT_TRUE(db().BeginTrans());
    EXPECT_EQ(HeldLocks::openTransactions(), 1) << "a savepoint is no transaction of its own";
    ASSERT_TRUE(db().CommitTrans());
    EXPECT_EQ(HeldLocks::openTransactions(), 1);
    ASSERT_TRUE(db().RollbackTrans());
    EXPECT_EQ(HeldLocks::openTransactions(), 0);

    auto other = testDb().openAnother();
    ASSERT_TRUE(db().BeginTrans());
    if (isPg()) {
        ASSERT_TRUE(other->BeginTrans());
    }
    EXPECT_EQ(HeldLocks::openTransactions(), isPg() ? 2 : 1);
    ASSERT_TRUE(db().CommitTrans());
    other.reset();  // closed with its transaction open: the server drops it, and the locks with it
    EXPECT_EQ(HeldLocks::openTransactions(), 0);

    {
        TransactionGuard guard(db());
        ASSERT_TRUE(guard.active());
        EXPECT_EQ(std::async(std::launch::async, [] { return HeldLocks::openTransactions(); }).get(), 0);
    }
    EXPECT_EQ(HeldLocks::openTransactions(), 0) << "the guard rolled back";
}

// A message about the work of a transaction comes once it has ended, with nothing of it held.
TEST_P(TransactionTest, AMessagePutOffComesOnceTheTransactionIsRolledBack)
{
    QStringList told;
    const auto tell = [&](const QString& text) {
        return [&, text] {
            told << text + (db().InTransaction() ? QStringLiteral(" held") : QString()) + QStringLiteral(" ")
                        + codes().join(QLatin1Char(','));
        };
    };
    HeldLocks::afterTransactions(tell(QStringLiteral("at once")));
    EXPECT_EQ(told, QStringList{QStringLiteral("at once ")});
    {
        TransactionGuard guard(db());
        ASSERT_TRUE(insert(QStringLiteral("A"), 1));
        HeldLocks::afterTransactions(tell(QStringLiteral("first")));
        ASSERT_TRUE(db().BeginTrans());
        HeldLocks::afterTransactions(tell(QStringLiteral("second")));
        ASSERT_TRUE(db().RollbackTrans());
        EXPECT_EQ(told.size(), 1) << "the outer level still holds the row";
    }
    EXPECT_EQ(told, (QStringList{QStringLiteral("at once "), QStringLiteral("first "), QStringLiteral("second ")}));
}

// A transaction that ends without its caller's commit or rollback (its connection closed with it
// open) tells what was put off from the event loop, never from inside the data layer's work.
TEST_P(TransactionTest, AMessagePutOffBeyondALostTransactionComesFromTheEventLoop)
{
    auto other = testDb().openAnother();
    ASSERT_TRUE(other->BeginTrans());
    int told = 0;
    HeldLocks::afterTransactions([&] { ++told; });
    other.reset();
    EXPECT_EQ(HeldLocks::openTransactions(), 0);
    EXPECT_EQ(told, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(told, 1);
}

GD_INSTANTIATE_DB_TEST(TransactionTest);

} // namespace
