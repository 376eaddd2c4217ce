#include "OrdersFixture.h"

#include "CheckAction.h"
#include "FullDisk.h"
#include "LostAtEachMoment.h"

namespace {

// The demonstration's audited repair order 5, its audit cancelled, audited again through the
// standard auditors when the database went away in the middle of the run: on the server its
// session ended, on the file database the disk failed a read.
class RepairOrderAuditLostDatabaseTest : public OverFullDisk<OrdersTest>
{
protected:
    bool startsWithDemoData() const override { return true; }
};

// Wherever in the run the database went away, nothing of the audit stays and the clerk reads that
// it was not saved. On the server the vehicle's maintenance rows were stored while the order stayed
// unaudited: their ids were asked for again in a transaction of their own, on a new session, and
// the statements after it were saved one by one.
TEST_P(RepairOrderAuditLostDatabaseTest, NothingOfAnAuditStaysWhereverTheDatabaseWentAway)
{
    ASSERT_TRUE(audit(RepairOrderProgram, 5, CheckActionCancel)) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
    expectNothingStaysAtEachMoment(db(), testDb().settings(), m_disk.get(), dialogs,
                                   [&] { return audit(RepairOrderProgram, 5, CheckActionAudit); });
    ASSERT_TRUE(audit(RepairOrderProgram, 5, CheckActionAudit)) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(state(QStringLiteral("qxdj"), 5), (DocState{"02", 2, "已审核"}));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM pdmcar_by WHERE 车牌ID = 4")).toInt(), 2);
}

} // namespace

GD_INSTANTIATE_DB_TEST(RepairOrderAuditLostDatabaseTest);
