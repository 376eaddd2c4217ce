#include "RepairFormsClasses.h"

#include <QString>

#include <utility>
#include <vector>

namespace {

using Registration = std::pair<QString, ClassRegistrar::Factory>;

// Local to a function, so that a class registering itself while the library's statics are
// initialised never meets a list that is not constructed yet.
std::vector<Registration>& registrations()
{
    static std::vector<Registration> list;
    return list;
}

} // namespace

RepairFormsClass::RepairFormsClass(const char* className, ClassRegistrar::Factory factory)
{
    registrations().emplace_back(QStringLiteral("repairforms.") + QString::fromLatin1(className), std::move(factory));
}

GARAGEDESK_REGISTER_CLASSES(registrar)
{
    for (const auto& [classId, factory] : registrations())
        registrar->add(classId, factory);
}
