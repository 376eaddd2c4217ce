/*
 * Holds the SQL for vehicle records, with the owner joined in from the partner table, and runs the
 * checks and the deletion that go with them. The three select functions return text without
 * touching the database, while the others take the caller's connection and run there at once.
 * Failures are read from that connection's error list, so a result counts only after the list or
 * the return value has been looked at.
 */
#include "VehicleData.h"

#include <QStringList>

#include "Database.h"
#include "Recordset.h"
#include "TransactionGuard.h"
#include "ValueConverter.h"
#include "VehiclePlate.h"

namespace VehicleData {

// The left join keeps a vehicle whose 往来ID matches no partner; its name and phone then come back
// null.
QString cardSelect()
{
    return QStringLiteral(" SELECT A.*,B.公司名称,B.电话号码 FROM pdmcar A left join pdmwldw B on A.往来ID=B.往来ID");
}

QString listRowSelect()
{
    return QStringLiteral(
        "select 车牌号,行驶证号,车架号,颜色,车辆类型,车名,车型,B.公司名称 as 车主姓名,B.电话号码 as 车主电话,"
        "驾驶人姓名,驾驶人电话,驾驶人准驾车型,备注,ID,A.rowver FROM pdmcar A left join pdmwldw B on A.往来ID=B.往来ID");
}

// With the names A and B stored, the recursion yields A, then B, then null; the null row ends it
// and is filtered out again.
QString carNamesSelect()
{
    // The names are stepped through on the name index, one look-up per name (a few dozen), rather
    // than read from every vehicle on each open of the list; a missing name is one more row.
    return QStringLiteral(
        "with recursive names(车名) as (select min(车名) from pdmcar union all"
        " select (select min(车名) from pdmcar where 车名 > names.车名) from names where names.车名 is not null)"
        " select DISTINCT B.代码,A.车名 from (select 车名 from names where 车名 is not null union all"
        " select null where exists (select 1 from pdmcar where 车名 is null)) A"
        " left join pdmsjzd B on A.车名=B.名称 and B.类型='车名' order by B.代码,A.车名");
}

bool plateTaken(Database& db, qint64 vehicleId, const QString& typed, bool* taken, QString* error)
{
    const QVariant others = db.Command(QStringLiteral("select count(*) from pdmcar where ID<>:id and ")
                                       + db.dialect().plateKey(QStringLiteral("车牌号")) + QStringLiteral("=:plate"))
                                .bind(QStringLiteral("id"), vehicleId)
                                .bind(QStringLiteral("plate"), VehiclePlate::typedKey(typed))
                                .Scalar();
    // A failed count would convert to 0 and read as a free plate, so the errors are looked at
    // first and `*taken` stays untouched.
    if (!db.Errors().isEmpty()) {
        *error = db.Errors().Description();
        return false;
    }
    *taken = others.toLongLong() > 0;
    return true;
}

// Gives the first match by 公司编号; an id of 0 stands for no match and for a failed read alike.
Owner activeCustomer(Database& db, const QString& nameOrCode)
{
    SqlCommand command = db.Command(QStringLiteral(
        "select 往来ID,公司名称,电话号码 from vtpdmwldw where (公司名称=:t or 公司编号=:t) and 属性=2 and 是否停用=0"
        " order by 公司编号"));
    command.bind(QStringLiteral("t"), nameOrCode.trimmed());
    Recordset rs = command.Recordset();
    Owner owner;
    if (!rs.isValid() || rs.Eof())
        return owner;
    owner.id = ValueConverter::ToLong(rs.Fields(QStringLiteral("往来ID")));
    owner.name = ValueConverter::ToText(rs.Fields(QStringLiteral("公司名称")));
    owner.phone = ValueConverter::ToText(rs.Fields(QStringLiteral("电话号码")));
    return owner;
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
        // Zero affected rows is no failure, so a vehicle without reminders is deleted too.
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
