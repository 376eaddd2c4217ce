#pragma once

#include <QString>

// A vehicle's plate as the forms store, look up and compare it. Clerks type "浙A 12345" as often
// as "浙A12345" or "浙a12345": one car, stored once. The plate is stored as typed without its
// blanks and without the invisible marks a paste brings along; it is compared by its key: the
// whole plate without its blanks, the Latin letters a-z as A-Z. Every other character, a
// full-width letter among them, stands for itself.
namespace VehiclePlate {

// The plate to store: the typed text without any blank (plain, full-width, a tab or line break,
// a no-break space and the other Unicode blanks) and without the invisible marks (the byte-order
// mark a spreadsheet's first cell brings, zero-width spaces and joiners, the word joiner, the
// direction marks and controls).
QString stored(const QString& typed);

// The typed text without the invisible marks that stored() takes out, its blanks kept: the plate
// as the clerk sees it, to compare with a plate as older builds stored it.
QString withoutMarks(const QString& typed);

// The key of a plate as it is stored: without its blanks, with a-z in upper case, over the whole
// plate. What the database computes of a stored plate (Dialect::plateKey) is this.
QString key(const QString& plate);

// The key of a typed plate: the key of what would be stored of it.
QString typedKey(const QString& typed);

// The most characters a plate is stored with (as the databases count them: one beyond the basic
// plane is one). No plate comes near it, and a text far longer than a plate (a paste of a whole
// cell's column) would be refused by the server's index on the plate in its own words.
constexpr qsizetype LongestStored = 20;
// Whether what would be stored of a typed plate is longer than LongestStored.
bool tooLong(const QString& typed);
// What a form says of such a plate, before it saves anything.
QString tooLongText();

// The blanks the key takes out, one character each, all of the basic plane: the list each
// database's dialect spells the key's SQL from.
QString keyBlanks();

} // namespace VehiclePlate
