#include "ClickThroughFixture.h"

#include "DialogService.h"
#include "EditorBase.h"
#include "IFormUI.h"
#include "ListGridView.h"
#include "MenuPrograms.h"
#include "PopupMenu.h"
#include "SqlCommand.h"
#include "TestDatabase.h"
#include "VSFlexGrid.h"
#include "frmEdit.h"
#include "frmMain.h"
#include "jqTxt_S.h"
#include "jqVSTabCtl.h"
#include "oedit.h"

#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

const QString EntryMenu = QStringLiteral("020102");  // 维修委托单录入
const QString ListMenu = QStringLiteral("020101");   // 维修委托单
const QString ChangedText =
    QStringLiteral("该单据在打开后已被其他窗口或其他用户修改，本次修改没有保存。\n是否重新读取该单据？");
constexpr int RemarkBox = 9;

// Two windows on one repair order, as a clerk gets them: the order in the entry tab, changed, and
// the same order opened from the list in a window of its own, changed and saved there. Back in the
// entry tab the save is refused with a box that says why, and the order keeps the other window's save.
class StaleSaveClickThroughTest : public ClickThroughFixture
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
        return true;
    }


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

    static void typeRemark(oedit* editor, const QString& text)
    {
        auto* box = editor->findChild<jqTxt_S*>(QStringLiteral("jqTxt(%1)").arg(RemarkBox));
        ASSERT_TRUE(box);
        QLineEdit* edit = box->editor();
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QInputMethodEvent composed;
        composed.setCommitString(text);
        QApplication::sendEvent(edit, &composed);
    }

    static int shownOrder(oedit* editor)
    {
        auto* form = qobject_cast<IFormUI*>(editor->findChild<QWidget*>(QStringLiteral("Qx_Add")));
        return form ? form->GetID() : -1;
    }

    // The list row of the order numbered `number`; -1 when the list does not show it.
    static int rowOf(VSFlexGrid* grid, const QString& number)
    {
        for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
            for (int col = grid->FixedCols(); col < grid->Cols(); ++col) {
                if (grid->TextMatrix(row, col).trimmed() == number)
                    return row;
            }
        }
        return -1;
    }

    QString storedRemark() { return db().Command(QStringLiteral("SELECT 备注 FROM qxdj WHERE 单据ID=1")).Scalar().toString(); }
};

TEST_P(StaleSaveClickThroughTest, TheOlderWindowsSaveIsRefusedWithTheReasonShown)
{
    const QString number = db().Command(QStringLiteral("SELECT 维修单号 FROM qxdj WHERE 单据ID=1")).Scalar().toString();
    ASSERT_FALSE(number.isEmpty());

    // The entry tab: the first order, being changed.
    ASSERT_TRUE(openByMenuBar(EntryMenu));
    auto* entry = qobject_cast<oedit*>(currentEditor());
    ASSERT_TRUE(entry);
    const int entryTab = window().controls().jqVSTab->tabBar()->currentIndex();
    command(entry, QStringLiteral("first"));
    ASSERT_EQ(shownOrder(entry), 1);
    command(entry, QStringLiteral("edit"));
    typeRemark(entry, QStringLiteral("录入页改的"));

    // The list: the same order opened in a window of its own, changed and saved there.
    ASSERT_TRUE(openByMenuBar(ListMenu));
    EditorBase* list = currentEditor();
    ASSERT_TRUE(list);
    VSFlexGrid* grid = nullptr;
    int row = -1;
    for (VSFlexGrid* candidate : list->findChildren<VSFlexGrid*>()) {
        if (candidate->isVisible() && (row = rowOf(candidate, number)) >= 0) {
            grid = candidate;
            break;
        }
    }
    ASSERT_TRUE(grid) << "the list does not show order " << number.toStdString();
    // Scrolled into view, as a person scrolls to the row before the double click.
    grid->ShowCell(row, grid->FixedCols());
    click(QStringLiteral("单击列表行"), [&] { grid->setRow(row); });
    auto* view = grid->findChild<ListGridView*>();
    const QPoint at = view->cellRect(row, grid->FixedCols()).center();
    click(QStringLiteral("双击列表行"), [&] { QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at); });
    frmEdit* second = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* host = qobject_cast<frmEdit*>(top);
        if (host && host->isVisible() && host->ProgID() == 500005)
            second = host;
    }
    ASSERT_TRUE(second) << "the double click opened no window";
    auto* secondEditor = qobject_cast<oedit*>(second->moControl());
    ASSERT_TRUE(secondEditor);
    ASSERT_EQ(shownOrder(secondEditor), 1);
    command(secondEditor, QStringLiteral("edit"));
    typeRemark(secondEditor, QStringLiteral("列表窗口改的"));
    const Outcome saved = command(secondEditor, QStringLiteral("save"));
    EXPECT_TRUE(saved.boxes.isEmpty()) << saved.boxes.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(storedRemark(), QStringLiteral("列表窗口改的"));
    click(QStringLiteral("关闭窗口"), [&] { second->close(); });

    // Back in the entry tab, still showing what it loaded: its save is refused, and says why.
    QTabBar* bar = window().controls().jqVSTab->tabBar();
    click(QStringLiteral("标签 录入"), [&] { QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(entryTab).center()); });
    ASSERT_EQ(currentEditor(), entry);
    dialogs().answer(DialogService::No);
    const Outcome refused = command(entry, QStringLiteral("save"));
    EXPECT_TRUE(refused.boxes.contains(ChangedText)) << refused.boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(storedRemark(), QStringLiteral("列表窗口改的"));
    EXPECT_TRUE(entry->action(QStringLiteral("save"))->isEnabled()) << "the refused page stays in its edit";
}

INSTANTIATE_TEST_SUITE_P(Orders, StaleSaveClickThroughTest, ::testing::ValuesIn(MenuPrograms::parameters(EntryMenu)),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             return MenuPrograms::backendOf(info.param).toStdString();
                         });

} // namespace
