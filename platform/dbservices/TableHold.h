#pragma once

#include <QStringList>

class Database;

// Inside the caller's transaction: keeps every other transaction from writing to `tables` until
// this one ends, waiting at most `waitMs` for those that write to them already, and then gives the
// session its own lock wait back. A lock that waits holds up every later writer of its tables
// behind it, so the wait is bounded. On the server; on the file database the write lock taken at
// BEGIN already does it, and nothing runs. False with the failing statement's error in
// db.Errors() (isBusy() past the wait).
bool holdTablesAgainstWrites(Database& db, const QStringList& tables, int waitMs);

// Who holds `tables` besides this session, asked once holdTablesAgainstWrites ran out of its wait
// and the transaction was rolled back: another transaction that holds them against writes as it
// would (the same kind of work), or only transactions that write to them (saves and deletes);
// Nobody where those have ended since, the question failed, or on the file database, which names
// no holder.
enum class TableHolders { Nobody, Holders, Writers };
TableHolders tableHolders(Database& db, const QStringList& tables);
