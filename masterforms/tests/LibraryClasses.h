#pragma once

#include "ClassRegistry.h"

// This library's entry point: a test program links the library, so its classes are served from
// here rather than from a registration store.
extern "C" void garagedesk_register_classes(ClassRegistrar* registrar);

// Once per test program, before the first form or picker is asked for by its identifier.
inline void registerLibraryClasses()
{
    static const bool registered = [] {
        garagedesk_register_classes(&ClassRegistry::instance());
        return true;
    }();
    Q_UNUSED(registered)
}
