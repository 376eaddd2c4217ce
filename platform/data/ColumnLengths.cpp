/*
 * Answers how long a text a column takes from the types its table declares, and in which unit that
 * length is counted. What was read is kept until forget is called.
 */
#include "ColumnLengths.h"

#include <QRegularExpression>

#include "Database.h"
#include "Recordset.h"

int ColumnLengths::of(Database& db, const QString& table, const QString& column)
{
    const QString key = table.toLower();
    auto found = m_tables.constFind(key);
    if (found == m_tables.cend()) {
        Recordset rs = db.Command(db.dialect().columnTypes()).bind(QStringLiteral("table"), table).Recordset();
        // A catalogue that could not be read is asked again next time rather than taken as no limit.
        if (!rs.isValid())
            return 0;
        QHash<QString, int> lengths;
        for (; !rs.Eof(); rs.MoveNext()) {
            // Only columns with a length are stored, so an unlimited column and an unknown one
            // both give 0 below. A table without such columns still gets an empty entry and is not
            // asked for again.
            if (const int length = lengthOf(rs.Fields(1).toString()); length > 0)
                lengths.insert(rs.Fields(0).toString().toLower(), length);
        }
        found = m_tables.insert(key, lengths);
    }
    return found->value(column.toLower(), 0);
}

ColumnText::Measure ColumnLengths::measure(Database& db)
{
    if (m_measure)
        return *m_measure;
    if (db.driver() != QLatin1String("pgsql"))
        return *(m_measure = ColumnText::Measure::Characters);
    const QVariant encoding = db.Command(QStringLiteral("SHOW server_encoding")).Scalar();
    // Not known (the read failed): characters, and the server asked again next time.
    if (!db.Errors().isEmpty() || encoding.isNull())
        return ColumnText::Measure::Characters;
    // In SQL_ASCII the server takes each byte for a character, so an é sent as UTF-8 uses up two.
    m_measure = encoding.toString() == QLatin1String("SQL_ASCII") ? ColumnText::Measure::Utf8Bytes
                                                                  : ColumnText::Measure::Characters;
    return *m_measure;
}

int ColumnLengths::lengthOf(const QString& declaredType)
{
    // Not anchored, so it matches inside varchar(200); the letters and blanks after char let
    // character varying(200) through. numeric(10,2) doesn't match.
    static const QRegularExpression text(QStringLiteral("char[a-z ]*\\(\\s*(\\d+)\\s*\\)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = text.match(declaredType);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}
