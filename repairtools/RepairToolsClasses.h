#pragma once

#include "ClassRegistrar.h"

// Each tool registers itself from its own source file:
//
//     REPAIRTOOLS_CLASS(cQx_Zf);   // serves "repairtools.cQx_Zf"
//
// The library's entry point hands every class so collected to the class registry.
class RepairToolsClass
{
public:
    RepairToolsClass(const char* className, ClassRegistrar::Factory factory);
};

#define REPAIRTOOLS_CLASS(Type) \
    static const RepairToolsClass repairToolsClass_##Type(#Type, &ClassRegistrar::make<Type>)
