#include "ChangeNotifier.h"

ChangeNotifier::ChangeNotifier(QObject* parent)
    : QObject(parent)
{
}
