#include "PreparedQueries.h"

std::shared_ptr<QSqlQuery> PreparedQueries::take(const QString& text)
{
    const auto it = m_kept.find(text);
    if (it == m_kept.end() || it->inUse)
        return nullptr;
    // It stays in the set, marked, so that giving it back looks it up and changes a flag only.
    it->inUse = true;
    it->lastUse = ++m_uses;
    return it->query;
}

void PreparedQueries::giveBack(const QString& text, std::shared_ptr<QSqlQuery> query)
{
    if (!query)
        return;
    const auto it = m_kept.find(text);
    if (it != m_kept.end()) {
        // The one taken comes back; a second one prepared meanwhile for the same text goes.
        if (it->query == query)
            it->inUse = false;
        return;
    }
    if (m_kept.size() >= maxKept) {
        auto oldest = m_kept.end();
        for (auto at = m_kept.begin(); at != m_kept.end(); ++at) {
            if (!at->inUse && (oldest == m_kept.end() || at->lastUse < oldest->lastUse))
                oldest = at;
        }
        if (oldest == m_kept.end())
            return;
        m_kept.erase(oldest);
    }
    m_kept.insert(text, Kept{std::move(query), ++m_uses, false});
}

void PreparedQueries::drop(const QString& text, const std::shared_ptr<QSqlQuery>& query)
{
    const auto it = m_kept.find(text);
    if (it != m_kept.end() && it->query == query)
        m_kept.erase(it);
}

void PreparedQueries::clear()
{
    m_kept.clear();
    m_refused.reset();
}
