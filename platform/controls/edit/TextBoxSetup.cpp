/*
 * Hands the parent to the notifier base; the switches keep their in-class defaults.
 */
#include "TextBoxSetup.h"

TextBoxSetup::TextBoxSetup(QObject* parent)
    : ChangeNotifier(parent)
{
}

#include "moc_TextBoxSetup.cpp"
