#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class Database;

// A master row that several forms and workstations write, each only what its own clerk changed
// (a vehicle from a repair order and from its owner's card): every field a form writes is written
// only where the row still holds what that form read, so that another workstation's change of
// another field, or a write no form shows (a mileage reading), is kept.
namespace FieldWriteBack {

// A column that holds the key of another table's row, which the clerk knows by a column of that
// row (a vehicle's 往来ID by its owner's 公司名称). Names as the code writes them.
struct KeyOf
{
    QString table;
    QString keyColumn;
    QString nameColumn;
};

struct Field
{
    QString column;   // the table's column, as the code names it
    QString caption;  // names the field in the words that tell the clerk
    QVariant now;     // what the clerk left
    QVariant stored;  // the column as stored when the form read it
    bool number = false;  // a number column: Null reads as 0 (a text column's as '')
    // Whether a form that refuses an older copy of the row by its version shows the field: writing
    // it raises the version; a field no such form shows is written without.
    bool versioned = true;
    KeyOf namedBy;  // no table: the clerk reads the column as it is
};

// A field another workstation changed since the form read it, where the clerk changed it too.
struct Change
{
    QString caption;
    // What the row held when the change was found, as the clerk knows it (storedAs).
    QString storedNow;
};

struct Conflict
{
    bool stale = false;    // nothing was written
    bool gone = false;     // the row is no more
    QList<Change> fields;  // in the order of the fields written
};

// Writes the fields into the row of `id` in one statement inside the caller's transaction, each
// checked against its stored value; a table with a version column gets it raised when a versioned
// field is among them. When a field is no longer stored as read, nothing is written and *conflict
// names the fields that changed with what each holds, read in the caller's transaction (no question
// is asked here: the transaction holds locks; the words are told once it is rolled back).
// The fields are those the clerk changed, no other; none writes nothing. False with the database's
// reason, or for a table or column that is no plain name.
bool write(Database& db, const QString& table, const QString& keyColumn, qint64 id, const QList<Field>& fields,
           const QString& versionColumn, Conflict* conflict, QString* error);

// A value of the field's column as the clerk knows it: the text without its outer blanks, a key by
// its row's name (empty when no row has it). Inside the caller's transaction, where the value was
// read. False with the database's reason, or for a table or column that is no plain name.
bool storedAs(Database& db, const Field& field, const QVariant& value, QString* text, QString* error);

} // namespace FieldWriteBack
