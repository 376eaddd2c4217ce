#pragma once

#include "InterfaceIds.h"

#include <QString>
#include <QtPlugin>

class SystemObject;
class CheckParameters;
class IError;

// The interface of auditors. The editor creates each auditor registered for a program, calls
// Init, sets cParameter()->ModeNumber, then Check; the first False stops the run.
// pemCheckAction follows CheckAction.h: 0 audits, any other value cancels the audit.
class ICheckUI
{
public:
    virtual ~ICheckUI() = default;

    // pbEnableLogger is optional in the original; omitting it switches logging off.
    virtual bool Init(SystemObject* poSystem, CheckParameters* objCheckParameters,
                      bool pbEnableLogger = false) = 0;
    virtual bool Clear() = 0;
    virtual bool IsCanCheck(int plProgID, int plID, int pemCheckAction) = 0;
    virtual bool Check(int plProgID, int plID, int pemCheckAction) = 0;
    virtual CheckParameters* cParameter() = 0;
    virtual void setCParameter(CheckParameters* RHS) = 0;
    virtual QString Author() = 0;
    virtual QString Version() = 0;
    virtual QString FriendlyName() = 0;
    virtual QString Description() = 0;
    virtual IError* Error() = 0;
};

Q_DECLARE_INTERFACE(ICheckUI, GARAGEDESK_IID_ICheckUI)
