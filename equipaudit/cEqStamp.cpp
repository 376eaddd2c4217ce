/*
 * Settles the accounting period of a tool document and, for two kinds of document, rebuilds its
 * stock-journal rows. runCheck turns the stored date into a period, stamp writes it on the header
 * and lines, and writeStockJournal follows only when the class serving the program is listed in
 * StockMovements. The posting in cGoodsZzPosting takes its period from the lines, so the stamp has
 * to be written before it reads them. A step that returns false stops the ones after it.
 */
#include "cEqStamp.h"

#include <QDate>

#include "AppInfo.h"
#include "Database.h"
#include "DocumentPeriod.h"
#include "EquipAuditClasses.h"
#include "Recordset.h"
#include "RecordHelper.h"
#include "SystemObject.h"
#include "ValueConverter.h"
#include "basCheckEQ.h"

namespace {

// Ties the class that serves a program to a movement. classId and code are read as Latin-1 and
// must stay ASCII; summary holds Chinese and is read as UTF-8.
struct StockMovement
{
    const char* classId;
    const char* code;     // sFunNumber
    const char* summary;  // after the employee's name
};

// A class that is not listed here still gets its period stamped, but no journal rows.
const StockMovement StockMovements[] = {
    {"equipforms.GJJY_S", "21", "-工具借用"},
    {"equipforms.GJGH_S", "12", "-工具归还"},
};

} // namespace

cEqStamp::cEqStamp(QObject* parent)
    : AuditorBase(QStringLiteral("工具单会计期间及出入库记录"), QStringLiteral("eqdj"), QStringLiteral("单据ID"), parent)
{
}

bool cEqStamp::runCheck(int plProgID, int plID, int pemCheckAction)
{
    // True, not false: a cancel has nothing to do here and must not count as a refusal.
    if (pemCheckAction != 0)
        return true;
    return frame([&] {
        const QVariant date =
            scalar(command(QStringLiteral("SELECT 操作日期 FROM eqdj WHERE 单据ID=:id")).bind(QStringLiteral(":id"), plID));
        // The period depends on the closing day as well as the date, so both are read afresh on
        // each audit. Nothing is written for a period of 0 or less.
        const int period = dfGetDayKJ(date, eqSystemNumber(systemObject(), "jzdate"));
        if (period <= 0 || !stamp(plID, period))
            return false;
        const QString classId = scalarText(
            command(QStringLiteral("SELECT progClsID FROM xt_objects WHERE ProgID=:prog")).bind(QStringLiteral(":prog"), plProgID));
        for (const StockMovement& movement : StockMovements) {
            if (classId.compare(QLatin1String(movement.classId), Qt::CaseInsensitive) == 0)
                return writeStockJournal(plProgID, plID, period, QString::fromLatin1(movement.code),
                                         QString::fromUtf8(movement.summary));
        }
        return true;
    });
}

bool cEqStamp::stamp(int plID, int period)
{
    // The header goes first, and if that update fails the lines are not touched.
    return execute(command(QStringLiteral("UPDATE eqdj SET 会计期间=:kj WHERE 单据ID=:id"))
                       .bind(QStringLiteral(":kj"), period)
                       .bind(QStringLiteral(":id"), plID))
           && execute(command(QStringLiteral("UPDATE eqdjmx SET 会计期间=:kj WHERE 单据ID=:id"))
                          .bind(QStringLiteral(":kj"), period)
                          .bind(QStringLiteral(":id"), plID));
}

bool cEqStamp::writeStockJournal(int plProgID, int plID, int period, const QString& code, const QString& summary)
{
    // Clearing the document's rows under this program first makes a repeated audit replace them
    // instead of adding a second set.
    if (!execute(command(QStringLiteral("DELETE FROM jxcgoodslist WHERE progid=:prog AND 单据ID=:id"))
                     .bind(QStringLiteral(":prog"), plProgID)
                     .bind(QStringLiteral(":id"), plID)))
        return false;
    // Values are fetched below by position, 0 to 13, so a change in the column order must be
    // followed there. The LEFT JOIN keeps lines whose employee has no pdmgy record; lines without
    // a product are left out.
    const Recordset rs =
        command(QStringLiteral("SELECT eqdjmx.单据明细ID,eqdj.单据编号,eqdj.仓库填单,eqdj.操作日期,eqdj.部门ID,eqdjmx.仓库ID,"
                               "eqdjmx.产品ID,eqdjmx.产品批次,eqdjmx.数量,eqdjmx.单价,eqdjmx.金额,eqdj.填单日期,eqdjmx.备注,"
                               "pdmgy.姓名 FROM (eqdj INNER JOIN eqdjmx ON eqdj.单据ID=eqdjmx.单据ID) LEFT JOIN pdmgy ON "
                               "eqdjmx.员工ID=pdmgy.雇员ID WHERE eqdj.单据ID=:id AND eqdjmx.产品ID>0 ORDER BY eqdjmx.单据明细ID"))
            .bind(QStringLiteral(":id"), plID)
            .Recordset();
    // Tested before the loop, because a document with no product lines is a valid case: the loop
    // then does nothing and the result is true.
    if (!database()->Errors().isEmpty())
        return fail(database()->Errors().Description());
    const AppInfo* info = systemObject()->AppInfo();
    // The audit date is the login date, or today's date when no valid login date is known.
    const QDate auditDate = info && info->LoginDate().isValid() ? info->LoginDate() : QDate::currentDate();
    for (int i = 0; i < rs.RecordCount(); ++i) {
        qint64 id = 0;
        const QString error = recordHelper()->NewID(QStringLiteral("jxcgoodslist"), QStringLiteral("Autoid"), id);
        if (!error.isEmpty())
            return fail(error);
        // The stored price fills both price columns and the stored amount all three amount
        // columns: 3 pieces at 20 give 单价 and 含税单价 20, and 金额, 含税金额 and 实际金额 60. The quantity
        // keeps its stored sign for lending and return alike, so sFunNumber (21 or 12) is what
        // tells the two apart.
        const bool written = execute(
            command(QStringLiteral(
                        "INSERT INTO jxcgoodslist (autoid,progid,单据ID,单据明细ID,单据编号,仓库填单,仓库审核,操作日期,往来ID,部门ID,"
                        "业务员ID,仓库ID,产品ID,货位,等级,特征码,产品批次,数量,重量,单价,金额,含税单价,含税金额,折扣,实际金额,"
                        "会计期间,填单日期,审核日期,sFunNumber,备注,装箱数,摘要,币种ID,前置单据ID,sn) VALUES (:id,:prog,:djid,:mxid,"
                        ":bh,:zdr,:shr,:rq,0,:bm,0,:ck,:cp,'','','',:pc,:sl,0,:dj,:je,:dj2,:je2,0,:je3,:kj,:tdrq,:shrq,:fn,:bz,0,"
                        ":zy,0,0,'')"))
                .bind(QStringLiteral(":id"), id)
                .bind(QStringLiteral(":prog"), plProgID)
                .bind(QStringLiteral(":djid"), plID)
                .bind(QStringLiteral(":mxid"), rs.value(i, 0))
                .bind(QStringLiteral(":bh"), rs.value(i, 1))
                .bind(QStringLiteral(":zdr"), rs.value(i, 2))
                .bind(QStringLiteral(":shr"), userName())
                .bind(QStringLiteral(":rq"), rs.value(i, 3))
                .bind(QStringLiteral(":bm"), rs.value(i, 4))
                .bind(QStringLiteral(":ck"), rs.value(i, 5))
                .bind(QStringLiteral(":cp"), rs.value(i, 6))
                .bind(QStringLiteral(":pc"), ValueConverter::ToText(rs.value(i, 7)).trimmed())
                .bind(QStringLiteral(":sl"), rs.value(i, 8))
                .bind(QStringLiteral(":dj"), rs.value(i, 9))
                .bind(QStringLiteral(":dj2"), rs.value(i, 9))
                .bind(QStringLiteral(":je"), rs.value(i, 10))
                .bind(QStringLiteral(":je2"), rs.value(i, 10))
                .bind(QStringLiteral(":je3"), rs.value(i, 10))
                .bind(QStringLiteral(":kj"), period)
                .bind(QStringLiteral(":tdrq"), rs.value(i, 11))
                .bind(QStringLiteral(":shrq"), QDateTime(auditDate, QTime(0, 0)))
                .bind(QStringLiteral(":fn"), code)
                .bind(QStringLiteral(":bz"), ValueConverter::ToText(rs.value(i, 12)).trimmed())
                .bind(QStringLiteral(":zy"), ValueConverter::ToText(rs.value(i, 13)) + summary));
        if (!written)
            return false;
    }
    return true;
}

EQUIPAUDIT_CLASS(cEqStamp);

#include "moc_cEqStamp.cpp"
