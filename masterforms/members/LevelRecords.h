#pragma once

#include <QString>
#include <QVariantMap>

class Database;
class Recordset;

// The statements of the member-level window (PDMHyjb).
namespace LevelRecords {

// Every level in the order of its id, as the tree lists them.
Recordset levels(Database& db);

// The id of another level than `id` that holds the value in the column (级别编号 or 级别名称), or 0;
// `ok` false when the test could not run.
qint64 otherLevelWith(Database& db, qint64 id, const QString& column, const QString& value, bool* ok);

// The level's columns that the window writes, keyed code, name, months, salesPoints,
// salesDiscount, servicePoints, serviceDiscount, openingValue, openingPoints, cardPrice and
// remark; the referral columns are always 0. False with the database's text in its errors.
bool writeLevel(Database& db, qint64 id, bool isNew, const QVariantMap& values);

// True in `used` when a membership, a cancelled one included, names the level; false with
// `error` when the test could not run.
bool levelInUse(Database& db, qint64 id, bool* used, QString* error);

bool deleteLevel(Database& db, qint64 id, QString* error);

} // namespace LevelRecords
