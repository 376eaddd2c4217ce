/*
 * Keeps a row of buttons in the order they were added and places them itself, without a QLayout.
 * Adding, hiding or showing a button leads to arrangeSoon, which either runs Arrange at once or
 * sets m_pending. A pending arrange is carried out by SetRedraw(true), or by showEvent if redraw
 * is on. Arrange and sizeHint must count margins, widths and heights alike, or the bar would ask
 * for a size its row does not fit.
 */
#include "NavToolbar.h"

#include "KeyedItems.h"
#include "NavToolbarButton.h"

#include <QEvent>

#include <algorithm>
#include <utility>

namespace {

constexpr int kMargin = 2;

}  // namespace

NavToolbar::NavToolbar(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

NavToolbarButton* NavToolbar::AddButton(const QString& caption, const QString& key)
{
    // Only real keys must be unique. The empty key finds no button, so several may share it.
    if (!key.isEmpty() && Button(key))
        return nullptr;
    return add(caption, key, NavToolbarButton::Default);
}

NavToolbarButton* NavToolbar::AddSeparator()
{
    return add(QString(), QString(), NavToolbarButton::Separator);
}

NavToolbarButton* NavToolbar::add(const QString& caption, const QString& key, int style)
{
    auto* button = new NavToolbarButton(caption, key, style, this);
    button->installEventFilter(this);
    connect(button, &QToolButton::clicked, this, [this, button] { emit ButtonClick(button); });
    // Listed before show(), because the ShowToParent event that show() sends makes the filter
    // arrange the row, and the new button must be in it.
    m_buttons.append(button);
    // A child created under a parent already visible stays hidden until shown, and Arrange skips
    // hidden buttons.
    button->show();
    arrangeSoon();
    return button;
}

NavToolbarButton* NavToolbar::Button(const QString& key) const
{
    return KeyedItems::find(m_buttons, key);
}

NavToolbarButton* NavToolbar::Button(int position) const
{
    if (position < 1 || position > m_buttons.size())
        return nullptr;
    return m_buttons.at(position - 1);
}

void NavToolbar::Clear()
{
    // The member list is emptied first, and each filter removed before hide(), so hiding the old
    // buttons does not arrange the row once for each.
    const QList<NavToolbarButton*> old = std::exchange(m_buttons, {});
    for (NavToolbarButton* b : old) {
        b->removeEventFilter(this);
        b->hide();
        // Deferred because Clear may be called from a ButtonClick handler, while the clicked
        // button is still handling its release.
        b->deleteLater();
    }
    updateGeometry();
}

void NavToolbar::Arrange()
{
    m_pending = false;
    // One row height for all, so that a caption in a taller font does not stagger the row.
    int height = NavToolbarButton::DefaultHeight;
    // Hidden buttons count too, so hiding the tallest one does not change the row's height.
    for (const NavToolbarButton* b : m_buttons)
        height = std::max(height, b->sizeHint().height());
    // With three buttons of 56 pixels and the second hidden, the others go to x 2 and x 58.
    int left = kMargin;
    for (NavToolbarButton* b : m_buttons) {
        if (b->isHidden())
            continue;
        const int width = b->sizeHint().width();
        b->setGeometry(left, kMargin, width, height);
        left += width;
    }
    updateGeometry();
}

void NavToolbar::SetRedraw(bool on)
{
    m_redraw = on;
    setUpdatesEnabled(on);
    if (on && m_pending)
        Arrange();
}

void NavToolbar::arrangeSoon()
{
    // While hidden the buttons are placed when the bar is shown, so that a list adding its buttons
    // one by one measures and places them once, not once more for every button added.
    if (m_redraw && isVisible())
        Arrange();
    else
        m_pending = true;
}

void NavToolbar::showEvent(QShowEvent* event)
{
    if (m_redraw && m_pending)
        Arrange();
    QWidget::showEvent(event);
}

QSize NavToolbar::sizeHint() const
{
    // Two visible buttons of 56 × 24 give 116 × 28, margins included; a hidden one adds to the
    // height only.
    int width = 2 * kMargin;
    int height = 0;
    for (const NavToolbarButton* b : m_buttons) {
        const QSize size = b->sizeHint();
        height = std::max(height, size.height());
        if (!b->isHidden())
            width += size.width();
    }
    if (height == 0)
        height = NavToolbarButton::DefaultHeight;
    return {width, height + 2 * kMargin};
}

bool NavToolbar::eventFilter(QObject* watched, QEvent* event)
{
    // These two events tell of a button's own hiding or showing, not of the whole bar's, which
    // leaves the row as it is.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        arrangeSoon();
    return QWidget::eventFilter(watched, event);
}

#include "moc_NavToolbar.cpp"
