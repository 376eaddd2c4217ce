/*
 * Puts up the real main window for a test and surrounds each user action with checks. SetUp builds
 * the surroundings first and the window last, and TearDown takes the windows down before what they
 * rely on. For each action, begin() notes the visible windows and the number of dialogs shown so
 * far, and end() turns the difference into an Outcome and adds test failures. In between, the menu
 * hook and a timer write to the same member lists, so steps must follow one another: a nested one
 * would clear the outer step's records.
 */
#include "ClickThroughFixture.h"

#include "AppInfo.h"
#include "AppSettings.h"
#include "ClassRegistry.h"
#include "DialogService.h"
#include "EditorBase.h"
#include "EditorClasses.h"
#include "EditorPages.h"
#include "MenuExec.h"
#include "Panel.h"
#include "Registry.h"
#include "bMain.h"
#include "frmEdit.h"
#include "frmMain.h"
#include "jqVSTabCtl.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QTimer>

#include <cstdio>

namespace {

// A QFrame named box reads "QFrame box"; without an object name it reads "QFrame" alone.
QString describe(const QWidget* widget)
{
    const QString name = widget->objectName();
    return QString::fromLatin1(widget->metaObject()->className()) + (name.isEmpty() ? QString() : QLatin1Char(' ') + name);
}

// Leaves out what a person would not see: the entries A, separator, hidden B and C give A and C,
// which the callers join to "A|C".
QStringList captionsOf(const QMenu& menu)
{
    QStringList captions;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator() && action->isVisible())
            captions << action->text();
    }
    return captions;
}

} // namespace

void ClickThroughFixture::SetUp()
{
    AccountSetFixture::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be asked for
    // here.
    if (HasFatalFailure())
        return;
    // Kept for TearDown; from here until then the user settings live in this test's temporary
    // folder.
    m_oldHive = Registry::userFolder();
    Registry::setUserFolder(m_hive.path());
    ASSERT_TRUE(signIn(adminName(), adminPassword()));
    system().AppInfo()->setAppPath(programFolder().path());
    system().AppInfo()->setTempPath(programFolder().path() + QStringLiteral("/temp"));
    system().AppSettings()->setItem(QStringLiteral("application.appname"), QStringLiteral("garagedesk"));
    // The window as the installation's configuration file lays it out: menu bar and tree.
    system().AppSettings()->setItem(QStringLiteral("settings.showmenu"), QStringLiteral("true"));
    system().AppSettings()->setItem(QStringLiteral("settings.navcontainer"), QStringLiteral("tree"));
    gSystem = &system();
    m_oldFolder = ClassRegistry::instance().programFolder();
    ClassRegistry::instance().setProgramFolder(QStringLiteral(GD_TEST_PROGRAM_FOLDER));
    registerEditorClasses(ClassRegistry::instance());

    m_log = std::make_unique<ProgramLog>();
    ASSERT_TRUE(m_log->install(programFolder().path(), &security()));

    m_dialogs = std::make_unique<ScriptedDialogs>();
    MenuExec::setHook([this](QMenu& menu, const QPoint&) { return recordMenu(menu); });
    // A window that runs an event loop of its own would stop the suite; the loop lets this timer
    // run, which closes the window and reports it.
    m_watchdog = new QTimer;
    // Runs before the main window exists, so a modal loop during its start is caught as well.
    m_watchdog->setInterval(50);
    QObject::connect(m_watchdog, &QTimer::timeout, [this] { watchModalLoops(); });
    m_watchdog->start();

    m_window = std::make_unique<frmMain>(&system(), &security());
    m_window->setShutDown([] {});
    bool loaded = false;
    // The start counts as a step too. The window is still hidden when begin() lists the visible
    // ones, which is why closeStrayWindows() exempts it by pointer.
    click(QStringLiteral("启动主窗口"), [&] { loaded = m_window->Form_Load(); });
    ASSERT_TRUE(loaded) << m_window->loadFailure().toStdString();
    QApplication::setActiveWindow(m_window.get());
}

void ClickThroughFixture::TearDown()
{
    delete m_watchdog;
    m_watchdog = nullptr;
    // Deleting one host may destroy another; its QPointer is then null and the delete does
    // nothing.
    QList<QPointer<QWidget>> hosts;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<frmEdit*>(window))
            hosts.append(window);
    }
    for (const QPointer<QWidget>& host : hosts)
        delete host.data();
    m_window.reset();
    // Deletions still pending run now, while the menu hook, the dialogs, the log and gSystem are
    // in place.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MenuExec::setHook({});
    m_dialogs.reset();
    m_log.reset();
    // Still null if SetUp stopped before saving it; TearDown runs even then and must not replace
    // the folder with nothing.
    if (!m_oldFolder.isNull())
        ClassRegistry::instance().setProgramFolder(m_oldFolder);
    gSystem = nullptr;
    Registry::setUserFolder(m_oldHive);
    AccountSetFixture::TearDown();
}

void ClickThroughFixture::begin(const QString& step)
{
    // A crash ends the run without a word from the test: the last step named here is the click.
    std::fprintf(stderr, "click: %s\n", qPrintable(step));
    // Serves as an index into the script's list: with 3 dialogs shown so far, end() reads from
    // entry 3 on.
    m_shownBefore = int(DialogService::script().shown().size());
    m_menusShown.clear();
    m_ownLoops.clear();
    m_popupsSeen.clear();
    m_windowsBefore.clear();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            m_windowsBefore.insert(window);
    }
    // The result is dropped on purpose: warnings logged between two steps must not be charged to
    // the next one.
    if (m_log)
        m_log->newWarnings();
}

ClickThroughFixture::Outcome ClickThroughFixture::end(const QString& step)
{
    // What the click posted (deferred deletions, queued signals) happens before anything is judged.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // Deferred deletions need this call naming their type; outside a running event loop the
    // general calls above leave them pending.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    Outcome outcome;
    const QList<ShownDialog>& shown = DialogService::script().shown();
    for (int i = m_shownBefore; i < shown.size(); ++i) {
        if (shown[i].kind == ShownDialog::ModalWindow)
            outcome.modals << shown[i].windowName;
        else
            outcome.boxes << shown[i].text;
    }
    // Read before the stray windows are closed, so that whatever their closing logs does not count
    // for this step.
    outcome.logged = m_log->newWarnings(&outcome.notices);
    closeStrayWindows(outcome);
    outcome.windows << m_popupsSeen;
    // Copied only after closeStrayWindows(), which may still add the captions of a menu left open.
    outcome.menus = m_menusShown;

    const std::string where = step.toStdString();
    for (const QString& window : std::as_const(m_ownLoops))
        ADD_FAILURE() << where << ": " << window.toStdString()
                      << " ran a modal loop of its own instead of going through the dialog service";
    for (const QString& record : std::as_const(outcome.logged)) {
        EXPECT_TRUE(ProgramLog::shownIn(record, outcome.boxes))
            << where << ": logged but never shown to the user: " << record.toStdString();
    }
    expectOnlyCurrentPage(step);
    return outcome;
}

// Closes what the step left open and records it. A frmEdit is recorded but stays; being visible at
// the next begin(), it is not reported again.
void ClickThroughFixture::closeStrayWindows(Outcome& outcome)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || m_windowsBefore.contains(window) || window == m_window.get())
            continue;
        if (auto* menu = qobject_cast<QMenu*>(window))
            m_menusShown << captionsOf(*menu).join(QLatin1Char('|'));
        else
            outcome.windows << describe(window);
        // A record another program asked to open has a window of its own, and stays.
        if (qobject_cast<frmEdit*>(window))
            continue;
        window->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Stands in for the user at a pop-up menu; a null result dismisses it. Only the menu's own enabled
// entries are matched, by exact text and not in submenus, and the choice holds for later steps
// until chooseInMenus() changes it.
QAction* ClickThroughFixture::recordMenu(QMenu& menu)
{
    m_menusShown << captionsOf(menu).join(QLatin1Char('|'));
    if (m_menuChoice.isEmpty())
        return nullptr;
    for (QAction* action : menu.actions()) {
        if (action->text() == m_menuChoice && action->isEnabled())
            return action;
    }
    return nullptr;
}

void ClickThroughFixture::onModal(DialogScript::ModalHandler handler)
{
    m_dialogs->onModal([this, handler = std::move(handler)](QWidget* window) {
        // A count rather than a flag, because handlers can nest: a second modal window raises it
        // to 2, and when that one ends the outer handler is still covered at 1.
        ++m_playingModal;
        handler(window);
        --m_playingModal;
    });
}

// Each tick closes at most one pop-up and one modal window, so nested loops end one after another
// over several ticks. While an onModal() handler plays, modal windows are left alone but pop-ups
// are still closed.
void ClickThroughFixture::watchModalLoops()
{
    // Scripted dialogs never wait for anything, so a modal window seen from a timer is running a
    // loop of its own (or was left open by the click). Pop-ups are what the click showed.
    if (QWidget* popup = QApplication::activePopupWidget()) {
        if (auto* menu = qobject_cast<QMenu*>(popup))
            m_menusShown << captionsOf(*menu).join(QLatin1Char('|'));
        else
            m_popupsSeen << describe(popup);
        popup->close();
    }
    if (QWidget* modal = m_playingModal > 0 ? nullptr : QApplication::activeModalWidget()) {
        m_ownLoops << describe(modal);
        // reject() makes a dialog's exec() return as cancelled.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }
}

QWidget* ClickThroughFixture::currentPage()
{
    // Index 0 stands for the start page, which is picTable and not a holder.
    const int active = m_window->pages().activeHolderIndex();
    return active == 0 ? m_window->controls().picTable : m_window->pages().holder(active);
}

EditorBase* ClickThroughFixture::currentEditor()
{
    return qobject_cast<EditorBase*>(m_window->pages().editor(m_window->pages().activeHolderIndex()));
}

int ClickThroughFixture::pageCount() const
{
    return m_window->pages().pageCount();
}

// Checks visibility first, then pixels. After the first fault both checks stay silent for the rest
// of the test.
void ClickThroughFixture::expectOnlyCurrentPage(const QString& step)
{
    if (!m_window)
        return;
    MainControls& c = m_window->controls();
    QWidget* current = currentPage();
    QList<QWidget*> pages{c.picTable};
    // The two may be the same widget; listed twice, its name would appear twice in `visible` and
    // fail the comparison below.
    if (c.picHolder0 && c.picHolder0 != c.picTable)
        pages << c.picHolder0;
    for (int page : m_window->pages().pages()) {
        if (QWidget* holder = m_window->pages().holder(page); holder && !pages.contains(holder))
            pages << holder;
    }
    QStringList visible;
    for (QWidget* page : std::as_const(pages)) {
        if (page->isVisible())
            visible << page->objectName();
    }
    const std::string where = step.toStdString();
    ASSERT_TRUE(current) << where;
    if (m_pageFaultReported)
        return;
    // Also catches a current page that is itself hidden, since the list is then empty.
    if (visible != QStringList{current->objectName()}) {
        m_pageFaultReported = true;
        ADD_FAILURE() << where << ": pages visible in the tab area: " << visible.join(u',').toStdString()
                      << "; current page: " << current->objectName().toStdString();
        return;
    }

    // Whatever shows over the page, the picture of the work panel there must be the page's own:
    // hiding everything else that lies on it changes no pixel.
    if (!current->isVisible())
        return;
    // geometry() is relative to the parent while the grab uses pnlMain's coordinates, so the two
    // agree only for a page lying directly in pnlMain.
    const QRect area = current->geometry();
    const QImage together = c.pnlMain->grab(area).toImage();
    QList<QWidget*> hidden;
    for (QObject* child : c.pnlMain->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // Widgets already hidden are passed over, so that the show() calls below bring back just
        // what was visible before.
        if (!widget || widget == current || widget == c.jqVSTab || !widget->isVisible() || widget->isWindow()
            || !widget->geometry().intersects(area))
            continue;
        widget->hide();
        hidden << widget;
    }
    if (hidden.isEmpty())
        return;
    const QImage alone = c.pnlMain->grab(area).toImage();
    QStringList names;
    for (QWidget* widget : std::as_const(hidden)) {
        names << describe(widget);
        // Restored before the comparison, so the window is as the step left it whatever the
        // result.
        widget->show();
    }
    if (together != alone) {
        m_pageFaultReported = true;
        ADD_FAILURE() << where << ": the page does not show alone, under " << names.join(u',').toStdString();
    }
}

// Searches depth first by object name, not caption. aboutToShow is emitted before the entries are
// read because menus may fill themselves on it; an entry without a submenu passes null and ends
// that branch.
QAction* ClickThroughFixture::findItem(QMenu* menu, const QString& key)
{
    if (!menu)
        return nullptr;
    emit menu->aboutToShow();
    for (QAction* action : menu->actions()) {
        if (action->objectName() == key)
            return action;
        if (QAction* found = findItem(action->menu(), key))
            return found;
    }
    return nullptr;
}
