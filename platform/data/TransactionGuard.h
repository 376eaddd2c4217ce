#pragma once

#include "Database.h"

// Begins a transaction (or a savepoint inside one) and rolls it back on destruction unless
// commit() succeeded, so an early return or an exception never leaves half of a save behind.
// A guard whose caller gives up at the first failed statement opens a level that fails together
// (see Database::Level).
class TransactionGuard
{
public:
    explicit TransactionGuard(Database& db, Database::Level level = Database::Level::StatementsRecover);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    bool commit();
    void rollback();
    bool active() const { return m_active; }

private:
    void rollbackOwnLevel();

    Database& m_db;
    int m_level = 0;  // the transaction depth this guard opened
    bool m_active = false;
};
