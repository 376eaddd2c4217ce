#include "RepairPropsClasses.h"

#include <QString>

#include <utility>
#include <vector>

namespace {

struct PropsEntry
{
    QString classId;
    ClassRegistrar::Factory factory;
};

// A function-local list, so that registrations made while the library's statics are initialised
// never meet a list that is not constructed yet.
std::vector<PropsEntry>& propsEntries()
{
    static std::vector<PropsEntry> list;
    return list;
}

} // namespace

RepairPropsClass::RepairPropsClass(const char* className, ClassRegistrar::Factory factory)
{
    propsEntries().push_back({QStringLiteral("propspanel.") + QString::fromLatin1(className), std::move(factory)});
}

GARAGEDESK_REGISTER_CLASSES(registrar)
{
    for (const PropsEntry& entry : propsEntries())
        registrar->add(entry.classId, entry.factory);
}
