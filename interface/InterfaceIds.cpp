/*
 * Lists the shared interfaces by name and identifier, and tests an object against that list at run
 * time.
 */
#include "InterfaceIds.h"

#include <QObject>

const QList<InterfaceId>& interfaceIds()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid for callers.
    static const QList<InterfaceId> ids = {
        {"IFormUI", GARAGEDESK_IID_IFormUI},
        {"IDesignUI", GARAGEDESK_IID_IDesignUI},
        {"IMessageUI", GARAGEDESK_IID_IMessageUI},
        {"IFormToolUI", GARAGEDESK_IID_IFormToolUI},
        {"IReportUI", GARAGEDESK_IID_IReportUI},
        {"IPickerUI", GARAGEDESK_IID_IPickerUI},
        {"IPropUI", GARAGEDESK_IID_IPropUI},
        {"ICheckUI", GARAGEDESK_IID_ICheckUI},
        {"IError", GARAGEDESK_IID_IError},
        {"IToolUI", GARAGEDESK_IID_IToolUI},
        {"_ISmsUI", GARAGEDESK_IID_ISmsUI},
        {"_IExtPluginUI", GARAGEDESK_IID_IExtPluginUI},
        {"_IPlugUI", GARAGEDESK_IID_IPlugUI},
        {"_IUserFuncUI", GARAGEDESK_IID_IUserFuncUI},
        {"ISubclass", GARAGEDESK_IID_ISubclass},
    };
    return ids;
}

QStringList implementedInterfaces(QObject* object)
{
    QStringList names;
    if (!object)
        return names;
    for (const InterfaceId& id : interfaceIds()) {
        // qt_metacast answers non-null only for identifiers that the class or one of its bases
        // names in Q_INTERFACES; inheriting the C++ interface alone is not enough.
        if (object->qt_metacast(id.iid))
            names << QString::fromLatin1(id.name);
    }
    return names;
}

#include "moc_PluginInfo.cpp"
