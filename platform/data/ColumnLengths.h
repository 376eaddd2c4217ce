#pragma once

#include <QHash>
#include <QString>

#include <optional>

#include "ColumnText.h"

class Database;

// The declared lengths of the text columns of a connection's tables (varchar(n), char(n)): each
// table's declarations are read from the catalogue once, so that a form learns its limits and a
// save tests its texts without asking again. SQLite keeps a longer text than its column declares,
// the server refuses it: both are held to the declaration.
class ColumnLengths
{
public:
    // The most characters the column keeps, counted as ColumnText counts them; 0 for a column
    // declared without a length (text), of another type, or not found.
    int of(Database& db, const QString& table, const QString& column);
    // How the database counts a text against those lengths: by characters, or, in a server
    // database in SQL_ASCII, by the bytes it is given. Asked of the server once.
    ColumnText::Measure measure(Database& db);
    // The schema may have changed (or the database): every table is read again.
    void forget()
    {
        m_tables.clear();
        m_measure.reset();
    }

    // The length a declared type gives a text ("varchar(200)", "character varying(200)",
    // "char(4)"); 0 for any other type.
    static int lengthOf(const QString& declaredType);

private:
    QHash<QString, QHash<QString, int>> m_tables;  // lower-case table → lower-case column → length
    std::optional<ColumnText::Measure> m_measure;
};
