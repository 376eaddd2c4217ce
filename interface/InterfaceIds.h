#pragma once

#include <QList>
#include <QStringList>

class QObject;

// Interface identifiers of the shared interfaces. A component class lists the ones it implements
// with Q_INTERFACES; the class registry asks an object with qt_metacast(iid), so these strings are
// the contract between libraries that never link against each other.
#define GARAGEDESK_IID_IFormUI "garagedesk.IFormUI/1.0"
#define GARAGEDESK_IID_IDesignUI "garagedesk.IDesignUI/1.0"
#define GARAGEDESK_IID_IMessageUI "garagedesk.IMessageUI/1.0"
#define GARAGEDESK_IID_IFormToolUI "garagedesk.IFormToolUI/1.0"
#define GARAGEDESK_IID_IReportUI "garagedesk.IReportUI/1.0"
#define GARAGEDESK_IID_IPickerUI "garagedesk.IPickerUI/1.0"
#define GARAGEDESK_IID_IPropUI "garagedesk.IPropUI/1.0"
#define GARAGEDESK_IID_ICheckUI "garagedesk.ICheckUI/1.0"
#define GARAGEDESK_IID_IError "garagedesk.IError/1.0"
#define GARAGEDESK_IID_IToolUI "garagedesk.IToolUI/1.0"
#define GARAGEDESK_IID_ISmsUI "garagedesk.ISmsUI/1.0"
#define GARAGEDESK_IID_IExtPluginUI "garagedesk.IExtPluginUI/1.0"
#define GARAGEDESK_IID_IPlugUI "garagedesk._IPlugUI/1.0"
#define GARAGEDESK_IID_IUserFuncUI "garagedesk._IUserFuncUI/1.0"
#define GARAGEDESK_IID_ISubclass "garagedesk.ISubclass/1.0"

struct InterfaceId
{
    // The name under which plug-in scans look for the interface. Text-message channels and
    // add-ons are searched for as "_ISmsUI" and "_IExtPluginUI", so those two carry the
    // underscored name although their C++ classes are ISmsUI and IExtPluginUI.
    const char* name;
    const char* iid;
};

// Every shared interface, in a fixed order.
const QList<InterfaceId>& interfaceIds();

// The names (as in InterfaceId::name) of the interfaces that `object` implements, in the order
// of interfaceIds(); empty for a null object.
QStringList implementedInterfaces(QObject* object);
