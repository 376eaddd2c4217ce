#include "ClickThroughFixture.h"

#include "DialogService.h"
#include "EditorBase.h"
#include "ListGridView.h"
#include "MenuPrograms.h"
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

#include <gtest/gtest.h>

namespace {

const QString StaleSaveEntryMenu = QStringLiteral("020102");  // 维修委托单录入
const QString StaleSaveListMenu = QStringLiteral("020101");   // 维修委托单
const QString ChangedText =
    QStringLiteral("该单据在打开后已被其他窗口或其他用户修改，本次修改没有保存。\n是否重新读取该单据？");
constexpr int RemarkBox = 9;

// Two windows on one repair order, as a clerk gets them: the order in the entry tab, changed, and
// the same order opened from the list in a window of its own, changed and saved there. Back in the
// entry tab the save is refused with a box that says why, and the order keeps the other window's save.
class StaleSaveClickThroughTest : public ClickThroughFixture
{
protected:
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

    QString storedRemark() { return db().Command(QStringLiteral("SELECT 备注 FROM qxdj WHERE 单据ID=1")).Scalar().toString(); }
};

TEST_P(StaleSaveClickThroughTest, TheOlderWindowsSaveIsRefusedWithTheReasonShown)
{
    const QString number = db().Command(QStringLiteral("SELECT 维修单号 FROM qxdj WHERE 单据ID=1")).Scalar().toString();
    ASSERT_FALSE(number.isEmpty());

    // The entry tab: the first order, being changed.
    auto* entry = qobject_cast<oedit*>(openProgram(StaleSaveEntryMenu));
    ASSERT_TRUE(entry);
    const int entryTab = window().controls().jqVSTab->tabBar()->currentIndex();
    command(entry, QStringLiteral("first"));
    ASSERT_EQ(shownId(entry, "Qx_Add"), 1);
    command(entry, QStringLiteral("edit"));
    typeRemark(entry, QStringLiteral("录入页改的"));

    // The list: the same order opened in a window of its own, changed and saved there.
    EditorBase* list = openProgram(StaleSaveListMenu);
    ASSERT_TRUE(list);
    const auto [grid, row] = selectShown(list, number);
    ASSERT_TRUE(grid);
    auto* view = grid->findChild<ListGridView*>();
    const QPoint at = view->cellRect(row, grid->FixedCols()).center();
    click(QStringLiteral("双击列表行"), [&] { QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at); });
    frmEdit* second = programWindow(500005);
    ASSERT_TRUE(second) << "the double click opened no window";
    auto* secondEditor = qobject_cast<oedit*>(second->moControl());
    ASSERT_TRUE(secondEditor);
    ASSERT_EQ(shownId(secondEditor, "Qx_Add"), 1);
    command(secondEditor, QStringLiteral("edit"));
    typeRemark(secondEditor, QStringLiteral("列表窗口改的"));
    const Outcome saved = command(secondEditor, QStringLiteral("save"));
    EXPECT_TRUE(saved.boxes.isEmpty()) << joined(saved);
    ASSERT_EQ(storedRemark(), QStringLiteral("列表窗口改的"));
    click(QStringLiteral("关闭窗口"), [&] { second->close(); });

    // Back in the entry tab, still showing what it loaded: its save is refused, and says why.
    QTabBar* bar = window().controls().jqVSTab->tabBar();
    click(QStringLiteral("标签 录入"), [&] { QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(entryTab).center()); });
    ASSERT_EQ(currentEditor(), entry);
    dialogs().answer(DialogService::No);
    const Outcome refused = command(entry, QStringLiteral("save"));
    EXPECT_TRUE(refused.boxes.contains(ChangedText)) << joined(refused);
    EXPECT_EQ(storedRemark(), QStringLiteral("列表窗口改的"));
    EXPECT_TRUE(entry->action(QStringLiteral("save"))->isEnabled()) << "the refused page stays in its edit";
}

GD_INSTANTIATE_CLICKTHROUGH(Orders, StaleSaveClickThroughTest, MenuPrograms::parameters(StaleSaveEntryMenu));

} // namespace
