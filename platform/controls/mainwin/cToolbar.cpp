/*
 * Keeps one child widget per entry of m_entries, a tool button or a separator line, and sets them
 * in a row from the left. AddButton and rebuildFromMenu both go through addEntry, which makes the
 * widget, ties a button's click to the entry's number and styles it. Changes end in requestLayout:
 * a visible toolbar is laid out at once, a hidden one sets m_layoutPending, which flushLayout
 * honours later. With a menu attached, eventFilter hears of its changes and either rebuilds the
 * row or refreshes the entries in place.
 */
#include "cToolbar.h"

#include <QActionEvent>
#include <QFrame>
#include <QMenu>
#include <QToolButton>

namespace {
constexpr int SeparatorWidth = 6;

// Parks each doubled marker as \x01 while single ones are removed, then turns it into one
// ampersand: "&Save && E&xit" becomes "Save & Exit".
QString plainCaption(QString text)
{
    // A mnemonic marker is no part of what a key or a hidden-item entry shows.
    return text.replace(QLatin1String("&&"), QLatin1String("\x01")).remove(QLatin1Char('&'))
        .replace(QLatin1Char('\x01'), QLatin1Char('&'));
}
}

cToolbar::cToolbar(QWidget* parent)
    : MainWinControl(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

cToolbar::~cToolbar()
{
    if (m_menu)
        m_menu->removeEventFilter(this);
}

void cToolbar::CreateToolbar(int IconSize, bool ShowCaptions, bool CaptionsBesideIcons, bool ToolTips)
{
    m_iconSize = qMax(0, IconSize);
    m_showCaptions = ShowCaptions;
    m_captionsBeside = CaptionsBesideIcons;
    m_toolTips = ToolTips;
    for (Entry& e : m_entries)
        styleButton(e);
    requestLayout();
}

void cToolbar::setDrawStyle(int style)
{
    m_drawStyle = style;
    for (Entry& e : m_entries)
        styleButton(e);
    requestLayout();
}

void cToolbar::SetImageList(const QList<QPixmap>& Images)
{
    m_images = Images;
    for (Entry& e : m_entries)
        styleButton(e);
    requestLayout();
}

int cToolbar::AddButton(const QString& Key, const QString& ToolTip, int Image, const QString& Caption, int Kind)
{
    if (!Key.isEmpty() && ButtonIndex(Key) >= 0)
        return -1;
    Entry e;
    e.key = Key;
    e.toolTip = ToolTip;
    e.image = Image;
    e.caption = Caption;
    e.kind = Kind;
    addEntry(e);
    requestLayout();
    return ButtonCount() - 1;
}

// The number caught by the click handler is the entry's position at this moment. Entries may
// therefore only be appended or cleared all together; taking one out of the middle would make the
// later buttons report wrong numbers.
void cToolbar::addEntry(Entry e)
{
    const int index = ButtonCount();
    if (e.kind == ButtonSeparator) {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        e.widget = line;
    } else {
        auto* button = new QToolButton(this);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCheckable(e.kind == ButtonCheck);
        connect(button, &QToolButton::clicked, this, [this, index] { clicked(index); });
        e.widget = button;
    }
    m_entries.append(e);
    styleButton(m_entries.last());
}

// Brings a button in line with its entry and the toolbar's settings, and can be run again after
// each change. Separators fail the cast and are left as they are.
void cToolbar::styleButton(Entry& e)
{
    auto* button = qobject_cast<QToolButton*>(e.widget);
    if (!button)
        return;
    button->setAutoRaise(m_drawStyle != StyleRaised);
    button->setText(e.caption);
    button->setToolTip(m_toolTips ? (e.toolTip.isEmpty() ? plainCaption(e.caption) : e.toolTip) : QString());
    // With 10 pictures the numbers 0 to 9 qualify; -1 or 10 leaves the button with its text, even
    // when captions are switched off. An icon size of 0 does the same for every button.
    const bool picture = e.image >= 0 && e.image < m_images.size() && m_iconSize > 0;
    button->setIcon(picture ? QIcon(m_images.at(e.image)) : QIcon());
    button->setIconSize(QSize(m_iconSize, m_iconSize));
    if (!picture || e.action)
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    else if (!m_showCaptions || e.caption.isEmpty())
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    else
        button->setToolButtonStyle(m_captionsBeside ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon);
    // A menu entry mirrors its action, so a state set through SetButtonEnabled or SetButtonChecked
    // lasts only until the next styling. Checkable goes first because a button that is not
    // checkable ignores setChecked.
    if (e.action) {
        button->setEnabled(e.action->isEnabled());
        button->setCheckable(e.action->isCheckable());
        button->setChecked(e.action->isChecked());
    }
}

void cToolbar::clicked(int index)
{
    const Entry* e = entry(index);
    if (!e)
        return;
    if (QAction* action = e->action) {
        auto* button = qobject_cast<QToolButton*>(e->widget);
        if (QMenu* sub = action->menu()) {
            // popup returns at once, so the button is held down here and let up when the sub-menu
            // closes. Each click connects anew; the single-shot connection keeps handlers from
            // piling up.
            button->setDown(true);
            const QPointer<QToolButton> held(button);
            connect(sub, &QMenu::aboutToHide, button, [held] {
                if (held)
                    held->setDown(false);
            }, Qt::SingleShotConnection);
            sub->popup(button->mapToGlobal(QPoint(0, button->height())));
        } else {
            action->trigger();
        }
    }
    emit ButtonClick(index);
}

void cToolbar::CreateFromMenu(QMenu* Menu)
{
    if (m_menu)
        m_menu->removeEventFilter(this);
    m_menu = Menu;
    if (m_menu)
        m_menu->installEventFilter(this);
    rebuildFromMenu();
}

void cToolbar::rebuildFromMenu()
{
    for (Entry& e : m_entries)
        delete e.widget;
    m_entries.clear();
    if (m_menu) {
        for (QAction* action : m_menu->actions()) {
            Entry e;
            e.action = action;
            e.key = action->objectName();
            e.caption = action->text();
            e.kind = action->isSeparator() ? ButtonSeparator : ButtonNormal;
            // A menu separator is not shown but keeps its number, so that button numbers match
            // positions in the menu's action list: in File, separator, Help, the last is button 2.
            e.visible = action->isVisible() && !action->isSeparator();
            addEntry(e);
        }
    }
    requestLayout();
}

// Refreshes entries in place, so numbers and click handlers stay valid. Captions and visibility
// set through SetButtonCaption or SetButtonVisible give way to the action's.
void cToolbar::syncFromMenu()
{
    for (Entry& e : m_entries) {
        if (!e.action)
            continue;
        e.caption = e.action->text();
        e.visible = e.action->isVisible() && !e.action->isSeparator();
        styleButton(e);
    }
    requestLayout();
}

bool cToolbar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_menu) {
        switch (event->type()) {
        case QEvent::ActionAdded:
        case QEvent::ActionRemoved:
            // The removed action is still listed while its event is delivered.
            QMetaObject::invokeMethod(this, [this] {
                // By the time this runs the menu may be gone or let go, and a rebuild without one
                // would delete buttons added since with AddButton.
                if (m_menu)
                    rebuildFromMenu();
            }, Qt::QueuedConnection);
            break;
        case QEvent::ActionChanged:
            syncFromMenu();
            break;
        default:
            break;
        }
    }
    return MainWinControl::eventFilter(watched, event);
}

void cToolbar::DestroyToolbar()
{
    if (m_menu)
        m_menu->removeEventFilter(this);
    m_menu = nullptr;
    for (Entry& e : m_entries)
        delete e.widget;
    m_entries.clear();
    // Items left in this list would still act by number on whatever buttons are added next.
    if (m_overflow)
        m_overflow->clear();
    requestLayout();
}

const cToolbar::Entry* cToolbar::entry(int index) const
{
    return index >= 0 && index < m_entries.size() ? &m_entries.at(index) : nullptr;
}

QAbstractButton* cToolbar::entryButton(int index) const
{
    const Entry* e = entry(index);
    return e ? qobject_cast<QAbstractButton*>(e->widget) : nullptr;
}

QAbstractButton* cToolbar::button(int index) const
{
    return entryButton(index);
}

QString cToolbar::ButtonKey(int Index) const
{
    const Entry* e = entry(Index);
    return e ? e->key : QString();
}

// An empty key finds nothing. Menu entries are not checked for duplicate keys; among equal ones
// the first wins.
int cToolbar::ButtonIndex(const QString& Key) const
{
    if (Key.isEmpty())
        return -1;
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).key.compare(Key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString cToolbar::ButtonCaption(int Index) const
{
    const Entry* e = entry(Index);
    return e ? e->caption : QString();
}

void cToolbar::SetButtonCaption(int Index, const QString& Caption)
{
    if (Index < 0 || Index >= m_entries.size())
        return;
    m_entries[Index].caption = Caption;
    styleButton(m_entries[Index]);
    requestLayout();
}

// Tells what was asked for, not what fits: a button cut off by the width still counts as visible.
bool cToolbar::ButtonVisible(int Index) const
{
    const Entry* e = entry(Index);
    return e && e->visible;
}

void cToolbar::SetButtonVisible(int Index, bool Visible)
{
    if (Index < 0 || Index >= m_entries.size())
        return;
    m_entries[Index].visible = Visible;
    requestLayout();
}

bool cToolbar::ButtonEnabled(int Index) const
{
    const Entry* e = entry(Index);
    return e && e->widget->isEnabled();
}

void cToolbar::SetButtonEnabled(int Index, bool Enabled)
{
    if (const Entry* e = entry(Index))
        e->widget->setEnabled(Enabled);
}

bool cToolbar::ButtonChecked(int Index) const
{
    QAbstractButton* b = entryButton(Index);
    return b && b->isChecked();
}

// setChecked does not emit clicked, so no ButtonClick follows.
void cToolbar::SetButtonChecked(int Index, bool Checked)
{
    if (QAbstractButton* b = entryButton(Index))
        b->setChecked(Checked);
}

// Adds the spacing after the last entry too: widths 20 and 30 with a separator between give 21 + 7
// + 31 = 59, one pixel more than layoutButtons needs.
int cToolbar::ToolbarWidth() const
{
    int total = 0;
    for (const Entry& e : m_entries) {
        if (!e.visible)
            continue;
        total += (e.kind == ButtonSeparator ? SeparatorWidth : e.widget->sizeHint().width()) + spacing();
    }
    return total;
}

int cToolbar::ToolbarHeight() const
{
    int tallest = m_iconSize + 6;
    for (const Entry& e : m_entries) {
        if (e.visible && e.kind != ButtonSeparator)
            tallest = qMax(tallest, e.widget->sizeHint().height());
    }
    return tallest;
}

QSize cToolbar::sizeHint() const
{
    return QSize(ToolbarWidth(), ToolbarHeight());
}

QSize cToolbar::minimumSizeHint() const
{
    // Zero width lets a layout squeeze the toolbar below its hint, which is how buttons come to be
    // cut off.
    return QSize(0, ToolbarHeight());
}

void cToolbar::requestLayout()
{
    // While hidden the buttons are placed when the toolbar is shown (or asked which are cut off),
    // so that a run of AddButton calls measures and places them once.
    if (isVisible())
        layoutButtons();
    else
        m_layoutPending = true;
    updateGeometry();
}

void cToolbar::flushLayout() const
{
    if (m_layoutPending)
        const_cast<cToolbar*>(this)->layoutButtons();
}

void cToolbar::layoutButtons()
{
    m_layoutPending = false;
    const int rowHeight = height() > 0 ? height() : ToolbarHeight();
    int x = 0;
    for (Entry& e : m_entries) {
        if (!e.visible) {
            e.cut = false;
            e.widget->hide();
            continue;
        }
        const int w = e.kind == ButtonSeparator ? SeparatorWidth : e.widget->sizeHint().width();
        // x stays put when an entry is cut, so a narrower one further on may still fit. In a width
        // of 50, buttons of 30, 30 and 15 give the first at 0, the second cut (31 + 30 > 50) and
        // the third at 31.
        e.cut = x + w > width();
        if (e.cut) {
            e.widget->hide();
            continue;
        }
        e.widget->setGeometry(x, 0, w, rowHeight);
        e.widget->show();
        x += w + spacing();
    }
}

QList<int> cToolbar::hiddenButtons() const
{
    // The cut flags are out of date while a layout is pending.
    flushLayout();
    QList<int> cut;
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).cut)
            cut.append(i);
    }
    return cut;
}

QMenu* cToolbar::hiddenItemsMenu() const
{
    if (!m_overflow) {
        m_overflow = new QMenu(const_cast<cToolbar*>(this));
        m_overflow->setObjectName(QStringLiteral("hiddenItems"));
    }
    return m_overflow;
}

void cToolbar::ShowHiddenItems(int X, int Y)
{
    hiddenItemsMenu()->clear();
    for (int i : hiddenButtons()) {
        const Entry& e = m_entries.at(i);
        if (e.kind == ButtonSeparator) {
            if (!m_overflow->isEmpty())
                m_overflow->addSeparator();
            continue;
        }
        if (e.action) {
            // A menu entry drops its own sub-menu from the list.
            m_overflow->addAction(e.action);
            continue;
        }
        QAction* item = m_overflow->addAction(plainCaption(e.caption.isEmpty() ? e.toolTip : e.caption));
        if (e.image >= 0 && e.image < m_images.size())
            item->setIcon(QIcon(m_images.at(e.image)));
        item->setEnabled(e.widget->isEnabled());
        // The handler keeps the number, not the entry, so entryButton checks it again. Toggling
        // comes first because a clicked check button has also changed by the time ButtonClick goes
        // out; toggle itself does not emit clicked.
        connect(item, &QAction::triggered, this, [this, i] {
            if (QAbstractButton* b = entryButton(i); b && b->isCheckable())
                b->toggle();
            emit ButtonClick(i);
        });
    }
    if (!m_overflow->isEmpty())
        m_overflow->popup(QPoint(X, Y));
}

bool cToolbar::event(QEvent* event)
{
    // A button whose size changed (a new caption, a new picture) asks its parent for room.
    if (event->type() == QEvent::LayoutRequest)
        requestLayout();
    return MainWinControl::event(event);
}

void cToolbar::resizeEvent(QResizeEvent* event)
{
    MainWinControl::resizeEvent(event);
    // Which entries are cut depends on the width, so a resize places them afresh without going
    // through requestLayout.
    layoutButtons();
}

void cToolbar::showEvent(QShowEvent* event)
{
    flushLayout();
    MainWinControl::showEvent(event);
}

#include "moc_cToolbar.cpp"
