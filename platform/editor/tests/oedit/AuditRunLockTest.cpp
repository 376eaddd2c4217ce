#include "OeditFixture.h"

#include "AuditRun.h"
#include "CheckAction.h"
#include "OtherWorkstation.h"

// The audit run locks the document's header row before its first auditor reads the document: a
// save another workstation is committing is waited for (and its state is what the auditors read),
// and a document deleted meanwhile is not audited.

namespace {

class AuditRunLockTest : public OeditTest
{
protected:
    void SetUp() override
    {
        OeditTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(exec(QStringLiteral("CREATE TABLE edtest_doc (id integer PRIMARY KEY, remark text)")));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO edtest_doc (id, remark) VALUES (5, '')")));
        addAuditor(EntryProgram, 1, QStringLiteral("edtest.AuditWrite"), QStringLiteral("1"));
    }

    bool audit(int documentId)
    {
        AuditRun run(&system());
        run.setHeader(QStringLiteral("edtest_doc"), QStringLiteral("id"));
        return run.run(EntryProgram, documentId, CheckActionAudit);
    }
};

TEST_P(AuditRunLockTest, TheRunWaitsForASaveThatHoldsTheDocument)
{
    if (!isPg())
        GTEST_SKIP() << "the file database's write lock serialises the writers";
    OtherWorkstation saving(testDb().settings(), {QStringLiteral("SELECT id FROM edtest_doc WHERE id = 5 FOR UPDATE"),
                                                  QStringLiteral("UPDATE edtest_doc SET remark = '保存中' WHERE id = 5")});
    ASSERT_EQ(saving.holding(), QString());
    EXPECT_TRUE(audit(5));
    bool waited = false;
    EXPECT_EQ(saving.finish(&waited), QString());
    EXPECT_TRUE(waited) << "the run did not wait for the save's lock";
    EXPECT_EQ(mark(EntryProgram), QStringLiteral("写入审核"));
}

TEST_P(AuditRunLockTest, ADocumentThatIsGoneIsNotAudited)
{
    EXPECT_FALSE(audit(99));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("该单据已经不存在，请刷新单据"));
    EXPECT_EQ(mark(EntryProgram), QString());
    EXPECT_FALSE(db().InTransaction());
}

} // namespace

GD_INSTANTIATE_DB_TEST(AuditRunLockTest);
