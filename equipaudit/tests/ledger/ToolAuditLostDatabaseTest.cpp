#include "ToolLedgerFixture.h"

#include "FullDisk.h"
#include "LostAtEachMoment.h"

namespace {

// A tool document audited when the database went away in the middle of the run: on the server its
// session ended, on the file database the disk failed a read.
class ToolAuditLostDatabaseTest : public OverFullDisk<ToolLedgerFixture>
{
};

// Wherever in the run the database went away, nothing of the audit stays, neither the stamp nor
// the journals nor the ledger, and the clerk reads that it was not saved; the next audit posts it.
TEST_P(ToolAuditLostDatabaseTest, NothingOfAnAuditStaysWhereverTheDatabaseWentAway)
{
    document(1, Lending, QDate(2025, 12, 20));
    line(11, 1, Wang, Wrench, QString(), "2", "12.5");
    line(12, 1, Li, Jack, QString(), "1");
    expectNothingStaysAtEachMoment(db(), testDb().settings(), m_disk.get(), dialogs,
                                   [&] { return run(Lending, 1, CheckActionAudit); });
    ASSERT_TRUE(run(Lending, 1, CheckActionAudit)) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT smark FROM eqdj WHERE 单据ID=1")), QStringLiteral("02"));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM EQGoodsMx")), 2);
}

} // namespace

GD_INSTANTIATE_DB_TEST(ToolAuditLostDatabaseTest);
