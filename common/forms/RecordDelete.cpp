#include "RecordDelete.h"

#include "Database.h"
#include "TransactionGuard.h"

namespace {

// The tests, the master's first: locked when `locked` (inside the delete's transaction).
bool runTests(Database& db, qint64 id, const RecordDelete::Tests& tests, bool locked, bool* used, QString* refusal,
              QString* error)
{
    *used = false;
    refusal->clear();
    if (tests.master) {
        MasterUse::Use use;
        if (!(locked ? MasterUse::lockAndFind(db, *tests.master, id, &use, error)
                     : MasterUse::find(db, *tests.master, id, &use, error)))
            return false;
        if (use.found()) {
            *used = true;
            *refusal = tests.inUseText.isEmpty() ? MasterUse::refusal(*tests.master, use) : tests.inUseText;
            return true;
        }
    }
    if (tests.inUse && !tests.inUse(id, used, error))
        return false;
    if (*used)
        *refusal = tests.inUseText;
    return true;
}

}  // namespace

bool RecordDelete::test(Database& db, qint64 id, const Tests& tests, bool* used, QString* refusal, QString* error)
{
    return runTests(db, id, tests, false, used, refusal, error);
}

RecordDelete RecordDelete::run(Database& db, qint64 id, const Tests& tests, const Delete& remove)
{
    RecordDelete outcome;
    TransactionGuard transaction(db);
    bool used = false;
    QString refusal;
    if (!transaction.active()) {
        outcome.error = QStringLiteral("删除数据时出错：") + db.Errors().Description();
    } else if (!runTests(db, id, tests, true, &used, &refusal, &outcome.error)) {
        outcome.error = QStringLiteral("sCulterUse::") + outcome.error;
        outcome.level = LogLevelError;
    } else if (used) {
        outcome.error = refusal;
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
