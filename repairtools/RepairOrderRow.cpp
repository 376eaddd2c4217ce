/*
 * Reads the state of a repair order under a row lock and tests it. The lock lasts only as long as
 * the caller's transaction, so lock, the tests and the write belong in the same one.
 */
#include "RepairOrderRow.h"

#include "Database.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "ValueConverter.h"

RepairOrderRow RepairOrderRow::lock(Database& db, qint64 id)
{
    RepairOrderRow row;
    ::Recordset rs = db.Command(QStringLiteral("SELECT smark, sign, progid FROM qxdj WHERE 单据ID = :id")
                                + db.dialect().forUpdate())
                         .bind(QStringLiteral(":id"), id)
                         .Recordset();
    if (!rs.isValid() || rs.Eof())
        return row;
    row.found = true;
    // Trimmed, so that a padded mark still equals VoidedMark in voided().
    row.mark = ValueConverter::ToText(rs.Fields(QStringLiteral("smark"))).trimmed();
    row.sign = ValueConverter::ToId(rs.Fields(QStringLiteral("sign")));
    row.progId = ValueConverter::ToLong(rs.Fields(QStringLiteral("progid")));
    return row;
}

QString RepairOrderRow::releaseRefusal(Database& db, qint64 id) const
{
    if (!found)
        return RepairOrderTexts::notSelected();
    if (voided())
        return QStringLiteral("维修委托单已经作废，不能操作!");
    // The signs of all settlements of the order are added up: 0 and 0 refuse, 0 and 1 pass.
    const qint64 settled = ValueConverter::ToId(
        db.Command(QStringLiteral("SELECT SUM(sign) FROM qxjs WHERE 汽修ID = :id")).bind(QStringLiteral(":id"), id).Scalar());
    if (settled == 0)
        return QStringLiteral("此工单还未进行结算，不能进行出厂设置!");
    return QString();
}

bool RepairOrderRow::hasRow(Database& db, const QString& sql, qint64 id)
{
    // The first column must be a positive id, since a row that starts with 0 counts as none.
    return ValueConverter::ToId(db.Command(sql + db.dialect().limit(1)).bind(QStringLiteral(":id"), id).Scalar()) > 0;
}
