#pragma once

#include <QString>

#include <vector>

#include "Money.h"

class Database;

// The balance rows of gl_accass (per period, account and customer) that audited voucher rows post
// into, as every workstation shares them. A posting first takes the rows it will change, in one
// order for everyone: by account, customer and period. On the server it locks, per account and
// customer, first the pair's key row (gl_accass_key, made if absent), which stands for the pair
// whether any period row exists yet or not, and then every row from the period brought forward
// into its first period on, so that a posting waits for another one in flight on the pair instead
// of reading past it or meeting it crosswise (a deadlock); on the file database the transaction's
// write lock keeps other writers out already. A period row that is missing is made then, in the
// same order, its opening brought forward from the period before. Only then are the amounts added,
// relatively, and carried into every later period row there is.
class BalanceRows
{
public:
    struct Key
    {
        QString ccode;
        qint64 customer = 0;
        qint32 period = 0;

        bool operator==(const Key&) const = default;
        bool operator<(const Key& other) const
        {
            if (const int byCode = ccode.compare(other.ccode))
                return byCode < 0;
            return customer != other.customer ? customer < other.customer : period < other.period;
        }
    };

    explicit BalanceRows(Database& db) : m_db(db) {}

    // Whether rows are locked one by one (the server), so that a posting takes its rows first.
    bool locksRows() const;

    // Takes the rows of the keys as above; an empty text, else the reason. makeMissing false: a
    // period row that is missing is left so (a reader that posts nothing there).
    QString take(std::vector<Key> keys, bool makeMissing = true);
    // The keys of the voucher row `id` and of every row posted with it: the rows of its source
    // document, or of its voucher when it names none. The caller audits or un-audits them one by
    // one in its transaction, in an order of its own; taking them all at the first keeps to the one
    // order. *found false when there is no such row; false when the rows could not be read.
    bool keysOfPosting(qint64 id, std::vector<Key>* keys, bool* found);
    // Adds the debit and credit (times sign: 1 to post, -1 to take back) to the row of the key,
    // taken before, and carries the change into the balances of the later periods.
    bool post(const Key& key, Money md, Money mc, int sign);

private:
    bool lockPair(const QString& ccode, qint64 customer);
    QString takeAccount(std::vector<Key>::const_iterator first, std::vector<Key>::const_iterator last, bool makeMissing);

    Database& m_db;
};
