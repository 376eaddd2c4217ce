#pragma once

#include "ClassRegistrar.h"

// Each panel registers itself from its own source file:
//
//     REPAIRPROPS_CLASS(QXLS);   // serves "propspanel.QXLS"
//
// The library's entry point hands every class so collected to the class registry.
class RepairPropsClass
{
public:
    RepairPropsClass(const char* className, ClassRegistrar::Factory factory);
};

#define REPAIRPROPS_CLASS(Type) \
    static const RepairPropsClass repairPropsClass_##Type(#Type, &ClassRegistrar::make<Type>)
