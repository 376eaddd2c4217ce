#include "clsJSToHF.h"

#include "AuditRows.h"
#include "DialogService.h"
#include "HeldLocks.h"
#include "ProgramNumbers.h"
#include "RepairAuditClasses.h"
#include "SqlCommand.h"
#include "ValueConverter.h"
#include "frmHF.h"

#include <cmath>
#include <stdexcept>

REPAIRAUDIT_CLASS(clsJSToHF);

clsJSToHF::clsJSToHF(QObject* parent) : FollowUpAuditor(QStringLiteral("结算写入回访单"), QString(), QString(), parent) {}

bool clsJSToHF::runCheck(int plProgID, int plID, int pemCheckAction)
{
    return FHDj(plID, plProgID, pemCheckAction);
}

bool clsJSToHF::FHDj(qint64 pID, int /*plProgID*/, int pemCheckAction)
{
    return frame([&] {
        const qint64 wanted = scalarId(
            command(QStringLiteral("select 是否回访 from qxjs where 单据ID=:id")).bind(QStringLiteral(":id"), pID));
        if (wanted == 0)
            return true;
        return pemCheckAction == 0 ? plan(pID) : removePlan(pID);
    });
}

bool clsJSToHF::plan(qint64 settlementId)
{
    bool ok = false;
    QDate day;
    qint64 departmentId = 0;
    QString subject;
    {
        // The plan is asked for in the middle of the settlement's audit, what it says is written
        // there: the dialog, and what it says while it is up, come with the run's rows held.
        HeldLocks::AuditQuestion asked;
        frmHF dialog;
        dialog.Ux_Init(systemObject(), 0, settlementId);
        DialogService::showModal(&dialog);
        dialog.GetData(&ok, &day, &departmentId, &subject);
    }
    if (!ok)
        return refuse(QStringLiteral("结算单选择了回访，需要输入回访内容!"));

    Recordset settlement = command(QStringLiteral("select 汽修ID,结算日期 from qxjs where 单据ID=:id"))
                               .bind(QStringLiteral(":id"), settlementId)
                               .Recordset();
    if (settlement.IsEmpty())
        return refuse(QStringLiteral("数据出现异常!"));
    const qint64 orderId = ValueConverter::ToId(settlement.Fields(QStringLiteral("汽修ID")));
    const QDateTime settledOn = ValueConverter::toDateTime(settlement.Fields(QStringLiteral("结算日期")));
    if (!settledOn.isValid())
        throw std::runtime_error("结算日期不是有效的日期");
    settlement.Close();

    // The settlement's follow-up is found by the settlement it was planned from, as the
    // cancellation finds the rows it removes: an audit run again after a cancellation that kept a
    // visited row plans no second first visit.
    const qint64 existing = scalarId(command(QStringLiteral("select 回访ID from qxhf where 结算ID=:id"))
                                             .bind(QStringLiteral(":id"), settlementId));
    if (existing > 0)
        return true;

    const qint64 id = newFollowUpId();
    return executeShowingError(
        command(QStringLiteral("insert into qxhf (回访ID,progid,结算ID,汽修ID,结算日期,smark,sign,status,回访编号,"
                               "计划回访日期,联系状态,拜访主题,部门ID) values (:id,:prog,:settlement,:order,:settled,"
                               "'01',0,'未回访',:number,:planned,'未联系',:subject,:department)"))
            .bind(QStringLiteral(":id"), id)
            .bind(QStringLiteral(":prog"), ProgramNumber::FollowUpVisit)
            .bind(QStringLiteral(":settlement"), settlementId)
            .bind(QStringLiteral(":order"), orderId)
            .bind(QStringLiteral(":settled"), settledOn)
            .bind(QStringLiteral(":number"), followUpNumber(id))
            .bind(QStringLiteral(":planned"), day)
            .bind(QStringLiteral(":subject"), subject)
            .bind(QStringLiteral(":department"), departmentId));
}

bool clsJSToHF::removePlan(qint64 settlementId)
{
    // The visits are documents of their own that another workstation may be auditing: they are
    // locked, in key order, before their state is read, so a visit made meanwhile is never removed.
    auditRows(command(locking(QStringLiteral("select 回访ID from qxhf where 结算ID=:id order by 回访ID"), database()))
                  .bind(QStringLiteral(":id"), settlementId),
              database());
    const qint64 worked = scalarId(command(QStringLiteral("select max(sign) from qxhf where 结算ID=:id"))
                                           .bind(QStringLiteral(":id"), settlementId));
    if (worked > 0)
        return true;
    return executeShowingError(command(QStringLiteral("delete from qxhf where 结算ID=:id"))
                                   .bind(QStringLiteral(":id"), settlementId));
}

#include "moc_clsJSToHF.cpp"
