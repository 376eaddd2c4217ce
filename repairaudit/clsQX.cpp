#include "clsQX.h"

#include "AuditRows.h"
#include "ProgramNumbers.h"
#include "RepairAuditClasses.h"
#include "ValueConverter.h"
#include "mPub.h"

#include <QDate>

namespace {

const QString IdName = QStringLiteral(":id");

} // namespace

clsQX::clsQX(QObject* parent) : AuditorBase(QStringLiteral("维修委托单审核"), QStringLiteral("qxdj"), QStringLiteral("单据ID"), parent)
{
}

bool clsQX::runCheck(int plProgID, int plID, int pemCheckAction)
{
    return FHDj(plID, plProgID, userName(), pemCheckAction);
}

bool clsQX::FHDj(int pID, int /*plProgID*/, const QString& psName, int pemCheckAction)
{
    return frame([&] { return pemCheckAction == 0 ? audit(pID, psName) : cancel(pID); });
}

bool clsQX::audit(int pID, const QString& psName)
{
    // sign is written whole: an audit leaves only the audited bit, whatever the row carried.
    return execute(command(QStringLiteral("update qxdj set smark='02', sign=2, 审核人=:name, 审核日期=:now, status=:status"
                                          " where 单据ID=:id"))
                       .bind(QStringLiteral(":name"), psName)
                       .bind(QStringLiteral(":now"), now())
                       .bind(QStringLiteral(":status"), StatusTextOfSign(2))
                       .bind(IdName, pID));
}

bool clsQX::cancel(int pID)
{
    // The order's row is locked before its dispatch, settlements and requisitions are looked for:
    // each of them locks the order's row to test its state when it is saved or audited, so one
    // in flight on another workstation has committed, and is found here, or waits for the cancel
    // and then finds the order no longer audited.
    auditRows(command(locking(QStringLiteral("select 单据ID from qxdj where 单据ID=:id"), database())).bind(IdName, pID),
              database());
    const QString dispatch =
        scalarText(command(QStringLiteral("select 派工ID from qxdjmxpg where 汽修ID=:id")).bind(IdName, pID));
    if (ValueConverter::ToId(dispatch) > 0)
        return refuse(QStringLiteral("该维修委托单已经派工，不能直接取消审核!"));
    // A settlement or requisition whose number is empty does not block: only the number is read.
    const QString settlement =
        scalarText(command(QStringLiteral("select 结算单号 from qxjs where 汽修ID=:id")).bind(IdName, pID));
    if (!settlement.isEmpty())
        return refuse(QStringLiteral("该维修委托单存在有结算单[") + settlement + QStringLiteral("]，不能直接取消审核!"));
    const QString requisition =
        scalarText(command(QStringLiteral("select 单据编号 from jxcdj where 前置单据ID=:id and progid=:prog"))
                       .bind(IdName, pID)
                       .bind(QStringLiteral(":prog"), ProgramNumber::Requisition));
    if (!requisition.isEmpty())
        return refuse(QStringLiteral("该维修委托单已经领料单[") + requisition + QStringLiteral("]，不能直接取消审核!"));
    return execute(command(QStringLiteral("update qxdj set smark='01', 审核人='', 审核日期=:empty, sign=0, status=:status"
                                          " where 单据ID=:id"))
                       .bind(QStringLiteral(":empty"), QDateTime(QDate(1900, 1, 1), QTime(0, 0)))
                       .bind(QStringLiteral(":status"), StatusTextOfSign(0))
                       .bind(IdName, pID));
}

REPAIRAUDIT_CLASS(clsQX);

#include "moc_clsQX.cpp"
