#pragma once

#include "ClassRegistrar.h"

// Each tool registers itself from its own source file:
//
//     TEXTNOTIFY_CLASS(SMSSend);   // serves "textnotify.SMSSend"
//
// The library's entry point hands every class so collected to the class registry.
class TextNotifyClass
{
public:
    TextNotifyClass(const char* className, ClassRegistrar::Factory factory);
};

#define TEXTNOTIFY_CLASS(Type) \
    static const TextNotifyClass textNotifyClass_##Type(#Type, &ClassRegistrar::make<Type>)
