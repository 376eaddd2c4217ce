#pragma once

#include "ClassRegistrar.h"

// The classes of this library register themselves from the source file of each class, so that the
// families of forms never share one list:
//
//     REPAIRFORMS_CLASS(Qx_Add);   // serves "repairforms.Qx_Add"
//
// The library's entry point hands every class so collected to the class registry; CMakeLists.txt
// names the same identifiers for the registration store.
class RepairFormsClass
{
public:
    RepairFormsClass(const char* className, ClassRegistrar::Factory factory);
};

#define REPAIRFORMS_CLASS(Type) \
    static const RepairFormsClass repairFormsClass_##Type(#Type, &ClassRegistrar::make<Type>)
