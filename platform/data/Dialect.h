#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

// Every construct that differs between the file database (SQLite) and the server (PostgreSQL).
// Statements take the pieces they need from here instead of spelling one backend's syntax.
class Dialect
{
public:
    virtual ~Dialect();

    virtual QString name() const = 0;                          // "sqlite" / "pgsql"
    virtual QString limit(int n) const = 0;                    // " LIMIT n", appended at the end of a SELECT
    virtual QString noLock() const;                            // empty on both backends
    // " FOR UPDATE" at the end of a SELECT that locks the rows it reads until the transaction ends:
    // on the server; empty on the file database, whose write lock, taken at BEGIN, already keeps
    // every other writer out.
    virtual QString forUpdate() const;
    // " FOR KEY SHARE" at the end of a SELECT that keeps the rows it reads from being deleted (or
    // their keys changed) until the transaction ends, while other readers and writers of their
    // other columns go on: on the server; empty on the file database, as forUpdate.
    virtual QString forKeyShare() const;
    // " FOR NO KEY UPDATE" at the end of a SELECT that locks the rows it reads for a write of their
    // other columns until the transaction ends: another such lock, forUpdate and a delete wait for
    // it, but forKeyShare's holds do not, nor it for them. A transaction that holds a row by
    // forKeyShare and later writes it takes this, so that another transaction's hold of the same
    // row never makes it wait while that one waits for something it holds. On the server; empty on
    // the file database, as forUpdate.
    virtual QString forNoKeyUpdate() const;
    // A statement that keeps every other transaction from writing to the tables until this one
    // ends, once those that have written to them already have ended: on the server; empty on the
    // file database, whose write lock already does. Two such transactions wait for each other.
    virtual QString lockTablesAgainstWrites(const QStringList& tables) const;
    // A statement that keeps every other transaction that runs it with the same key (a number the
    // code names, bound to `keyPlaceholder`) waiting until this one ends: on the server, for work
    // that must not run twice at once in one database whatever tables it reads or makes, the wait
    // bounded by the session's lock_timeout; empty on the file database, whose write lock, taken at
    // BEGIN, already keeps every other writer out.
    virtual QString lockWork(const QString& keyPlaceholder) const;
    // Statements that bound how long the transaction's next lock waits, and give the wait back to
    // what the session had: on the server, where a lock queued behind a long transaction holds up
    // every later writer of its tables; empty on the file database, whose busy timeout bounds it.
    virtual QString limitLockWait(int milliseconds) const;
    virtual QString unlimitLockWait() const;
    // A query of the table locks that other sessions of the database hold on `tables`, one row
    // each, the lock's mode by the server's name in its first column: on the server, to tell what
    // held a wait that ran out; empty on the file database, which names no holder.
    virtual QString tableLocksOfOthers(const QStringList& tables) const;
    // Questions that must each stay one search of an index whatever the planner's statistics say
    // ("does any row name this id?", where a column holds one value in every row, or a few among
    // many, and its index looks useless for every value alike): `rare` gives the condition with the
    // planner told that it holds for almost no row, on the file database, which plans a statement
    // once for all values and has no value's own statistics; the server takes it as written. On the
    // server the questions run between searchIndexes(), after which each statement is planned for
    // the values bound to it (never the plan a kept statement made for all values) with a read of a
    // whole table the last resort, and planAsBefore(), which gives the session's planning back: the
    // first is a SELECT whose one row begins with the settings as they were, the second takes
    // them bound in their order. Both are empty on the file database.
    virtual QString rare(const QString& condition) const;
    virtual QString searchIndexes() const;
    virtual QString planAsBefore() const;
    // `expr` holds one of the values `select` gives, the select run first and on its own, and the
    // values then searched for (in an index on expr) one by one: the server would otherwise join the
    // two as it sees fit, and may walk expr's whole index testing each entry against the select.
    virtual QString amongSelected(const QString& expr, const QString& select) const;
    virtual QString dateLiteral(const QDateTime& value) const = 0;  // prefer binding; for dates written in code
    virtual QString coalesce(const QString& a, const QString& b) const;
    virtual QString iif(const QString& cond, const QString& a, const QString& b) const;
    virtual QString addDays(const QString& dateExpr, const QString& daysExpr) const = 0;
    virtual QString serverNow() const = 0;                     // the server's local date and time, seconds precision
    virtual QString concat(const QStringList& parts) const;
    virtual QString substr(const QString& expr, int start, int len) const;  // 1-based start
    // The text of expr begins with the text bound to placeholder, which is `len` characters long.
    virtual QString startsWith(const QString& expr, const QString& placeholder, int len) const;
    virtual QString dateOnly(const QString& expr) const = 0;   // midnight of the day, still a timestamp
    // A date column compared with whole days, and the value of a day to compare it with ("column >=
    // day" holds from the day's first moment on, "column < day" before it).
    virtual QString dayColumn(const QString& column) const;
    virtual QVariant dayValue(const QDate& day) const;
    virtual QString likeEscape() const;                        // " ESCAPE '\\'"
    // `expr` without every character of `removed` (characters of the basic plane) and with a-z as
    // A-Z, every other character standing as it is: read by whole characters on the file database
    // and on the server whatever the database's encoding (in SQL_ASCII the server's text functions
    // read bytes, so no character of more than one byte may be cut or folded there), and by no
    // locale. The characters go into the statement as literals, since neither backend spells a
    // character by its code as the other reads it; none of them ends a quoted text.
    virtual QString withoutCharactersLatinUpper(const QString& expr, const QString& removed) const;
    // The key of the plate in `column` (a column or placeholder the code names), as
    // VehiclePlate::key gives it: the statements compare it with a bound VehiclePlate::typedKey, and
    // the index on pdmcar is made from this very text, so that they are answered from it.
    QString plateKey(const QString& column) const;
    static QString escapeLike(const QString& typed);           // escapes %, _ and the escape character

    // Date parts and differences.
    virtual QString year(const QString& dateExpr) const = 0;
    virtual QString month(const QString& dateExpr) const = 0;
    virtual QString day(const QString& dateExpr) const = 0;
    virtual QString daysBetween(const QString& fromExpr, const QString& toExpr) const = 0;  // whole days to - from
    virtual QString dateText(const QString& dateExpr) const = 0;   // 'yyyy-MM-dd' text of a date

    // Casts.
    virtual QString toText(const QString& expr) const;
    virtual QString toInteger(const QString& expr) const;
    virtual QString toNumeric(const QString& expr) const = 0;
    virtual QString toTimestamp(const QString& expr) const = 0;

    // Text search that ignores ASCII case on both backends: LIKE on SQLite, ILIKE on PostgreSQL.
    virtual QString caseInsensitiveLike() const = 0;

    // Column types for DDL.
    virtual QString autoIdColumn() const = 0;                  // "<type> PRIMARY KEY" generating ids
    virtual QString integerType() const;
    virtual QString bigintType() const;
    virtual QString numericType() const = 0;                   // amounts
    virtual QString textType(int length = 0) const;            // 0: unbounded
    virtual QString timestampType() const = 0;
    virtual QString blobType() const = 0;
    // The columns of the table bound to :table and their declared types, as the catalogue gives
    // them: (name, type) per column, "varchar(200)" or "character varying(200)" for a text of a
    // declared length.
    virtual QString columnTypes() const = 0;

    // " ON CONFLICT (keys) DO UPDATE SET c = excluded.c, …" (both backends speak it);
    // with no update columns: " ON CONFLICT (keys) DO NOTHING".
    virtual QString upsertTail(const QStringList& keyColumns, const QStringList& updateColumns) const;
};
