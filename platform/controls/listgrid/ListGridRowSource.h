#pragma once

#include <QPointer>
#include <QString>
#include <QVariantMap>

class Database;
class Recordset;

// Where a list grid reads its rows from when it reads them a block at a time. A block is asked
// by its place in the list's order; nothing stays open between blocks, so a source never holds
// a statement or a transaction while the user looks at the list.
class ListGridRowSource
{
public:
    virtual ~ListGridRowSource() = default;
    // The rows that match; -1 with *error set when they cannot be counted.
    virtual int count(QString* error) = 0;
    // Up to `limit` records from `offset` on; false with *error set when the read fails.
    virtual bool read(int offset, int limit, Recordset* out, QString* error) = 0;
};

// A list's SELECT read again for each block with a row limit and an offset. The statement gives
// its own ORDER BY, so that every block sees the rows in one order; `cap` (0: none) is the most
// rows the user asked to see. Rows that other workstations add or remove between two blocks can
// shift the later blocks by as many rows; the list's own additions and removals are told with
// VSFlexGrid::shiftFetchOffset.
class ListGridQuerySource : public ListGridRowSource
{
public:
    ListGridQuerySource(Database* db, QString sql, QVariantMap values, int cap = 0);

    int count(QString* error) override;
    bool read(int offset, int limit, Recordset* out, QString* error) override;

private:
    QPointer<Database> m_db;
    QString m_sql;
    QVariantMap m_values;
    int m_cap;
};
