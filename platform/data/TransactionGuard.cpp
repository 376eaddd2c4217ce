#include "TransactionGuard.h"

#include "Database.h"

TransactionGuard::TransactionGuard(Database& db, Database::Level level)
    : m_db(db)
{
    m_active = m_db.BeginTrans(level);
    m_level = m_db.transactionDepth();
}

TransactionGuard::~TransactionGuard()
{
    rollbackOwnLevel();
}

bool TransactionGuard::commit()
{
    if (!m_active)
        return false;
    if (!m_db.CommitTrans())
        return false;
    m_active = false;
    return true;
}

void TransactionGuard::rollback()
{
    rollbackOwnLevel();
}

// Levels opened inside this one and left open go with it; a transaction the backend already
// ended (a lost connection, a failed commit) is not rolled back twice.
void TransactionGuard::rollbackOwnLevel()
{
    if (!m_active)
        return;
    m_active = false;
    while (m_db.transactionDepth() >= m_level && m_db.RollbackTrans()) {
    }
}
