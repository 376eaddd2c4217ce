/*
 * Locks tables inside a transaction and, when that did not succeed, classifies the sessions in the
 * way. The SQL for both comes from the connection's Dialect, where an empty statement means the
 * step does not apply and is skipped.
 */
#include "TableHold.h"

#include "Database.h"
#include "Dialect.h"
#include "Recordset.h"
#include "SqlCommand.h"

bool holdTablesAgainstWrites(Database& db, const QStringList& tables, int waitMs)
{
    const Dialect& dialect = db.dialect();
    const QString hold = dialect.lockTablesAgainstWrites(tables);
    if (hold.isEmpty())
        return true;
    const QString limit = dialect.limitLockWait(waitMs);
    const QString unlimit = dialect.unlimitLockWait();
    // The order matters: the limit must be in force before the lock is requested. The chain stops
    // at the first failure, so no later statement runs after it.
    return (limit.isEmpty() || db.Command(limit).Execute() >= 0) && db.Command(hold).Execute() >= 0
           && (unlimit.isEmpty() || db.Command(unlimit).Execute() >= 0);
}

TableHolders tableHolders(Database& db, const QStringList& tables)
{
    const QString question = db.dialect().tableLocksOfOthers(tables);
    if (question.isEmpty())
        return TableHolders::Nobody;
    // Modes that keep writers out, as holdTablesAgainstWrites's own; a writer holds RowExclusive.
    static const QStringList holding{QStringLiteral("ShareLock"), QStringLiteral("ShareRowExclusiveLock"),
                                     QStringLiteral("ExclusiveLock"), QStringLiteral("AccessExclusiveLock")};
    ::Recordset rs = db.Command(question).Recordset();
    if (!rs.isValid())
        return TableHolders::Nobody;
    TableHolders holders = TableHolders::Nobody;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        const QString mode = rs.Fields(0).toString();
        // A holder settles the answer at once, while a writer is just remembered because a later
        // row may still show a holder: RowExclusiveLock followed by ShareLock gives Holders.
        if (holding.contains(mode))
            return TableHolders::Holders;
        if (mode == QLatin1String("RowExclusiveLock"))
            holders = TableHolders::Writers;
    }
    return holders;
}
