#include "EquipFormsClasses.h"

#include <QString>

#include <utility>
#include <vector>

namespace {

struct Entry
{
    QString classId;
    ClassRegistrar::Factory factory;
};

// A function-local list, so that registrations made while the library's statics are initialised
// never meet a list that is not constructed yet.
std::vector<Entry>& entries()
{
    static std::vector<Entry> list;
    return list;
}

} // namespace

EquipFormsClass::EquipFormsClass(const char* className, ClassRegistrar::Factory factory)
{
    entries().push_back({QStringLiteral("equipforms.") + QString::fromLatin1(className), std::move(factory)});
}

GARAGEDESK_REGISTER_CLASSES(registrar)
{
    for (const Entry& entry : entries())
        registrar->add(entry.classId, entry.factory);
}
