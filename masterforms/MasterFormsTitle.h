#pragma once

#include <QString>

// The title of this library, under which its forms and dialogs report failures and ask questions.
inline QString masterFormsTitle()
{
    return QStringLiteral("masterforms");
}
