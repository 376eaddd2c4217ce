/*
 * Parses a counted position into numbers and derives later positions from them. While m_known is
 * false, lookups give empty text and added or removed change nothing. afterMove stores nothing, so
 * its result must go back through keep before the next move.
 */
#include "CardFormPosition.h"

#include "Database.h"
#include "RecordHelper.h"

void CardFormPosition::keep(const QString& condition, const QVariantMap& values, qint64 id, const QString& position)
{
    const qsizetype slash = position.indexOf(QLatin1Char('/'));
    bool nRead = false;
    bool mRead = false;
    const qint64 n = position.left(slash).toLongLong(&nRead);
    const qint64 m = position.mid(slash + 1).toLongLong(&mRead);
    // Without a slash indexOf gives -1, so the text is rejected, as are "0/5" and "6/5".
    m_known = slash > 0 && nRead && mRead && n >= 1 && n <= m;
    m_condition = condition;
    m_values = values;
    m_id = id;
    m_n = n;
    m_m = m;
}

void CardFormPosition::keepEmpty(const QString& condition, const QVariantMap& values)
{
    m_known = true;
    m_condition = condition;
    m_values = values;
    // No lookup matches id 0, yet added can still turn 0/0 into 1/1.
    m_id = 0;
    m_n = 0;
    m_m = 0;
}

QString CardFormPosition::text(qint64 n, qint64 m)
{
    if (n < 1 || n > m)
        return QString();
    return QStringLiteral("%1/%2").arg(n).arg(m);
}

QString CardFormPosition::afterMove(int direction, qint64 from, qint64 to) const
{
    if (!m_known || from != m_id)
        return QString();
    // Next and Previous rely on ids rising in set order; an unchanged id at 3/5 contradicts the
    // count and gives empty text.
    switch (direction) {
    case RecordHelper::First: return text(1, m_m);
    case RecordHelper::Last: return text(m_m, m_m);
    // Past the last record a move stays on the last, before the first on the first.
    case RecordHelper::Next: return to > from ? text(m_n + 1, m_m) : m_n == m_m ? text(m_m, m_m) : QString();
    case RecordHelper::Previous: return to < from ? text(m_n - 1, m_m) : m_n <= 1 ? text(1, m_m) : QString();
    default: return QString();
    }
}

QString CardFormPosition::of(qint64 id) const
{
    return m_known && id > 0 && id == m_id ? text(m_n, m_m) : QString();
}

void CardFormPosition::added(qint64 id)
{
    if (!m_known)
        return;
    m_id = id;
    m_n = m_m = m_m + 1;
}

void CardFormPosition::removed(qint64 id)
{
    if (!m_known || id != m_id || m_n < 1)
        return;
    // m_id keeps the deleted id, so after deleting 3/5 (now 2/4) Next from it gives 3/4.
    --m_n;
    --m_m;
}
