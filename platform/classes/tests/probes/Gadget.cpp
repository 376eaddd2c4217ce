/*
 * Hands the parent to QObject and answers with a fixed name.
 */
#include "Gadget.h"

Gadget::Gadget(QObject* parent) : QObject(parent)
{
}

QString Gadget::probeName() const
{
    return QStringLiteral("gadget");
}
