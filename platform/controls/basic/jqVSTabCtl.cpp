#include "jqVSTabCtl.h"

#include "KeyedItems.h"
#include "VsTab.h"
#include "VsTabCollection.h"

#include <QKeyEvent>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

jqVSTabCtl::jqVSTabCtl(QWidget* parent)
    : QWidget(parent)
    , m_bar(new QTabBar(this))
    , m_collection(new VsTabCollection(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);
    m_bar->setExpanding(false);
    m_bar->setUsesScrollButtons(true);
    m_bar->setElideMode(Qt::ElideNone);
    m_bar->installEventFilter(this);
    // A click on the strip takes the focus before it picks a tab, so that what was being typed is
    // judged while its page is still shown: a refusal keeps the page in front (the click goes).
    m_bar->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_bar);

    connect(m_bar, &QTabBar::currentChanged, this, [this](int index) {
        if (m_programmatic > 0) {
            m_current = index >= 0 ? m_tabs.value(index) : nullptr;
            return;
        }
        userPicked(index);
    });
    connect(m_bar, &QTabBar::tabBarClicked, this, [this](int index) {
        // A click on another tab goes through currentChanged; only the selected tab's comes here.
        if (index >= 0 && index == m_bar->currentIndex())
            emit TabClick(m_tabs.value(index));
    });
}

jqVSTabCtl::~jqVSTabCtl()
{
    disconnect(m_bar, nullptr, this, nullptr);
}

VsTab* jqVSTabCtl::SelectedTab() const
{
    return m_current;
}

void jqVSTabCtl::Refresh()
{
    m_bar->repaint();
}

VsTab* jqVSTabCtl::findTab(const QString& key) const
{
    return KeyedItems::find(m_tabs, key);
}

VsTab* jqVSTabCtl::addTab(const QString& caption, const QString& key, bool select)
{
    if (findTab(key))
        return nullptr;
    auto* tab = new VsTab(this, caption, key);
    m_tabs.append(tab);
    ++m_programmatic;
    const int index = m_bar->addTab(caption);
    if (select)
        m_bar->setCurrentIndex(index);
    --m_programmatic;
    return tab;
}

bool jqVSTabCtl::removeTab(int index)
{
    if (index < 0 || index >= m_tabs.size())
        return false;
    VsTab* tab = m_tabs.takeAt(index);
    const bool wasCurrent = tab == m_current;
    ++m_programmatic;
    m_bar->removeTab(index);
    --m_programmatic;
    m_current = m_tabs.value(m_bar->currentIndex());
    tab->detach();
    tab->deleteLater();
    // The owner must show the page of the tab that came forward in place of the removed one.
    if (wasCurrent && m_current)
        emit Activated(m_current);
    return true;
}

void jqVSTabCtl::clearTabs()
{
    ++m_programmatic;
    while (m_bar->count() > 0)
        m_bar->removeTab(m_bar->count() - 1);
    --m_programmatic;
    for (VsTab* tab : std::exchange(m_tabs, {})) {
        tab->detach();
        tab->deleteLater();
    }
    m_current = nullptr;
}

void jqVSTabCtl::moveTab(VsTab* tab, int index)
{
    const int from = indexOf(tab);
    if (from < 0)
        return;
    const int to = std::clamp(index, 1, int(m_tabs.size())) - 1;
    if (from == to)
        return;
    VsTab* current = m_current;
    m_tabs.move(from, to);
    ++m_programmatic;
    m_bar->moveTab(from, to);
    --m_programmatic;
    m_current = current;
}

void jqVSTabCtl::selectTab(VsTab* tab)
{
    const int index = indexOf(tab);
    if (index < 0)
        return;
    VsTab* old = m_current;
    if (old != tab) {
        ++m_programmatic;
        m_bar->setCurrentIndex(index);
        --m_programmatic;
        if (old)
            emit Deactivated(old);
    }
    // Selecting the tab in front again raises Activated once more, so that its owner can bring
    // its page back (after a window of its own has taken the focus, for one).
    emit Activated(tab);
}

void jqVSTabCtl::tabChanged(VsTab* tab)
{
    const int index = indexOf(tab);
    if (index < 0)
        return;
    m_bar->setTabText(index, tab->Caption());
    m_bar->setTabEnabled(index, tab->Enabled());
    m_bar->setTabToolTip(index, tab->ToolTipText());
}

void jqVSTabCtl::userPicked(int index)
{
    VsTab* old = m_current;
    m_current = index >= 0 ? m_tabs.value(index) : nullptr;
    if (old && old != m_current)
        emit Deactivated(old);
    if (m_current) {
        emit Activated(m_current);
        emit TabClick(m_current);
    }
}

void jqVSTabCtl::pickByKey(int index)
{
    if (index >= 0 && index != m_bar->currentIndex())
        m_bar->setCurrentIndex(index);
}

bool jqVSTabCtl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_bar || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const int count = int(m_tabs.size());
    if (count == 0)
        return false;
    // The enabled tab found by walking from the current one, wrapping at the ends.
    auto step = [&](int from, int direction) {
        for (int i = 1; i <= count; ++i) {
            const int candidate = ((from + direction * i) % count + count) % count;
            if (m_bar->isTabEnabled(candidate))
                return candidate;
        }
        return -1;
    };
    const bool ctrl = key->modifiers().testFlag(Qt::ControlModifier);
    const int current = m_bar->currentIndex();
    switch (key->key()) {
    case Qt::Key_Home:
        pickByKey(step(-1, 1));
        return true;
    case Qt::Key_End:
        pickByKey(step(count, -1));
        return true;
    case Qt::Key_Tab:
    case Qt::Key_PageDown:
        if (!ctrl)
            break;
        pickByKey(step(current, key->modifiers().testFlag(Qt::ShiftModifier) ? -1 : 1));
        return true;
    case Qt::Key_Backtab:
    case Qt::Key_PageUp:
        if (!ctrl)
            break;
        pickByKey(step(current, -1));
        return true;
    default:
        break;
    }
    return false;
}

#include "moc_jqVSTabCtl.cpp"
