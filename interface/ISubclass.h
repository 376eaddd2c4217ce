#pragma once

#include "InterfaceIds.h"

#include <QtGlobal>
#include <QtPlugin>

// The callback of a window-message hook: the hook calls WindowProc for each message attached to
// the callback. MsgResponse tells the hook how the callback answers.
class ISubclass
{
public:
    virtual ~ISubclass() = default;

    virtual int MsgResponse() = 0;
    virtual void setMsgResponse(int RHS) = 0;
    virtual int WindowProc(qintptr hWnd, int iMsg, qintptr wParam, qintptr lParam) = 0;
};

Q_DECLARE_INTERFACE(ISubclass, GARAGEDESK_IID_ISubclass)
