/*
 * Draws a block arrow as one filled path, with an optional layered shadow, shading and outline.
 * The setters store a value and ask for a repaint, so several changes in a row can be drawn
 * together at the next paint event. Painting works out the outline afresh from the current size
 * and direction, lays the shadow first and then the body over it. A control with no room for a
 * body draws nothing.
 */
#include "Arrow.h"

#include <QPainter>
#include <QPainterPath>

Arrow::Arrow(QWidget* parent)
    : MainWinControl(parent)
{
    // The pilots lying over an arrow take the clicks; the arrow itself is only drawn.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Arrow::setForeColor(qint64 color)
{
    m_foreColor = color;
    update();
}

void Arrow::setBackColor(qint64 color)
{
    m_backColor = color;
    update();
}

void Arrow::setArrowDirection(int direction)
{
    m_direction = direction;
    update();
}

void Arrow::setAppearance(int appearance)
{
    m_appearance = appearance;
    update();
}

void Arrow::setConstantAlpha(int alpha)
{
    m_alpha = alpha;
    update();
}

void Arrow::setBorderStyle(int style)
{
    m_borderStyle = style;
    update();
}

void Arrow::setShadowLength(int length)
{
    m_shadowLength = qMax(0, length);
    update();
}

void Arrow::setShadowStep(int step)
{
    m_shadowStep = step;
    update();
}

QPainterPath Arrow::arrowPath() const
{
    const int shadow = qMin(m_shadowLength, qMin(width(), height()) / 3);
    const QRectF box(0, 0, width() - shadow, height() - shadow);
    const bool horizontal = m_direction != PointDown && m_direction != PointUp;
    const qreal length = horizontal ? box.width() : box.height();
    const qreal cross = horizontal ? box.height() : box.width();
    if (length <= 0 || cross <= 0)
        return QPainterPath();

    // Drawn pointing right in a box of length x cross, then turned into place.
    const qreal shaft = qMax<qreal>(1.0, cross * 0.4);
    // The head is as long as the arrow is wide but takes at most half the length: a 100 x 20 box
    // gets a head of 20, a 30 x 20 box a head of 15.
    const qreal head = qMin(length * 0.5, cross);
    const qreal mid = cross / 2;
    QPainterPath path;
    path.moveTo(0, mid - shaft / 2);
    path.lineTo(length - head, mid - shaft / 2);
    path.lineTo(length - head, 0);
    path.lineTo(length, mid);
    path.lineTo(length - head, cross);
    path.lineTo(length - head, mid + shaft / 2);
    path.lineTo(0, mid + shaft / 2);
    path.closeSubpath();

    QTransform turn;
    switch (m_direction) {
    // The tip (length, mid) lands on (0, mid) here, on (mid, length) for down and on (mid, 0) for
    // up. Down and up exchange x and y, so length was taken from the box's height for them.
    case PointLeft: turn = QTransform(-1, 0, 0, 1, length, 0); break;
    case PointDown: turn = QTransform(0, 1, 1, 0, 0, 0); break;
    case PointUp: turn = QTransform(0, -1, 1, 0, 0, length); break;
    default: break;
    }
    return turn.map(path);
}

void Arrow::paintEvent(QPaintEvent*)
{
    const QPainterPath path = arrowPath();
    if (path.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before the shadow is drawn, so it fades shadow and body alike.
    if (m_alpha > 0 && m_alpha < 255)
        painter.setOpacity(m_alpha / 255.0);

    const QPalette& pal = palette();
    const QColor fore = colorFromNumber(m_foreColor, pal);
    if (m_shadowLength > 0) {
        const int steps = qMax(1, m_shadowStep);
        painter.setPen(Qt::NoPen);
        // The farthest layer goes first, and the layers overlap to darken the shadow near the
        // body. A length of 6 in 3 steps gives offsets 6, 4 and 2, each with alpha 32.
        for (int i = steps; i >= 1; --i) {
            const qreal offset = qreal(m_shadowLength) * i / steps;
            painter.setBrush(QColor(0, 0, 0, qMax(8, 96 / steps)));
            painter.drawPath(path.translated(offset, offset));
        }
    }

    if (m_appearance == 0) {
        painter.setBrush(fore);
    } else {
        const QRectF box = path.boundingRect();
        const bool horizontal = m_direction != PointDown && m_direction != PointUp;
        QLinearGradient shade(box.topLeft(), horizontal ? box.bottomLeft() : box.topRight());
        const QColor back = colorFromNumber(m_backColor, pal);
        shade.setColorAt(0, fore);
        shade.setColorAt(0.5, back);
        shade.setColorAt(1, fore);
        painter.setBrush(shade);
    }
    painter.setPen(m_borderStyle != 0 ? QPen(fore.darker(160), 1) : QPen(Qt::NoPen));
    painter.drawPath(path);
}

#include "moc_Arrow.cpp"
