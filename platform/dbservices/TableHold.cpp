#include "TableHold.h"

#include "Database.h"
#include "Dialect.h"
#include "SqlCommand.h"

bool holdTablesAgainstWrites(Database& db, const QStringList& tables, int waitMs)
{
    const Dialect& dialect = db.dialect();
    const QString hold = dialect.lockTablesAgainstWrites(tables);
    if (hold.isEmpty())
        return true;
    const QString limit = dialect.limitLockWait(waitMs);
    const QString unlimit = dialect.unlimitLockWait();
    return (limit.isEmpty() || db.Command(limit).Execute() >= 0) && db.Command(hold).Execute() >= 0
           && (unlimit.isEmpty() || db.Command(unlimit).Execute() >= 0);
}
