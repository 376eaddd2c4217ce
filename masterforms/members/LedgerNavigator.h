#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "Database.h"
#include "Recordset.h"

class Database;

// Record navigation over the rows of a query whose source and conditions hold placeholders.
// RecordHelper's MoveRecord writes its condition into the statement as it is, so a condition that
// carries what the user typed (a filter) or what the configuration says (an account code) could
// only reach it as text; here every such value travels in `values` and is bound wherever its
// placeholder stands. Results as RecordHelper's: Null when no row meets the condition, an empty
// text when `rs` holds the row found (and `position` reads "n/m"), otherwise the error text.
class LedgerNavigator
{
public:
    explicit LedgerNavigator(Database* db) : m_db(db) {}

    // direction: 0 first, 1 previous, 2 next, 3 last. Previous from the first row stays on the
    // first, next from the last stays on the last.
    QVariant move(QString& position, Recordset& rs, const QString& source, const QString& condition,
                  const QVariantMap& values, int direction, qint64 currentId, const QString& keyColumn);
    // The first row, by key, that meets both conditions; the position is counted among the rows
    // of `condition`.
    QVariant find(QString& position, Recordset& rs, const QString& source, const QString& condition,
                  const QString& findCondition, const QVariantMap& values, const QString& keyColumn);

private:
    QVariant scalar(const QString& sql, const QVariantMap& values);
    QVariant locate(QString& position, Recordset& rs, const QString& from, const QString& where,
                    const QVariantMap& values, const QVariant& key, const QString& keyColumn);
    QVariant failure();

    QPointer<Database> m_db;
};
