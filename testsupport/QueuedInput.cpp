/*
 * Queues a mouse press and release for the native window holding a widget; the widget sees them
 * once the event loop runs.
 */
#include "QueuedInput.h"

#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace QueuedInput {

void click(QWidget* widget)
{
    QWidget* top = widget->window();
    QWindow* window = top->windowHandle();
    // A widget whose top level has no native window yet gets nothing queued, and the caller is not
    // told.
    if (!window)
        return;
    const QPoint middle = widget->rect().center();
    const QPointF local = widget->mapTo(top, middle);
    const QPointF global = widget->mapToGlobal(middle);
    using Queued = QWindowSystemInterface::AsynchronousDelivery;
    QWindowSystemInterface::handleMouseEvent<Queued>(window, local, global, Qt::LeftButton, Qt::LeftButton,
                                                     QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<Queued>(window, local, global, Qt::NoButton, Qt::LeftButton,
                                                     QEvent::MouseButtonRelease);
}

} // namespace QueuedInput
