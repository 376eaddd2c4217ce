/*
 * Reads a database into sorted lines of text, one per row under its table's name, and compares two
 * such dumps. Rows have no identity here: a changed row shows up as one line gone and one added.
 * Tables are read one after another with no transaction begun here.
 */
#include "TableDump.h"

#include "Database.h"
#include "Recordset.h"

#include <algorithm>

namespace {

QString cellText(const QVariant& value)
{
    // NULL gets a word of its own, so that a change between NULL and an empty text shows.
    if (value.isNull())
        return QStringLiteral("NULL");
    // Bytes go in as hex, because reading them as text could make different values look alike.
    if (value.metaType().id() == QMetaType::QByteArray)
        return QString::fromLatin1(value.toByteArray().toHex());
    return value.toString();
}

QStringList tableNames(Database& db)
{
    // The catalogue differs by driver; views are left out on both, and so are SQLite's own tables.
    const QString sql = db.driver() == QLatin1String("pgsql")
                            ? QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema()"
                                             " AND table_type = 'BASE TABLE'")
                            : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'");
    QStringList names;
    Recordset rs = db.Command(sql).Recordset();
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        names << rs.Fields(0).toString();
    return names;
}

} // namespace

TableDump TableDump::of(Database& db)
{
    TableDump dump;
    for (const QString& table : tableNames(db)) {
        Recordset rs = db.Command(QStringLiteral("SELECT * FROM ") + table).Recordset();
        // The entry is made before the read is checked, so a table that fails to read still
        // appears in the dump.
        QStringList& rows = dump.m_rows[table];
        if (!rs.isValid()) {
            rows << QStringLiteral("not read: ") + db.Errors().Description();
            continue;
        }
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.FieldCount(); ++i)
                cells << cellText(rs.Fields(i));
            rows << cells.join(QLatin1Char('|'));
        }
        // A SELECT without ORDER BY promises no order, and set_difference in changesTo() needs
        // both lists sorted.
        std::sort(rows.begin(), rows.end());
    }
    return dump;
}

QStringList TableDump::changesTo(const TableDump& after) const
{
    QStringList changes;
    auto rowsOf = [](const TableDump& dump, const QString& table) {
        const auto at = dump.m_rows.find(table);
        return at == dump.m_rows.end() ? QStringList() : at->second;
    };
    QStringList tables;
    for (const auto& [table, rows] : m_rows)
        tables << table;
    // Tables found only in the later dump follow the others; an empty one yields no line, since it
    // has no rows to differ.
    for (const auto& [table, rows] : after.m_rows) {
        if (!m_rows.count(table))
            tables << table;
    }
    for (const QString& table : std::as_const(tables)) {
        const QStringList before = rowsOf(*this, table);
        const QStringList now = rowsOf(after, table);
        QStringList gone;
        QStringList added;
        // Duplicates count: with the same row twice before and once now, one copy is reported as
        // gone.
        std::set_difference(before.begin(), before.end(), now.begin(), now.end(), std::back_inserter(gone));
        std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::back_inserter(added));
        for (const QString& row : std::as_const(gone))
            changes << table + QStringLiteral(" - ") + row;
        for (const QString& row : std::as_const(added))
            changes << table + QStringLiteral(" + ") + row;
    }
    return changes;
}
