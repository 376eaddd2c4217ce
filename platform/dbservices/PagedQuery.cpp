#include "PagedQuery.h"

#include "Database.h"
#include "Dialect.h"
#include "Recordset.h"
#include "SqlCommand.h"

#include <climits>

PagedQuery::PagedQuery(Database* db, QString sql, QVariantMap values, int cap)
    : m_db(db), m_sql(std::move(sql)), m_values(std::move(values)), m_cap(qMax(0, cap))
{
}

namespace {

// A count needs no order: the statement's own ORDER BY (the last clause, outside any bracket or
// quote) is left out of it, so that the server does not sort every row only to count them.
QString withoutOuterOrder(const QString& sql)
{
    const qsizetype at = sql.lastIndexOf(QLatin1String(" order by "), -1, Qt::CaseInsensitive);
    if (at < 0 || sql.indexOf(QLatin1Char(')'), at) >= 0 || sql.indexOf(QLatin1Char('\''), at) >= 0)
        return sql;
    return sql.left(at);
}

} // namespace

int PagedQuery::count(QString* error)
{
    if (!m_db) {
        *error = QStringLiteral("数据库连接已关闭");
        return -1;
    }
    // With a row limit only as many rows as it lets through are counted.
    const QString limit = m_cap > 0 ? m_db->dialect().limit(m_cap) : QString();
    SqlCommand command
        = m_db->Command(QStringLiteral("SELECT COUNT(*) FROM (") + withoutOuterOrder(m_sql) + limit + QStringLiteral(") q"));
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        command.bind(it.key(), it.value());
    const Recordset rs = command.Recordset();
    if (!rs.isValid() || rs.RecordCount() != 1) {
        *error = m_db->Errors().Description();
        return -1;
    }
    const qint64 rows = rs.value(0, 0).toLongLong();
    return int(m_cap > 0 ? qMin<qint64>(rows, m_cap) : qMin<qint64>(rows, INT_MAX));
}

bool PagedQuery::read(int offset, int limit, Recordset* out, QString* error)
{
    if (!m_db) {
        *error = QStringLiteral("数据库连接已关闭");
        return false;
    }
    if (m_cap > 0)
        limit = qMax(0, qMin(limit, m_cap - offset));
    // Both numbers are the grid's own counts, never outside input.
    SqlCommand command = m_db->Command(m_sql + m_db->dialect().limit(limit) + QStringLiteral(" OFFSET ")
                                       + QString::number(offset));
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        command.bind(it.key(), it.value());
    *out = command.Recordset();
    if (!out->isValid()) {
        *error = m_db->Errors().Description();
        return false;
    }
    return true;
}
