#pragma once

#include <QMap>
#include <QString>
#include <QVariantMap>

#include "Money.h"

class Database;
class Recordset;

// The statements of the member-level window (PDMHyjb).
namespace LevelRecords {

// Every level in the order of its id, as the tree lists them.
Recordset levels(Database& db);

// The level's columns that the window writes: in `values` code, name, months and remark; in
// `numbers` the rates, amounts and points, kept to four decimals as the columns hold them,
// keyed salesPoints, salesDiscount, servicePoints, serviceDiscount, openingValue,
// openingPoints and cardPrice. The referral columns are always 0. False with the database's
// text in its errors.
bool writeLevel(Database& db, qint64 id, bool isNew, const QVariantMap& values, const QMap<QString, Money>& numbers);

bool deleteLevel(Database& db, qint64 id, QString* error);

} // namespace LevelRecords
