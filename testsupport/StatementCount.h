#pragma once

#include <QList>

#include <functional>

class Database;

// The statements a piece of work runs on a connection while the object lives, and which of them
// ran inside a transaction: where the same work, run again, can be made to meet a failure
// (LostAtStatement at the n-th statement).
class StatementCount
{
public:
    explicit StatementCount(Database& db);
    ~StatementCount();
    StatementCount(const StatementCount&) = delete;
    StatementCount& operator=(const StatementCount&) = delete;

    // Positions of statements, from 1.
    struct Moments
    {
        // The first, a middle and the last statement that ran inside a transaction begun
        // meanwhile: the work has just begun writing, is writing, is about to commit. Empty when
        // none did.
        QList<int> writing;
        // The first statement after the last of those, once the work is stored; 0 for none.
        int afterWriting = 0;
    };
    Moments moments() const;

    // The moments of `work`, run once inside a transaction of the caller's own that is rolled
    // back after it, so that nothing of it stays: its transactions are levels inside that one, and
    // a box it shows meanwhile holds no clerk's locks.
    static Moments of(Database& db, const std::function<void()>& work);

private:
    Database& m_db;
    int m_outside = 0;  // the depth of the transactions that were open before
    QList<int> m_writing;
    int m_seen = 0;
};
