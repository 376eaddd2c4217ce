/*
 * Turns a move or a search into one key and then into one row. move() and find() ask the database
 * for that key with MIN or MAX; both then hand it to locate(), which reads the row and works out
 * its "n/m" position. The caller's query is wrapped as a derived table, so conditions name its
 * result columns. Errors are tested before a null key is read as "no row", because a failed query
 * may also leave the key null.
 */
#include "LedgerNavigator.h"

#include "Database.h"
#include "ValueConverter.h"

#include <QRegularExpression>

namespace {

QString rowsOf(const QString& source)
{
    return QStringLiteral("(") + source.trimmed() + QStringLiteral(") gd_rows");
}

QString whereOf(const QString& condition, const QString& more = QString())
{
    // The brackets keep an OR inside its own condition: "a=1 OR a=2" with "i_ID > :gd_current"
    // becomes "(a=1 OR a=2) AND (i_ID > :gd_current)". Without them the AND would bind to a=2
    // alone. An empty condition becomes 1=1, so that the AND still has a left side.
    QString where = condition.trimmed().isEmpty() ? QStringLiteral("1=1")
                                                  : QStringLiteral("(") + condition + QStringLiteral(")");
    if (!more.trimmed().isEmpty())
        where += QStringLiteral(" AND (") + more + QStringLiteral(")");
    return where;
}

// Binds the values whose placeholders the statement holds: a value bound without its placeholder
// would make the statement fail.
void bindPresent(SqlCommand& command, const QString& sql, const QVariantMap& values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // The lookahead demands that the name ends here, so a value called gd_key is not taken as
        // present in a statement that holds just :gd_key2.
        const QRegularExpression rx(QStringLiteral(":") + QRegularExpression::escape(it.key())
                                    + QStringLiteral("(?![\\p{L}\\p{N}_])"));
        if (sql.contains(rx))
            command.bind(it.key(), it.value());
    }
}

bool isIdentifier(const QString& name)
{
    // A column name cannot be bound and goes into the statement as text, so it must be one plain
    // word; a qualified name such as "A.i_ID" is refused.
    static const QRegularExpression rx(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_]*$"));
    return rx.match(name).hasMatch();
}

} // namespace

QVariant LedgerNavigator::failure()
{
    // The text must not be empty, since an empty text from move() or find() means that a row was
    // found.
    const QString text = m_db ? m_db->Errors().Description() : QString();
    return text.isEmpty() ? QStringLiteral("数据库操作失败") : text;
}

QVariant LedgerNavigator::scalar(const QString& sql, const QVariantMap& values)
{
    SqlCommand command = m_db->Command(sql);
    bindPresent(command, sql, values);
    return command.Scalar();
}

QVariant LedgerNavigator::move(QString& position, Recordset& rs, const QString& source, const QString& condition,
                               const QVariantMap& values, int direction, qint64 currentId, const QString& keyColumn)
{
    // Both results are emptied first, so that an early return leaves no row or position of an
    // earlier call.
    position.clear();
    rs = Recordset();
    if (!m_db)
        return QStringLiteral("没有数据库连接");
    if (!isIdentifier(keyColumn))
        return QStringLiteral("无效的字段名：%1").arg(keyColumn);

    const QString from = rowsOf(source);
    QVariantMap bound = values;
    // Put in for first and last as well, whose statements lack the placeholder; bindPresent() then
    // leaves it out.
    bound.insert(QStringLiteral("gd_current"), currentId);
    auto keyWhere = [&](const char* aggregate, const QString& beyond) {
        return scalar(QStringLiteral("SELECT %1(%2) FROM %3 WHERE %4")
                          .arg(QLatin1String(aggregate), keyColumn, from, whereOf(condition, beyond)),
                      bound);
    };

    QVariant key;
    switch (direction) {
    case 0: key = keyWhere("MIN", QString()); break;
    case 3: key = keyWhere("MAX", QString()); break;
    case 2: key = keyWhere("MIN", keyColumn + QStringLiteral(" > :gd_current")); break;
    case 1: key = keyWhere("MAX", keyColumn + QStringLiteral(" < :gd_current")); break;
    default: return QStringLiteral("无效的记录移动方向：%1").arg(direction);
    }
    if (!m_db->Errors().isEmpty())
        return failure();
    // No key lies beyond the current one, so the move falls back to the end it was heading for.
    // With keys 3, 5 and 9, next from 9 finds no key above it and takes MAX = 9. A current key
    // that has since gone still works: next from 4 gives 5.
    if (key.isNull() && direction == 2)
        key = keyWhere("MAX", QString());
    else if (key.isNull() && direction == 1)
        key = keyWhere("MIN", QString());
    if (!m_db->Errors().isEmpty())
        return failure();
    if (key.isNull())
        return QVariant();
    return locate(position, rs, from, whereOf(condition), values, key, keyColumn);
}

QVariant LedgerNavigator::find(QString& position, Recordset& rs, const QString& source, const QString& condition,
                               const QString& findCondition, const QVariantMap& values, const QString& keyColumn)
{
    position.clear();
    rs = Recordset();
    if (!m_db)
        return QStringLiteral("没有数据库连接");
    if (!isIdentifier(keyColumn))
        return QStringLiteral("无效的字段名：%1").arg(keyColumn);

    const QString from = rowsOf(source);
    // The search starts from the lowest key, not from the row now shown, so repeating it gives the
    // same row.
    const QVariant key = scalar(QStringLiteral("SELECT MIN(%1) FROM %2 WHERE %3")
                                    .arg(keyColumn, from, whereOf(condition, findCondition)),
                                values);
    if (!m_db->Errors().isEmpty())
        return failure();
    if (key.isNull())
        return QVariant();
    return locate(position, rs, from, whereOf(condition), values, key, keyColumn);
}

QVariant LedgerNavigator::locate(QString& position, Recordset& rs, const QString& from, const QString& where,
                                 const QVariantMap& values, const QVariant& key, const QString& keyColumn)
{
    QVariantMap bound = values;
    bound.insert(QStringLiteral("gd_key"), key);
    // The condition is not repeated, as the key was chosen by it; placeholders inside the source
    // still need their values, which is why `values` is bound here too.
    const QString rowSql = QStringLiteral("SELECT * FROM %1 WHERE %2 = :gd_key").arg(from, keyColumn);
    SqlCommand row = m_db->Command(rowSql);
    bindPresent(row, rowSql, bound);
    rs = row.Recordset();
    if (!rs.isValid())
        return failure();
    if (rs.IsEmpty()) {  // deleted by someone else in between
        rs = Recordset();
        return QVariant();
    }
    // The rank is the number of rows with a key up to this one: for key 5 among 3, 5 and 9 the sum
    // is 2 and the count 3, shown as "2/3".
    const QString countSql = QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN %1 <= :gd_key THEN 1 ELSE 0 END) FROM %2 WHERE %3")
                                 .arg(keyColumn, from, where);
    SqlCommand count = m_db->Command(countSql);
    bindPresent(count, countSql, bound);
    const Recordset counts = count.Recordset();
    // `rs` already holds the row at this point, so callers must go by the returned value and not
    // by whether `rs` is filled.
    if (!counts.isValid())
        return failure();
    position = QStringLiteral("%1/%2")
                   .arg(ValueConverter::ToLong(counts.value(0, 1)))
                   .arg(ValueConverter::ToLong(counts.value(0, 0)));
    return QStringLiteral("");
}
