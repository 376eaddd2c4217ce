#pragma once

#include "InterfaceIds.h"

#include <QString>
#include <QVariant>
#include <QtPlugin>

class ParameterCollection;

// Messages relayed between open forms and host windows (FormMessage.h). The host calls PostMessage
// with exactly what a form or tool raised through SendMessage: hWnd the sender's program number,
// wMsg the message, wParam the record id as text, lParam the action. The result is answered 0 by
// every receiver.
//
// The parameter property is MessageParameters for the same reason as IDesignUI::DesignParameters:
// the forms that receive messages implement IDesignUI too.
class IMessageUI
{
public:
    virtual ~IMessageUI() = default;

    virtual ParameterCollection* MessageParameters() = 0;
    virtual void setMessageParameters(ParameterCollection* RHS) = 0;
    virtual int PostMessage(int hWnd, int wMsg, const QString& wParam, const QVariant& lParam) = 0;
};

Q_DECLARE_INTERFACE(IMessageUI, GARAGEDESK_IID_IMessageUI)
