#pragma once

#include "InterfaceIds.h"

#include <QString>
#include <QtPlugin>

class SystemObject;
class ExtPluginParameters;
class IError;

// The interface of add-ons, run from add-on menu items and the add-on runner. Plug-in scans find
// it under the name "_IExtPluginUI" (InterfaceIds.h).
class IExtPluginUI
{
public:
    virtual ~IExtPluginUI() = default;

    virtual bool Init(SystemObject* pcSystem) = 0;
    virtual bool Clear() = 0;
    virtual bool Configure() = 0;
    // Named values a caller adds before Init; null when the add-on keeps none.
    virtual ExtPluginParameters* Parameters() = 0;
    // Callers pass an empty text; nothing is handed back through it.
    virtual bool Action(const QString& Text) = 0;
    virtual bool Help() = 0;
    virtual IError* Error() = 0;
    virtual QString Description() = 0;
    virtual QString FriendlyName() = 0;
    virtual QString Author() = 0;
};

Q_DECLARE_INTERFACE(IExtPluginUI, GARAGEDESK_IID_IExtPluginUI)
