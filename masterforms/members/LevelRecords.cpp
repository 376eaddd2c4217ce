/*
 * Lists, writes and deletes member levels, one statement per call on the caller's connection,
 * without opening a transaction. Failures are told by the result and the database's error text, so
 * callers must read that text before running another statement.
 */
#include "LevelRecords.h"

#include "Database.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "ValueConverter.h"

namespace LevelRecords {

Recordset levels(Database& db)
{
    return db.Command(QStringLiteral("select * from PDMHyjb order by 会员级别ID")).Recordset();
}

bool writeLevel(Database& db, qint64 id, bool isNew, const QVariantMap& values, const QMap<QString, Money>& numbers)
{
    // Both statements use the same placeholder names, so one set of bindings serves either. The id
    // is needed for a new level too, as the insert writes it.
    const QString sql =
        isNew ? QStringLiteral("insert into PDMHyjb (会员级别ID,级别编号,级别名称,有效期,销售积分系数,销售折扣系数,"
                               "服务积分系数,服务折扣系数,初始储值,初始积分,售卡金额,推荐人积分,是否启动推荐功能,备注)"
                               "values(:id,:code,:name,:months,:salesPoints,:salesDiscount,:servicePoints,"
                               ":serviceDiscount,:openingValue,:openingPoints,:cardPrice,0,0,:remark)")
              : QStringLiteral("update PDMHyjb set 级别编号=:code,级别名称=:name,有效期=:months,销售积分系数=:salesPoints,"
                               "销售折扣系数=:salesDiscount,服务积分系数=:servicePoints,服务折扣系数=:serviceDiscount,"
                               "初始储值=:openingValue,初始积分=:openingPoints,售卡金额=:cardPrice,推荐人积分=0,"
                               "是否启动推荐功能=0,备注=:remark where 会员级别ID=:id");
    SqlCommand command = db.Command(sql);
    command.bind(QStringLiteral("id"), id);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        command.bind(it.key(), it.value());
    for (auto it = numbers.cbegin(); it != numbers.cend(); ++it)
        command.bind(it.key(), it.value());
    // An update that meets no row returns 0 and counts as done.
    return command.Execute() >= 0;
}

bool deleteLevel(Database& db, qint64 id, QString* error)
{
    db.Command(QStringLiteral("delete from PDMHyjb where 会员级别ID=:id")).bind(QStringLiteral("id"), id).Execute();
    *error = db.Errors().Description();
    // Success is judged by the error text, so deleting an id that has no row also succeeds.
    return error->isEmpty();
}

} // namespace LevelRecords
