#pragma once

#include <QString>

// A vehicle's plate as the forms store, look up and compare it. Clerks type "浙A 12345" as often
// as "浙A12345" or "浙a12345": one car, stored once. The plate is stored as typed without its
// blanks; it is compared without blanks and without the case of its Latin letters.
namespace VehiclePlate {

// The plate to store: the typed text without any blank (plain, full-width or other white space).
QString stored(const QString& typed);

// What a typed plate is compared by: the stored form with Latin letters in upper case.
QString key(const QString& typed);

// The SQL expression that gives key() of a stored plate column on both backends; `column` is
// written by the code, never typed. Compare it with a bound key().
QString keyExpression(const QString& column);

} // namespace VehiclePlate
