#include "PgsqlDialect.h"

QString PgsqlDialect::name() const { return QStringLiteral("pgsql"); }

QString PgsqlDialect::limit(int n) const { return QStringLiteral(" LIMIT %1").arg(n); }

QString PgsqlDialect::forUpdate() const { return QStringLiteral(" FOR UPDATE"); }

QString PgsqlDialect::forKeyShare() const { return QStringLiteral(" FOR KEY SHARE"); }

QString PgsqlDialect::forNoKeyUpdate() const { return QStringLiteral(" FOR NO KEY UPDATE"); }

// SHARE ROW EXCLUSIVE waits for the writers already at work and keeps new ones out; unlike SHARE
// it also excludes itself, so that two such transactions that go on to write to the tables
// follow each other instead of deadlocking.
QString PgsqlDialect::lockTablesAgainstWrites(const QStringList& tables) const
{
    return tables.isEmpty() ? QString()
                            : QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(tables.join(QStringLiteral(", ")));
}

// A lock of the transaction, given back when it ends, whichever way; other sessions' locks of
// other keys and the rows and tables themselves are not touched.
QString PgsqlDialect::lockWork(const QString& keyPlaceholder) const
{
    return QStringLiteral("SELECT pg_advisory_xact_lock(CAST(%1 AS bigint))").arg(keyPlaceholder);
}

// The tables are named by the code, never by a user; to_regclass finds each as the session's
// search path does, and gives nothing for one that is not there.
QString PgsqlDialect::tableLocksOfOthers(const QStringList& tables) const
{
    if (tables.isEmpty())
        return QString();
    QStringList relations;
    for (const QString& table : tables)
        relations << QStringLiteral("to_regclass('%1')").arg(table);
    return QStringLiteral("SELECT mode FROM pg_locks WHERE locktype = 'relation' AND granted AND pid <> pg_backend_pid()"
                          " AND database = (SELECT oid FROM pg_database WHERE datname = current_database())"
                          " AND relation IN (%1)")
        .arg(relations.join(QStringLiteral(", ")));
}

// SET LOCAL ends with the transaction; DEFAULT is what the session began with (its options).
QString PgsqlDialect::limitLockWait(int milliseconds) const
{
    return QStringLiteral("SET LOCAL lock_timeout = %1").arg(milliseconds);
}

QString PgsqlDialect::unlimitLockWait() const
{
    return QStringLiteral("SET LOCAL lock_timeout = DEFAULT");
}

// Session settings, not SET LOCAL: the questions are asked outside a transaction too, and inside
// one the settings must not outlast them. A kept statement the session planned for all values
// before keeps that plan whatever the settings, so each run is planned anew for its values. The
// settings as they were are read before they change (the select list runs in its order).
QString PgsqlDialect::searchIndexes() const
{
    return QStringLiteral("SELECT current_setting('enable_seqscan'), current_setting('plan_cache_mode'),"
                          " set_config('enable_seqscan', 'off', false), set_config('plan_cache_mode', 'force_custom_plan', false)");
}

QString PgsqlDialect::planAsBefore() const
{
    return QStringLiteral("SELECT set_config('enable_seqscan', ?, false), set_config('plan_cache_mode', ?, false)");
}

// An array made by a sub-select is an init plan: it runs once, before the outer scan, which then
// searches its index for the array's values.
QString PgsqlDialect::amongSelected(const QString& expr, const QString& select) const
{
    return QStringLiteral("%1 = ANY (ARRAY(%2))").arg(expr, select);
}

QString PgsqlDialect::dateLiteral(const QDateTime& value) const
{
    return QLatin1String("TIMESTAMP '") + value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('\'');
}

// The casts let a bound text parameter stand for the date or the count.
QString PgsqlDialect::addDays(const QString& dateExpr, const QString& daysExpr) const
{
    return QStringLiteral("(CAST(%1 AS TIMESTAMP) + CAST(%2 AS DOUBLE PRECISION) * INTERVAL '1 day')").arg(dateExpr, daysExpr);
}

QString PgsqlDialect::serverNow() const { return QStringLiteral("LOCALTIMESTAMP(0)"); }

QString PgsqlDialect::dateOnly(const QString& expr) const
{
    return QStringLiteral("date_trunc('day', CAST(%1 AS TIMESTAMP))").arg(expr);
}

QString PgsqlDialect::year(const QString& e) const
{
    return QStringLiteral("CAST(EXTRACT(YEAR FROM CAST(%1 AS TIMESTAMP)) AS INTEGER)").arg(e);
}

QString PgsqlDialect::month(const QString& e) const
{
    return QStringLiteral("CAST(EXTRACT(MONTH FROM CAST(%1 AS TIMESTAMP)) AS INTEGER)").arg(e);
}

QString PgsqlDialect::day(const QString& e) const
{
    return QStringLiteral("CAST(EXTRACT(DAY FROM CAST(%1 AS TIMESTAMP)) AS INTEGER)").arg(e);
}

QString PgsqlDialect::daysBetween(const QString& fromExpr, const QString& toExpr) const
{
    return QStringLiteral("(CAST(%2 AS DATE) - CAST(%1 AS DATE))").arg(fromExpr, toExpr);
}

QString PgsqlDialect::dateText(const QString& e) const
{
    return QStringLiteral("to_char(CAST(%1 AS TIMESTAMP), 'YYYY-MM-DD')").arg(e);
}

QString PgsqlDialect::toNumeric(const QString& e) const { return QStringLiteral("CAST(%1 AS NUMERIC)").arg(e); }

QString PgsqlDialect::toTimestamp(const QString& e) const { return QStringLiteral("CAST(%1 AS TIMESTAMP)").arg(e); }

QString PgsqlDialect::caseInsensitiveLike() const { return QStringLiteral("ILIKE"); }

QString PgsqlDialect::autoIdColumn() const
{
    return QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
}

QString PgsqlDialect::numericType() const { return QStringLiteral("NUMERIC(18,4)"); }

QString PgsqlDialect::timestampType() const { return QStringLiteral("TIMESTAMP"); }

QString PgsqlDialect::blobType() const { return QStringLiteral("BYTEA"); }

// The table is found as a statement naming it would find it: folded to lower case, along the
// search path.
QString PgsqlDialect::columnTypes() const
{
    return QStringLiteral("SELECT attname, format_type(atttypid, atttypmod) FROM pg_attribute"
                          " WHERE attrelid = to_regclass(:table) AND attnum > 0 AND NOT attisdropped");
}

// The server's upper() folds by the database's locale (full-width letters too), and in SQL_ASCII
// its text functions read bytes. translate() changes single characters and takes out those it has
// no counterpart for; in SQL_ASCII it reads bytes, which is right for the characters of one byte:
// a byte below 128 is never part of a longer character in the UTF-8 the program writes. A longer
// character is taken out by replace(), which matches its whole byte sequence, and a UTF-8 sequence
// found in UTF-8 text always begins at a character.
QString PgsqlDialect::withoutCharactersLatinUpper(const QString& expr, const QString& removed) const
{
    QString sql = expr;
    QString single;
    for (const QChar c : removed) {
        if (c.unicode() < 0x80)
            single.append(c == QLatin1Char('\'') ? QStringLiteral("''") : QString(c));
        else
            sql = QStringLiteral("replace(%1,'%2','')").arg(sql, QString(c));
    }
    return QStringLiteral("translate(%1,'abcdefghijklmnopqrstuvwxyz%2','ABCDEFGHIJKLMNOPQRSTUVWXYZ')").arg(sql, single);
}
