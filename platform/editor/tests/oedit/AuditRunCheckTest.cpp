#include "OeditFixture.h"

#include "AuditRun.h"
#include "CheckAction.h"

#include <QDialog>
#include <QThread>

// Inside its transaction the audit run asks every auditor whether the document may take the step
// before the first one writes, and its failure box carries the reason an auditor gives.

namespace {

class AuditRunCheckTest : public OeditTest
{
protected:
    void SetUp() override
    {
        OeditTest::SetUp();
        TestAuditor::steps().clear();
    }

    bool audit(int action)
    {
        AuditRun run(&system());
        return run.run(EntryProgram, 5, action);
    }
};

TEST_P(AuditRunCheckTest, AnAuditorThatIsNotReadyStopsTheRunBeforeAnyWrites)
{
    const struct {
        int action;
        QString text;
    } cases[] = {
        {CheckActionAudit, QStringLiteral("状态审核：单据当前的状态不能审核，请刷新单据")},
        {CheckActionCancel, QStringLiteral("状态审核：单据当前的状态不能取消审核，请刷新单据")},
    };
    addAuditor(EntryProgram, 1, QStringLiteral("edtest.AuditWrite"), QStringLiteral("1"));
    addAuditor(EntryProgram, 2, QStringLiteral("edtest.AuditNotReady"), QStringLiteral("1"));
    addAuditor(EntryProgram, 3, QStringLiteral("edtest.AuditPass"), QStringLiteral("1"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        TestAuditor::steps().clear();
        EXPECT_FALSE(audit(c.action));
        const QString tail = QStringLiteral(":%1:5:%2").arg(EntryProgram).arg(c.action);
        EXPECT_EQ(TestAuditor::steps(), (QStringList{QStringLiteral("写入审核.IsCanCheck") + tail,
                                                     QStringLiteral("状态审核.IsCanCheck") + tail}))
            << "no auditor may write before every one agreed";
        EXPECT_EQ(dialogs.last().text, c.text);
        EXPECT_EQ(mark(EntryProgram), QString());
        EXPECT_FALSE(db().InTransaction());
    }
}

TEST_P(AuditRunCheckTest, EveryAuditorIsAskedFirstThenEachChecksInOrder)
{
    addAuditor(EntryProgram, 1, QStringLiteral("edtest.AuditWrite"), QStringLiteral("1"));
    addAuditor(EntryProgram, 2, QStringLiteral("edtest.AuditPass"), QStringLiteral("1"));
    EXPECT_TRUE(audit(CheckActionAudit));
    const QString tail = QStringLiteral(":%1:5:0").arg(EntryProgram);
    EXPECT_EQ(TestAuditor::steps(),
              (QStringList{QStringLiteral("写入审核.IsCanCheck") + tail, QStringLiteral("通过审核.IsCanCheck") + tail,
                           QStringLiteral("写入审核.Check"), QStringLiteral("通过审核.Check")}));
    EXPECT_EQ(mark(EntryProgram), QStringLiteral("写入审核"));
}

TEST_P(AuditRunCheckTest, AFailedCheckShowsTheAuditorsReasonAndLeavesNothing)
{
    addAuditor(EntryProgram, 1, QStringLiteral("edtest.AuditWrite"), QStringLiteral("1"));
    addAuditor(EntryProgram, 2, QStringLiteral("edtest.AuditFailWithReason"), QStringLiteral("1"));
    EXPECT_FALSE(audit(CheckActionCancel));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("审核数据凭证审核ver:2.1失败,原因:凭证已被其他单据核销"));
    EXPECT_EQ(mark(EntryProgram), QString()) << "the first auditor's write is rolled back";

    // Without a reason the box says only which auditor failed.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_objectsWorkCzID SET progclsid = 'edtest.AuditFail' WHERE progid = %1 AND lNumber = 2")
                         .arg(EntryProgram)));
    EXPECT_FALSE(audit(CheckActionCancel));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("审核数据拒绝审核ver:2.1失败"));
}

// A statement the database refuses in an auditor's step fails the run: nothing of the steps
// before it remains and the connection runs the next audit; inside a caller's transaction only
// the run's own work goes, and the caller's transaction stays usable and commits its own write.
TEST_P(AuditRunCheckTest, AStatementTheDatabaseRefusesFailsTheRunAndLeavesNothing)
{
    addAuditor(EntryProgram, 1, QStringLiteral("edtest.AuditWrite"), QStringLiteral("1"));
    addAuditor(EntryProgram, 2, QStringLiteral("edtest.AuditBadStatement"), QStringLiteral("1"));
    addAuditor(EntryProgram, 3, QStringLiteral("edtest.AuditPass"), QStringLiteral("1"));
    const QString callersName = QStringLiteral("调用者");
    const auto callerWrote = [&] {
        return db().Command(QStringLiteral("SELECT progName FROM xt_objects WHERE ProgID = :id"))
                   .bind(QStringLiteral(":id"), ListProgram)
                   .Scalar()
                   .toString()
               == callersName;
    };
    for (const bool insideCallersTransaction : {false, true}) {
        SCOPED_TRACE(insideCallersTransaction);
        TestAuditor::steps().clear();
        if (insideCallersTransaction) {
            ASSERT_TRUE(db().BeginTrans());
            ASSERT_EQ(db().Command(QStringLiteral("UPDATE xt_objects SET progName = :name WHERE ProgID = :id"))
                          .bind(QStringLiteral(":name"), callersName)
                          .bind(QStringLiteral(":id"), ListProgram)
                          .Execute(),
                      1);
        }
        EXPECT_FALSE(audit(CheckActionAudit));
        EXPECT_EQ(dialogs.last().text, QStringLiteral("审核数据语句审核ver:2.1失败"));
        EXPECT_FALSE(TestAuditor::steps().contains(QStringLiteral("通过审核.Check"))) << "no step runs after the failed one";
        EXPECT_EQ(mark(EntryProgram), QString()) << "the first auditor's write is rolled back";
        EXPECT_EQ(db().InTransaction(), insideCallersTransaction);
        if (insideCallersTransaction) {
            EXPECT_TRUE(callerWrote());
            EXPECT_TRUE(db().CommitTrans()) << db().Errors().Description().toStdString();
            EXPECT_TRUE(callerWrote());
        }
    }
    ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_objectsWorkCzID SET progclsid = 'edtest.AuditPass' WHERE progid = %1 AND lNumber = 2")
                         .arg(EntryProgram)));
    EXPECT_TRUE(audit(CheckActionAudit)) << db().Errors().Description().toStdString();
    EXPECT_EQ(mark(EntryProgram), QStringLiteral("写入审核"));
}

// The run is one transaction: on the file database it holds the write lock from its start, so
// while an auditor's question is open another connection's write waits its busy timeout and
// fails; the run itself then commits.
TEST_P(AuditRunCheckTest, WhileAnAuditQuestionIsOpenTheFileDatabaseRefusesOtherWriters)
{
    if (isPg())
        GTEST_SKIP() << "on the server only writes to the same rows wait";
    addAuditor(EntryProgram, 1, QStringLiteral("edtest.AuditAsks"), QStringLiteral("1"));
    qint64 written = 0;
    QString error;
    bool busy = false;
    bool asked = false;
    dialogs.onModal([&](QWidget* window) {
        asked = qobject_cast<QDialog*>(window) != nullptr;
        ConnectionSettings quick = testDb().settings();
        quick.busyTimeoutMs = 200;
        Database other;
        ASSERT_TRUE(other.openWith(quick));
        written = other.Command(QStringLiteral("UPDATE xt_objects SET progName = '别处' WHERE ProgID = :id"))
                      .bind(QStringLiteral(":id"), ListProgram)
                      .Execute();
        error = other.Errors().Description();
        busy = other.Errors().isBusy();
    });
    EXPECT_TRUE(audit(CheckActionAudit));
    EXPECT_TRUE(asked);
    EXPECT_EQ(written, -1);
    EXPECT_TRUE(busy) << error.toStdString();
    EXPECT_EQ(mark(EntryProgram), QStringLiteral("询问审核"));
    EXPECT_FALSE(db().InTransaction());
}

// On the server a question left open past the session's bound on an idle transaction (here the
// shop's own short one) ends the audit: the server ends the session with its transaction, and its
// locks go at once, so that another workstation writes the row the run had written. The clerk who
// answers reads that the connection was lost and nothing saved; the next audit goes through.
TEST_P(AuditRunCheckTest, AQuestionLeftOpenPastTheIdleBoundEndsTheAudit)
{
    if (!isPg())
        GTEST_SKIP() << "the server's bound on a session idle inside a transaction";
    ConnectionSettings shop = testDb().settings();
    shop.options += QStringLiteral(" options='-c idle_in_transaction_session_timeout=300'");
    ASSERT_TRUE(db().openWith(shop)) << db().Errors().Description().toStdString();
    addAuditor(EntryProgram, 1, QStringLiteral("edtest.AuditWrite"), QStringLiteral("1"));
    addAuditor(EntryProgram, 2, QStringLiteral("edtest.AuditAsks"), QStringLiteral("1"));
    qint64 written = 0;
    dialogs.onModal([&](QWidget*) {
        QThread::msleep(800);
        ConnectionSettings other = testDb().settings();
        other.options += QStringLiteral(" options='-c lock_timeout=2000'");
        Database workstation;
        ASSERT_TRUE(workstation.openWith(other));
        written = workstation.Command(QStringLiteral("UPDATE xt_objects SET crc32 = '别处' WHERE ProgID = :id"))
                      .bind(QStringLiteral(":id"), EntryProgram)
                      .Execute();
    });
    EXPECT_FALSE(audit(CheckActionAudit));
    EXPECT_EQ(written, 1) << "the run's lock went with its session";
    EXPECT_TRUE(dialogs.last().text.endsWith(QStringLiteral("与数据库服务器的连接中断了：本次的修改没有保存，请重新操作。")))
        << dialogs.last().text.toStdString();
    EXPECT_EQ(mark(EntryProgram), QStringLiteral("别处")) << "nothing of the run stays";
    EXPECT_FALSE(db().InTransaction());

    dialogs.onModal([](QWidget*) {});
    EXPECT_TRUE(audit(CheckActionAudit)) << dialogs.last().text.toStdString();
    EXPECT_EQ(mark(EntryProgram), QStringLiteral("询问审核"));
}

} // namespace

GD_INSTANTIATE_DB_TEST(AuditRunCheckTest);
