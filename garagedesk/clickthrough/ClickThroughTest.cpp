/*
 * Runs one parameterised test per menu program: it opens the program as a person would, works
 * through its commands and closes it again. A program shown in the menu is opened from the side
 * bar and then from the menu bar, while a hidden card is opened from a list row into a window of
 * its own, kept in m_cardWindow. walkPage() then picks the walk that suits the editor,
 * right-clicks the grids, switches tabs and closes the page. Many commands are tried only where
 * they are enabled, and the checks look at what the person would see: a window, a menu or a
 * message.
 */
#include "ClickThroughFixture.h"

#include "CardEntries.h"
#include "CommandLine.h"
#include "EditTextRules.h"
#include "EditorComponents.h"
#include "EditorFind.h"
#include "EditorPages.h"
#include "IFormUI.h"
#include "ListForm.h"
#include "ListGridView.h"
#include "NavGroup.h"
#include "NavGroups.h"
#include "NavPanel.h"
#include "NavTreeView.h"
#include "Navigation.h"
#include "Pilot_S.h"
#include "Recordset.h"
#include "ReportEditor.h"
#include "SqlCommand.h"
#include "TextBoxSetup.h"
#include "VSFlexGrid.h"
#include "frmEdit.h"
#include "frmMain.h"
#include "jqGrid.h"
#include "jqTxt_S.h"
#include "jqVSTabCtl.h"
#include "oedit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr int ListType = 105;

bool anyContains(const QStringList& list, const QString& text)
{
    for (const QString& entry : list) {
        if (entry.contains(text))
            return true;
    }
    return false;
}

// The first grid of the page that holds data rows, and the first text field the editor's find
// offers on it with the text of the grid's last row there.
struct GridProbe
{
    VSFlexGrid* grid = nullptr;
    // Set together with column and value. All three keep their defaults when the grid has rows but
    // no text field matches a filled column, so test fieldIndex before using them.
    int fieldIndex = -1;
    int column = -1;
    QString value;
};

GridProbe probeGrid(QWidget* form)
{
    GridProbe probe;
    // A list's find goes to its own grid; a detail grid beside it (the receipts, the lines) may
    // hold the same column names.
    auto* list = dynamic_cast<ListForm*>(form);
    QList<VSFlexGrid*> grids = form->findChildren<VSFlexGrid*>();
    if (list && list->grid())
        grids = {list->grid()};
    for (VSFlexGrid* grid : grids) {
        // Fixed rows count in Rows(): a grid with 1 fixed row and 1 row in all holds no data and
        // is passed over.
        if (grid->isVisible() && grid->Rows() > grid->FixedRows()) {
            probe.grid = grid;
            break;
        }
    }
    if (!probe.grid)
        return probe;
    const QList<FilterField> fields = EditorFind::fieldsOf(form);
    // findAndFilter() starts from the first row, so a value taken from the last one normally makes
    // the find move.
    const int last = probe.grid->Rows() - 1;
    // The inner break leaves just the column loop; the test on probe.column is what ends this one
    // after a match.
    for (int f = 0; f < fields.size() && probe.column < 0; ++f) {
        if (fields[f].type != FilterField::Text)
            continue;
        for (int col = probe.grid->FixedCols(); col < probe.grid->Cols(); ++col) {
            const QString key = probe.grid->ColKey(col).trimmed();
            const QString title = probe.grid->FixedRows() > 0 ? probe.grid->TextMatrix(0, col).trimmed() : QString();
            const QString text = probe.grid->TextMatrix(last, col).trimmed();
            // A field may name its column by key or by heading, so either will do. Empty cells are
            // refused because any text contains an empty string, and the later check on the found
            // row would prove nothing.
            if ((key == fields[f].expression || title == fields[f].expression) && !text.isEmpty()) {
                probe.fieldIndex = f;
                probe.column = col;
                probe.value = text;
                break;
            }
        }
    }
    return probe;
}

// Every program of the menu, reached the way a person reaches it, with every command of its page.
class ClickThroughTest : public ClickThroughFixture
{
protected:
    QString name() const { return program().menuName; }

    // The side bar: each group, the navigation tree's nodes above the program, and the pilot of
    // the program on a node's pilot page. False when no pilot leads to it.
    bool openBySideBar(const MenuProgram& target)
    {
        // These run from the outermost node to the direct parent, so the tree is clicked
        // downwards.
        const QStringList ancestors = ancestorsOf(target.menuCode);
        NavPanel* panel = window().controls().navPanel;
        NavGroups* groups = panel->Groups();
        for (int i = 1; i <= groups->Count(); ++i) {
            NavGroup* group = groups->Item(i);
            QToolButton* button = group ? panel->groupButton(group) : nullptr;
            if (!button || !button->isVisible())
                continue;
            click(QStringLiteral("侧栏 ") + group->Caption(), [&] { QTest::mouseClick(button, Qt::LeftButton); });
            // Fetched again after each group click, since the group just chosen decides whether
            // the tree is on show.
            auto* tree = qobject_cast<NavTreeView*>(window().navigation().tvTreeView());
            if (!tree || !tree->isVisible())
                continue;
            for (const QString& code : ancestors) {
                QTreeWidgetItem* node = tree->node(code);
                // A code without a node in the tree is skipped, and the remaining ancestors are
                // still tried.
                if (!node)
                    continue;
                tree->scrollToItem(node);
                // The rectangle is relative to the viewport, so it is read after scrolling; read
                // before, it could lie outside the visible part and the click would miss.
                const QPoint at = tree->visualItemRect(node).center();
                click(QStringLiteral("导航树 ") + node->text(0),
                      [&] { QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at); });
                // The pilots are searched anew after each node, because the pilot page follows the
                // node chosen. Pilots of other pages may still exist, hence the test for
                // visibility.
                for (Pilot_S* pilot : window().controls().picPilot->findChildren<Pilot_S*>()) {
                    if (pilot->isVisible() && pilot->Tag().trimmed() == target.menuCode) {
                        click(QStringLiteral("导航图 ") + pilot->Caption(),
                              [&] { QTest::mouseClick(pilot, Qt::LeftButton, {}, pilot->rect().center()); });
                        return true;
                    }
                }
            }
        }
        return false;
    }

    QStringList ancestorsOf(QString code)
    {
        QStringList codes;
        // Climbs one parent per round and puts it in front: a program under B, which is under A,
        // gives A, B. An empty parent ends the climb, a parent already listed stops a circle in
        // the table, and ten levels are the limit.
        for (int guard = 0; guard < 10; ++guard) {
            const QString parent = db().Command(QStringLiteral("SELECT parent FROM xt_menu WHERE menucode = :code"))
                                       .bind(QStringLiteral(":code"), code)
                                       .Scalar()
                                       .toString()
                                       .trimmed();
            if (parent.isEmpty() || codes.contains(parent))
                break;
            codes.prepend(parent);
            code = parent;
        }
        return codes;
    }

    // A card that no menu shows opens from the list that names it as its card: a double click on
    // the list's first row.
    void openFromList(const MenuProgram& card)
    {
        QString listCode;
        Recordset rows = db().Command(QStringLiteral("SELECT m.menucode, o.progCommandLine FROM xt_menu m JOIN xt_objects o"
                                                     " ON m.progID = o.ProgID WHERE m.menuIsmx = 1 AND m.menuishide = 0"
                                                     " ORDER BY m.menucode"))
                             .Recordset();
        // The first match fills listCode and so ends the loop. With the rows ordered by menu code,
        // a card named by several lists is opened from the same one on each run.
        for (rows.MoveFirst(); rows.isValid() && !rows.Eof() && listCode.isEmpty(); rows.MoveNext()) {
            CommandLine options;
            options.Parse(rows.Fields(QStringLiteral("progCommandLine")).toString());
            // Both numbers are compared as text, so the option must be written in plain digits
            // without leading zeros.
            if (options.Item(QStringLiteral("mxprogid")).Value().trimmed() == QString::number(card.progId))
                listCode = rows.Fields(QStringLiteral("menucode")).toString().trimmed();
        }
        ASSERT_FALSE(listCode.isEmpty()) << "no list of the menu opens " << card.menuCode.toStdString();
        // A failed ASSERT here returns from this method alone; the test body has to ask
        // HasFatalFailure() before going on.
        ASSERT_TRUE(openByMenuBar(listCode));
        EditorBase* list = currentEditor();
        ASSERT_TRUE(list);
        GridProbe probe = probeGrid(list);
        // A list that shows rows for the node chosen in its tree (products by category): the nodes
        // are clicked one after the other until one shows rows.
        for (QTreeWidget* tree : list->findChildren<QTreeWidget*>()) {
            // Once a probe has found rows the remaining trees are left alone, so the selection
            // that produced the rows stays in place.
            if (probe.grid || !tree->isVisible())
                continue;
            // A node inside a collapsed branch has no rectangle to click, so the whole tree is
            // opened before the iterator walks it.
            tree->expandAll();
            for (QTreeWidgetItemIterator it(tree); *it && !probe.grid; ++it) {
                tree->scrollToItem(*it);
                const QPoint node = tree->visualItemRect(*it).center();
                click(QStringLiteral("树节点 ") + (*it)->text(0),
                      [&] { QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, node); });
                probe = probeGrid(list);
            }
        }
        ASSERT_TRUE(probe.grid) << "the list shows no rows to open";
        auto* view = probe.grid->findChild<ListGridView*>();
        // First row after the fixed rows and first column after the fixed ones, so the double
        // click lands on data and not on the heading.
        const QPoint at = view->cellRect(probe.grid->FixedRows(), probe.grid->FixedCols()).center();
        click(QStringLiteral("双击列表行"), [&] { QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at); });
        // From here on walkPage() and closePage() work on this window instead of the current tab.
        m_cardWindow = programWindow(card.progId);
        ASSERT_TRUE(m_cardWindow) << "the double click opened no card";
    }

    // One toolbar command of the editor, clicked on its button; nullopt when it is not enabled.
    std::optional<Outcome> command(oedit* editor, const QString& key)
    {
        // Hides the fixture's command() of the same name within this class. That one records a
        // failure when the command is not enabled; this one returns nullopt, so a walk can try
        // commands that do not apply to the current record.
        QAction* action = editor->action(key);
        if (!action || !action->isEnabled() || !action->isVisible())
            return std::nullopt;
        QWidget* button = editor->toolBar()->widgetForAction(action);
        return click(name() + QLatin1Char(' ') + action->text(), [&] {
            if (button && button->isVisible())
                QTest::mouseClick(button, Qt::LeftButton);
            else
                action->trigger();
        });
    }

    // Latin text from the keys, Chinese text as an input method commits it.
    static jqTxt_S* otherBox(QWidget* form, const jqTxt_S* not_)
    {
        // probeBoxes() clicks the box found here to take the focus away from the one just typed
        // into. The result is null when no other box is visible and active.
        for (jqTxt_S* box : form->findChildren<jqTxt_S*>()) {
            if (box != not_ && box->isVisible() && box->IsActive())
                return box;
        }
        return nullptr;
    }

    static void type(jqTxt_S* box, const QString& text, bool enter = true)
    {
        QLineEdit* edit = box->editor();
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        QString latin;
        // Pending Latin letters are sent before each Chinese character so that the order holds:
        // "A1车B" becomes the keys A and 1, a commit of 车, then the key B. An empty text sends
        // nothing, and the selected old content stays.
        auto flush = [&] {
            QTest::keyClicks(edit, latin);
            latin.clear();
        };
        for (const QChar ch : text) {
            if (ch.unicode() < 0x80) {
                latin += ch;
                continue;
            }
            flush();
            QInputMethodEvent composed;
            composed.setCommitString(QString(ch));
            QApplication::sendEvent(edit, &composed);
        }
        flush();
        // Without Return the entry is left open, which lets probeBoxes() leave the box with the
        // mouse instead.
        if (enter)
            QTest::keyClick(edit, Qt::Key_Return);
    }

    // In a card being edited: letters in every number box are refused where the person sees it,
    // and every "…" button opens something.
    void probeBoxes(QWidget* form)
    {
        for (jqTxt_S* box : form->findChildren<jqTxt_S*>()) {
            // A box without Setup() has no data type to ask for and is skipped along with the
            // hidden and inactive ones.
            if (!box->isVisible() || !box->IsActive() || !box->Setup())
                continue;
            const QString caption = box->Caption().trimmed();
            if (EditTextRules::isNumberType(box->Setup()->DataType())) {
                const QString before = box->Text();
                // Letters typed, then the person moves on to another box with the mouse.
                const Outcome typed = click(QStringLiteral("在%1输入字母").arg(caption), [&] {
                    type(box, QStringLiteral("abc"), false);
                    if (jqTxt_S* next = otherBox(form, box))
                        QTest::mouseClick(next->editor(), Qt::LeftButton);
                });
                // Either answer will do: a message box, or the letters still standing in the box
                // where the person can see them. Only a box that loses them silently fails.
                EXPECT_TRUE(!typed.boxes.isEmpty() || box->Text().contains(QStringLiteral("abc")))
                    << caption.toStdString() << ": letters were dropped without a word";
                // Puts the old text back so that the letters do not get in the way when
                // fillAndSave() saves the same card.
                box->setText(before);
            }
            auto* lookup = box->findChild<QToolButton*>();
            if (lookup && lookup->isVisible() && lookup->isEnabled()) {
                const Outcome opened = click(caption + QStringLiteral(" …"), [&] { QTest::mouseClick(lookup, Qt::LeftButton); });
                // One effect of any of the four kinds is enough; the check fails only when all the
                // lists are empty.
                EXPECT_FALSE(opened.modals.isEmpty() && opened.windows.isEmpty() && opened.menus.isEmpty()
                             && opened.boxes.isEmpty())
                    << caption.toStdString() << ": its … button opens nothing";
            }
        }
    }

    void fillAndSave(oedit* editor)
    {
        QWidget* form = qobject_cast<QWidget*>(editor->extendcontrol());
        for (const CardEntry& entry : CardEntries::of(program().progId, form)) {
            // A column of 0 or more marks an entry for a grid cell; a negative one means the entry
            // goes into a text box. They are worked through in the order CardEntries gives them.
            if (entry.col >= 0) {
                auto* grid = form->findChild<jqGrid*>(entry.box);
                ASSERT_TRUE(grid) << entry.box.toStdString();
                click(QStringLiteral("填写表格"), [&] {
                    // A grid without a data row first gets one: if data starts at row 1 and there
                    // is 1 row, it grows to 2. Later entries for the same grid find that row and
                    // fill its other columns.
                    if (grid->Rows() <= grid->FirstDataRow())
                        grid->setRows(grid->FirstDataRow() + 1);
                    grid->SetCell(grid->FirstDataRow(), entry.col, entry.text);
                });
                continue;
            }
            auto* box = form->findChild<jqTxt_S*>(entry.box);
            // A missing box ends the filling before the save. walkEditor() then finds the card
            // still editing and cancels it.
            ASSERT_TRUE(box) << entry.box.toStdString();
            click(QStringLiteral("填写") + box->Caption().trimmed(), [&] { type(box, entry.text); });
        }
        const std::optional<Outcome> saved = command(editor, QStringLiteral("save"));
        ASSERT_TRUE(saved) << "保存 is not offered while editing";
        const QString refusal = CardEntries::refusalOnSave(program().progId);
        // Saving counts as done when the card has left editing. A card that stays in it passes
        // only if a refusal is expected for this program and a box shows its text; the empty check
        // matters because any box would contain an empty text.
        EXPECT_TRUE(!editor->isEditing() || (!refusal.isEmpty() && anyContains(saved->boxes, refusal)))
            << "the new document was not saved: " << joined(*saved);
    }

    static bool isEnabled(oedit* editor, const char* key)
    {
        QAction* action = editor->action(QString::fromLatin1(key));
        return action && action->isEnabled();
    }

    // Fills the find or filter dialog: the field, the value, then its confirming button.
    static void answer(QWidget* window, const char* fieldBox, int field, const char* valueBox, const QString& value,
                       const char* confirm)
    {
        auto* fields = window->findChild<QComboBox*>(QString::fromLatin1(fieldBox));
        auto* text = window->findChild<QLineEdit*>(QString::fromLatin1(valueBox));
        auto* button = window->findChild<QPushButton*>(QString::fromLatin1(confirm));
        // Runs while the dialog is open. The widget names come from the caller because the find
        // and filter dialogs name theirs differently; if one is missing, nothing is filled in or
        // pressed.
        ASSERT_TRUE(fields && text && button) << "not the dialog expected: " << window->objectName().toStdString();
        fields->setCurrentIndex(field);
        text->setText(value);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void findAndFilter(oedit* editor)
    {
        QWidget* form = qobject_cast<QWidget*>(editor->extendcontrol());
        const GridProbe probe = probeGrid(form);
        const bool offered = !EditorFind::fieldsOf(form).isEmpty();
        if (probe.grid) {
            auto* view = probe.grid->findChild<ListGridView*>();
            const QPoint at = view->cellRect(probe.grid->FixedRows(), probe.grid->FixedCols()).center();
            // Puts the current row at the top, so that the find has somewhere to go when the value
            // sits further down.
            click(QStringLiteral("单击第一行"), [&] { QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at); });
        }
        // Without a sampled value the dialog is still filled, with the first field and "1", but
        // the row reached is then not checked.
        const int field = probe.fieldIndex >= 0 ? probe.fieldIndex : 0;
        const QString value = probe.fieldIndex >= 0 ? probe.value : QStringLiteral("1");
        // The answer must be registered before the command, which does not come back until the
        // modal dialog is closed. It is registered only when the command can open one, so that it
        // is not left over for another dialog. The lambda copies its values because it runs later.
        if (offered && isEnabled(editor, "find"))
            dialogs().onModal([=](QWidget* window) { answer(window, "cboField", field, "txtFind", value, "cmdFind"); });
        // The criteria a person gave in the find dialog lead to a row that meets them.
        const std::optional<Outcome> found = command(editor, QStringLiteral("find"));
        // A fieldIndex of 0 or more also means that probe.grid is set, so the row can be read
        // without a further test.
        if (found && found->modals.contains(QStringLiteral("FindDialog")) && probe.fieldIndex >= 0) {
            EXPECT_TRUE(probe.grid->TextMatrix(probe.grid->Row(), probe.column).contains(value))
                << "查找 did not go to a row with " << value.toStdString();
        }
        if (offered && isEnabled(editor, "filter"))
            dialogs().onModal(
                [=](QWidget* window) { answer(window, "cboField(0)", field, "txtValue(0)", value, "cmdOK"); });
        command(editor, QStringLiteral("filter"));
    }

    void previewAndTools(oedit* editor)
    {
        auto* form = qobject_cast<IFormUI*>(editor->extendcontrol());
        QAction* preview = editor->action(QStringLiteral("preview"));
        // Preview is demanded of lists and of forms showing a record with an id above 0. A card
        // without such a record may have it greyed out.
        if (preview && (editor->isList() || (form && form->GetID() > 0))) {
            EXPECT_TRUE(preview->isEnabled()) << "预览 is greyed out";
            // A form that writes print data gets its preview; one that has none (as the lists and
            // cards of the master data) is told so, in the editor's own words and nothing else.
            if (const std::optional<Outcome> shown = command(editor, QStringLiteral("preview"))) {
                if (shown->windows.isEmpty()) {
                    EXPECT_EQ(shown->boxes.size(), 1) << "预览 showed neither a preview nor why: " << joined(*shown);
                    // value(0) gives an empty string for an empty list, so after the failure
                    // recorded above the next check fails too instead of reading out of range.
                    const QString said = shown->boxes.value(0);
                    EXPECT_TRUE(said == QStringLiteral("当前窗体没有可打印的数据！")
                                || said.startsWith(QStringLiteral("没有可打印的数据：")))
                        << said.toStdString();
                } else {
                    EXPECT_TRUE(shown->boxes.isEmpty()) << joined(*shown);
                }
            }
        }
        if (const std::optional<Outcome> tools = command(editor, QStringLiteral("tools"))) {
            EXPECT_FALSE(tools->menus.isEmpty() && tools->boxes.isEmpty()) << "工具 showed nothing";
        }
    }

    void walkEditor(oedit* editor)
    {
        // Turns null if a command destroys the editor; the raw pointer would give no sign of that.
        QPointer<oedit> alive(editor);
        if (!editor->isList()) {
            // A record opened for editing from its list: the person leaves it as it was first.
            if (editor->isEditing()) {
                command(editor, QStringLiteral("cancel"));
                EXPECT_FALSE(editor->isEditing()) << "取消 left the card editing";
            }
            // That the button could be clicked does not mean a new record was begun, as the
            // program may answer with a message instead. The card is filled only once it is really
            // editing.
            if (command(editor, QStringLiteral("new")) && editor->isEditing()) {
                probeBoxes(qobject_cast<QWidget*>(editor->extendcontrol()));
                fillAndSave(editor);
                // Reached after an expected refusal or a failed filling. Cancelling gives the
                // commands below a card that is no longer being edited.
                if (editor->isEditing())
                    command(editor, QStringLiteral("cancel"));
            }
            if (command(editor, QStringLiteral("edit")) && editor->isEditing()) {
                command(editor, QStringLiteral("cancel"));
                EXPECT_FALSE(editor->isEditing()) << "取消 left the card editing";
            }
            // Commands that are greyed out return nullopt and are passed over, so a record at
            // either end of its list causes no failure here.
            for (const char* key : {"first", "previous", "next", "last", "check", "uncheck"})
                command(editor, QString::fromLatin1(key));
        } else {
            // A list that answers new and edit hands them to its card, in a window of its own.
            if (const std::optional<Outcome> opened = command(editor, QStringLiteral("new"))) {
                EXPECT_FALSE(opened->windows.isEmpty()) << "新建 opened no card: " << joined(*opened);
            }
            if (const std::optional<Outcome> opened = command(editor, QStringLiteral("edit"))) {
                // Unlike new, edit may also answer with a message box.
                EXPECT_FALSE(opened->windows.isEmpty() && opened->boxes.isEmpty()) << "修改 showed nothing";
            }
            for (const char* key : {"previous", "next"})
                command(editor, QString::fromLatin1(key));
            ASSERT_TRUE(alive);
            // The card does the editing in its own window, so the list must not have gone into
            // editing itself.
            EXPECT_FALSE(editor->isEditing());
        }
        findAndFilter(editor);
        ASSERT_TRUE(alive);
        command(editor, QStringLiteral("refresh"));
        previewAndTools(editor);
    }

    void walkReport(ReportEditor* editor)
    {
        for (const char* key : {"refresh", "find", "preview"}) {
            QAction* action = editor->action(QString::fromLatin1(key));
            if (!action || !action->isEnabled())
                continue;
            // The keys are char pointers, and a plain == would compare addresses; QLatin1String
            // compares the text. The input is queued before the click because the question is
            // asked during it.
            if (QLatin1String(key) == QLatin1String("find"))
                dialogs().answerInput(QStringLiteral("张"));
            QWidget* button = editor->toolBar()->widgetForAction(action);
            const Outcome outcome = click(name() + QLatin1Char(' ') + action->text(),
                                          [&] { QTest::mouseClick(button, Qt::LeftButton); });
            if (QLatin1String(key) == QLatin1String("preview")) {
                EXPECT_FALSE(outcome.windows.isEmpty() && outcome.boxes.isEmpty()) << "预览 showed nothing";
            }
        }
    }

    // Right button on the rows, the header and the corner of every grid of the page; a list's
    // grid answers with its grid menu.
    void rightClickGrids(QWidget* page, bool list)
    {
        for (VSFlexGrid* grid : page->findChildren<VSFlexGrid*>()) {
            auto* view = grid->findChild<ListGridView*>();
            if (!grid->isVisible() || !view)
                continue;
            struct Place
            {
                const char* where;
                int row;
                int col;
            };
            const Place places[] = {{"表头", 0, grid->FixedCols()}, {"左上角", 0, 0},
                                    {"数据行", grid->FixedRows(), grid->FixedCols()}};
            for (const Place& place : places) {
                // Leaves out places the grid does not have. With 1 fixed row and no data, the data
                // place would be row 1 of a grid with 1 row and is skipped.
                if (place.row >= grid->Rows() || place.col >= grid->Cols() || (place.row == 0 && grid->FixedRows() == 0))
                    continue;
                const QRect cell = view->cellRect(place.row, place.col);
                // A cell that is not laid out has an empty rectangle and so no point to click.
                if (cell.isEmpty())
                    continue;
                const Outcome outcome = click(QStringLiteral("右击表格") + QString::fromUtf8(place.where), [&] {
                    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, cell.center());
                });
                // Other pages get the same clicks, but no menu is demanded of them.
                if (list) {
                    EXPECT_TRUE(anyContains(outcome.menus, QStringLiteral("复制单元格")))
                        << "right button on the " << place.where << " of " << grid->objectName().toStdString()
                        << " showed no grid menu";
                }
            }
        }
    }

    // Every tab once, then back to the program's own.
    void switchTabs()
    {
        QTabBar* bar = window().controls().jqVSTab->tabBar();
        const int own = bar->currentIndex();
        QList<int> order;
        for (int i = 0; i < bar->count(); ++i) {
            if (i != own)
                order << i;
        }
        if (order.isEmpty())
            return;
        // The program's own tab goes last so that the walk ends where it began: with 3 tabs and
        // the own one at 1, the order is 0, 2, 1. A single tab leaves nothing to switch.
        order << own;
        for (int index : std::as_const(order)) {
            click(QStringLiteral("标签 ") + bar->tabText(index),
                  [&] { QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center()); });
            EXPECT_EQ(bar->currentIndex(), index);
        }
    }

    void closePage(EditorBase* editor)
    {
        // A card window counts as a page beside the tabs: with 2 tabs open it makes 3 before
        // closing and should leave 2.
        const int pages = pageCount() + (m_cardWindow ? 1 : 0);
        auto* entry = qobject_cast<oedit*>(editor);
        auto* report = qobject_cast<ReportEditor*>(editor);
        ASSERT_TRUE(entry || report);
        QToolBar* toolBar = entry ? entry->toolBar() : report->toolBar();
        QAction* close = entry ? entry->action(QStringLiteral("close")) : report->action(QStringLiteral("close"));
        ASSERT_TRUE(close && close->isEnabled()) << "关闭 is not offered";
        QWidget* button = toolBar ? toolBar->widgetForAction(close) : nullptr;
        const Outcome closed = click(name() + QStringLiteral(" 关闭"), [&] {
            if (button)
                QTest::mouseClick(button, Qt::LeftButton);
            else
                close->trigger();
        });
        // The window may have been destroyed, which empties the pointer, or merely hidden; both
        // count as closed.
        const int left = pageCount() + (m_cardWindow && m_cardWindow->isVisible() ? 1 : 0);
        // A page that stays open is accepted if a message box told the person something.
        EXPECT_TRUE(left < pages || !closed.boxes.isEmpty()) << "关闭 left the page open without a word";
    }

    void walkPage()
    {
        EditorBase* editor = m_cardWindow ? qobject_cast<EditorBase*>(m_cardWindow->moControl()) : currentEditor();
        ASSERT_TRUE(editor) << "the program's page holds no editor";
        QPointer<EditorBase> alive(editor);
        if (auto* entry = qobject_cast<oedit*>(editor))
            walkEditor(entry);
        else if (auto* report = qobject_cast<ReportEditor*>(editor))
            walkReport(report);
        // A fatal failure inside a walk returns only as far as this method, so the editor is
        // checked before it is used again.
        ASSERT_TRUE(alive) << "the page went away";
        rightClickGrids(editor, program().progType == ListType);
        // A card window is not one of the tabs, so switching them would say nothing about it.
        if (!m_cardWindow) {
            switchTabs();
            ASSERT_EQ(currentEditor(), alive.data()) << "switching tabs lost the program's page";
        }
        closePage(editor);
    }

    // Filled by openFromList() and null for a program opened in a tab, which is how the other
    // methods tell the two cases apart. It also turns null when the window is destroyed.
    QPointer<frmEdit> m_cardWindow;
};

TEST_P(ClickThroughTest, ReachEveryCommand)
{
    const MenuProgram target = program();
    ASSERT_FALSE(target.menuCode.isEmpty());
    SCOPED_TRACE(target.menuCode.toStdString() + " " + target.menuName.toStdString());
    // An empty class id means that this program type has no editor for a tab; the test then ends
    // once the program has been opened.
    const bool editorType = EditorComponents::classIdFor(target.progType, EditorComponents::Host::Tab).size() > 0;
    const int before = pageCount();
    if (target.hidden) {
        openFromList(target);
    } else {
        // EXPECT, so a program missing from the side bar is reported and its commands are still
        // walked by way of the menu bar.
        EXPECT_TRUE(openBySideBar(target)) << "no pilot of the side bar leads to it";
        ASSERT_TRUE(openByMenuBar(target.menuCode));
    }
    // An ASSERT that fails inside openFromList() returns from there alone; without this question
    // the test would go on with no card window.
    if (HasFatalFailure() || !editorType)
        return;
    if (!target.hidden) {
        // Counted for programs of the menu only: a hidden card sits in a window, and the list it
        // comes from adds a tab of its own.
        ASSERT_GT(pageCount(), before) << "no page was opened";
        // Chosen from the side bar and again from the menu bar, the program has one page.
        EXPECT_EQ(pageCount(), before + 1) << "choosing it again opened a second page";
    }
    walkPage();
}

INSTANTIATE_TEST_SUITE_P(Menu, ClickThroughTest, ::testing::ValuesIn(MenuPrograms::parameters()),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             // Test names may hold letters, digits and underscores, so "a/b"
                             // becomes "a_b". They must also differ, so two parameters may not
                             // differ merely in a slash against an underscore.
                             QString name = info.param;
                             name.replace(QLatin1Char('/'), QLatin1Char('_'));
                             return name.toStdString();
                         });

} // namespace
