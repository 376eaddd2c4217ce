#include "Registry.h"

#include "ClassRegistry.h"

// HKEY_CLASSES_ROOT holds nothing of its own here: a class identifier counts as a key there when
// the class registry can create it.
bool Registry::classIsRegistered(const QString& classId)
{
    return ClassRegistry::instance().isRegistered(classId);
}
