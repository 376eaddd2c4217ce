#include "ClickThroughFixture.h"

#include "GridCellTyping.h"
#include "MenuPrograms.h"
#include "SqlCommand.h"
#include "TestDatabase.h"
#include "frmEdit.h"
#include "jqGrid.h"
#include "oedit.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

const QString RepairOrderListMenu = QStringLiteral("020101");  // 维修委托单
constexpr int DispatchCard = 500042;
constexpr int CodeColumn = 1;       // 项目编码: the item's code, the order's line as the value
constexpr int NameColumn = 2;       // 项目名称
constexpr int EmployeesColumn = 9;  // 员工: names, their ids as the value

// A service adviser dispatches an audited order from the repair-order list's 派工 and types the
// mechanics into the 员工 cell by name or by code, as its wrong-input text offers; what names no
// employee is refused with that text. A typed item code is looked up the same way.
class DispatchClickThroughTest : public ClickThroughFixture
{
};

TEST_P(DispatchClickThroughTest, TheEmployeeCellTakesANameOrACode)
{
    const RepairOrder order = repairOrderWhere(QStringLiteral("smark = '02' AND sign < 16 AND 单据ID NOT IN"
                                                              " (SELECT 汽修ID FROM qxdjmxpg)"));
    ASSERT_GT(order.id, 0) << "the demonstration set has no audited order waiting for its dispatch";
    // A second repair item on the order, for the code cell to choose between.
    SqlCommand add = db().Command(
        QStringLiteral("INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 性质, 备注)"
                       " SELECT (SELECT MAX(单据明细ID) FROM qxdjmx) + 1, :id, 0, MIN(A.产品ID), 1, 100, 100, 100, 100, '维修', ''"
                       " FROM pdmcpml A JOIN pdmcplb B ON A.产品类别ID = B.类别ID WHERE B.对应科目编号 = '5001'"
                       " AND A.产品ID NOT IN (SELECT 产品ID FROM qxdjmx WHERE 单据ID = :id)"));
    ASSERT_EQ(add.bind(QStringLiteral(":id"), order.id).Execute(), 1) << db().Errors().Description().toStdString();
    QWidget* list = openForm(RepairOrderListMenu, "Qx_S");
    ASSERT_TRUE(list) << "the menu row opened no repair-order list";
    ASSERT_TRUE(selectShown(list, order.number).grid);
    const Outcome opened = press(list, "pg");
    frmEdit* window = programWindow(DispatchCard);
    ASSERT_TRUE(window) << "派工 opened no dispatch: " << joined(opened);
    QApplication::setActiveWindow(window);
    auto* lines = window->findChild<jqGrid*>(QStringLiteral("jqGrid(0)"));
    ASSERT_TRUE(lines && lines->Rows() > lines->FirstDataRow()) << "the dispatch shows no line of the order";
    const int row = lines->FirstDataRow();

    const struct
    {
        const char* typed;
        const char* shown;  // null: refused
        const char* ids;
    } cases[] = {{"王晓明", "王晓明", "1"}, {"E002", "赵建国", "2"}, {"赵建国", "赵建国", "2"}, {"无此人", nullptr, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const Outcome typed = click(QStringLiteral("员工 ") + QString::fromUtf8(c.typed),
                                    [&] { typeIntoCell(*lines, row, EmployeesColumn, QString::fromUtf8(c.typed)); });
        if (c.shown) {
            EXPECT_TRUE(typed.boxes.isEmpty()) << joined(typed);
            EXPECT_EQ(lines->CellValue(row, EmployeesColumn).toString(), QString::fromUtf8(c.shown));
            EXPECT_EQ(lines->CellValue(row, EmployeesColumn, false).toString(), QString::fromUtf8(c.ids));
        } else {
            EXPECT_EQ(typed.boxes, QStringList{QStringLiteral("输入的员工编码或员工名称有误，请重试?\n“无此人”不在员工列表中："
                                                              "请从列表中选择，或请系统管理员用帐套工具导入（--import-lists）。")});
        }
    }

    // The code cell looks up what is typed too: the code of the order's other item fills the line
    // with that item.
    const int other = row + 1;
    ASSERT_LT(other, lines->Rows());
    const QString code = lines->CellValue(other, CodeColumn).toString();
    const QString name = lines->CellValue(other, NameColumn).toString();
    ASSERT_NE(code, lines->CellValue(row, CodeColumn).toString());
    const Outcome typed = click(QStringLiteral("项目编码 ") + code, [&] { typeIntoCell(*lines, row, CodeColumn, code); });
    EXPECT_TRUE(typed.boxes.isEmpty()) << joined(typed);
    EXPECT_EQ(lines->CellValue(row, NameColumn).toString(), name);
    window->closeSettled();
}

GD_INSTANTIATE_CLICKTHROUGH(Dispatch, DispatchClickThroughTest, MenuPrograms::parameters(RepairOrderListMenu));

} // namespace
