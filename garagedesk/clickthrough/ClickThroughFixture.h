#pragma once

#include "AccountSetFixture.h"
#include "MenuPrograms.h"
#include "ProgramLog.h"
#include "ScriptedDialogs.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>

class EditorBase;
class NavToolbarButton;
class QAction;
class QMenu;
class QTimer;
class QWidget;
class VSFlexGrid;
class frmEdit;
class jqGrid;
class jqTxt_S;
class QLineEdit;
class frmMain;
class oedit;

// A signed-in administrator in front of the real main window on the demonstration account set,
// with the real editors and component libraries, the real log writer, scripted dialogs and
// recorded pop-up menus. Every click goes through click(), which afterwards checks what a person
// would see: that only the current page shows in the tab area, that every warning or error that
// was logged was also shown, and that no window was left open by a click.
class ClickThroughFixture : public AccountSetFixture
{
public:
    QString backend() const override { return MenuPrograms::backendOf(GetParam()); }
    bool startsWithDemoData() const override { return true; }

protected:
    void SetUp() override;
    void TearDown() override;

    frmMain& window() { return *m_window; }
    ScriptedDialogs& dialogs() { return *m_dialogs; }
    MenuProgram program() const { return MenuPrograms::byCode(MenuPrograms::menuCodeOf(GetParam())); }
    // The item of a menu or of one of its submenus named `key`, each menu filled as it is shown.
    static QAction* findItem(QMenu* menu, const QString& key);

    // What a click made appear; read after click() returns.
    struct Outcome
    {
        QStringList boxes;    // texts of message and input boxes
        QStringList modals;   // names of modal windows shown through the dialog service
        QStringList menus;    // the captions of every pop-up menu shown, one entry per menu, "|"-joined
        QStringList windows;  // class names of the windows it left open (closed again since)
        QStringList logged;   // "level:text" of the warnings and errors written to the log
        QStringList notices;  // texts of the notices written to the log (shown or not)
    };

    // Runs one user action named `step`, then checks the window (see above). The checks report
    // failures with the step's name.
    template <typename Action>
    Outcome click(const QString& step, Action&& action)
    {
        begin(step);
        action();
        return end(step);
    }

    // Plays the user in the next modal window the dialog service shows, as dialogs().onModal does;
    // meanwhile that window is not taken for one that runs a loop of its own, so that the handler
    // may let events run (a window that the modal one opens comes up in between).
    void onModal(DialogScript::ModalHandler handler);

    // Typed as an input method delivers it (Chinese text included), replacing what the field holds.
    static void typeInto(QLineEdit* field, const QString& text);
    // The program of a menu code opened as the main window opens it, and its editor.
    oedit* openByMenu(const QString& code);
    // A box typed into and left with Enter: the texts of the boxes shown.
    QStringList typeInBox(jqTxt_S* box, const QString& text);
    // A cell of a line grid opened with a double click, typed into and left with Enter: the same.
    QStringList typeInCell(jqGrid* grid, int row, int col, const QString& text);
    // The grid's open cell editor; nullptr where none is open.
    static QLineEdit* openEditor(jqGrid* grid);

    // The pop-up menus shown from now on choose the entry with this caption (empty: dismiss).
    void chooseInMenus(const QString& caption) { m_menuChoice = caption; }

    // The page in front and its editor; the start page has none.
    QWidget* currentPage();
    EditorBase* currentEditor();
    int pageCount() const;
    // Checks that only the current page is visible in the tab area and that its pixels are its own.
    void expectOnlyCurrentPage(const QString& step);

    // The steps a person takes in every program (ClickThroughSteps.cpp), each through click().

    // The program of a menu-bar row, opened from the submenu where a person finds it; false, with
    // a failure, where the menu bar does not offer it.
    bool openByMenuBar(const QString& menuCode);
    // The same, then the editor of the page in front; nullptr where none came to the front.
    EditorBase* openProgram(const QString& menuCode);
    // The same, then the form of that name on the page; nullptr where the page holds none.
    QWidget* openForm(const QString& menuCode, const char* formName);
    // A program opened in a window of its own (a list's card, a conversion's document); nullptr
    // where no such window shows.
    static frmEdit* programWindow(int progId);
    static oedit* programEditor(int progId);
    // The id of the document that the form of that name inside `in` shows; -1 where none.
    static qint64 shownId(QWidget* in, const char* formName);
    // Pages from the first document to the one with this id, through the editor's toolbar.
    bool pageTo(oedit* entry, const char* formName, qint64 id);
    // One command of the editor's toolbar, clicked on its button (triggered where it has none).
    Outcome command(oedit* editor, const QString& key);

    // The first row whose cell in `column` reads `text`, or in any column where column < 0; -1
    // where the grid does not show it.
    static int rowOf(VSFlexGrid* grid, const QString& text, int column = -1);
    struct ListRow
    {
        VSFlexGrid* grid = nullptr;
        int row = -1;
    };
    // The first visible grid of `list` with a cell that reads `text`, and that row.
    static ListRow findShown(QWidget* list, const QString& text);
    // That row scrolled into view and made current as a person clicks it; a failure where no
    // visible grid shows it.
    ListRow selectShown(QWidget* list, const QString& text);
    // The row of `grid` whose cell in `column` reads `text`, made current as a person clicks it.
    void selectRow(VSFlexGrid* grid, int column, const QString& text);
    // The visible button of the list's navigation toolbar with that key; nullptr where none.
    static NavToolbarButton* listButton(QWidget* list, const QString& key);
    // That button pressed; `then` plays the user in what the press opens, within the same click.
    Outcome press(QWidget* list, const char* key, const std::function<void()>& then = {});
    // The entry of that caption chosen in the pop-up menu that `show` brings up (a 工具 button);
    // a failure where no menu offering it showed.
    Outcome chooseFromMenu(const QString& caption, const std::function<Outcome()>& show);

    // The first repair order of the demonstration set in the state that `condition` (a condition
    // on qxdj written by the test) describes; id 0 where none is: the tests choose their orders by
    // state, so that more demonstration rows do not move them.
    struct RepairOrder
    {
        int id = 0;
        QString number;
    };
    RepairOrder repairOrderWhere(const QString& condition);

    // The texts of the boxes a click showed, "|"-joined, for a failure's message.
    static std::string joined(const Outcome& outcome);

private:
    void begin(const QString& step);
    Outcome end(const QString& step);
    void closeStrayWindows(Outcome& outcome);
    QAction* recordMenu(QMenu& menu);
    void watchModalLoops();

    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<frmMain> m_window;
    QTemporaryDir m_hive;
    QString m_oldHive;
    QString m_oldFolder;
    std::unique_ptr<ProgramLog> m_log;

    int m_shownBefore = 0;
    QStringList m_menusShown;
    QStringList m_ownLoops;
    QStringList m_popupsSeen;
    QString m_menuChoice;
    QSet<QWidget*> m_windowsBefore;
    QTimer* m_watchdog = nullptr;
    int m_playingModal = 0;  // handlers of onModal running
    // A page fault shows after every later click as well: it is reported where it first showed.
    bool m_pageFaultReported = false;
};

// A click-through suite on every backend, each instance named after its backend: `values` are
// "<backend>/<menu code>" parameters, MenuPrograms::parameters() of the program it starts from.
#define GD_INSTANTIATE_CLICKTHROUGH(Prefix, Suite, values)                                               \
    INSTANTIATE_TEST_SUITE_P(Prefix, Suite, ::testing::ValuesIn(values),                                 \
                             [](const ::testing::TestParamInfo<QString>& info) {                           \
                                 return MenuPrograms::backendOf(info.param).toStdString();                \
                             })
