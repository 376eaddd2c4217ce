#pragma once

#include "ClassRegistrar.h"

// Each auditor registers itself from its own source file:
//
//     REPAIRAUDIT_CLASS(clsQX);   // serves "repairaudit.clsQX"
//
// The library's entry point hands every class so collected to the class registry.
class RepairAuditClass
{
public:
    RepairAuditClass(const char* className, ClassRegistrar::Factory factory);
};

#define REPAIRAUDIT_CLASS(Type) \
    static const RepairAuditClass repairAuditClass_##Type(#Type, &ClassRegistrar::make<Type>)
