/*
 * Numbers the statements a connection reports through its trace callback and notes those that run
 * deeper in transactions than when counting began. moments() then picks a few of these numbers as
 * places to break a repeated run.
 */
#include "StatementCount.h"

#include "Database.h"
#include "HeldLocks.h"
#include "TransactionGuard.h"

#include <algorithm>

StatementCount::StatementCount(Database& db) : m_db(db), m_outside(db.transactionDepth())
{
    m_db.setStatementTrace([this](const QString&, const QVariantList&) {
        ++m_seen;
        // Comparing with the starting depth leaves out statements that run only in the caller's
        // transaction.
        if (m_db.transactionDepth() > m_outside)
            m_writing << m_seen;
    });
}

StatementCount::~StatementCount()
{
    m_db.setStatementTrace({});
}

StatementCount::Moments StatementCount::moments() const
{
    Moments moments;
    if (m_writing.isEmpty())
        return moments;
    // Positions 3, 4, 5, 6 give 3, 5, 6; a single position 4 comes three times, and unique()
    // leaves one.
    moments.writing = {m_writing.first(), m_writing.at(m_writing.size() / 2), m_writing.last()};
    moments.writing.erase(std::unique(moments.writing.begin(), moments.writing.end()), moments.writing.end());
    if (m_writing.last() < m_seen)
        moments.afterWriting = m_writing.last() + 1;
    return moments;
}

StatementCount::Moments StatementCount::of(Database& db, const std::function<void()>& work)
{
    HeldLocks::Handler before = HeldLocks::setHandler([](const QString&) {});
    Moments moments;
    {
        TransactionGuard undone(db);
        if (undone.active()) {
            // Created after the guard, so the guard's own level counts as outside.
            StatementCount count(db);
            work();
            moments = count.moments();
        }
    }
    HeldLocks::setHandler(std::move(before));
    return moments;
}
