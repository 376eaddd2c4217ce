/*
 * Shows a header, the selected group's container below it and a button for each group at the
 * bottom. The group list drives it: an added group gets a button, a changed one has its button
 * refreshed and the layout redone, a removed one loses its button. A click and a call from outside
 * both select through setSelectedGroup, which updates the buttons, swaps the containers and then
 * signals. The selected group is the one source for the checked button, the header text and the
 * shown container, so it has to be set before any of them is refreshed.
 */
#include "NavPanel.h"

#include "FrameLines.h"

#include <QPainter>
#include <QToolButton>

namespace {
constexpr int BigButtonHeight = 30;
constexpr int SmallButtonSize = 28;
constexpr int IconPixels = 24;
}

NavPanel::NavPanel(QWidget* parent)
    : MainWinControl(parent)
    , m_groups(new NavGroups(this))
{
    setAutoFillBackground(true);
    connect(m_groups, &NavGroups::added, this, &NavPanel::addButton);
    connect(m_groups, &NavGroups::removing, this, &NavPanel::removeGroup);
}

void NavPanel::addButton(NavGroup* group)
{
    auto* button = new QToolButton(this);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(IconPixels, IconPixels));
    // refreshButton finds the button through this map, so the entry must exist before the first
    // refresh.
    m_buttons.insert(group, button);
    connect(button, &QToolButton::clicked, this, [this, group] {
        setSelectedGroup(group);
        // A click toggles a checkable button by itself. On the group already selected,
        // setSelectedGroup returns early, and this refresh checks the button again.
        refreshButton(group);
    });
    connect(group, &NavGroup::changed, this, [this, group] {
        refreshButton(group);
        // A group that becomes hidden cannot stay selected. The selection is dropped here
        // directly, without ActiveItemChanged.
        if (group == m_selected && !group->Visible()) {
            m_selected = nullptr;
            showContainer();
        }
        layoutChildren();
        update();
    });
    refreshButton(group);
    layoutChildren();
}

void NavPanel::removeGroup(NavGroup* group)
{
    // The button goes while the group still exists, as its click handler holds a bare pointer to
    // the group.
    delete m_buttons.take(group);
    if (m_selected == group) {
        // Nothing remains to navigate for a group that is gone; its container is simply hidden.
        if (QWidget* container = group->Container())
            container->hide();
        m_selected = nullptr;
    }
    layoutChildren();
    update();
}

void NavPanel::refreshButton(NavGroup* group)
{
    QToolButton* button = m_buttons.value(group);
    if (!button)
        return;
    button->setText(group->Caption());
    button->setToolTip(group->Caption());
    button->setIcon(group->Picture().isNull() ? QIcon() : QIcon(group->Picture()));
    button->setChecked(group == m_selected);
}

void NavPanel::setSelectedGroup(NavGroup* group)
{
    // A group that is not in the list, or is hidden, leaves the selection as it was; null clears
    // it.
    if (group && (m_groups->indexOf(group) == 0 || !group->Visible()))
        return;
    if (group == m_selected)
        return;
    NavGroup* previous = m_selected;
    // Set before the refreshes, which compare each group with m_selected to check or uncheck its
    // button.
    m_selected = group;
    if (previous)
        refreshButton(previous);
    if (group)
        refreshButton(group);
    showContainer();
    update();
    // Sent last, so a handler finds the new container already in place.
    emit ActiveItemChanged(group);
}

void NavPanel::setVisibleItems(int count)
{
    m_visibleItems = qMax(0, count);
    layoutChildren();
}

void NavPanel::setRedraw(bool redraw)
{
    m_redraw = redraw;
    setUpdatesEnabled(redraw);
    if (redraw) {
        layoutChildren();
        update();
    }
}

int NavPanel::headerHeight() const
{
    return fontMetrics().height() + 10;
}

QRect NavPanel::containerRect() const
{
    // Works upwards from the bottom border. With height 400, five visible groups and three big
    // buttons, 399 - 90 - 30 puts the end of the content at 279; the 30 is the row of small
    // buttons, left out when every visible group has a big one.
    int bottom = height() - 1;
    int shown = 0;
    for (NavGroup* group : m_groups->all())
        shown += group->Visible() ? 1 : 0;
    const int big = qMin(shown, m_visibleItems);
    bottom -= big * BigButtonHeight;
    if (shown > big)
        bottom -= SmallButtonSize + 2;
    const int top = headerHeight();
    return QRect(1, top, qMax(0, width() - 2), qMax(0, bottom - top));
}

void NavPanel::layoutChildren()
{
    const QRect content = containerRect();
    // Buttons start right below the content, at 279 in the example of containerRect, so both
    // methods must use the same heights.
    int y = content.bottom() + 1;
    int bigLeft = m_visibleItems;
    QList<QToolButton*> small;
    for (NavGroup* group : m_groups->all()) {
        QToolButton* button = m_buttons.value(group);
        if (!button)
            continue;
        // A hidden group does not use up one of the big places; the next visible group takes it.
        if (!group->Visible()) {
            button->hide();
            continue;
        }
        if (bigLeft > 0) {
            --bigLeft;
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setGeometry(1, y, qMax(0, width() - 2), BigButtonHeight);
            y += BigButtonHeight;
            button->show();
        } else {
            small.append(button);
        }
    }
    // The small buttons line up from the right edge, as many as fit; the rest wait for room. A
    // group without a picture shows its whole caption instead: a square cut of it says nothing.
    int right = width() - 1;
    // In a panel 200 wide, icon buttons start at x 171, 143 and so on, the first group rightmost.
    // Once one would pass the left edge, those after it lie further left still and are hidden too.
    for (QToolButton* button : small) {
        const bool picture = !button->icon().isNull();
        // Set before the width is worked out, because the size hint depends on the style.
        button->setToolButtonStyle(picture ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly);
        const int w = picture ? SmallButtonSize : qMax(SmallButtonSize, button->sizeHint().width());
        const int x = right - w;
        button->setGeometry(x, y + 1, w, SmallButtonSize);
        button->setVisible(x >= 1);
        right = x;
    }
    if (m_selected && m_selected->Container())
        m_selected->Container()->setGeometry(content);
}

void NavPanel::showContainer()
{
    QWidget* shown = m_selected ? m_selected->Container() : nullptr;
    for (NavGroup* group : m_groups->all()) {
        QWidget* container = group->Container();
        // Containers are compared, not groups, so one shared with the selected group stays
        // visible.
        if (container && container != shown)
            container->hide();
    }
    if (!shown)
        return;
    // Changing the parent hides a widget, so the geometry and show() have to come after it.
    if (shown->parentWidget() != this)
        shown->setParent(this);
    shown->setGeometry(containerRect());
    shown->show();
    shown->raise();
}

void NavPanel::resizeEvent(QResizeEvent* event)
{
    MainWinControl::resizeEvent(event);
    layoutChildren();
}

void NavPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& pal = palette();
    FrameLines::rect(painter, rect().adjusted(0, 0, -1, -1), pal.color(QPalette::Dark));

    // Starts inside the frame line and ends on the row just above the container.
    const QRect header(1, 1, width() - 2, headerHeight() - 1);
    // The header's own rectangle as the clip where the widget's clip is in pieces (see FrameLines).
    const bool pieces = FrameLines::clippedToPieces(painter);
    // The clip, font and pen set for the header must not reach the line drawn after restore().
    painter.save();
    if (pieces)
        painter.setClipRect(header, Qt::IntersectClip);
    QLinearGradient shade(header.topLeft(), header.bottomLeft());
    shade.setColorAt(0, pal.color(QPalette::Highlight).lighter(125));
    shade.setColorAt(1, pal.color(QPalette::Highlight));
    painter.fillRect(header, shade);
    if (m_selected) {
        QFont bold = font();
        bold.setBold(true);
        // Set before the caption is shortened, so that it is measured in bold; the 12 pixels taken
        // off the width are the 6 left free on each side.
        painter.setFont(bold);
        painter.setPen(pal.color(QPalette::HighlightedText));
        painter.drawText(header.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         painter.fontMetrics().elidedText(m_selected->Caption(), Qt::ElideRight,
                                                          header.width() - 12));
    }
    painter.restore();
    const QRect content = containerRect();
    FrameLines::horizontal(painter, 1, width() - 2, content.bottom() + 1, pal.color(QPalette::Mid));
}

#include "moc_NavPanel.cpp"
