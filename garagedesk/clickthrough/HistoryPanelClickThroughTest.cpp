#include "ClickThroughFixture.h"

#include "EditorBase.h"
#include "MenuPrograms.h"
#include "SqlCommand.h"
#include "TestDatabase.h"
#include "VSFlexGrid.h"
#include "frmMain.h"
#include "oedit.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString HistoryEntryMenu = QStringLiteral("020102");  // 维修委托单录入
constexpr int HistoryOrderIdColumn = 19;

// A clerk opens the repair-order entry from the menu bar and pages to the settled demonstration
// order: the history panel beside it shows that vehicle's orders and the settlement's lines, and
// follows the entry to the next order.
class HistoryPanelClickThroughTest : public ClickThroughFixture
{
protected:
    QString scalarText(const QString& sql, qint64 id)
    {
        return db().Command(sql).bind(QStringLiteral("id"), id).Scalar().toString();
    }
};

TEST_P(HistoryPanelClickThroughTest, TheEntryShowsTheVehiclesHistoryBesideTheOrder)
{
    auto* entry = qobject_cast<oedit*>(openProgram(HistoryEntryMenu));
    ASSERT_TRUE(entry);
    QWidget* panel = entry->propertyPanel();
    ASSERT_TRUE(panel) << "the repair-order entry shows no panel";
    EXPECT_EQ(panel->objectName(), QStringLiteral("QXLS"));
    EXPECT_TRUE(panel->isVisible());

    const qint64 settled = db().Command(QStringLiteral("SELECT MIN(汽修ID) FROM qxjs WHERE smark = '02'")).Scalar().toLongLong();
    ASSERT_GT(settled, 0) << "the demonstration set has no audited settlement";
    ASSERT_TRUE(pageTo(entry, "Qx_Add", settled));
    const QString plate = scalarText(QStringLiteral("SELECT 车牌号 FROM pdmcar WHERE ID = (SELECT 车牌ID FROM qxdj WHERE 单据ID = :id)"), settled);
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("lbl"))->text(), plate + QStringLiteral(" 维修历史记录"));
    auto* history = panel->findChild<VSFlexGrid*>(QStringLiteral("Vs(3)"));
    ASSERT_TRUE(history);
    ASSERT_GT(history->Rows(), 1);
    // The vehicle may have later orders: the shown order is found wherever it stands.
    const int settledRow = rowOf(history, QString::number(settled), HistoryOrderIdColumn);
    ASSERT_GE(settledRow, 1) << "the history does not list the settled order";
    EXPECT_EQ(history->TextMatrix(settledRow, HistoryOrderIdColumn), QString::number(settled));
    EXPECT_EQ(history->TextMatrix(settledRow, 1), scalarText(QStringLiteral("SELECT 维修单号 FROM qxdj WHERE 单据ID = :id"), settled));
    EXPECT_FALSE(history->TextMatrix(settledRow, 7).isEmpty()) << "the settled order shows no settlement state";
    if (settledRow != history->Row())
        click(QStringLiteral("单击历史行"), [&] { history->setRow(settledRow); });
    auto* items = panel->findChild<VSFlexGrid*>(QStringLiteral("Vs(0)"));
    ASSERT_TRUE(items);
    const int settlementItems = db().Command(QStringLiteral("SELECT COUNT(*) FROM qxjsmx WHERE 类型 = 0 AND 单据ID IN"
                                                            " (SELECT 单据ID FROM qxjs WHERE 汽修ID = :id AND smark = '02')"))
                                    .bind(QStringLiteral("id"), settled)
                                    .Scalar()
                                    .toInt();
    EXPECT_EQ(items->Rows() - 1, settlementItems);

    // Another vehicle's order follows: the panel turns to that vehicle.
    const qint64 next = db().Command(QStringLiteral("SELECT MIN(单据ID) FROM qxdj WHERE sign < 16 AND 车牌ID <>"
                                                    " (SELECT 车牌ID FROM qxdj WHERE 单据ID = :id)"))
                            .bind(QStringLiteral("id"), settled)
                            .Scalar()
                            .toLongLong();
    ASSERT_GT(next, 0) << "the demonstration set has no unsettled order of another vehicle";
    ASSERT_TRUE(pageTo(entry, "Qx_Add", next));
    const QString nextPlate = scalarText(QStringLiteral("SELECT 车牌号 FROM pdmcar WHERE ID = (SELECT 车牌ID FROM qxdj WHERE 单据ID = :id)"), next);
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("lbl"))->text(), nextPlate + QStringLiteral(" 维修历史记录"));
    // The row of an order not settled shows that order's own lines.
    ASSERT_LT(scalarText(QStringLiteral("SELECT sign FROM qxdj WHERE 单据ID = :id"), next).toInt(), 16);
    const int row = rowOf(history, QString::number(next), HistoryOrderIdColumn);
    ASSERT_GE(row, 1) << "the history does not list the order shown";
    if (row == history->Row())
        click(QStringLiteral("单击历史行"), [&] { history->setRow(row == 1 ? history->Rows() - 1 : 1); });
    click(QStringLiteral("单击历史行"), [&] { history->setRow(row); });
    const int ownItems = db().Command(QStringLiteral("SELECT COUNT(*) FROM qxdjmx WHERE 类型 = 0 AND 单据ID = :id"))
                             .bind(QStringLiteral("id"), next)
                             .Scalar()
                             .toInt();
    EXPECT_GT(ownItems, 0);
    EXPECT_EQ(items->Rows() - 1, ownItems);
}

GD_INSTANTIATE_CLICKTHROUGH(HistoryPanel, HistoryPanelClickThroughTest, MenuPrograms::parameters(HistoryEntryMenu));

} // namespace
