#pragma once

#include <QEvent>
#include <QObject>
#include <QTest>
#include <QWidget>
#include <QWindow>

// Whether a click of the window system reaches the window, as a person's click does: Qt drops the
// clicks on a window that a modal window holds off before any of the window's own code sees them.
// The click itself goes no further than the window: no control under it acts on it.
inline bool takesClicks(QWidget* window)
{
    class Seen : public QObject
    {
    public:
        bool pressed = false;

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            const QEvent::Type type = event->type();
            pressed = pressed || type == QEvent::MouseButtonPress;
            return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
                   || type == QEvent::MouseButtonDblClick;
        }
    };
    QWindow* handle = window ? window->windowHandle() : nullptr;
    if (!handle || !window->isVisible())
        return false;
    Seen seen;
    handle->installEventFilter(&seen);
    QTest::mouseClick(handle, Qt::LeftButton, {}, QPoint(2, 2));
    handle->removeEventFilter(&seen);
    return seen.pressed;
}
