#include "RepairToolsClasses.h"

#include <QString>

#include <utility>
#include <vector>

namespace {

struct RepairToolsEntry
{
    QString classId;
    ClassRegistrar::Factory factory;
};

// A function-local list, so that registrations made while the library's statics are initialised
// never meet a list that is not constructed yet.
std::vector<RepairToolsEntry>& repairToolsEntries()
{
    static std::vector<RepairToolsEntry> list;
    return list;
}

} // namespace

RepairToolsClass::RepairToolsClass(const char* className, ClassRegistrar::Factory factory)
{
    repairToolsEntries().push_back({QStringLiteral("repairtools.") + QString::fromLatin1(className), std::move(factory)});
}

GARAGEDESK_REGISTER_CLASSES(registrar)
{
    for (const RepairToolsEntry& entry : repairToolsEntries())
        registrar->add(entry.classId, entry.factory);
}
