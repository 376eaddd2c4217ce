#include "RequisitionFixture.h"

#include "FullDisk.h"
#include "LostAtEachMoment.h"

namespace {

// A requisition saved or audited when the database went away in the middle of the work: on the
// server its session ended, on the file database the disk failed a read.
class RequisitionLostDatabaseTest : public OverFullDisk<RequisitionFixture>
{
protected:
    // A new requisition of order 900 with its open part line, saved as the storeman saves it.
    bool saveNew()
    {
        LlForm& f = open(true, 0, 900);
        if (!f.FileNew())
            return false;
        box(LlBox::Warehouse)->setValue(3);
        box(LlBox::Warehouse)->setText(QStringLiteral("配件仓库"));
        box(LlBox::Person)->setText(QStringLiteral("张师傅"));
        host.clear();
        return f.FileSave();
    }
};

// Wherever in the work the database went away, nothing of it stays and the storeman reads that it
// was not saved. On the server an audit left a stock-journal row for a requisition still 01: the
// ids of the journal's rows were asked for again in a transaction of their own, on a new session,
// and the statements after it were saved one by one.
TEST_P(RequisitionLostDatabaseTest, NothingOfASaveOrAnAuditStaysWhereverTheDatabaseWentAway)
{
    storedRequisition(61, QStringLiteral("LL61"));
    const struct
    {
        const char* name;
        std::function<bool()> act;
        QString stored;  // once it went through
    } actions[] = {
        {"保存", [&] { return saveNew(); }, QStringLiteral("SELECT COUNT(*) FROM jxcdj WHERE 前置单据ID = 900 AND 单据ID <> 61")},
        {"审核", [&] { return audit(Requisition, 61, 0); }, QStringLiteral("SELECT COUNT(*) FROM jxcdj WHERE 单据ID = 61 AND smark = '02'")},
    };
    for (const auto& action : actions) {
        SCOPED_TRACE(action.name);
        expectNothingStaysAtEachMoment(db(), testDb().settings(), m_disk.get(), dialogs, action.act, &host);
        const qsizetype shown = dialogs.shown().size();
        EXPECT_TRUE(action.act()) << (dialogs.texts().mid(shown) + host.firsts("ErrMessage")).join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(text(action.stored), QStringLiteral("1"));
    }
}

} // namespace

GD_INSTANTIATE_DB_TEST(RequisitionLostDatabaseTest);
