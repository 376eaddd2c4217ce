#pragma once

#include <QDate>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "Recordset.h"

class Database;

// New row ids, record navigation of the cards and document forms, and the date checks they share.
//
// New ids come from the counter table xt_ids (one row per table and key column, holding the last
// id given out), created when missing and started from the largest id the table already holds.
// Each id, or block of ids, is taken by one UPDATE … RETURNING, so concurrent writers on the server
// or the file database never receive the same id. On the file database it runs inside the caller's
// transaction (or a short one of its own), whose write lock keeps every other writer out anyway.
// On the server, inside a transaction, it runs on the workstation's key session
// (Database::keySession) and commits at once: the counter row is not held for the rest of the save,
// and an id of a save that fails is a gap, never given out again.
class RecordHelper
{
public:
    enum Direction { First = 0, Previous = 1, Next = 2, Last = 3 };

    RecordHelper() = default;
    explicit RecordHelper(Database* db) : m_db(db) {}

    void Init(Database* db) { m_db = db; }
    Database* database() const { return m_db; }

    // An empty text and the new id in `id`, or the reason it failed (and `id` 0).
    QString NewID(const QString& table, const QString& keyColumn, qint64& id);
    // The new id, or 0 with the reason in lastError().
    qint64 NewID(const QString& table, const QString& keyColumn);
    // A block of `count` new ids, first … first + count - 1, taken with one step of the counter (a
    // document's new lines). An empty text and the first id in `first`, or the reason it failed
    // (and `first` 0).
    QString NewIDs(const QString& table, const QString& keyColumn, int count, qint64& first);

    // The next number of a group of rows (a voucher number per program): one more than the
    // largest `numberColumn` of the rows of `table` whose `groupColumn` equals `group`, 1 for
    // the first. The group's counter row in xt_ids is locked before the largest number is read,
    // so a second writer waits until the first has committed its rows and then counts them:
    // call it inside the transaction that writes the numbered rows. Numbers follow the rows, as
    // a single user sees them: the number of a removed last row is given again. An empty text and
    // the number in `number`, or the reason it failed (and `number` 0).
    QString NewNumber(const QString& table, const QString& numberColumn, const QString& groupColumn, qint64 group,
                      qint64& number);

    // Inside the caller's transaction, before a save or a delete reads what it tests: the row of
    // `id` in `table` is locked until the transaction ends (FOR UPDATE on the server; on the file
    // database the transaction's write lock already keeps other writers out), and its version
    // (`versionColumn`; none when empty) is read into `version`. Missing when no such row is
    // stored (any more); Failed with the reason in lastError().
    enum class RowLock { Locked, Missing, Failed };
    RowLock LockRow(const QString& table, const QString& keyColumn, qint64 id, const QString& versionColumn,
                    qint64* version);
    // Raises the row's version by one, inside the transaction that holds its lock and writes the
    // change. False when it touched no row or failed (the reason in lastError()).
    bool RaiseVersion(const QString& table, const QString& keyColumn, qint64 id, const QString& versionColumn);

    // Moves from `currentId` among the rows of `source` (a table, a view or a SELECT, which may
    // have its own WHERE) that meet `condition`, ordered by `keyColumn`: first, previous, next or
    // last. Conditions name the columns that `source` gives, without table aliases. Previous from the first
    // row stays on the first, next from the last stays on the last; next from an id that is not
    // there (0 for a cleared form) finds the first row above it.
    // Result: Null when no row meets the condition; an empty text when a row was found (`rs` holds
    // it, and `position` is "n/m" when withPosition is not 0); otherwise the error text.
    QVariant MoveRecord(QString& position, Recordset& rs, const QString& source, const QString& condition,
                        int direction, qint64 currentId, const QString& keyColumn, int withPosition = 1);
    // The same where `source` or `condition` name values as placeholders (":name"): `values`
    // are bound wherever their placeholders stand.
    QVariant MoveRecord(QString& position, Recordset& rs, const QString& source, const QString& condition,
                        const QVariantMap& values, int direction, qint64 currentId, const QString& keyColumn,
                        int withPosition = 1);

    // The first row, by key, that meets both `condition` and `findCondition`; results as MoveRecord,
    // the position counted among the rows of `condition`. A find condition built from typed text
    // names its values as placeholders (":name") and passes them in `findValues`, which are bound
    // wherever their placeholders stand (in `source` and `condition` too).
    QVariant FindRecord(QString& position, Recordset& rs, const QString& source, const QString& condition,
                        const QString& findCondition, const QString& keyColumn);
    QVariant FindRecord(QString& position, Recordset& rs, const QString& source, const QString& condition,
                        const QString& findCondition, const QVariantMap& findValues, const QString& keyColumn);

    // The text a date box shows for a stored date: "yyyy-MM-dd", empty for no date (1900-01-01 or
    // earlier, an empty or unreadable text).
    static QString DateText(const QVariant& date);
    static QString PeriodOfDate(const QVariant& date) { return DateText(date); }

    // The accounting period YYYYMM of a day: a day after the closing day belongs to the next month.
    static int accountingPeriod(const QDate& day, int closingDay);
    // Empty when the date falls into `period` under the closing day; otherwise why it does not.
    static QString CheckPeriod(const QVariant& date, int period, int closingDay);

    // The table the position "n/m" is counted in, in place of the source, for the moves and finds
    // that follow (empty: the source, as it is). Name it only where counting it gives the source's
    // count: the source holds one row for each of its rows, by key (it adds columns by left joins
    // on unique keys), and the conditions touch only its columns. It spares the count every join
    // of every row. A move looks its next key up in that table too.
    void setCountTable(const QString& table) { m_countTable = table; }
    // Whether the moves and finds that follow count the position (on by default). A caller that
    // knows the position already, and works out the next one itself, spares the count; the
    // position it receives is then empty.
    void setCounting(bool on) { m_counting = on; }

    QString lastError() const { return m_error; }

    static QString counterTable() { return QStringLiteral("xt_ids"); }

private:
    bool counterMissing() const;
    bool ensureCounterTable();
    QVariant bumpCounter(const QString& table, const QString& keyColumn, int count);
    static QVariant bumpCounter(Database& db, const QString& table, const QString& keyColumn, int count);
    // On the server, inside the caller's transaction: the ids taken on the key session. True when
    // that settled it: the first id in *first, or why not in *error, a trouble of the database met
    // on the key session having failed the caller's transaction (Database::failTransaction). False
    // when the key session can't take them (no session, or a table only the transaction sees), and
    // the transaction takes them itself.
    bool takeApart(Database& keys, const QString& table, const QString& keyColumn, int count, qint64* first, QString* error);
    // NewIDs' failure in the words the database's trouble has; a counter row's lock waited for in
    // vain is told as another workstation's save holding the shop's key counter.
    QString keysRefused();
    // Locks the counter row of the key: the rows changed (1 when it is there), -1 on a failure.
    qint64 takeCounter(const QString& table, const QString& keyColumn);
    // Locks the counter row of the key, making it when missing; false on a failure.
    bool lockCounter(const QString& table, const QString& keyColumn);
    // With the group's counter row locked: the number after the group's largest, kept in the row.
    bool numberUnderLock(const QString& table, const QString& numberColumn, const QString& groupColumn, qint64 group,
                         const QString& counterKey, qint64* next);
    QVariant locate(QString& position, Recordset& rs, const QString& from, const QString& condition,
                    const QVariantMap& values, const QVariant& key, const QString& keyColumn, bool withPosition);
    // "n/m": the row with `key` among the rows of `from` that meet `where`, by key; false on a failure.
    bool countPosition(QString& position, const QString& from, const QString& where, const QVariantMap& values,
                       const QVariant& key, const QString& keyColumn);
    // Clears the outputs of a move or find; empty when it can go on, otherwise why not.
    QString startLocating(QString& position, Recordset& rs, const QString& keyColumn) const;
    QVariant failure(const QString& text);

    QPointer<Database> m_db;
    QString m_error;
    QString m_countTable;
    bool m_counting = true;
};
