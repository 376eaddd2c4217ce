/*
 * Turns typed values into numeric transaction locks and counts the other rows that hold them. A
 * Value carries the text to lock on, keyOf hashes that text to a 64-bit number, and lock takes the
 * numbers in ascending order through the dialect's statement. lockUnique joins both halves: it
 * locks the whole list first and then counts for each value, so the counts are read under the
 * locks.
 */
#include "ValueLock.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QtEndian>

#include <algorithm>
#include <utility>
#include <vector>

#include "Database.h"
#include "SqlCommand.h"
#include "VehiclePlate.h"

namespace ValueLock {

Value plate(const QString& typed)
{
    // The lock text uses the plate's key form and the words use its stored form, so two spellings
    // can share a lock yet be shown differently.
    return {QStringLiteral("车牌号"), QStringLiteral("pdmcar.车牌号~") + VehiclePlate::typedKey(typed),
            VehiclePlate::stored(typed)};
}

Value columnValue(const QString& table, const QString& column, const QString& text, const QString& what)
{
    // Only the table name is lowercased, so the column must be spelt alike everywhere: "PDMWLDW",
    // "公司名称" and " 顺达 " give "pdmwldw.公司名称=顺达".
    const QString trimmed = text.trimmed();
    return {what, QStringLiteral("%1.%2=%3").arg(table.toLower(), column, trimmed), trimmed};
}

qint64 keyOf(const Value& value)
{
    // What a value is of keeps a customer's code from waiting for a plate spelt alike; a lock of
    // the program's own work (an upgrade) is a number of its own, which a hash meets by chance alone.
    const QByteArray hash = QCryptographicHash::hash(value.compared.toUtf8(), QCryptographicHash::Sha256);
    // Takes the first 8 of the 32 hash bytes in a fixed byte order, so the result may be negative.
    // Changing this or the format of `compared` would stop differing builds from meeting on one
    // lock.
    return qFromBigEndian<qint64>(hash.constData());
}

Value Unique::lock() const
{
    return columnValue(table, column, value, what);
}

qint64 Unique::othersHolding(Database& db, qint64 id) const
{
    // The parentheses keep an OR inside `among` from escaping the key and value conditions.
    const QString rows = among.isEmpty() ? QString() : QStringLiteral(" and (%1)").arg(among);
    const QVariant others = db.Command(QStringLiteral("select count(*) from %1 where %2<>:id and %3=:value%4")
                                           .arg(table, keyColumn, column, rows))
                                .bind(QStringLiteral("id"), id)
                                .bind(QStringLiteral("value"), value)
                                .Scalar();
    return db.Errors().isEmpty() ? others.toLongLong() : -1;
}

bool lockUnique(Database& db, const QList<Unique>& values, qint64 id, qsizetype* taken)
{
    *taken = -1;
    QList<Value> locks;
    for (const Unique& value : values)
        locks.append(value.lock());
    if (!lock(db, locks))
        return false;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const qint64 others = values.at(i).othersHolding(db, id);
        if (others < 0)
            return false;
        if (others > 0) {
            *taken = i;
            // True means the checks ran, not that the values are free; the caller must look at
            // *taken.
            return true;
        }
    }
    return true;
}

bool lock(Database& db, const QList<Value>& values)
{
    const QString statement = db.dialect().lockWork(QStringLiteral(":key"));
    if (statement.isEmpty() || values.isEmpty())
        return true;
    // The pointers refer into `values`, which outlives this vector, and keep the words for a
    // failed wait beside each number.
    std::vector<std::pair<qint64, const Value*>> keys;
    keys.reserve(values.size());
    for (const Value& value : values)
        keys.emplace_back(keyOf(value), &value);
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // std::unique removes only neighbouring duplicates, so it relies on the sort: 7, 3, 7 becomes
    // 3, 7, 7 and then 3, 7.
    keys.erase(std::unique(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
               keys.end());
    for (const auto& [key, value] : keys) {
        db.Command(statement).bind(QStringLiteral(":key"), key).Scalar();
        if (!db.Errors().isEmpty()) {
            db.Errors().tellAsValueWait(value->what, value->shown);
            return false;
        }
    }
    return true;
}

} // namespace ValueLock
