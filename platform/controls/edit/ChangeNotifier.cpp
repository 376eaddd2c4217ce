/*
 * Only the constructor is compiled here; it hands the parent to QObject.
 */
#include "ChangeNotifier.h"

ChangeNotifier::ChangeNotifier(QObject* parent)
    : QObject(parent)
{
}

#include "moc_ChangeNotifier.cpp"
