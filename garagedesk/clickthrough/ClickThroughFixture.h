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

#include <memory>

class EditorBase;
class QAction;
class QMenu;
class QTimer;
class QWidget;
class frmMain;

// A signed-in administrator in front of the real main window on the demonstration account set,
// with the real editors and component libraries, the real log writer, scripted dialogs and
// recorded pop-up menus. Every click goes through click(), which afterwards checks what a person
// would see: that only the current page shows in the tab area, that every warning or error that
// was logged was also shown, and that no window was left open by a click.
class ClickThroughFixture : public AccountSetFixture
{
public:
    QString backend() const override { return MenuPrograms::backendOf(GetParam()); }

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

    // The pop-up menus shown from now on choose the entry with this caption (empty: dismiss).
    void chooseInMenus(const QString& caption) { m_menuChoice = caption; }

    // The page in front and its editor; the start page has none.
    QWidget* currentPage();
    EditorBase* currentEditor();
    int pageCount() const;
    // Checks that only the current page is visible in the tab area and that its pixels are its own.
    void expectOnlyCurrentPage(const QString& step);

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
    // A page fault shows after every later click as well: it is reported where it first showed.
    bool m_pageFaultReported = false;
};
