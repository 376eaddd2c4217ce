#pragma once

#include <QPointer>
#include <QString>
#include <QVariantMap>

class Database;
class Recordset;

// A list's SELECT read a block at a time: counted (COUNT around the statement, its ORDER BY left
// out) and read again for each block with a row limit and an offset. The statement gives its own
// ORDER BY, so that every block sees the rows in one order; `cap` (0: none) is the most rows the
// user asked to see. Nothing stays open between blocks. Rows that other workstations add or
// remove between two blocks can shift the later blocks by as many rows.
class PagedQuery
{
public:
    PagedQuery(Database* db, QString sql, QVariantMap values, int cap = 0);

    // The rows that match; -1 with *error set when they cannot be counted.
    int count(QString* error);
    // Up to `limit` records from `offset` on; false with *error set when the read fails.
    bool read(int offset, int limit, Recordset* out, QString* error);

private:
    QPointer<Database> m_db;
    QString m_sql;
    QVariantMap m_values;
    int m_cap;
};
