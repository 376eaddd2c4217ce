#pragma once

#include <QString>
#include <QStringList>

#include <map>

class Database;

// Every row of every table of a database as another connection sees it, as text: what a piece of
// work that must leave nothing behind is compared by.
class TableDump
{
public:
    static TableDump of(Database& db);

    // The rows one dump holds and the other does not ("table - row", "table + row"); empty when
    // they hold the same. A table the database could not be read from is one row saying so.
    QStringList changesTo(const TableDump& after) const;

private:
    std::map<QString, QStringList> m_rows;  // sorted within each table
};
