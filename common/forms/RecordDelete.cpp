#include "RecordDelete.h"

#include "Database.h"
#include "TransactionGuard.h"

RecordDelete RecordDelete::run(Database& db, qint64 id, const InUseTest& inUse, const Delete& remove,
                               const QString& inUseText)
{
    RecordDelete outcome;
    TransactionGuard transaction(db);
    bool used = false;
    if (!transaction.active()) {
        outcome.error = QStringLiteral("删除数据时出错：") + db.Errors().Description();
    } else if (!inUse(id, &used, &outcome.error)) {
        outcome.error = QStringLiteral("sCulterUse::") + outcome.error;
        outcome.level = LogLevelError;
    } else if (used) {
        outcome.error = inUseText;
        outcome.level = LogLevelNotice;
    } else if (remove(id, &outcome.done, &outcome.error)) {
        outcome.deleted = transaction.commit();
        if (!outcome.deleted)
            outcome.error = QStringLiteral("删除数据时出错：") + db.Errors().Description();
    }
    if (!outcome.deleted)
        outcome.done.clear();
    return outcome;
}
