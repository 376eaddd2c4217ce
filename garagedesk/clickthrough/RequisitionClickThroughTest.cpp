#include "ClickThroughFixture.h"

#include "DialogService.h"
#include "EditorBase.h"
#include "IFormUI.h"
#include "MenuPrograms.h"
#include "NavToolbarButton.h"
#include "PopupMenu.h"
#include "SqlCommand.h"
#include "VSFlexGrid.h"
#include "frmEdit.h"
#include "frmMain.h"
#include "oedit.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString OrderList = QStringLiteral("020101");   // 维修委托单
const QString ReturnMenu = QStringLiteral("020112");  // 退料单

// A clerk with the parts of the demonstration set: the audited order WX202503010002 drew its brake
// pads and gave them back; its 领料 on the repair-order list opens that requisition, and in the
// 退料单 program the return's audit is cancelled (the set counts as drawn again) and given again.
class RequisitionClickThroughTest : public ClickThroughFixture
{
protected:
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

    QString value(const QString& sql) { return db().Command(sql).Scalar().toString().trimmed(); }

    static oedit* openedProgram(int progId)
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* host = qobject_cast<frmEdit*>(top);
            if (host && host->isVisible() && host->ProgID() == progId)
                return qobject_cast<oedit*>(host->moControl());
        }
        return nullptr;
    }

    static int shownId(QWidget* editor, const char* form)
    {
        auto* shown = editor ? qobject_cast<IFormUI*>(editor->findChild<QWidget*>(QString::fromLatin1(form))) : nullptr;
        return shown ? shown->GetID() : -1;
    }

    static QString joined(const Outcome& outcome) { return outcome.boxes.join(QLatin1Char('|')); }
};

TEST_P(RequisitionClickThroughTest, TheOrderListsRequisitionButtonOpensTheOrdersRequisition)
{
    ASSERT_TRUE(openByMenuBar(OrderList));
    EditorBase* list = currentEditor();
    const QString number = QStringLiteral("WX202503010002");
    VSFlexGrid* grid = nullptr;
    int row = -1;
    for (VSFlexGrid* candidate : list->findChildren<VSFlexGrid*>()) {
        for (int r = candidate->FixedRows(); candidate->isVisible() && r < candidate->Rows() && row < 0; ++r) {
            for (int col = candidate->FixedCols(); col < candidate->Cols() && row < 0; ++col) {
                if (candidate->TextMatrix(r, col).trimmed() == number)
                    row = r;
            }
        }
        if (row >= 0) {
            grid = candidate;
            break;
        }
    }
    ASSERT_TRUE(grid) << "the list does not show order " << number.toStdString();
    click(QStringLiteral("单击列表行 ") + number, [&] { grid->setRow(row); });
    NavToolbarButton* button = nullptr;
    for (NavToolbarButton* candidate : list->findChildren<NavToolbarButton*>()) {
        if (candidate->Key() == QLatin1String("ll") && candidate->isVisible())
            button = candidate;
    }
    ASSERT_TRUE(button) << "the list has no 领料 button";
    int shown = -1;
    const Outcome opened = click(QStringLiteral("领料 ") + number, [&] {
        QTest::mouseClick(button, Qt::LeftButton);
        oedit* entry = openedProgram(500012);
        shown = shownId(entry ? static_cast<QWidget*>(entry) : currentEditor(), "Ll_S");
    });
    EXPECT_EQ(shown, 1) << joined(opened).toStdString();
}

TEST_P(RequisitionClickThroughTest, AReturnsAuditIsCancelledAndGivenAgainInItsProgram)
{
    ASSERT_TRUE(openByMenuBar(ReturnMenu));
    auto* entry = qobject_cast<oedit*>(currentEditor());
    ASSERT_TRUE(entry);
    ASSERT_EQ(shownId(entry, "LlT_S"), 2) << "the menu row did not show the demonstration return";
    QAction* uncheck = entry->action(QStringLiteral("uncheck"));
    ASSERT_TRUE(uncheck && uncheck->isEnabled()) << "弃审 is not offered";
    const Outcome cancelled = click(QStringLiteral("弃审"), [&] { uncheck->trigger(); });
    EXPECT_EQ(value(QStringLiteral("SELECT smark FROM jxcdj WHERE 单据ID = 2")), QStringLiteral("01")) << joined(cancelled).toStdString();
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
    EXPECT_EQ(value(QStringLiteral("SELECT smark FROM jxcdj WHERE 单据ID = 2")), QStringLiteral("02")) << joined(audited).toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM jxcgoodslist WHERE progid = 500016 AND 单据ID = 2 AND sFunNumber = '22'")),
              QStringLiteral("1"));
    EXPECT_EQ(value(QStringLiteral("SELECT sign FROM qxdjmx WHERE 单据明细ID = 7")), QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(Requisitions, RequisitionClickThroughTest, ::testing::ValuesIn(MenuPrograms::parameters(ReturnMenu)),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             return MenuPrograms::backendOf(info.param).toStdString();
                         });

} // namespace
