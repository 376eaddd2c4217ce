#include "ClickThroughFixture.h"

#include "ClassRegistry.h"
#include "EditorBase.h"
#include "MenuPrograms.h"
#include "NavToolbarButton.h"
#include "PopupMenu.h"
#include "SqlCommand.h"
#include "TestDatabase.h"
#include "VSFlexGrid.h"
#include "IFormUI.h"
#include "frmMain.h"
#include "oedit.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QToolBar>

#include <memory>

#include <gtest/gtest.h>

namespace {

const QString ListMenu = QStringLiteral("020101");   // 维修委托单
const QString EntryMenu = QStringLiteral("020102");  // 维修委托单录入

// The repair-order list's 审核 button on the demonstration set, as a clerk uses it: a filled order
// is audited and, with the same button, its audit cancelled again; a dispatched and a settled
// order refuse the cancellation with the reason shown. The orders are chosen by their state in
// the database, so that more demonstration rows do not move the test. Questions an auditor asks
// on the way take their default answer.
class AuditClickThroughTest : public ClickThroughFixture
{
protected:
    void SetUp() override
    {
        ClickThroughFixture::SetUp();
        if (HasFatalFailure())
            return;
        leaveOutAuditorsNotBuilt();
    }

    // A registered auditor whose class no library of this build serves yet would stop every audit
    // of its program; its row is taken out so the paths of the auditors that exist are clicked.
    void leaveOutAuditorsNotBuilt()
    {
        ::Recordset rows = db().Command(QStringLiteral("SELECT DISTINCT progclsid FROM xt_objectsWorkCzID")).Recordset();
        QStringList missing;
        for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
            const QString classId = rows.Fields(0).toString();
            std::unique_ptr<QObject> probe(ClassRegistry::instance().create(classId));
            if (!probe)
                missing << classId;
        }
        for (const QString& classId : missing)
            db().Command(QStringLiteral("DELETE FROM xt_objectsWorkCzID WHERE progclsid = :cls"))
                .bind(QStringLiteral(":cls"), classId)
                .Execute();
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

    QString mark(int id)
    {
        return db().Command(QStringLiteral("SELECT smark FROM qxdj WHERE 单据ID = :id")).bind(QStringLiteral(":id"), id).Scalar().toString();
    }

    bool openByMenuBar(const QString& menuCode)
    {
        PopupMenu* menu = window().menu();
        QAction* item = menu ? findItem(menu->menu(), menuCode) : nullptr;
        EXPECT_TRUE(item && item->isEnabled()) << menuCode.toStdString() << " is not offered in the menu bar";
        if (!item || !item->isEnabled())
            return false;
        click(QStringLiteral("菜单栏 ") + menuCode, [&] { item->trigger(); });
        return currentEditor() != nullptr;
    }

    bool openList() { return openByMenuBar(ListMenu); }

    // A button of the entry tab's toolbar, clicked.
    Outcome command(oedit* editor, const QString& key)
    {
        QAction* action = editor->action(key);
        EXPECT_TRUE(action && action->isEnabled()) << key.toStdString() << " is not offered";
        QWidget* button = action ? editor->toolBar()->widgetForAction(action) : nullptr;
        return click(key, [&] {
            if (button && button->isVisible())
                QTest::mouseClick(button, Qt::LeftButton);
            else if (action)
                action->trigger();
        });
    }

    // Pages from the first order to the one with this id.
    bool show(oedit* entry, int id)
    {
        if (shownOrder(entry) == id)
            return true;
        command(entry, QStringLiteral("first"));
        for (int step = 0; step < 50 && shownOrder(entry) != id; ++step)
            command(entry, QStringLiteral("next"));
        return shownOrder(entry) == id;
    }

    static int shownOrder(oedit* editor)
    {
        auto* form = qobject_cast<IFormUI*>(editor->findChild<QWidget*>(QStringLiteral("Qx_Add")));
        return form ? form->GetID() : -1;
    }

    // Chooses the order's row in the list and presses 审核.
    Outcome auditFromList(const Order& order)
    {
        EditorBase* list = currentEditor();
        VSFlexGrid* grid = nullptr;
        int row = -1;
        for (VSFlexGrid* candidate : list->findChildren<VSFlexGrid*>()) {
            if (candidate->isVisible() && (row = rowOf(candidate, order.number)) >= 0) {
                grid = candidate;
                break;
            }
        }
        EXPECT_TRUE(grid) << "the list does not show order " << order.number.toStdString();
        if (!grid)
            return {};
        grid->ShowCell(row, grid->FixedCols());
        click(QStringLiteral("单击列表行 ") + order.number, [&] { grid->setRow(row); });
        NavToolbarButton* button = nullptr;
        for (NavToolbarButton* candidate : list->findChildren<NavToolbarButton*>())
            if (candidate->Key() == QLatin1String("check") && candidate->isVisible())
                button = candidate;
        EXPECT_TRUE(button) << "the list has no 审核 button";
        if (!button)
            return {};
        return click(QStringLiteral("审核 ") + order.number, [&] { QTest::mouseClick(button, Qt::LeftButton); });
    }

    static int rowOf(VSFlexGrid* grid, const QString& number)
    {
        for (int row = grid->FixedRows(); row < grid->Rows(); ++row)
            for (int col = grid->FixedCols(); col < grid->Cols(); ++col)
                if (grid->TextMatrix(row, col).trimmed() == number)
                    return row;
        return -1;
    }

    static QString joined(const Outcome& outcome) { return outcome.boxes.join(QLatin1Char('|')); }
};

TEST_P(AuditClickThroughTest, AFilledOrderIsAuditedAndCancelledFromTheList)
{
    const Order filled = pick(QStringLiteral("smark = '01' AND sign = 0"));
    ASSERT_GT(filled.id, 0) << "the demonstration set holds no filled order";
    ASSERT_TRUE(openList());

    const Outcome audited = auditFromList(filled);
    EXPECT_EQ(mark(filled.id), QStringLiteral("02")) << joined(audited).toStdString();
    for (const QString& box : audited.boxes)
        EXPECT_FALSE(box.startsWith(QStringLiteral("审核数据")) || box.contains(QStringLiteral("不能"))) << box.toStdString();
    EXPECT_EQ(db().Command(QStringLiteral("SELECT status FROM qxdj WHERE 单据ID = %1").arg(filled.id)).Scalar().toString(),
              QStringLiteral("已审核"));

    const Outcome cancelled = auditFromList(filled);
    EXPECT_EQ(mark(filled.id), QStringLiteral("01")) << joined(cancelled).toStdString();
    EXPECT_EQ(db().Command(QStringLiteral("SELECT status FROM qxdj WHERE 单据ID = %1").arg(filled.id)).Scalar().toString(),
              QStringLiteral("填单"));
}

TEST_P(AuditClickThroughTest, DispatchedAndSettledOrdersRefuseTheCancellation)
{
    const struct {
        const char* what;
        QString condition;
        QString box;
    } cases[] = {
        {"dispatched", QStringLiteral("smark = '02' AND EXISTS (SELECT 1 FROM qxdjmxpg WHERE qxdjmxpg.汽修ID = qxdj.单据ID)"),
         QStringLiteral("该维修委托单已经派工，不能直接取消审核!")},
        {"settled",
         QStringLiteral("smark = '02' AND NOT EXISTS (SELECT 1 FROM qxdjmxpg WHERE qxdjmxpg.汽修ID = qxdj.单据ID)"
                        " AND EXISTS (SELECT 1 FROM qxjs WHERE qxjs.汽修ID = qxdj.单据ID AND qxjs.结算单号 <> '')"),
         QString()},
    };
    ASSERT_TRUE(openList());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Order order = pick(c.condition);
        ASSERT_GT(order.id, 0) << "the demonstration set holds no such order";
        QString expected = c.box;
        if (expected.isEmpty()) {
            const QString number =
                db().Command(QStringLiteral("SELECT 结算单号 FROM qxjs WHERE 汽修ID = %1 AND 结算单号 <> ''").arg(order.id)).Scalar().toString();
            expected = QStringLiteral("该维修委托单存在有结算单[%1]，不能直接取消审核!").arg(number);
        }
        const Outcome refused = auditFromList(order);
        EXPECT_TRUE(refused.boxes.contains(expected)) << joined(refused).toStdString();
        EXPECT_EQ(mark(order.id), QStringLiteral("02"));
    }
}

TEST_P(AuditClickThroughTest, AFilledOrderIsAuditedAndCancelledInItsEntryForm)
{
    const Order filled = pick(QStringLiteral("smark = '01' AND sign = 0"));
    ASSERT_GT(filled.id, 0) << "the demonstration set holds no filled order";
    ASSERT_TRUE(openByMenuBar(EntryMenu));
    auto* entry = qobject_cast<oedit*>(currentEditor());
    ASSERT_TRUE(entry);
    ASSERT_TRUE(show(entry, filled.id));

    const Outcome audited = command(entry, QStringLiteral("check"));
    EXPECT_EQ(mark(filled.id), QStringLiteral("02")) << joined(audited).toStdString();
    // The form may move on to the next order after an audit; the clerk goes back to it.
    ASSERT_TRUE(show(entry, filled.id));
    EXPECT_TRUE(entry->action(QStringLiteral("uncheck"))->isEnabled()) << "the form does not show the order audited";

    const Outcome cancelled = command(entry, QStringLiteral("uncheck"));
    EXPECT_EQ(mark(filled.id), QStringLiteral("01")) << joined(cancelled).toStdString();
    ASSERT_TRUE(show(entry, filled.id));
    EXPECT_TRUE(entry->action(QStringLiteral("check"))->isEnabled()) << "the form does not show the order filled";
}

INSTANTIATE_TEST_SUITE_P(Orders, AuditClickThroughTest, ::testing::ValuesIn(MenuPrograms::parameters(ListMenu)),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             return MenuPrograms::backendOf(info.param).toStdString();
                         });

} // namespace
