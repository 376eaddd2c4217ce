#include "PreparedQueries.h"

std::shared_ptr<QSqlQuery> PreparedQueries::take(const QString& text)
{
    const auto it = m_kept.find(text);
    if (it == m_kept.end())
        return nullptr;
    std::shared_ptr<QSqlQuery> query = it->query;
    m_kept.erase(it);
    return query;
}

void PreparedQueries::giveBack(const QString& text, std::shared_ptr<QSqlQuery> query)
{
    if (!query || m_kept.contains(text))
        return;
    if (m_kept.size() >= maxKept) {
        auto oldest = m_kept.begin();
        for (auto it = m_kept.begin(); it != m_kept.end(); ++it) {
            if (it->lastUse < oldest->lastUse)
                oldest = it;
        }
        m_kept.erase(oldest);
    }
    m_kept.insert(text, Kept{std::move(query), ++m_uses});
}

void PreparedQueries::clear()
{
    m_kept.clear();
    m_refused.reset();
}
