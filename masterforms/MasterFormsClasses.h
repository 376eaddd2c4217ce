#pragma once

#include "ClassRegistrar.h"

// The classes of this library register themselves from the source file of each class, so that the
// families of forms never share one list:
//
//     MASTERFORMS_CLASS(Car);   // serves "masterforms.Car"
//
// The library's entry point hands every class so collected to the class registry.
class MasterFormsClass
{
public:
    MasterFormsClass(const char* className, ClassRegistrar::Factory factory);
};

#define MASTERFORMS_CLASS(Type) \
    static const MasterFormsClass masterFormsClass_##Type(#Type, &ClassRegistrar::make<Type>)
