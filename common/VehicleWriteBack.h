#pragma once

#include <QString>
#include <QStringList>

#include "FieldWriteBack.h"

// What the forms that change a vehicle besides its own card (a customer's card, a repair order)
// share of writing it back (FieldWriteBack): how its owner is named, and the words that refuse a
// save another workstation's change of the vehicle met.
namespace VehicleWriteBack {

// The vehicle's 往来ID as the clerk knows it: its owner's name.
FieldWriteBack::KeyOf owner();

// The vehicle of `plate` is no more: nothing of the save was stored.
QString goneRefusal(const QString& plate);

// Another workstation changed fields of the vehicle of `plate` that the clerk changed too (`mine`,
// their captions): the words name each with what it holds now, which the clerk's value, kept and
// written at the next save, then replaces; and ask whether to read the vehicle again.
QString changedRefusal(const QString& plate, const FieldWriteBack::Conflict& conflict, const QStringList& mine);

} // namespace VehicleWriteBack
