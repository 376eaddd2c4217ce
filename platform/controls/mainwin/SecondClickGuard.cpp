#include "SecondClickGuard.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>

namespace {

QPointer<SecondClickGuard> g_guard;

} // namespace

SecondClickGuard::SecondClickGuard(ulong pressTime, const QPointF& pressAt)
    : QObject(qApp), m_pressTime(pressTime), m_pressAt(pressAt)
{
    // The time stamps alone decide, never a timer: opening a long list may outlast any wait while
    // the second press still stands in the queue. The next press that is no part of the double click
    // removes the guard.
    qApp->installEventFilter(this);
}

void SecondClickGuard::afterClick(ulong pressTime, const QPointF& pressAt)
{
    if (!qApp)
        return;
    delete g_guard.data();
    g_guard = new SecondClickGuard(pressTime, pressAt);
}

bool SecondClickGuard::partOfTheDoubleClick(const QMouseEvent& event) const
{
    const QStyleHints* hints = QGuiApplication::styleHints();
    const ulong time = event.timestamp();
    return event.button() == Qt::LeftButton && time >= m_pressTime
           && time - m_pressTime < ulong(hints->mouseDoubleClickInterval())
           && (event.globalPosition() - m_pressAt).manhattanLength() <= hints->mouseDoubleClickDistance();
}

bool SecondClickGuard::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (partOfTheDoubleClick(*static_cast<QMouseEvent*>(event))) {
            m_swallowing = true;
            return true;
        }
        // Another click: the double click is over.
        deleteLater();
        qApp->removeEventFilter(this);
        return false;
    case QEvent::MouseButtonRelease:
        if (!m_swallowing)
            return false;
        if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) {
            qApp->removeEventFilter(this);
            deleteLater();
        }
        return true;
    default:
        return false;
    }
}

#include "moc_SecondClickGuard.cpp"
