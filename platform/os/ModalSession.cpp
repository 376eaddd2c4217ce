#include "ModalSession.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QWindow>

namespace {

// QWidget::isAncestorOf stops at window borders; a dialog parented to its owner is a window of
// its own and still gets disabled with it.
bool isOwnedBy(const QWidget* window, const QWidget* owner)
{
    for (const QWidget* w = window->parentWidget(); w; w = w->parentWidget()) {
        if (w == owner)
            return true;
    }
    return false;
}

} // namespace

ModalSession::ModalSession(QWidget* window, QWidget* owner)
    : m_window(window)
    , m_owner(owner ? owner->window() : nullptr)
{
    if (auto* dialog = qobject_cast<QDialog*>(window))
        connect(dialog, &QDialog::finished, this, [this](int code) { m_result = code; });
    connect(window, &QObject::destroyed, this, &ModalSession::stopWaiting);
}

ModalSession::~ModalSession()
{
    finish();
}

bool ModalSession::start()
{
    QWidget* window = m_window;
    m_oldModality = window->windowModality();
    window->setWindowModality(m_owner ? Qt::WindowModal : Qt::ApplicationModal);

    if (m_owner && !window->parentWidget()) {
        // A window without a parent only knows its owner through the window system's
        // transient-parent relation, which keeps it above the owner and lets Qt block the owner.
        window->winId();
        m_owner->winId();
        if (window->windowHandle() && m_owner->windowHandle()) {
            window->windowHandle()->setTransientParent(m_owner->windowHandle());
            m_setTransientParent = true;
        }
    }
    // Disabling a widget disables its children, so an owner that is also the window's parent
    // stays enabled and is held off by the modality alone.
    if (m_owner && !isOwnedBy(window, m_owner) && m_owner->isEnabled()) {
        m_owner->setEnabled(false);
        m_disabledOwner = true;
    }

    // A dialog shown again must not report the answer of its previous display.
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->setResult(0);
    window->installEventFilter(this);
    window->show();
    return isOpen();
}

void ModalSession::wait()
{
    if (!isOpen())
        return;
    QEventLoop loop;
    m_loop = &loop;
    loop.exec(QEventLoop::DialogExec);
    m_loop = nullptr;
}

void ModalSession::closeIfOpen()
{
    if (!isOpen())
        return;
    if (auto* dialog = qobject_cast<QDialog*>(m_window.data()))
        dialog->reject();
    if (isOpen())
        m_window->hide();
}

void ModalSession::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_window) {
        m_window->removeEventFilter(this);
        if (auto* dialog = qobject_cast<QDialog*>(m_window.data()))
            m_result = dialog->result();
        if (m_setTransientParent && m_window->windowHandle())
            m_window->windowHandle()->setTransientParent(nullptr);
        m_window->setWindowModality(m_oldModality);
    }
    if (m_owner) {
        if (m_disabledOwner)
            m_owner->setEnabled(true);
        m_owner->raise();
        m_owner->activateWindow();
    }
}

bool ModalSession::isOpen() const
{
    return m_window && m_window->isVisible();
}

int ModalSession::result() const
{
    return m_result;
}

bool ModalSession::eventFilter(QObject* watched, QEvent* event)
{
    // A minimised window gets a hide event too but stays visible; only a real hide ends the wait.
    if (watched == m_window && event->type() == QEvent::Hide && !m_window->isVisible())
        stopWaiting();
    return QObject::eventFilter(watched, event);
}

void ModalSession::stopWaiting()
{
    if (m_loop)
        m_loop->quit();
}

#include "moc_ModalSession.cpp"
