/*
 * Runs the repair-order list's tools through its buttons and menu and checks each result in three
 * places: the box shown, the row in qxdj and the status in the grid. Each test first picks a
 * suitable order with a database condition, then opens the list, selects that order's row and
 * presses the tool, which acts on the selected row. Files handed to Shell are caught by a handler
 * and collected in opened, so the export can be checked by its path.
 */
#include "ClickThroughFixture.h"

#include "DialogService.h"
#include "EditorBase.h"
#include "MenuPrograms.h"
#include "Shell.h"
#include "SqlCommand.h"
#include "TestDatabase.h"
#include "VSFlexGrid.h"
#include "frmMain.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString OrderListMenu = QStringLiteral("020101");  // 维修委托单

// A clerk at the repair-order list of the demonstration set uses its tools: voids an order that
// nothing has been done for yet and takes the void back, releases the vehicle of a settled order
// with the list's 出厂 button, and exports an order's commission slip. The orders are chosen by
// their state in the database, so that more demonstration rows do not move the test.
class RepairToolsClickThroughTest : public ClickThroughFixture
{
protected:
    void SetUp() override
    {
        ClickThroughFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Returning true reports the file as opened, while the handler merely records its local
        // path.
        Shell::setHandler([this](const QUrl& url) {
            opened << url.toLocalFile();
            return true;
        });
    }

    void TearDown() override
    {
        // The handler captures this fixture, so it is removed before the fixture goes away.
        Shell::setHandler({});
        ClickThroughFixture::TearDown();
    }

    QString stored(const char* column, int id)
    {
        // A column name cannot be a bound parameter, so it is put into the text; only the id is
        // bound. Callers pass fixed names from the tests.
        return db().Command(QStringLiteral("SELECT %1 FROM qxdj WHERE 单据ID = :id").arg(QString::fromUtf8(column)))
            .bind(QStringLiteral(":id"), id)
            .Scalar()
            .toString()
            .trimmed();
    }

    bool openList()
    {
        m_list = openProgram(OrderListMenu);
        return m_list != nullptr;
    }

    // The visible grid row showing the order, made current as a person clicks it.
    VSFlexGrid* select(const RepairOrder& order) { return selectShown(m_list, order.number).grid; }

    // This overload hides the base class's press, hence the qualified call. It needs m_list, so
    // openList has to succeed first.
    Outcome press(const char* key) { return ClickThroughFixture::press(m_list, key); }

    // 工具, then the tool of that caption in the menu.
    Outcome tool(const QString& caption)
    {
        // Pressing the "tool" button is passed in as the step that opens the menu from which the
        // caption is chosen.
        return chooseFromMenu(caption, [&] { return press("tool"); });
    }

    // Reads the grid's current row, so it shows the selected order only while that row stays
    // current. A null grid gives an empty string, which fails the comparison instead of crashing.
    static QString statusShown(VSFlexGrid* grid) { return grid ? grid->TextMatrix(grid->Row(), 7).trimmed() : QString(); }

    EditorBase* m_list = nullptr;
    QStringList opened;
};

TEST_P(RepairToolsClickThroughTest, VoidAndUnvoidFromTheToolsMenu)
{
    // The order must be in state 01 or 02 and have no matching rows in jxcdj (progID 500012), qxjs
    // or qxdjmxpg.
    const RepairOrder order = repairOrderWhere(QStringLiteral(
        "smark IN ('01', '02') AND NOT EXISTS (SELECT 1 FROM jxcdj WHERE jxcdj.前置单据ID = qxdj.单据ID AND jxcdj.progID = 500012)"
        " AND NOT EXISTS (SELECT 1 FROM qxjs WHERE qxjs.汽修ID = qxdj.单据ID)"
        " AND NOT EXISTS (SELECT 1 FROM qxdjmxpg WHERE qxdjmxpg.汽修ID = qxdj.单据ID)"));
    ASSERT_GT(order.id, 0) << "the demonstration set holds no order that may be voided";
    ASSERT_TRUE(openList());

    VSFlexGrid* grid = select(order);
    const Outcome voided = tool(QStringLiteral("作废"));
    EXPECT_EQ(voided.boxes, QStringList{QStringLiteral("设置作废成功！")});
    EXPECT_EQ(stored("smark", order.id), QStringLiteral("20"));
    EXPECT_EQ(statusShown(grid), QStringLiteral("作废"));

    // Voiding a second time must be refused with its own message and leave the order void, which
    // the restore that follows depends on.
    const Outcome again = tool(QStringLiteral("作废"));
    EXPECT_EQ(again.boxes, QStringList{QStringLiteral("该维修委托单已经作废，不需要再次作废")});

    const Outcome restored = tool(QStringLiteral("取消作废"));
    EXPECT_EQ(restored.boxes, QStringList{QStringLiteral("取消作废成功！")}) << joined(restored);
    // The expected state is 01 even if the chosen order was in 02 before it was voided.
    EXPECT_EQ(stored("smark", order.id), QStringLiteral("01"));
    EXPECT_EQ(statusShown(grid), QStringLiteral("填单"));
}

TEST_P(RepairToolsClickThroughTest, ReleaseFromTheButtonAndSlipFromTheToolsMenu)
{
    const RepairOrder order = repairOrderWhere(QStringLiteral(
        "smark <> '20' AND sign < 128 AND EXISTS (SELECT 1 FROM qxjs WHERE qxjs.汽修ID = qxdj.单据ID AND qxjs.sign <> 0)"));
    ASSERT_GT(order.id, 0) << "the demonstration set holds no settled order";
    ASSERT_TRUE(openList());
    VSFlexGrid* grid = select(order);

    // The answer and the modal handler are both set before the button is pressed, because the
    // release window and its confirmation appear during that press.
    dialogs().answer(DialogService::Yes);
    dialogs().onModal([](QWidget* window) {
        if (auto* note = window->findChild<QPlainTextEdit*>(QStringLiteral("txtCC")))
            note->setPlainText(QStringLiteral("客户自提"));
        if (auto* release = window->findChild<QPushButton*>(QStringLiteral("But(1)")))
            QTest::mouseClick(release, Qt::LeftButton);
    });
    const Outcome released = press("cc");
    EXPECT_EQ(released.modals, QStringList{QStringLiteral("frmCC")});
    EXPECT_EQ(released.boxes, QStringList{QStringLiteral("确认车辆出厂?")});
    EXPECT_EQ(stored("status", order.id), QStringLiteral("已出厂"));
    EXPECT_EQ(stored("出厂说明", order.id), QStringLiteral("客户自提"));
    EXPECT_EQ(statusShown(grid), QStringLiteral("已出厂"));
    // The release must also leave exactly one entry with action 66 for this order in SU_Action.
    EXPECT_EQ(db().Command(QStringLiteral("SELECT COUNT(*) FROM SU_Action WHERE InnerID = :id AND acAction = 66"))
                  .bind(QStringLiteral(":id"), order.id)
                  .Scalar()
                  .toInt(),
              1);

    const Outcome exported = tool(QStringLiteral("导出维修委托单"));
    EXPECT_TRUE(exported.boxes.isEmpty()) << joined(exported);
    // The release opened no file, so the export's file is the single entry. The size check further
    // down shows that it exists and is not empty.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().endsWith(QStringLiteral("维修委托单.xlsx"))) << opened.first().toStdString();
    EXPECT_GT(QFileInfo(opened.first()).size(), 0);
}

GD_INSTANTIATE_CLICKTHROUGH(RepairTools, RepairToolsClickThroughTest, MenuPrograms::parameters(OrderListMenu));

} // namespace
