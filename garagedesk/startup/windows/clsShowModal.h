#pragma once

#include "ISubclass.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

// Shows a form as a dialog of one owner: the owner is disabled while the form is up and the call
// returns once the form is hidden or destroyed, while every other window keeps working. The wait
// is a local event loop, so it costs no processor time.
class clsShowModal : public QObject, public ISubclass
{
    Q_OBJECT
    Q_INTERFACES(ISubclass)
public:
    explicit clsShowModal(QObject* parent = nullptr);

    void ShowModal(QWidget* form, QWidget* owner);

    int MsgResponse() override { return 1; }
    void setMsgResponse(int) override {}
    // Called when the form goes: the owner comes back before the form disappears.
    int WindowProc(qintptr hWnd, int iMsg, qintptr wParam, qintptr lParam) override;

private:
    QPointer<QWidget> m_owner;
};
