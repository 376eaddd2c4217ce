#pragma once

#include "ClassRegistrar.h"

// Each auditor registers itself from its own source file:
//
//     EQUIPAUDIT_CLASS(clsDj);   // serves "equipaudit.clsDj"
//
// The library's entry point hands every class so collected to the class registry.
class EquipAuditClass
{
public:
    EquipAuditClass(const char* className, ClassRegistrar::Factory factory);
};

#define EQUIPAUDIT_CLASS(Type) \
    static const EquipAuditClass equipAuditClass_##Type(#Type, &ClassRegistrar::make<Type>)
