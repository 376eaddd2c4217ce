#include "TextNotifyClasses.h"

#include <QString>

#include <utility>
#include <vector>

namespace {

struct TextNotifyEntry
{
    QString classId;
    ClassRegistrar::Factory factory;
};

// A function-local list, so that registrations made while the library's statics are initialised
// never meet a list that is not constructed yet.
std::vector<TextNotifyEntry>& textNotifyEntries()
{
    static std::vector<TextNotifyEntry> list;
    return list;
}

} // namespace

TextNotifyClass::TextNotifyClass(const char* className, ClassRegistrar::Factory factory)
{
    textNotifyEntries().push_back({QStringLiteral("textnotify.") + QString::fromLatin1(className), std::move(factory)});
}

GARAGEDESK_REGISTER_CLASSES(registrar)
{
    for (const TextNotifyEntry& entry : textNotifyEntries())
        registrar->add(entry.classId, entry.factory);
}
