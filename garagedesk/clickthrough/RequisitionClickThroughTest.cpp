#include "ClickThroughFixture.h"

#include "DialogService.h"
#include "EditorBase.h"
#include "MenuPrograms.h"
#include "SqlCommand.h"
#include "VSFlexGrid.h"
#include "frmMain.h"
#include "oedit.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString OrderList = QStringLiteral("020101");   // 维修委托单
const QString PartsReturnMenu = QStringLiteral("020112");  // 退料单

// A clerk with the parts of the demonstration set: the audited order WX202503010002 drew its brake
// pads and gave them back; its 领料 on the repair-order list opens that requisition, and in the
// 退料单 program the return's audit is cancelled (the set counts as drawn again) and given again.
class RequisitionClickThroughTest : public ClickThroughFixture
{
protected:
    QString value(const QString& sql) { return db().Command(sql).Scalar().toString().trimmed(); }
};

TEST_P(RequisitionClickThroughTest, TheOrderListsRequisitionButtonOpensTheOrdersRequisition)
{
    EditorBase* list = openProgram(OrderList);
    ASSERT_TRUE(list);
    const QString number = QStringLiteral("WX202503010002");
    ASSERT_TRUE(selectShown(list, number).grid);
    qint64 shown = -1;
    const Outcome opened = press(list, "ll", [&] {
        oedit* entry = programEditor(500012);
        shown = shownId(entry ? static_cast<QWidget*>(entry) : currentEditor(), "Ll_S");
    });
    EXPECT_EQ(shown, 1) << joined(opened);
}

TEST_P(RequisitionClickThroughTest, AReturnsAuditIsCancelledAndGivenAgainInItsProgram)
{
    auto* entry = qobject_cast<oedit*>(openProgram(PartsReturnMenu));
    ASSERT_TRUE(entry);
    ASSERT_EQ(shownId(entry, "LlT_S"), 2) << "the menu row did not show the demonstration return";
    QAction* uncheck = entry->action(QStringLiteral("uncheck"));
    ASSERT_TRUE(uncheck && uncheck->isEnabled()) << "弃审 is not offered";
    const Outcome cancelled = click(QStringLiteral("弃审"), [&] { uncheck->trigger(); });
    EXPECT_EQ(value(QStringLiteral("SELECT smark FROM jxcdj WHERE 单据ID = 2")), QStringLiteral("01")) << joined(cancelled);
    // The set counts as drawn again: the order's line is fully drawn.
    EXPECT_EQ(value(QStringLiteral("SELECT sign FROM qxdjmx WHERE 单据明细ID = 7")), QStringLiteral("16"));

    QAction* check = entry->action(QStringLiteral("check"));
    ASSERT_TRUE(check && check->isEnabled()) << "审核 is not offered";
    // The return is dated in March 2025, which a new account set counts as closed: the shop has
    // closed only up to February here, so the audit asks first.
    ASSERT_EQ(db().Command(QStringLiteral("UPDATE xt_accinformation SET item_value = '202502'"
                                          " WHERE system_code = 'system' AND item_code = 'jzperiod'"))
                  .Execute(),
              1);
    dialogs().answer(DialogService::Yes);
    const Outcome audited = click(QStringLiteral("审核"), [&] { check->trigger(); });
    EXPECT_EQ(value(QStringLiteral("SELECT smark FROM jxcdj WHERE 单据ID = 2")), QStringLiteral("02")) << joined(audited);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM jxcgoodslist WHERE progid = 500016 AND 单据ID = 2 AND sFunNumber = '22'")),
              QStringLiteral("1"));
    EXPECT_EQ(value(QStringLiteral("SELECT sign FROM qxdjmx WHERE 单据明细ID = 7")), QStringLiteral("0"));
}

GD_INSTANTIATE_CLICKTHROUGH(Requisitions, RequisitionClickThroughTest, MenuPrograms::parameters(PartsReturnMenu));

} // namespace
