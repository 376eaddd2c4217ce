#pragma once

#include "InterfaceIds.h"

#include <QString>
#include <QtPlugin>

class SystemObject;
class ParameterCollection;
class IError;
class PluginInfo;

// The interface of run-point plug-ins (PluginInfo::Style is the run point: 100, 101, 301, 302).
// The program fills Parameters, sets System, calls Run with an empty text, reads Error and calls
// Clear. Configure and Description serve the plug-in manager; their place in the original
// interface is not known to us, so they follow the members whose order is.
class _IPlugUI
{
public:
    virtual ~_IPlugUI() = default;

    virtual QString Name() = 0;
    // Text is by reference in the original; nothing is handed back through it.
    virtual bool Run(const QString& Text) = 0;
    virtual void setSystem(SystemObject* RHS) = 0;
    virtual void Clear() = 0;
    virtual ParameterCollection* Parameters() = 0;
    virtual IError* Error() = 0;
    virtual PluginInfo* Info() = 0;
    virtual bool Configure() = 0;
    virtual QString Description() = 0;
};

Q_DECLARE_INTERFACE(_IPlugUI, GARAGEDESK_IID_IPlugUI)
