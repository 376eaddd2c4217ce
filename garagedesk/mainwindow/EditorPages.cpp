/*
 * Keeps the editor pages of the main window, each made of a tab, a holder widget and an editor, in
 * step with one another. newPage builds tab and holder and makes the page active; CreateEditor
 * then fills the active page, so it has to follow before another tab comes forward. Tab signals
 * decide which holder shows, and removePage takes all three parts away. Page number 0 stands for
 * the start page, which has no entry in m_pages. Owners learn of changes through the front, holder
 * and event callbacks.
 */
#include "EditorPages.h"

#include "ClassRegistry.h"
#include "DialogService.h"
#include "ParameterCollection.h"
#include "StartupHooks.h"
#include "TextNumber.h"
#include "VsTab.h"
#include "VsTabCollection.h"
#include "jqVSTabCtl.h"

#include <QVBoxLayout>
#include <QWidget>

#include <exception>
#include <utility>

namespace {

// For page 3 the name is picHolder(3).
QString holderName(int page)
{
    return QStringLiteral("picHolder(%1)").arg(page);
}

} // namespace

EditorPages::EditorPages(QWidget* panel, jqVSTabCtl* tabs, QWidget* picTable, QWidget* holderTemplate,
                         SystemObject* system, QObject* parent)
    : QObject(parent), m_panel(panel), m_tabs(tabs), m_picTable(picTable), m_template(holderTemplate), m_system(system)
{
    // The start tab is added before the signals are connected, so adding it does not run the
    // handlers. It stays at position 1, and its key has no hyphen, which is how bringForward
    // passes over it.
    m_tabs->Tabs()->Add(QStringLiteral("首页"), QStringLiteral("start"), true);
    connect(m_tabs, &jqVSTabCtl::Activated, this, &EditorPages::jqVSTab_Activated);
    connect(m_tabs, &jqVSTabCtl::Deactivated, this, &EditorPages::jqVSTab_Deactivated);
}

int EditorPages::newPage(const QString& menuCode, const QString& caption)
{
    // The counter only goes up, so a number is not reused after its page closes. Keys such as
    // 0102-3, menu code and page number, therefore stay distinct even when one menu item is open
    // twice.
    const int page = ++m_counter;
    auto* holder = new QWidget(m_panel);
    holder->setObjectName(holderName(page));
    holder->setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    holder->hide();
    holder->setGeometry(m_template->geometry());
    holder->setPalette(m_template->palette());
    m_pages.insert(page, Page{menuCode, holder, nullptr, false, QString(), QString()});
    // The page becomes active before its tab exists, because CreateEditor takes its target from
    // m_active.
    setActive(page);
    // A tab added in front raises nothing, so the page that was in front is put away here.
    m_tabs->Tabs()->Add(caption, menuCode + QLatin1Char('-') + QString::number(page), true);
    m_tabs->Refresh();
    // With false, the other holders are hidden but the new one is not shown yet; a later showOnly
    // with true does that.
    showOnly(page, false);
    frontChanged(page);
    return page;
}

// A false result can come with or without a reason. An unknown type leaves one for the caller to
// show; a failed start clears it because a box was already shown; creation errors and exceptions
// go to the log and leave it untouched.
bool EditorPages::CreateEditor(int ProgID, int ProgType, const QString& MenuName, ParameterCollection* parameters,
                               QString* reason)
{
    const int page = m_active;
    auto it = m_pages.find(page);
    if (it == m_pages.end())
        return false;
    // Cleared first, so that a mark found after the start was made by this editor's run.
    it->unloaded = false;
    const QString classId = EditorComponents::classIdFor(ProgType, EditorComponents::Host::Tab);
    if (classId.isEmpty()) {
        *reason = QStringLiteral("该菜单功能未完成！");
        return false;
    }
    try {
        QString error;
        QObject* created = ClassRegistry::instance().create(classId, it->holder, &error);
        auto* editor = qobject_cast<QWidget*>(created);
        if (!editor) {
            delete created;
            // The error record reaches the user through the log writer: no second message.
            StartupHooks::Log(QStringLiteral("加载动态控件时出错:") + error, LogLevelError);
            return false;
        }
        editor->setObjectName(QStringLiteral("edit") + QString::number(page));
        // The editor stays hidden until its start has succeeded, so a half-built form is not seen.
        editor->hide();
        it->holder->layout()->addWidget(editor);
        it->editor = editor;
        m_moControl = editor;
        // Connected before start, since events raised inside Ux_Init would otherwise be lost.
        EditorComponents::connectEvents(editor, this, [this](QObject* sender, const QString& name, const QVariantList& args) {
            // What an editor reports while it starts is held: when the start fails it is the reason,
            // told once in the host's own message rather than a second time through the log.
            if (m_starting && pageOf(sender) == m_starting && name == QLatin1String("errmessage")) {
                m_startReports.append(args);
                return;
            }
            if (m_events)
                m_events(sender, name, args);
        });

        EditorComponents::StartArguments arguments;
        arguments.system = m_system;
        arguments.progId = ProgID;
        arguments.caption = MenuName;
        arguments.parameters = parameters;
        // While this is set, errmessage events of this page are collected instead of passed on.
        // Zero means that no start is running, and the handler tests for it first because pageOf
        // also answers 0 for an unknown sender.
        m_starting = page;
        m_startReports.clear();
        const bool started = EditorComponents::start(editor, ProgType, EditorComponents::Host::Tab, arguments, &error);
        m_starting = 0;
        const QList<QVariantList> reports = std::exchange(m_startReports, {});
        if (!started) {
            *reason = error.isEmpty() ? EditorComponents::startReason(reports) : error;
            EditorComponents::reportStartFailure(ProgID, *reason);
            reason->clear();  // told already
            return false;
        }
        // A started editor's reports are its own: they go the usual way.
        for (const QVariantList& report : reports) {
            if (m_events)
                m_events(editor, QStringLiteral("errmessage"), report);
        }
        // Looked up afresh because events handled during the start or the replay may have changed
        // the map. A page marked by setEditorUnloaded counts as not created, even though Ux_Init
        // answered true.
        if (m_pages.value(page).unloaded)
            return false;
        editor->show();
        return true;
    } catch (const std::exception& e) {
        // Without this reset, later errmessage events of the page would go on being held back.
        m_starting = 0;
        StartupHooks::Log(QStringLiteral("加载动态控件时出错:") + QString::fromUtf8(e.what()), LogLevelError);
        return false;
    }
}

void EditorPages::removePage(int page)
{
    auto it = m_pages.find(page);
    if (it == m_pages.end())
        return;
    // The entry is copied and erased before widgets and tabs are touched, so callbacks set off
    // below no longer find the page and a second removal of it returns at once.
    Page removed = *it;
    m_pages.erase(it);
    if (removed.editor) {
        if (m_moControl == removed.editor)
            m_moControl = nullptr;
        EditorComponents::clear(removed.editor);
        removed.editor->hide();
        // The editor may be the one raising the event that removes it: it goes once it has returned.
        removed.editor->setParent(nullptr);
        removed.editor->deleteLater();
    }
    if (removed.holder) {
        removed.holder->hide();
        removed.holder->deleteLater();
    }
    // Has to come before the tab is removed: activating the neighbour sets m_active, and a later
    // reset would wipe that out.
    if (m_active == page)
        m_active = 0;
    // Removing the tab in front brings a neighbour forward through Activated.
    const QString key = removed.menuCode + QLatin1Char('-') + QString::number(page);
    if (VsTab* tab = m_tabs->Tabs()->Item(key))
        m_tabs->Tabs()->Remove(tab->Index());
    // A count of 1 means that only the start tab is left, and it is selected if the removal did
    // not do so.
    if (m_tabs->Tabs()->Count() == 1 && !m_tabs->Tabs()->Item(1)->Selected())
        m_tabs->Tabs()->Item(1)->setSelected(true);
    if (m_holderChanged)
        m_holderChanged();
}

// Selects the first matching tab in tab order. False means that the menu item has no open page.
bool EditorPages::bringForward(const QString& menuCode)
{
    for (int position = 1; position <= m_tabs->Tabs()->Count(); ++position) {
        VsTab* tab = m_tabs->Tabs()->Item(position);
        const QString key = tab->Key();
        if (key.contains(QLatin1Char('-')) && TextNumber::menuCodeOfKey(key) == menuCode) {
            tab->setSelected(true);
            return true;
        }
    }
    return false;
}

void EditorPages::showStartPage()
{
    VsTab* first = m_tabs->Tabs()->Item(1);
    if (first && !first->Selected()) {
        first->setSelected(true);
    } else {
        // The start tab is already selected, so there is no change of selection to rely on; the
        // same state is set by hand.
        setActive(0);
        frontChanged(0);
    }
    showOnly(0, true);
}

// Deletes the editors at once but leaves their holders, tabs and map entries in place, so this
// suits a teardown rather than the closing of a single page.
bool EditorPages::ClearControl()
{
    try {
        for (auto it = m_pages.begin(); it != m_pages.end(); ++it) {
            if (!it->editor)
                continue;
            EditorComponents::clear(it->editor);
            delete it->editor.data();
        }
        m_moControl = nullptr;
        return true;
    } catch (const std::exception& e) {
        DialogService::MsgBox(QStringLiteral("ClearControl:") + QString::fromUtf8(e.what()), DialogService::Critical,
                              QStringLiteral("错误:"));
        return false;
    }
}

bool EditorPages::queryClose()
{
    // Position 1 is the start page and holds no editor. Pages without unsaved changes are skipped,
    // and the first editor that refuses ends the round with the later ones unasked.
    for (int position = 2; position <= m_tabs->Tabs()->Count(); ++position) {
        const int page = pageAt(position);
        QWidget* editor = this->editor(page);
        if (!EditorComponents::isModified(editor))
            continue;
        // Brought to the front first, so the user sees the form that the question is about.
        showPage(page);
        if (!EditorComponents::queryClose(editor))
            return false;
    }
    return true;
}

void EditorPages::showPage(int page)
{
    auto it = m_pages.constFind(page);
    if (it == m_pages.cend())
        return;
    if (VsTab* tab = m_tabs->Tabs()->Item(it->menuCode + QLatin1Char('-') + QString::number(page)); tab && !tab->Selected())
        tab->setSelected(true);
}

int EditorPages::pageAt(int position) const
{
    VsTab* tab = m_tabs->Tabs()->Item(position);
    // The number is read back from the end of the key, so 0102-3 gives page 3; a position without
    // a tab gives 0.
    return tab ? TextNumber::pageOfKey(tab->Key()) : 0;
}

void EditorPages::jqVSTab_Activated(VsTab* Tab)
{
    try {
        // Reset first: a tab whose page has no holder or no editor leaves no page active, and
        // activeHolder then falls back to the template.
        setActive(0);
        int position = Tab ? Tab->Index() : 1;
        // Keeps an index beyond the last tab in range: with three tabs, index 4 becomes 3. A null
        // tab was already taken as position 1.
        position = std::min(position, m_tabs->Tabs()->Count());
        if (position <= 1) {
            showOnly(0, true);
            frontChanged(0);
            return;
        }
        const int page = pageAt(position);
        QWidget* holder = this->holder(page);
        if (!holder)
            return;
        // Shown before the visibility test below, because a widget inside a hidden holder never
        // counts as visible. An editor still starting is hidden and so gets no focus.
        showOnly(page, true);
        if (QWidget* editor = this->editor(page)) {
            m_moControl = editor;
            setActive(page);
            if (editor->isVisible())
                editor->setFocus();
        }
        frontChanged(page);
    } catch (const std::exception& e) {
        DialogService::MsgBox(QStringLiteral("(VSTab_Activated)运行时错误:") + QString::fromUtf8(e.what()),
                              DialogService::Exclamation, QStringLiteral("错误："));
    }
}

void EditorPages::jqVSTab_Deactivated(VsTab* Tab)
{
    int position = Tab ? Tab->Index() : 0;
    position = std::min(position, m_tabs->Tabs()->Count());
    // Position 0, for no tab, and position 1 both mean the start page.
    if (position < 2) {
        m_picTable->hide();
        return;
    }
    if (QWidget* holder = this->holder(pageAt(position)))
        holder->hide();
}

QWidget* EditorPages::activeHolder() const
{
    QWidget* active = holder(m_active);
    return active ? active : m_template;
}

QWidget* EditorPages::holder(int page) const
{
    // An unknown page, 0 included, yields a default Page and so a null holder; editor() works the
    // same way.
    return m_pages.value(page).holder;
}

QWidget* EditorPages::editor(int page) const
{
    return m_pages.value(page).editor;
}

// Answers 0 for null or for an object that is no page's editor, so callers have to treat 0 as not
// found.
int EditorPages::pageOf(const QObject* editor) const
{
    for (auto it = m_pages.cbegin(); it != m_pages.cend(); ++it) {
        if (editor && it->editor == editor)
            return it.key();
    }
    return 0;
}

void EditorPages::setEditorUnloaded(int page, bool unloaded)
{
    auto it = m_pages.find(page);
    if (it != m_pages.end())
        it->unloaded = unloaded;
}

QList<QObject*> EditorPages::forms() const
{
    QList<QObject*> list;
    for (const Page& page : m_pages) {
        if (!page.editor)
            continue;
        // Editors without an extendcontrol property, or with a null one, add nothing to the list.
        if (auto* form = page.editor->property("extendcontrol").value<QObject*>())
            list.append(form);
    }
    return list;
}

void EditorPages::showOnly(int page, bool showIt)
{
    // Pages share one rectangle, and a form need not paint all of it: any other page left visible
    // would show through, so every page but the one in front is hidden whichever way it got there.
    for (auto it = m_pages.cbegin(); it != m_pages.cend(); ++it) {
        if (it->holder && it.key() != page)
            it->holder->hide();
    }
    if (page != 0)
        m_picTable->hide();
    if (!showIt)
        return;
    QWidget* front = page == 0 ? m_picTable : holder(page);
    if (front) {
        front->show();
        front->raise();
    }
}

void EditorPages::setLocation(int page, const QString& text)
{
    // The start page keeps its location in a member of its own; text for a page that is gone is
    // dropped.
    if (page == 0)
        m_startLocation = text;
    else if (auto it = m_pages.find(page); it != m_pages.end())
        it->location = text;
}

QString EditorPages::location(int page) const
{
    return page == 0 ? m_startLocation : m_pages.value(page).location;
}

void EditorPages::setStatusText(int page, const QString& text)
{
    if (auto it = m_pages.find(page); it != m_pages.end())
        it->statusText = text;
}

// Only entries in m_pages carry a status text, so page 0 and removed pages give an empty one.
QString EditorPages::statusText(int page) const
{
    return m_pages.value(page).statusText;
}

void EditorPages::frontChanged(int page)
{
    if (m_frontChanged)
        m_frontChanged(page);
}

void EditorPages::setActive(int page)
{
    m_active = page;
    // Raised on each call, even when the number is unchanged, so the callback has to bear repeated
    // calls.
    if (m_holderChanged)
        m_holderChanged();
}

#include "moc_EditorPages.cpp"
