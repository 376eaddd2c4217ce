/*
 * Lets the user drag a bar across its parent. A press shows a ghost bar and grabs the keyboard,
 * mouse moves shift only the ghost, and the release moves the splitter itself and emits Moved.
 * Both release and Escape finish through endDrag, which hides the ghost and gives the keyboard
 * back. Ghost and final place use the same clampedPosition, so the bar lands where the ghost was
 * shown for that pointer position.
 */
#include "Splitter.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

Splitter::Splitter(QWidget* parent)
    : QWidget(parent)
{
    setOrientation(Qt::Vertical);
}

Splitter::~Splitter()
{
    // The ghost is a child of the parent widget, not of the splitter, so it would outlive the
    // splitter. If the parent has already deleted it, the QPointer is null and this does nothing.
    delete m_ghost;
}

void Splitter::setOrientation(Qt::Orientation orientation)
{
    m_orientation = orientation;
    setCursor(orientation == Qt::Vertical ? Qt::SplitHCursor : Qt::SplitVCursor);
}

int Splitter::position() const
{
    return m_orientation == Qt::Vertical ? x() : y();
}

int Splitter::clampedPosition(int pos) const
{
    int low = 0;
    int high = pos;
    if (const QWidget* p = parentWidget())
        high = m_orientation == Qt::Vertical ? p->width() - width() : p->height() - height();
    if (m_minimum >= 0)
        low = std::max(low, m_minimum);
    if (m_maximum >= 0)
        high = std::min(high, m_maximum);
    // The lower limit wins when the two cross, which also keeps std::clamp's bounds in order. With
    // a parent 300 wide, a bar 4 wide and Minimum 50, the range is 50 to 296: 20 becomes 50 and
    // 500 becomes 296.
    high = std::max(high, low);
    return std::clamp(pos, low, high);
}

int Splitter::pointerPosition(const QMouseEvent* event) const
{
    const QPoint inParent = mapToParent(event->position().toPoint());
    return m_orientation == Qt::Vertical ? inParent.x() : inParent.y();
}

void Splitter::showGhost(int pos)
{
    QWidget* p = parentWidget();
    if (!p)
        return;
    if (!m_ghost) {
        m_ghost = new QWidget(p);
        m_ghost->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_ghost->setAutoFillBackground(true);
        QPalette pal = m_ghost->palette();
        pal.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
        m_ghost->setPalette(pal);
    }
    m_ghostPos = pos;
    const QRect here = geometry();
    m_ghost->setGeometry(m_orientation == Qt::Vertical ? QRect(pos, here.y(), here.width(), here.height())
                                                       : QRect(here.x(), pos, here.width(), here.height()));
    m_ghost->show();
    m_ghost->raise();
}

void Splitter::endDrag()
{
    m_dragging = false;
    if (m_ghost)
        m_ghost->hide();
    releaseKeyboard();
}

void Splitter::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_dragging = true;
    // Keeps the bar from jumping to the pointer: grabbed at 203 with its edge at 200, the offset
    // is 3, and a pointer at 250 puts the edge at 247.
    m_grabOffset = pointerPosition(event) - position();
    // Escape must reach the splitter while the mouse is held, wherever the focus is.
    grabKeyboard();
    showGhost(position());
    event->accept();
}

void Splitter::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    showGhost(clampedPosition(pointerPosition(event) - m_grabOffset));
}

void Splitter::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    const int target = clampedPosition(pointerPosition(event) - m_grabOffset);
    endDrag();
    // Measured before the move, since position() reads the splitter's current place.
    const int distance = target - position();
    if (m_orientation == Qt::Vertical)
        move(target, y());
    else
        move(x(), target);
    emit Moved(distance != 0, distance);
}

void Splitter::keyPressEvent(QKeyEvent* event)
{
    if (m_dragging && event->key() == Qt::Key_Escape) {
        endDrag();
        return;
    }
    QWidget::keyPressEvent(event);
}

#include "moc_Splitter.cpp"
