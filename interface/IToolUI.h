#pragma once

#include "InterfaceIds.h"

#include <QString>
#include <QtPlugin>

class SystemObject;
class ToolParameters;
class IError;

// The interface of tools that a list or form offers (xt_objectstool). The editor creates the tool,
// calls Init with the offering program and the selected document id (0 or less when none), then
// Action, then Clear.
//
// Event, declared as a Qt signal by the tools that change a document:
//
//   void SendMessage(int hWnd, int msg, const QString& wParam, const QVariant& lParam);
//                                   // relayed like a form's SendMessage (FormMessage.h)
class IToolUI
{
public:
    virtual ~IToolUI() = default;

    virtual ToolParameters* Parameters() = 0;
    virtual void setParameters(ToolParameters* RHS) = 0;
    virtual bool Init(SystemObject* pcSystem, int plCzID, int plAutoID) = 0;
    virtual bool Clear() = 0;
    virtual QString Author() = 0;
    virtual QString Version() = 0;
    virtual QString FriendlyName() = 0;
    virtual QString Description() = 0;
    // Text is a free argument of the editor's; nothing is handed back through it.
    virtual bool Action(const QString& Text) = 0;
    virtual IError* Error() = 0;
};

Q_DECLARE_INTERFACE(IToolUI, GARAGEDESK_IID_IToolUI)
