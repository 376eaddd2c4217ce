#pragma once

#include "ClassRegistrar.h"

// Each form registers itself from its own source file:
//
//     EQUIPFORMS_CLASS(GJJY_S);   // serves "equipforms.GJJY_S"
//
// The library's entry point hands every class so collected to the class registry.
class EquipFormsClass
{
public:
    EquipFormsClass(const char* className, ClassRegistrar::Factory factory);
};

#define EQUIPFORMS_CLASS(Type) \
    static const EquipFormsClass equipFormsClass_##Type(#Type, &ClassRegistrar::make<Type>)
