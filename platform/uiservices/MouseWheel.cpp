/*
 * Filters the wheel events of a window and its child widgets, adds up their angle deltas and turns
 * whole notches into steps of a clamped position. Attach installs the filter; Detach removes it
 * and drops the unfinished delta, while range and position outlive both.
 */
#include "MouseWheel.h"

#include <QWheelEvent>
#include <QWidget>

namespace {
constexpr int kNotch = 120;  // angle delta of one wheel notch
}

MouseWheel::MouseWheel(QObject* parent) : QObject(parent) {}

MouseWheel::~MouseWheel() { Detach(); }

void MouseWheel::Attach(QWidget* window)
{
    // The forms attach on every mouse move over the grid; the same window stays as it is.
    if (window && window == m_window)
        return;
    Detach();
    if (!window)
        return;
    m_window = window;
    watch(window);
    const QList<QWidget*> inner = window->findChildren<QWidget*>();
    for (QWidget* child : inner)
        watch(child);
}

void MouseWheel::watch(QWidget* widget)
{
    widget->installEventFilter(this);
    m_watched.append(widget);
}

void MouseWheel::Detach()
{
    for (const QPointer<QWidget>& widget : std::as_const(m_watched)) {
        // A QPointer turns null once its widget is destroyed, so widgets already gone are skipped.
        if (widget)
            widget->removeEventFilter(this);
    }
    m_watched.clear();
    m_window = nullptr;
    m_pendingDelta = 0;
}

void MouseWheel::setMinimum(int value)
{
    m_minimum = value;
    m_position = clamped(m_position);
}

void MouseWheel::setMaximum(int value)
{
    m_maximum = value;
    m_position = clamped(m_position);
}

void MouseWheel::setScrollRows(int position) { m_position = clamped(position); }

int MouseWheel::clamped(int position) const { return qMax(m_minimum, qMin(position, m_maximum)); }

bool MouseWheel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel || !m_window)
        return QObject::eventFilter(watched, event);

    auto* wheel = static_cast<QWheelEvent*>(event);
    m_pendingDelta += wheel->angleDelta().y();
    // The division truncates towards zero, so the remainder keeps its sign: a delta of -150 gives
    // -1 notch, moves the position up by one and leaves -30 pending.
    const int notches = m_pendingDelta / kNotch;
    m_pendingDelta -= notches * kNotch;
    if (notches != 0) {
        const int position = clamped(m_position - notches);
        if (position != m_position) {
            // Stored before the signal, so a slot that reads ScrollRows sees the new position.
            m_position = position;
            emit Wheel(m_position);
        }
    }
    wheel->accept();
    return true;  // the window must not scroll itself as well
}

#include "moc_MouseWheel.cpp"
