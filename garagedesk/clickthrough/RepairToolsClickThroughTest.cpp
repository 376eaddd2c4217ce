#include "ClickThroughFixture.h"

#include "DialogService.h"
#include "EditorBase.h"
#include "MenuPrograms.h"
#include "NavToolbarButton.h"
#include "PopupMenu.h"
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
        Shell::setHandler([this](const QUrl& url) {
            opened << url.toLocalFile();
            return true;
        });
    }

    void TearDown() override
    {
        Shell::setHandler({});
        ClickThroughFixture::TearDown();
    }

    struct Order
    {
        int id = 0;
        QString number;
    };

    Order pick(const QString& condition)
    {
        ::Recordset rs = db().Command(QStringLiteral("SELECT 单据ID, 维修单号 FROM qxdj WHERE progid = 500005 AND ")
                                      + condition + QStringLiteral(" ORDER BY 单据ID"))
                             .Recordset();
        if (!rs.isValid() || rs.Eof())
            return {};
        return {rs.Fields(0).toInt(), rs.Fields(1).toString()};
    }

    QString stored(const char* column, int id)
    {
        return db().Command(QStringLiteral("SELECT %1 FROM qxdj WHERE 单据ID = :id").arg(QString::fromUtf8(column)))
            .bind(QStringLiteral(":id"), id)
            .Scalar()
            .toString()
            .trimmed();
    }

    bool openList()
    {
        PopupMenu* menu = window().menu();
        QAction* item = menu ? findItem(menu->menu(), OrderListMenu) : nullptr;
        EXPECT_TRUE(item && item->isEnabled()) << "the repair-order list is not offered in the menu bar";
        if (!item || !item->isEnabled())
            return false;
        click(QStringLiteral("菜单栏 ") + OrderListMenu, [&] { item->trigger(); });
        m_list = currentEditor();
        return m_list != nullptr;
    }

    // The visible grid row showing the order, made current as a person clicks it.
    VSFlexGrid* select(const Order& order)
    {
        for (VSFlexGrid* grid : m_list->findChildren<VSFlexGrid*>()) {
            if (!grid->isVisible())
                continue;
            for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
                for (int col = grid->FixedCols(); col < grid->Cols(); ++col) {
                    if (grid->TextMatrix(row, col).trimmed() == order.number) {
                        grid->ShowCell(row, grid->FixedCols());
                        click(QStringLiteral("单击列表行 ") + order.number, [&] { grid->setRow(row); });
                        return grid;
                    }
                }
            }
        }
        ADD_FAILURE() << "the list does not show order " << order.number.toStdString();
        return nullptr;
    }

    Outcome press(const char* key)
    {
        NavToolbarButton* button = nullptr;
        for (NavToolbarButton* candidate : m_list->findChildren<NavToolbarButton*>())
            if (candidate->Key() == QLatin1String(key) && candidate->isVisible())
                button = candidate;
        EXPECT_TRUE(button) << key << " is not offered";
        if (!button)
            return {};
        return click(QString::fromLatin1(key), [&] { QTest::mouseClick(button, Qt::LeftButton); });
    }

    // 工具, then the tool of that caption in the menu.
    Outcome tool(const QString& caption)
    {
        chooseInMenus(caption);
        const Outcome outcome = press("tool");
        chooseInMenus(QString());
        EXPECT_FALSE(outcome.menus.isEmpty()) << "工具 showed no menu";
        if (!outcome.menus.isEmpty()) {
            EXPECT_TRUE(outcome.menus.first().split(QLatin1Char('|')).contains(caption))
                << outcome.menus.first().toStdString();
        }
        return outcome;
    }

    static QString statusShown(VSFlexGrid* grid) { return grid ? grid->TextMatrix(grid->Row(), 7).trimmed() : QString(); }
    static std::string joined(const Outcome& outcome) { return outcome.boxes.join(QLatin1Char('|')).toStdString(); }

    EditorBase* m_list = nullptr;
    QStringList opened;
};

TEST_P(RepairToolsClickThroughTest, VoidAndUnvoidFromTheToolsMenu)
{
    const Order order = pick(QStringLiteral(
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

    const Outcome again = tool(QStringLiteral("作废"));
    EXPECT_EQ(again.boxes, QStringList{QStringLiteral("该维修委托单已经作废，不需要再次作废")});

    const Outcome restored = tool(QStringLiteral("取消作废"));
    EXPECT_EQ(restored.boxes, QStringList{QStringLiteral("取消作废成功！")}) << joined(restored);
    EXPECT_EQ(stored("smark", order.id), QStringLiteral("01"));
    EXPECT_EQ(statusShown(grid), QStringLiteral("填单"));
}

TEST_P(RepairToolsClickThroughTest, ReleaseFromTheButtonAndSlipFromTheToolsMenu)
{
    const Order order = pick(QStringLiteral(
        "smark <> '20' AND sign < 128 AND EXISTS (SELECT 1 FROM qxjs WHERE qxjs.汽修ID = qxdj.单据ID AND qxjs.sign <> 0)"));
    ASSERT_GT(order.id, 0) << "the demonstration set holds no settled order";
    ASSERT_TRUE(openList());
    VSFlexGrid* grid = select(order);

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
    EXPECT_EQ(db().Command(QStringLiteral("SELECT COUNT(*) FROM SU_Action WHERE InnerID = :id AND acAction = 66"))
                  .bind(QStringLiteral(":id"), order.id)
                  .Scalar()
                  .toInt(),
              1);

    const Outcome exported = tool(QStringLiteral("导出维修委托单"));
    EXPECT_TRUE(exported.boxes.isEmpty()) << joined(exported);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().endsWith(QStringLiteral("维修委托单.xlsx"))) << opened.first().toStdString();
    EXPECT_GT(QFileInfo(opened.first()).size(), 0);
}

INSTANTIATE_TEST_SUITE_P(RepairTools, RepairToolsClickThroughTest,
                         ::testing::ValuesIn(MenuPrograms::parameters(OrderListMenu)),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             return MenuPrograms::backendOf(info.param).toStdString();
                         });

} // namespace
