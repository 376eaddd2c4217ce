#pragma once

#include <QString>

// A vehicle's plate as the forms store, look up and compare it. Clerks type "浙A 12345" as often
// as "浙A12345" or "浙a12345": one car, stored once. The plate is stored as typed without its
// blanks; it is compared by its key: without blanks, the Latin letters a-z as A-Z. Every other
// character, a full-width letter among them, stands for itself.
namespace VehiclePlate {

// The plate to store: the typed text without any blank (plain, full-width, a tab or line break,
// a no-break space and the other Unicode blanks).
QString stored(const QString& typed);

// What a plate, typed or stored, is compared by: without its blanks, with a-z in upper case. Only
// its first 20 characters are read so (no plate is longer, blanks and all); any after them stand as
// they are, as keyExpression leaves them.
QString key(const QString& typed);

// The SQL expression that gives key() of a stored plate column, the same on both backends and
// whatever the server's locale; `column` is written by the code, never typed. Compare it with a
// bound key(). The schema's index on pdmcar is made from this very text, so a statement that
// compares it is answered from the index.
QString keyExpression(const QString& column);

} // namespace VehiclePlate
