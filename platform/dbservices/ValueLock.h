#pragma once

#include <QList>
#include <QString>

class Database;

// A check of a typed value against the other rows (is this plate, code or name taken?) is made
// inside the save's transaction and serialised with every other save of the same value, so that two
// clerks saving it at one moment store it once: the second waits for the first and then finds its
// row. A form that decided "new" when the value was typed looks again under the lock.
namespace ValueLock {

struct Value
{
    QString what;      // the clerk's name of the value ("车牌号", "客户编号"), for the words of a wait
    // What is locked: the value as the check compares it, with what it is a value of, so that every
    // form that saves it meets the others on one lock whatever it calls the value (plate(),
    // columnValue()). One lock per distinct one.
    QString compared;
    QString shown;     // as the clerk typed it, for the words
};

// A vehicle's plate as any card or document saves it: locked under its key (VehiclePlate::typedKey),
// so that the saves of every spelling of it meet.
Value plate(const QString& typed);
// A value of a column that no two rows of its table may share (a code, a name), trimmed as the
// check compares it; `what` is the form's name of it.
Value columnValue(const QString& table, const QString& column, const QString& text, const QString& what);

// Locks each value for the rest of the caller's transaction, before the check reads anything. On
// the server a transaction lock on a number made from the value and its kind (a few values are
// locked in the order of their numbers, so that two saves of several never deadlock); on the file
// database nothing more is needed, the write lock taken as the transaction began keeps every other
// save out. Take them first in the transaction, before any row lock: a save that held a row while
// it waited for a value could deadlock with one that holds the value and needs the row. A wait that
// runs out is told as another workstation's save of that value (DatabaseError::valueWaitText).
// False with the database's words standing.
bool lock(Database& db, const QList<Value>& values);

// The number a value is locked under (of `compared` alone); the same on every workstation and build.
qint64 keyOf(const Value& value);

// A value that no other row of its table may hold in its column (a code, a name), as a save
// checks it: locked, and then counted among the other rows inside the save's transaction.
struct Unique
{
    QString what;    // the clerk's name of the value ("类别编码"), for the words of a wait or a refusal
    QString table;   // the table, its key and the value's column, as the code names them
    QString keyColumn;
    QString column;
    QString value;   // as the save writes it
    QString among{}; // the rows the value is unique among, a condition of the code's own; empty: all

    Value lock() const;  // columnValue()
    // How many rows of the table other than the row of `id` hold the value; -1 when the read
    // failed, the database's words standing.
    qint64 othersHolding(Database& db, qint64 id) const;
};
// Inside a save's transaction, before any row lock: locks the values and asks each again among the
// rows other than `id`'s; *taken is the index of the first another row holds, -1 when none. False
// when a wait or a read failed, the database's words standing.
bool lockUnique(Database& db, const QList<Unique>& values, qint64 id, qsizetype* taken);

} // namespace ValueLock
