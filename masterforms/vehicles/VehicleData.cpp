#include "VehicleData.h"

#include <QSqlDatabase>
#include <QStringList>

#include "Database.h"
#include "TransactionGuard.h"

namespace VehicleData {

namespace {

bool hasTable(Database& db, const QString& table)
{
    const QStringList tables = db.connection().tables(QSql::Tables);
    return tables.contains(table, Qt::CaseInsensitive);
}

} // namespace

bool vehicleInUse(Database& db, qint64 vehicleId, bool& inUse, QString& error)
{
    inUse = false;
    error.clear();
    // The tables are named in the code; only the id travels as a value.
    for (const char* table : {"qxdj", "qxbj", "qxjs"}) {
        const QString name = QString::fromLatin1(table);
        if (!hasTable(db, name))
            continue;
        SqlCommand command = db.Command(QStringLiteral("select 车牌ID from %1 where 车牌ID=:id").arg(name));
        command.bind(QStringLiteral("id"), vehicleId);
        const QVariant found = command.Scalar();
        if (!db.Errors().isEmpty()) {
            error = db.Errors().Description();
            return false;
        }
        if (found.toLongLong() > 0) {
            inUse = true;
            return true;
        }
    }
    return true;
}

bool deleteVehicle(Database& db, qint64 vehicleId, int cardProgram, QString& error)
{
    error.clear();
    TransactionGuard transaction(db);
    auto run = [&](const QString& sql) {
        SqlCommand command = db.Command(sql);
        command.bind(QStringLiteral("id"), vehicleId);
        if (sql.contains(QLatin1String(":prog")))
            command.bind(QStringLiteral("prog"), cardProgram);
        if (command.Execute() < 0) {
            error = db.Errors().Description();
            return false;
        }
        return true;
    };
    // The reminders go with the vehicle; the card program tells the vehicle's reminders from those
    // that other programs keep under the same record number.
    if (!run(QStringLiteral("delete from t_zxmx where 杂项ID in(select 杂项ID from t_zx where 前置单据=:prog and 前置单据ID=:id)"))
        || !run(QStringLiteral("delete from t_zx where 前置单据=:prog and 前置单据ID=:id"))
        || !run(QStringLiteral("delete from pdmcar where ID=:id")))
        return false;
    if (!transaction.commit()) {
        error = db.Errors().Description();
        return false;
    }
    return true;
}

} // namespace VehicleData
