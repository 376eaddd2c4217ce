#pragma once

#include "SecurityObject.h"
#include <QList>
#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QPointer>

#include <functional>

class Button2;
class QLabel;
class QLineEdit;
class QWidget;

// Locks the program until the signed-in user types the password again: every open window of the
// program is covered by a dimmed copy of itself and takes no input; the main window's cover holds
// the panel that asks for the password. Only that password, or leaving the program, ends the lock.
// Its controls are made when they are first needed: most runs never lock the screen.
class ScreenLock : public QObject
{
    Q_OBJECT

public:
    ScreenLock(QWidget* mainWindow, SecurityObject* security, std::function<void()> leave);

    void lock();
    // Unlocks when the typed password is the signed-in user's; otherwise says so and stays locked.
    bool unlock();
    bool isLocked() const;

    QLineEdit* txtPassword();
    QWidget* pic(int index);
    Button2* ImgBtn(int index);
    // The dimmed copy of a window's inner area, blended at 25 of 255 over the cover's colour.
    static QPixmap coverPicture(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Covered
    {
        QPointer<QWidget> window;
        QPointer<QLabel> cover;
        QList<QPointer<QWidget>> disabled;
    };
    void cover(QWidget* window, QLabel* coverLabel);
    void build();
    void buildPanel();

    QWidget* m_main;
    QPointer<SecurityObject> m_security;
    std::function<void()> m_leave;
    QLabel* m_cover = nullptr;        // pic(0)
    QLabel* m_panel = nullptr;        // pic(1)
    QLabel* m_copy = nullptr;         // pic(2)
    QLineEdit* m_password = nullptr;
    QMap<int, Button2*> m_buttons;
    QList<Covered> m_covered;
    bool m_dragging = false;
    QPoint m_dragStart;
};
