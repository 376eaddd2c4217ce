/*
 * Exercises the tool lending, return, ledger and journal pages as a clerk would, then checks the
 * grids and the stock tables behind them. Both tests start from lend(), which leaves an audited
 * lending in the open page and hands back its id for the queries and navigation that follow.
 * Commands given through run() reach whichever editor is current, so the order in which pages are
 * opened decides which document they act on.
 */
#include "ClickThroughFixture.h"

#include "DialogService.h"
#include "EditorBase.h"
#include "MenuPrograms.h"
#include "SqlCommand.h"
#include "TestDatabase.h"
#include "ListGridView.h"
#include "VSFlexGrid.h"
#include "frmEdit.h"
#include "frmMain.h"
#include "jqGrid.h"
#include "jqTxt_S.h"
#include "oedit.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString LendingMenu = QStringLiteral("040101");  // 工具借用单
const QString ToolReturnMenu = QStringLiteral("040102");   // 工具归还单
const QString DetailMenu = QStringLiteral("040202");   // 员工工具明细表
const QString JournalMenu = QStringLiteral("040201");  // 工具出入流水帐
// The progID stored with lendings in eqdj, and the number by which their editor and window are
// found.
constexpr int LendingProgram = 320020;

// A clerk of the demonstration set at the tool programs: a wrench set lent to 王晓明 and audited,
// then returned by picking it from his holding and audited; the ledger shows both.
class EquipmentClickThroughTest : public ClickThroughFixture
{
protected:
    // The editor is looked up before the click starts. If the current one is no oedit the cast
    // gives null, the command is skipped and the answer is false.
    bool run(const char* key)
    {
        auto* editor = qobject_cast<oedit*>(currentEditor());
        bool done = false;
        click(QString::fromLatin1(key), [&] { done = editor && editor->runCommand(QString::fromLatin1(key)); });
        return done;
    }

    qint64 number(const QString& sql) { return db().Command(sql).Scalar().toLongLong(); }

    // A lending of one tool to 王晓明, saved and audited in the lending page; its id.
    qint64 lend(QWidget* lending, const QString& tool)
    {
        // Zero stands for a refused command, so callers test the id for being above 0 before they
        // use it.
        if (!run("new"))
            return 0;
        auto* grid = lending->findChild<jqGrid*>(QStringLiteral("jqGrid"));
        click(QStringLiteral("填写"), [&] {
            auto* store = lending->findChild<jqTxt_S*>(QStringLiteral("jqTxt(0)"));
            store->setValue(3);
            store->setText(QStringLiteral("配件仓库"));
            // Rows count from 0, so two rows are needed for row 1, where employee, tool and
            // quantity go.
            grid->setRows(2);
            grid->SetCell(1, 1, QStringLiteral("王晓明"));
            grid->SetCell(1, 4, tool);
            grid->SetCell(1, 10, QStringLiteral("1"));
        });
        // A refused save stops here, so the audit is not tried on an unsaved document.
        if (!run("save") || !run("check"))
            return 0;
        // The highest id is the lending just saved, as long as ids grow and nothing else writes
        // lendings meanwhile.
        return number(QStringLiteral("SELECT MAX(单据ID) FROM eqdj WHERE progID=%1").arg(LendingProgram));
    }
};

TEST_P(EquipmentClickThroughTest, LendReturnAndAuditThroughTheMenus)
{
    QWidget* lending = openForm(LendingMenu, "GJJY_S");
    ASSERT_TRUE(lending) << "the menu row opened no lending document";
    const qint64 lent = lend(lending, QStringLiteral("GJ003"));
    ASSERT_GT(lent, 0) << dialogs().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM eqdj WHERE 单据ID=%1 AND smark='02'").arg(lent)), 1);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM jxcgoodslist WHERE progid=320020 AND 单据ID=%1").arg(lent)), 1);

    QWidget* returned = openForm(ToolReturnMenu, "GJGH_S");
    ASSERT_TRUE(returned);
    ASSERT_TRUE(run("new"));
    auto* pick = returned->findChild<QPushButton*>(QStringLiteral("Cmd"));
    ASSERT_TRUE(pick && pick->isEnabled());
    // Set up before the click on 选单, because that click does not return while the modal window is
    // open.
    dialogs().onModal([](QWidget* window) {
        auto* holdings = window->findChild<jqGrid*>(QStringLiteral("jqGrid"));
        ASSERT_TRUE(holdings);
        for (int row = holdings->FirstDataRow(); row < holdings->Rows(); ++row) {
            if (holdings->CellValue(row, 2).toString() == QStringLiteral("GJ003"))
                holdings->SetCell(row, 1, QStringLiteral("√"));
        }
        window->findChild<QPushButton*>(QStringLiteral("Command(0)"))->click();
    });
    click(QStringLiteral("选单"), [&] { QTest::mouseClick(pick, Qt::LeftButton); });
    auto* lines = returned->findChild<jqGrid*>(QStringLiteral("jqGrid"));
    EXPECT_EQ(lines->CellValue(1, 4).toString(), QStringLiteral("GJ003"));
    EXPECT_EQ(lines->CellValue(1, 1).toString(), QStringLiteral("王晓明"));
    // The 3 is the value behind the shown name, the same warehouse value that lend() uses.
    click(QStringLiteral("填写仓库"), [&] { lines->SetCell(1, 2, QStringLiteral("配件仓库"), 3); });
    ASSERT_TRUE(run("save")) << dialogs().texts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(run("check")) << dialogs().texts().join(QLatin1Char('|')).toStdString();
    // Employee 1 is 王晓明 and product 62 is GJ003. One lent and one returned leave him 1 - 1 = 0,
    // while the movement table keeps a row for both documents, so 2.
    EXPECT_EQ(number(QStringLiteral("SELECT SUM(库存数量) FROM EQGoodsZzTz WHERE 员工ID=1 AND 产品ID=62")), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM EQGoodsMx WHERE 产品ID=62")), 2);

    EXPECT_TRUE(openForm(DetailMenu, "RPT_EQ_DZD")) << "the menu row opened no detail ledger";
}

// A lending opened from the journal's row shows that lending alone; its next move leaves it for the
// other lendings of the period, as a lending opened from the menu moves.
TEST_P(EquipmentClickThroughTest, ALendingOpenedFromTheJournalMovesOnToTheOthers)
{
    QWidget* lending = openForm(LendingMenu, "GJJY_S");
    ASSERT_TRUE(lending);
    const qint64 first = lend(lending, QStringLiteral("GJ003"));
    const qint64 second = lend(lending, QStringLiteral("GJ003"));
    ASSERT_TRUE(first > 0 && second > first) << dialogs().texts().join(QLatin1Char('|')).toStdString();
    const QString firstNumber =
        db().Command(QStringLiteral("SELECT 单据编号 FROM eqdj WHERE 单据ID=%1").arg(first)).Scalar().toString().trimmed();

    QWidget* journal = openForm(JournalMenu, "RPT_EQ_List");
    ASSERT_TRUE(journal) << "the menu row opened no journal";
    const ListRow row = selectShown(journal, firstNumber);
    ASSERT_TRUE(row.grid);
    auto* view = row.grid->findChild<ListGridView*>();
    ASSERT_TRUE(view);
    // FixedCols() is also the index of the first column after the fixed ones. The point is in the
    // viewport's coordinates, so the double click goes to the viewport and not to the view.
    const QPoint at = view->cellRect(row.row, row.grid->FixedCols()).center();
    click(QStringLiteral("双击流水行 ") + firstNumber, [&] { QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at); });
    oedit* opened = programEditor(LendingProgram);
    ASSERT_TRUE(opened) << "the journal's row opened no lending";
    EXPECT_EQ(shownId(opened, "GJJY_S"), first);
    command(opened, QStringLiteral("next"));
    EXPECT_EQ(shownId(opened, "GJJY_S"), second) << "the lending opened from the journal stayed on its document";
    programWindow(LendingProgram)->close();
}

// The parameters come from the lending menu alone; the tests open the other menus themselves.
GD_INSTANTIATE_CLICKTHROUGH(Equipment, EquipmentClickThroughTest, MenuPrograms::parameters(LendingMenu));

} // namespace
