#pragma once

#include "InterfaceIds.h"

#include <QString>
#include <QtPlugin>

class QObject;
class SystemObject;
class ParameterCollection;
class IError;

// The interface of text-message channels. Plug-in scans find it under the name "_ISmsUI"
// (InterfaceIds.h). Callers: Init, then FriendlyName, Description, Setting, Send or Error, then
// Clear.
class ISmsUI
{
public:
    virtual ~ISmsUI() = default;

    virtual bool Init(SystemObject* pcSystem, int plProgID) = 0;
    // attended: show the channel's send window instead of sending at once.
    virtual bool Send(const QString& mobiles, const QString& content, const QString& sender,
                      bool attended, QObject* parameters) = 0;
    virtual bool Receive(const QString& mobiles, bool attended, QObject* parameters) = 0;
    virtual bool Clear() = 0;
    virtual bool Setting() = 0;
    virtual ParameterCollection* parameters() = 0;
    virtual void setParameters(ParameterCollection* RHS) = 0;
    virtual bool Help(const QString& command) = 0;
    virtual IError* Error() = 0;
    virtual QString Description() = 0;
    virtual QString FriendlyName() = 0;
};

Q_DECLARE_INTERFACE(ISmsUI, GARAGEDESK_IID_ISmsUI)
