#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QEventLoop;

// One modal display of a window over an owner: blocks and disables the owner while the window is
// up and puts everything back when the session ends, also when the window destroyed itself.
class ModalSession : public QObject
{
    Q_OBJECT
public:
    ModalSession(QWidget* window, QWidget* owner);
    ~ModalSession() override;

    // Shows the window; false when it is not up afterwards (it closed itself while loading).
    bool start();
    // Runs the program's events until the window is hidden or destroyed.
    void wait();
    // Closes a window that is still up, as a cancel would.
    void closeIfOpen();
    // Ends the display: the owner is enabled again and brought to the front.
    void finish();

    bool isOpen() const;
    int result() const;
    QWidget* window() const { return m_window; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stopWaiting();

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_owner;
    QEventLoop* m_loop = nullptr;
    Qt::WindowModality m_oldModality = Qt::NonModal;
    bool m_disabledOwner = false;
    bool m_setTransientParent = false;
    bool m_finished = false;
    int m_result = 0;
};
