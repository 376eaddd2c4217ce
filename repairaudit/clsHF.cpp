/*
 * Closes a follow-up visit in qxhf as visited or refused, and reopens it on cancellation. The
 * state is kept in sign: 0 is open, 32 visited, 64 refused. When a visited row asks for another
 * visit, the audit goes on to planFurtherVisit, which fills in missing defaults, inserts the new
 * row by copying from this one and stores the new id in 下次回访ID. Cancel follows that id to the row
 * it has to delete, so insert and link belong to the same run.
 */
#include "clsHF.h"

#include "AuditRows.h"
#include "ProgramNumbers.h"
#include "Recordset.h"
#include "RepairAuditClasses.h"
#include "SqlCommand.h"
#include "ValueConverter.h"

#include <cmath>

REPAIRAUDIT_CLASS(clsHF);

namespace {

// The column's value as a whole number: Null and text without a leading number give 0.
qint64 number(const Recordset& row, const QString& column)
{
    return ValueConverter::ToId(row.Fields(column));
}

// The earliest day taken as a real visit date; 1900-01-01, the date cancel writes for "none",
// falls just before it.
const QDate FirstDay(1900, 1, 2);

} // namespace

clsHF::clsHF(QObject* parent) : FollowUpAuditor(QStringLiteral("客户回访审核"), QStringLiteral("qxhf"), QStringLiteral("回访ID"), parent)
{
}

bool clsHF::runCheck(int plProgID, int plID, int pemCheckAction)
{
    return FHDj(plID, plProgID, userName(), pemCheckAction);
}

bool clsHF::FHDj(qint64 pID, int /*plProgID*/, const QString& psName, int pemCheckAction)
{
    const QDateTime at = now();
    return frame([&] { return pemCheckAction == 0 ? audit(pID, psName, at) : cancel(pID); });
}

bool clsHF::audit(qint64 id, const QString& user, const QDateTime& at)
{
    // Read once, before the row is updated; planFurtherVisit works from these same values.
    Recordset visit = command(QStringLiteral("select 是否回访完成,是否拒绝回访,是否需下次回访,下次回访日期,"
                                             "下次回访部门ID,下次回访主题 from qxhf where 回访ID=:id"))
                          .bind(QStringLiteral(":id"), id)
                          .Recordset();
    if (visit.IsEmpty())
        return refuse(QStringLiteral("数据出现异常!"));

    // A refusal is tested first and wins over a request for a further visit. Clearing 是否需下次回访 here
    // also means that a later cancel of this visit looks for no further row.
    if (number(visit, QStringLiteral("是否拒绝回访")) == 1) {
        return execute(command(QStringLiteral("update qxhf set smark='02', sign=64, 审核人=:user, 审核日期=:at,"
                                              " 是否需下次回访=0, status='拒绝' where 回访ID=:id"))
                           .bind(QStringLiteral(":user"), user)
                           .bind(QStringLiteral(":at"), at)
                           .bind(QStringLiteral(":id"), id));
    }
    if (!execute(command(QStringLiteral("update qxhf set smark='02', sign=32, 审核人=:user, 审核日期=:at,"
                                        " 是否回访完成=1, status='已回访' where 回访ID=:id"))
                     .bind(QStringLiteral(":user"), user)
                     .bind(QStringLiteral(":at"), at)
                     .bind(QStringLiteral(":id"), id)))
        return false;
    // Reached only when the visit itself has been closed, so a failure in planning makes the whole
    // audit return false.
    if (number(visit, QStringLiteral("是否需下次回访")) == 1)
        return planFurtherVisit(id, visit);
    return true;
}

bool clsHF::planFurtherVisit(qint64 id, const Recordset& visit)
{
    // No date, or the empty date 1900-01-01, is no date to visit on.
    const QDateTime next = ValueConverter::toDateTime(visit.Fields(QStringLiteral("下次回访日期")));
    if (!next.isValid() || next.date() < FirstDay)
        return refuse(QStringLiteral("需要下次回访的，请输入下次回访日期!"));

    // Without a department or subject of its own, the further visit takes this visit's.
    if (number(visit, QStringLiteral("下次回访部门ID")) == 0
        && !execute(command(QStringLiteral("update qxhf set 下次回访部门ID=部门ID where 回访ID=:id"))
                        .bind(QStringLiteral(":id"), id)))
        return false;
    // The default is written into the row and not into a variable, because the insert below
    // selects 下次回访主题 and 下次回访部门ID from the row itself. These updates must therefore come before
    // it.
    if (ValueConverter::ToText(visit.Fields(QStringLiteral("下次回访主题"))).isEmpty()
        && !execute(command(QStringLiteral("update qxhf set 下次回访主题=拜访主题 where 回访ID=:id"))
                        .bind(QStringLiteral(":id"), id)))
        return false;

    const qint64 further = newFollowUpId();
    // Made before the insert: an id such as 100000000 has nine digits and throws here, so no row
    // is written without a number.
    const QString furtherNumber = followUpNumber(further);
    // The new row starts with sign 0 and smark '01', the state in which cancel may still delete
    // it. Its planned date is this visit's 下次回访日期, while the settlement and repair order are
    // copied unchanged.
    if (!executeShowingError(
            command(QStringLiteral("insert into qxhf (回访ID,progid,结算ID,汽修ID,结算日期,smark,sign,status,回访编号,"
                                   "计划回访日期,联系状态,拜访主题,部门ID) select :further,:prog,结算ID,汽修ID,结算日期,"
                                   "'01',0,'未回访',:number,下次回访日期,'未联系',下次回访主题,下次回访部门ID"
                                   " from qxhf where 回访ID=:id"))
                .bind(QStringLiteral(":further"), further)
                .bind(QStringLiteral(":prog"), ProgramNumber::FollowUpVisit)
                .bind(QStringLiteral(":number"), furtherNumber)
                .bind(QStringLiteral(":id"), id)))
        return false;
    // Without this link cancel could not find the further visit from this one.
    return executeShowingError(command(QStringLiteral("update qxhf set 下次回访ID=:further where 回访ID=:id"))
                                   .bind(QStringLiteral(":further"), further)
                                   .bind(QStringLiteral(":id"), id));
}

bool clsHF::cancel(qint64 id)
{
    Recordset visit = command(QStringLiteral("select 是否需下次回访,下次回访ID from qxhf where 回访ID=:id"))
                          .bind(QStringLiteral(":id"), id)
                          .Recordset();
    if (visit.IsEmpty())
        return refuse(QStringLiteral("数据出现异常!"));

    if (number(visit, QStringLiteral("是否需下次回访")) == 1) {
        const qint64 further = number(visit, QStringLiteral("下次回访ID"));
        // The further visit is a document of its own that another workstation may be auditing: its
        // row is locked before its state is read, so a visit made meanwhile is never removed.
        const qint64 done = scalarId(command(locking(QStringLiteral("select sign from qxhf where 回访ID=:id"), database()))
                                         .bind(QStringLiteral(":id"), further));
        // Both closing values, 32 and 64, are above 0, so a further visit that was made or refused
        // blocks the cancellation; one with sign 0 is deleted.
        if (done > 0)
            return refuse(QStringLiteral("下次回访已做，本次回访不能再取消审核!"));
        if (!executeShowingError(
                command(QStringLiteral("delete from qxhf where 回访ID=:id")).bind(QStringLiteral(":id"), further)))
            return false;
    }
    // 是否需下次回访 is left as it stands, so a visit that still holds 1 there plans a further one again
    // at its next audit.
    return executeShowingError(command(QStringLiteral("update qxhf set smark='01', sign=0, 审核人='', 审核日期=:empty,"
                                                      " status='未回访' where 回访ID=:id"))
                                   .bind(QStringLiteral(":empty"), QDate(1900, 1, 1))
                                   .bind(QStringLiteral(":id"), id));
}

#include "moc_clsHF.cpp"
