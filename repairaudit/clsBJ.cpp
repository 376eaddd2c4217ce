/*
 * Audits one row of qxbj, or cancels its audit, in at most two updates run inside a frame. The
 * first writes mark, auditor and date; the sign read after it decides whether the status text is
 * written too.
 */
#include "clsBJ.h"

#include "RepairAuditClasses.h"

#include <QDate>

namespace {

const QString BjIdName = QStringLiteral(":id");
// Converted into a repair order from this sign on.
constexpr qint64 ConvertedSign = 8;

} // namespace

clsBJ::clsBJ(QObject* parent) : AuditorBase(QStringLiteral("预约报价单审核"), QStringLiteral("qxbj"), QStringLiteral("单据ID"), parent)
{
}

bool clsBJ::runCheck(int plProgID, int plID, int pemCheckAction)
{
    // The two ids change places here: FHDj takes the document's id first.
    return FHDj(plID, plProgID, userName(), pemCheckAction);
}

bool clsBJ::FHDj(int pID, int /*plProgID*/, const QString& psName, int pemCheckAction)
{
    return frame([&] {
        const bool audit = pemCheckAction == 0;
        const bool marked =
            execute(command(QStringLiteral("update qxbj set smark=:smark, 审核人=:name, 审核日期=:date where 单据ID=:id"))
                        .bind(QStringLiteral(":smark"), audit ? QStringLiteral("02") : QStringLiteral("01"))
                        .bind(QStringLiteral(":name"), audit ? psName : QString())
                        .bind(QStringLiteral(":date"), audit ? now() : QDateTime(QDate(1900, 1, 1), QTime(0, 0)))
                        .bind(BjIdName, pID));
        if (!marked)
            return false;
        // Sign 8 ends the run as a success with the status left alone; sign 7 goes on and gets 已审核
        // or 填单.
        if (scalarId(command(QStringLiteral("select sign from qxbj where 单据ID=:id")).bind(BjIdName, pID)) >= ConvertedSign)
            return true;
        return execute(command(QStringLiteral("update qxbj set status=:status where 单据ID=:id"))
                           .bind(QStringLiteral(":status"), audit ? QStringLiteral("已审核") : QStringLiteral("填单"))
                           .bind(BjIdName, pID));
    });
}

REPAIRAUDIT_CLASS(clsBJ);

#include "moc_clsBJ.cpp"
