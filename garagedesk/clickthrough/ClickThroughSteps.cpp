/*
 * Drives the real windows step by step: typing, opening programs, paging through records, choosing
 * list rows and pressing buttons. Actions go as lambdas to click() along with a label, and the
 * boxes, menus and windows they bring up come back in an Outcome. The lookups beside them just
 * read the widgets and answer a miss with null, -1 or an empty result, leaving the verdict to the
 * caller. Methods that return a value use EXPECT and carry on after a failure, because ASSERT can
 * leave only a void function.
 */
#include "ClickThroughFixture.h"

#include "EditorBase.h"
#include "IFormUI.h"
#include "NavToolbarButton.h"
#include "PopupMenu.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "VSFlexGrid.h"
#include "frmEdit.h"
#include "frmMain.h"
#include "jqGrid.h"
#include "jqTxt_S.h"
#include "oedit.h"

#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QToolBar>

void ClickThroughFixture::typeInto(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    // A commit string replaces the selection, so the selectAll() above makes the new text
    // overwrite the old instead of joining it. Sent as an input method event, Chinese text arrives
    // whole, without key presses.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(field, &commit);
}

oedit* ClickThroughFixture::openByMenu(const QString& code)
{
    click(QStringLiteral("菜单 ") + code, [&] {
        bool inWindow = false;
        window().OpenMenu(code, inWindow, false);
    });
    return qobject_cast<oedit*>(currentEditor());
}

QStringList ClickThroughFixture::typeInBox(jqTxt_S* box, const QString& text)
{
    return click(QStringLiteral("输入 ") + box->Caption().trimmed() + QLatin1Char(' ') + text, [&] {
               typeInto(box->editor(), text);
               QTest::keyClick(box->editor(), Qt::Key_Return);
           })
        .boxes;
}

QStringList ClickThroughFixture::typeInCell(jqGrid* grid, int row, int col, const QString& text)
{
    QTableView* view = grid->Grid();
    // Entering an empty grid offers its first line. The click that does it activates the grid's
    // window, which a modal window just closed left without one.
    QApplication::setActiveWindow(grid->window());
    view->setFocus(Qt::MouseFocusReason);
    // The focus events must run before the cell is measured: the line offered on entry has to
    // exist by then, or row 1 of an empty grid gives an invalid rectangle.
    QApplication::processEvents();
    // Rows count from 1 for the caller and from 0 in the view's model, so row 1 reads model row 0;
    // col passes unchanged.
    const QRect cell = view->visualRect(view->model()->index(row - 1, col));
    return click(QStringLiteral("单元格 %1,%2 ").arg(row).arg(col) + text, [&] {
               // A failed ASSERT leaves the lambda alone, so click() still finishes and the boxes
               // gathered so far are returned.
               ASSERT_TRUE(cell.isValid()) << "no line " << row << " to type into";
               QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
               QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
               QLineEdit* editor = openEditor(grid);
               ASSERT_TRUE(editor) << "a double click opened no editor";
               typeInto(editor, text);
               QTest::keyClick(editor, Qt::Key_Return);
           })
        .boxes;
}

QLineEdit* ClickThroughFixture::openEditor(jqGrid* grid)
{
    // isHidden() looks at the editor's own flag, so one that has been put away is passed over even
    // though it remains a child of the grid.
    for (QLineEdit* editor : grid->findChildren<QLineEdit*>(QStringLiteral("cellEditor")))
        if (!editor->isHidden())
            return editor;
    return nullptr;
}

bool ClickThroughFixture::openByMenuBar(const QString& menuCode)
{
    PopupMenu* menu = window().menu();
    EXPECT_TRUE(menu);
    QAction* item = menu ? findItem(menu->menu(), menuCode) : nullptr;
    EXPECT_TRUE(item && item->isVisible() && item->isEnabled()) << menuCode.toStdString() << " is not offered in the menu bar";
    // An item that is enabled but not visible has recorded a failure above and is still triggered,
    // so the rest of the run can go on.
    if (!item || !item->isEnabled())
        return false;
    click(QStringLiteral("菜单栏 ") + item->text(), [&] { item->trigger(); });
    return true;
}

EditorBase* ClickThroughFixture::openProgram(const QString& menuCode)
{
    return openByMenuBar(menuCode) ? currentEditor() : nullptr;
}

QWidget* ClickThroughFixture::openForm(const QString& menuCode, const char* formName)
{
    EditorBase* editor = openProgram(menuCode);
    return editor ? editor->findChild<QWidget*>(QString::fromLatin1(formName)) : nullptr;
}

frmEdit* ClickThroughFixture::programWindow(int progId)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* host = qobject_cast<frmEdit*>(top);
        if (host && host->isVisible() && host->ProgID() == progId)
            return host;
    }
    return nullptr;
}

oedit* ClickThroughFixture::programEditor(int progId)
{
    frmEdit* host = programWindow(progId);
    return host ? qobject_cast<oedit*>(host->moControl()) : nullptr;
}

qint64 ClickThroughFixture::shownId(QWidget* in, const char* formName)
{
    auto* form = in ? qobject_cast<IFormUI*>(in->findChild<QWidget*>(QString::fromLatin1(formName))) : nullptr;
    return form ? form->GetID() : -1;
}

bool ClickThroughFixture::pageTo(oedit* entry, const char* formName, qint64 id)
{
    command(entry, QStringLiteral("first"));
    // The id is compared before each step, so the third record takes "first" and two "next". Fifty
    // steps reach record 51, which the final comparison still accepts; the limit ends the search
    // for an id that is not there. A "next" that is not enabled is recorded as a failure by
    // command().
    for (int step = 0; step < 50 && shownId(entry, formName) != id; ++step)
        command(entry, QStringLiteral("next"));
    return shownId(entry, formName) == id;
}

ClickThroughFixture::Outcome ClickThroughFixture::command(oedit* editor, const QString& key)
{
    QAction* action = editor->action(key);
    EXPECT_TRUE(action && action->isEnabled()) << key.toStdString() << " is not offered";
    QWidget* button = action ? editor->toolBar()->widgetForAction(action) : nullptr;
    return click(key, [&] {
        // A toolbar too narrow for its buttons hides some of them; the action is then triggered
        // directly. Without an action the lambda does nothing and the failure above stands.
        if (button && button->isVisible())
            QTest::mouseClick(button, Qt::LeftButton);
        else if (action)
            action->trigger();
    });
}

int ClickThroughFixture::rowOf(VSFlexGrid* grid, const QString& text, int column)
{
    // A negative column searches all columns but the fixed ones: with 1 fixed column of 5, columns
    // 1 to 4. Cells are trimmed before the comparison and text is not, so it must come without
    // outer spaces.
    const int first = column < 0 ? grid->FixedCols() : column;
    const int last = column < 0 ? grid->Cols() - 1 : column;
    for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
        for (int col = first; col <= last; ++col) {
            if (grid->TextMatrix(row, col).trimmed() == text)
                return row;
        }
    }
    return -1;
}

ClickThroughFixture::ListRow ClickThroughFixture::findShown(QWidget* list, const QString& text)
{
    for (VSFlexGrid* grid : list->findChildren<VSFlexGrid*>()) {
        if (!grid->isVisible())
            continue;
        if (const int row = rowOf(grid, text); row >= 0)
            return {grid, row};
    }
    return {};
}

ClickThroughFixture::ListRow ClickThroughFixture::selectShown(QWidget* list, const QString& text)
{
    const ListRow shown = findShown(list, text);
    if (!shown.grid) {
        ADD_FAILURE() << "the list does not show " << text.toStdString();
        return shown;
    }
    // Scrolled into view, as a person scrolls to the row before clicking it.
    shown.grid->ShowCell(shown.row, shown.grid->FixedCols());
    click(QStringLiteral("单击列表行 ") + text, [&] { shown.grid->setRow(shown.row); });
    return shown;
}

void ClickThroughFixture::selectRow(VSFlexGrid* grid, int column, const QString& text)
{
    const int row = rowOf(grid, text, column);
    ASSERT_GE(row, 0) << "the list does not show " << text.toStdString();
    click(QStringLiteral("单击列表行 ") + text, [&] { grid->setRow(row); });
}

NavToolbarButton* ClickThroughFixture::listButton(QWidget* list, const QString& key)
{
    NavToolbarButton* button = nullptr;
    for (NavToolbarButton* candidate : list->findChildren<NavToolbarButton*>()) {
        if (candidate->Key() == key && candidate->isVisible())
            button = candidate;
    }
    return button;
}

ClickThroughFixture::Outcome ClickThroughFixture::press(QWidget* list, const char* key, const std::function<void()>& then)
{
    NavToolbarButton* button = listButton(list, QString::fromLatin1(key));
    EXPECT_TRUE(button && button->isEnabled()) << key << " is not offered";
    // The follow-up runs inside the same click(), so what it brings up is gathered in the same
    // Outcome as the effects of the button.
    return click(QString::fromLatin1(key), [&] {
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
        if (then)
            then();
    });
}

ClickThroughFixture::Outcome ClickThroughFixture::chooseFromMenu(const QString& caption, const std::function<Outcome()>& show)
{
    // The choice has to be set before show() runs, because the menu opens and is answered during
    // that call. It is reset afterwards so that it does not carry over to later menus.
    chooseInMenus(caption);
    const Outcome outcome = show();
    chooseInMenus(QString());
    EXPECT_FALSE(outcome.menus.isEmpty()) << "no menu showed to choose " << caption.toStdString() << " from";
    if (!outcome.menus.isEmpty()) {
        // A menu is recorded as its captions joined by '|'. Splitting compares whole captions:
        // "A|AB" offers A and AB, but not B.
        EXPECT_TRUE(outcome.menus.first().split(QLatin1Char('|')).contains(caption)) << outcome.menus.first().toStdString();
    }
    return outcome;
}

// The condition is raw SQL placed after AND, so an OR in it needs its own parentheses to stay
// within the progid limit. The ordering makes the pick repeatable: of several matches the one with
// the lowest 单据ID is taken, and no match gives an empty RepairOrder.
ClickThroughFixture::RepairOrder ClickThroughFixture::repairOrderWhere(const QString& condition)
{
    ::Recordset rs = db().Command(QStringLiteral("SELECT 单据ID, 维修单号 FROM qxdj WHERE progid = 500005 AND ") + condition
                                  + QStringLiteral(" ORDER BY 单据ID"))
                         .Recordset();
    if (!rs.isValid() || rs.Eof())
        return {};
    return {rs.Fields(0).toInt(), rs.Fields(1).toString()};
}

std::string ClickThroughFixture::joined(const Outcome& outcome)
{
    return outcome.boxes.join(QLatin1Char('|')).toStdString();
}
