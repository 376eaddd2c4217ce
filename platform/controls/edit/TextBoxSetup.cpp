#include "TextBoxSetup.h"

TextBoxSetup::TextBoxSetup(QObject* parent)
    : QObject(parent)
{
}
