/*
 * Supplies the SQL text a backend's subclass inherits unless it overrides it. The locking,
 * planning and wait-limit methods return an empty string here, so a fragment added to a SELECT
 * leaves it unchanged. The methods keep no state and only assemble text: expressions go in
 * unquoted, so they must already be SQL, column names or placeholders. Some defaults call other
 * virtual methods, so overriding substr, toTimestamp or withoutCharactersLatinUpper also changes
 * startsWith, dayColumn and plateKey.
 */
#include "Dialect.h"

#include "VehiclePlate.h"

Dialect::~Dialect() = default;

QString Dialect::noLock() const
{
    return QString();
}

QString Dialect::forUpdate() const
{
    return QString();
}

QString Dialect::forKeyShare() const
{
    return QString();
}

QString Dialect::forNoKeyUpdate() const
{
    return QString();
}

QString Dialect::lockTablesAgainstWrites(const QStringList&) const
{
    return QString();
}

QString Dialect::lockWork(const QString&) const
{
    return QString();
}

QString Dialect::tableLocksOfOthers(const QStringList&) const
{
    return QString();
}

QString Dialect::limitLockWait(int) const
{
    return QString();
}

QString Dialect::unlimitLockWait() const
{
    return QString();
}

QString Dialect::rare(const QString& condition) const
{
    return condition;
}

QString Dialect::searchIndexes() const
{
    return QString();
}

QString Dialect::planAsBefore() const
{
    return QString();
}

QString Dialect::amongSelected(const QString& expr, const QString& select) const
{
    // Both places are filled in one pass, so a percent sign and digit inside expr is not taken for
    // a place marker.
    return QStringLiteral("%1 IN (%2)").arg(expr, select);
}

QString Dialect::coalesce(const QString& a, const QString& b) const
{
    return QStringLiteral("COALESCE(%1, %2)").arg(a, b);
}

QString Dialect::iif(const QString& cond, const QString& a, const QString& b) const
{
    return QStringLiteral("(CASE WHEN %1 THEN %2 ELSE %3 END)").arg(cond, a, b);
}

QString Dialect::concat(const QStringList& parts) const
{
    return QLatin1Char('(') + parts.join(QLatin1String(" || ")) + QLatin1Char(')');
}

QString Dialect::substr(const QString& expr, int start, int len) const
{
    return QStringLiteral("SUBSTR(%1, %2, %3)").arg(expr).arg(start).arg(len);
}

QString Dialect::startsWith(const QString& expr, const QString& placeholder, int len) const
{
    // Equality instead of LIKE lets % and _ in the bound text stand for themselves: "code", ":p"
    // and 3 give SUBSTR(code, 1, 3)=:p.
    return substr(expr, 1, len) + QLatin1Char('=') + placeholder;
}

QString Dialect::dayColumn(const QString& column) const
{
    return toTimestamp(column);
}

QVariant Dialect::dayValue(const QDate& day) const
{
    return day;
}

QString Dialect::likeEscape() const
{
    return QStringLiteral(" ESCAPE '\\'");
}

QString Dialect::escapeLike(const QString& typed)
{
    QString out;
    out.reserve(typed.size() + 4);
    for (const QChar c : typed) {
        // The backslash is escaped like the wildcards, or a typed one would escape the character
        // after it: 5%_ becomes 5\%\_. The pattern needs likeEscape() behind it, which names the
        // same character.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out.append(QLatin1Char('\\'));
        out.append(c);
    }
    return out;
}

QString Dialect::toText(const QString& expr) const
{
    return QStringLiteral("CAST(%1 AS TEXT)").arg(expr);
}

QString Dialect::toInteger(const QString& expr) const
{
    return QStringLiteral("CAST(%1 AS INTEGER)").arg(expr);
}

QString Dialect::integerType() const
{
    return QStringLiteral("INTEGER");
}

QString Dialect::bigintType() const
{
    return QStringLiteral("BIGINT");
}

QString Dialect::textType(int length) const
{
    return length > 0 ? QStringLiteral("VARCHAR(%1)").arg(length) : QStringLiteral("TEXT");
}

QString Dialect::upsertTail(const QStringList& keyColumns, const QStringList& updateColumns) const
{
    // With key id and update column name the tail is " ON CONFLICT (id) DO UPDATE SET name =
    // excluded.name", where excluded is the row the INSERT proposed.
    QString tail = QStringLiteral(" ON CONFLICT (%1) DO ").arg(keyColumns.join(QLatin1String(", ")));
    if (updateColumns.isEmpty())
        return tail + QLatin1String("NOTHING");
    QStringList sets;
    for (const QString& c : updateColumns)
        sets << QStringLiteral("%1 = excluded.%1").arg(c);
    return tail + QLatin1String("UPDATE SET ") + sets.join(QLatin1String(", "));
}

// The file database's upper() changes a-z alone (it has no other idea of case without ICU, which
// this build's library lacks), and replace() works on characters. Its parser takes no more than
// about 27 calls nested in one another inside a statement (3.40), so each removed character costs a
// level: the plate's 25 blanks leave room for a statement of one sub-select around the key.
QString Dialect::withoutCharactersLatinUpper(const QString& expr, const QString& removed) const
{
    QString sql = expr;
    // Each pass wraps the call before it: column p and the characters "- " end as
    // upper(replace(replace(p,'-',''),' ','')). A quote is doubled to stay inside its literal.
    for (const QChar c : removed)
        sql = QStringLiteral("replace(%1,'%2','')").arg(sql, c == QLatin1Char('\'') ? QStringLiteral("''") : QString(c));
    return QStringLiteral("upper(%1)").arg(sql);
}

QString Dialect::plateKey(const QString& column) const
{
    // An index on this expression answers a query only while both spell it alike, so a change to
    // keyBlanks(), even of its order, means making the index again.
    return withoutCharactersLatinUpper(column, VehiclePlate::keyBlanks());
}
