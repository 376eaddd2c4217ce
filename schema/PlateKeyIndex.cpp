#include "PlateKeyIndex.h"

#include "Database.h"

namespace {

bool run(Database& db, const QString& sql)
{
    return sql.isEmpty() || db.Command(sql).Execute() >= 0;
}

// The key's expression costs some twenty function calls a vehicle on the server, and the build
// spends most of its time on them: 1.5 million vehicles take about 6 s alone, 2 to 3 s with the
// server's parallel workers and this memory for the sort (64 MB by default). A server given more
// keeps it; the setting ends with the upgrade's transaction.
const QString SortMemory = QStringLiteral(
    "SELECT set_config('maintenance_work_mem', '256MB', true)"
    " WHERE pg_size_bytes(current_setting('maintenance_work_mem')) < pg_size_bytes('256MB')");

} // namespace

bool PlateKeyIndex::replaceEarlier(Database& db)
{
    const Dialect& d = db.dialect();
    if (db.driver() == QLatin1String("pgsql")) {
        db.Command(SortMemory).Scalar();
        if (!db.Errors().isEmpty())
            return false;
    }
    // The build holds a lock that lets reads go on; only the drop keeps every reader out, from the
    // moment it is granted to the commit, so it comes last. While it waits for the readers of the
    // moment, each new reader queues behind it: the wait is short, and past it the whole upgrade
    // is undone and tried again later rather than every workstation kept waiting.
    return run(db, QStringLiteral("CREATE INDEX %1 ON pdmcar (%2)").arg(Name, d.plateKey(QStringLiteral("车牌号"))))
           && run(db, d.limitLockWait(DropWaitMs)) && run(db, QStringLiteral("DROP INDEX IF EXISTS %1").arg(Earlier))
           && run(db, d.unlimitLockWait());
}

QString PlateKeyIndex::inUseText()
{
    return QStringLiteral("其他工作站正在使用车辆资料，升级要短暂独占车辆表而没能等到：升级没有进行，数据库没有改动，请稍后再试");
}
