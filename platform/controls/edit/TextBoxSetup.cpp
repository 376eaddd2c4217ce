#include "TextBoxSetup.h"

TextBoxSetup::TextBoxSetup(QObject* parent)
    : ChangeNotifier(parent)
{
}
