/*
 * A tool button with a fixed key and style; as a separator it is disabled and paints a groove
 * instead of a caption. A left press records its time and place, and the release keeps m_releasing
 * set while the clicked handlers run. A handler that calls guardSecondClick during that time
 * passes the record on to SecondClickGuard.
 */
#include "NavToolbarButton.h"

#include "SecondClickGuard.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>

NavToolbarButton::NavToolbarButton(const QString& caption, const QString& key, int style, QWidget* parent)
    : QToolButton(parent)
    , m_key(key)
    , m_style(style)
{
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Disabled, a separator takes no clicks, and a caption given for it is dropped.
    if (isSeparator())
        setEnabled(false);
    else
        setText(caption);
}

void NavToolbarButton::setCaption(const QString& caption)
{
    if (isSeparator())
        return;
    setText(caption);
    updateGeometry();
}

QSize NavToolbarButton::sizeHint() const
{
    if (isSeparator())
        return {SeparatorWidth, DefaultHeight};
    // The constants are minimums: an own hint of 80 × 22 becomes 80 × 24.
    const QSize own = QToolButton::sizeHint();
    return {std::max(int(DefaultWidth), own.width()), std::max(int(DefaultHeight), own.height())};
}

void NavToolbarButton::guardSecondClick() const
{
    // A click the program made itself came with no press to time the rest from.
    if (m_releasing)
        SecondClickGuard::afterClick(m_pressTime, m_pressAt);
}

void NavToolbarButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressTime = event->timestamp();
        m_pressAt = event->globalPosition();
    }
    QToolButton::mousePressEvent(event);
}

void NavToolbarButton::mouseReleaseEvent(QMouseEvent* event)
{
    // What the click runs may close the list, and the button with it.
    const QPointer<NavToolbarButton> self(this);
    m_releasing = event->button() == Qt::LeftButton;
    QToolButton::mouseReleaseEvent(event);
    if (self)
        m_releasing = false;
}

void NavToolbarButton::paintEvent(QPaintEvent* event)
{
    if (!isSeparator()) {
        QToolButton::paintEvent(event);
        return;
    }
    QPainter p(this);
    // At 6 × 24 the dark line stands at x 2 and the light one at x 3, both from y 3 to y 20.
    const int mid = width() / 2;
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(mid - 1, 3, mid - 1, height() - 4);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(mid, 3, mid, height() - 4);
}

#include "moc_NavToolbarButton.cpp"
