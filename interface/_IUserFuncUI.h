#pragma once

#include "InterfaceIds.h"

#include <QString>
#include <QVariant>
#include <QtPlugin>

class SystemObject;

// The interface of custom functions found in the plug-in folder. Style 1001 is a custom print
// function, any other value a custom function. What the two further Init arguments mean is the
// function's own business; the plug-in manager passes 0 and 0.
class _IUserFuncUI
{
public:
    virtual ~_IUserFuncUI() = default;

    virtual bool Init(SystemObject* pcSystem, const QVariant& pvArg1, const QVariant& pvArg2) = 0;
    virtual void Clear() = 0;
    virtual QString Name() = 0;
    virtual QString Description() = 0;
    virtual int Style() = 0;
};

Q_DECLARE_INTERFACE(_IUserFuncUI, GARAGEDESK_IID_IUserFuncUI)
