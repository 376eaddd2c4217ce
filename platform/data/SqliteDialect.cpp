#include "SqliteDialect.h"

QString SqliteDialect::name() const { return QStringLiteral("sqlite"); }

QString SqliteDialect::limit(int n) const { return QStringLiteral(" LIMIT %1").arg(n); }

// The statistics of ANALYZE give each index only the average rows of a value: for a column that
// is 0 in every row, any value seems to find every row, and the planner reads the table instead.
// likelihood() sets the condition's share of rows, whatever the statistics.
QString SqliteDialect::rare(const QString& condition) const
{
    return QStringLiteral("likelihood(%1, 0.000001)").arg(condition);
}

QString SqliteDialect::dateLiteral(const QDateTime& value) const
{
    return QLatin1Char('\'') + value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('\'');
}

// The modifier "N days" takes an optional sign, so negative counts need no special case.
QString SqliteDialect::addDays(const QString& dateExpr, const QString& daysExpr) const
{
    return QStringLiteral("datetime(%1, (%2) || ' days')").arg(dateExpr, daysExpr);
}

// Texts compare byte by byte here, so those that begin with the prefix lie between it and the
// prefix followed by the highest character: a range the column's index can read, where SUBSTR can
// use no index. The SUBSTR keeps the match exact at the range's far end.
QString SqliteDialect::startsWith(const QString& expr, const QString& placeholder, int len) const
{
    return QStringLiteral("(%1 >= %2 AND %1 < %2 || char(1114111) AND %3 = %2)").arg(expr, placeholder, substr(expr, 1, len));
}

// Every form a date is kept in here ("2024-06-19", "2024-06-19 08:30:00", "2024-06-19T08:30:00")
// begins with its day, so against a day's ten characters the stored text compares as its day does,
// whichever form a writer used; wrapped in datetime() it could use no index.
QString SqliteDialect::dayColumn(const QString& column) const
{
    return column;
}

QVariant SqliteDialect::dayValue(const QDate& day) const
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

QString SqliteDialect::serverNow() const { return QStringLiteral("datetime('now', 'localtime')"); }

// Kept in the stored "yyyy-MM-dd HH:mm:ss" form so that it compares equal with stored dates.
QString SqliteDialect::dateOnly(const QString& expr) const { return QStringLiteral("datetime(date(%1))").arg(expr); }

QString SqliteDialect::year(const QString& e) const { return QStringLiteral("CAST(strftime('%Y', %1) AS INTEGER)").arg(e); }

QString SqliteDialect::month(const QString& e) const { return QStringLiteral("CAST(strftime('%m', %1) AS INTEGER)").arg(e); }

QString SqliteDialect::day(const QString& e) const { return QStringLiteral("CAST(strftime('%d', %1) AS INTEGER)").arg(e); }

QString SqliteDialect::daysBetween(const QString& fromExpr, const QString& toExpr) const
{
    return QStringLiteral("CAST(julianday(date(%2)) - julianday(date(%1)) AS INTEGER)").arg(fromExpr, toExpr);
}

QString SqliteDialect::dateText(const QString& e) const { return QStringLiteral("date(%1)").arg(e); }

QString SqliteDialect::toNumeric(const QString& e) const { return QStringLiteral("CAST(%1 AS REAL)").arg(e); }

QString SqliteDialect::toTimestamp(const QString& e) const { return QStringLiteral("datetime(%1)").arg(e); }

QString SqliteDialect::caseInsensitiveLike() const { return QStringLiteral("LIKE"); }

QString SqliteDialect::autoIdColumn() const { return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"); }

QString SqliteDialect::numericType() const { return QStringLiteral("NUMERIC"); }

// The declared type is what tells the reader to hand these columns back as QDateTime.
QString SqliteDialect::timestampType() const { return QStringLiteral("TIMESTAMP"); }

QString SqliteDialect::blobType() const { return QStringLiteral("BLOB"); }

// SQLite keeps a text of any length whatever its column declares, but it keeps the declaration.
QString SqliteDialect::columnTypes() const
{
    return QStringLiteral("SELECT name, type FROM pragma_table_info(:table)");
}
