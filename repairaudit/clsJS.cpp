#include "clsJS.h"

#include "AuditRows.h"
#include "RepairAuditClasses.h"

#include <QDate>

namespace {

const QString JsIdName = QStringLiteral(":id");

// What an audited settlement owes, before its first collection sets the discounted amount, is its
// whole amount: the audit writes it there, unless the settlement has a due of its own (a copy's,
// typed with it), as settlementOwing reads it before the audit; cancelling the audit takes back
// what the audit wrote.
const QString NoDueOfItsOwn = QStringLiteral("代金券=0");

} // namespace

clsJS::clsJS(QObject* parent) : AuditorBase(QStringLiteral("车辆结算单审核"), QStringLiteral("qxjs"), QStringLiteral("单据ID"), parent)
{
}

bool clsJS::runCheck(int plProgID, int plID, int pemCheckAction)
{
    return FHDj(plID, plProgID, userName(), pemCheckAction);
}

bool clsJS::FHDj(int pID, int /*plProgID*/, const QString& psName, int pemCheckAction)
{
    return frame([&] { return pemCheckAction == 0 ? audit(pID, psName) : cancel(pID); });
}

bool clsJS::audit(int pID, const QString& psName)
{
    // sign is written whole: the collection bits go with any earlier value.
    return execute(command(QStringLiteral("update qxjs set smark='02', sign=1, 审核人=:name, 审核日期=:now, status='已审核',"
                                          " 折后费用=case when %1 and 折后费用=0 then 费用合计 else 折后费用 end"
                                          " where 单据ID=:id")
                               .arg(NoDueOfItsOwn))
                       .bind(QStringLiteral(":name"), psName)
                       .bind(QStringLiteral(":now"), now())
                       .bind(JsIdName, pID));
}

bool clsJS::cancel(int pID)
{
    // The settlement's row is locked before its collection state and its claims are read: a claim
    // or a collection locks the same row to test that the settlement is audited when it is saved,
    // so one in flight on another workstation has committed, and is found here, or waits for the
    // cancel and then finds the settlement no longer audited.
    auditRows(command(locking(QStringLiteral("select 单据ID from qxjs where 单据ID=:id"), database())).bind(JsIdName, pID),
              database());
    if (scalarId(command(QStringLiteral("select sign from qxjs where 单据ID=:id")).bind(JsIdName, pID)) > 1)
        return refuse(QStringLiteral("该结算单已经收款，请先取消收款!"));
    const qint64 claimed = scalarId(
        command(QStringLiteral("select 前置单据ID from qxspmx where 前置单据ID in ( select 单据明细ID from qxjsmx where 单据ID=:id)"))
            .bind(JsIdName, pID));
    if (claimed > 0)
        return refuse(QStringLiteral("该结算单已经填有索赔单，请先删除索赔单!"));
    return execute(command(QStringLiteral("update qxjs set smark='01', sign=0, 审核人='', 审核日期=:empty, status='填单',"
                                          " 折后费用=case when %1 and 折后费用=费用合计 then 0 else 折后费用 end"
                                          " where 单据ID=:id")
                               .arg(NoDueOfItsOwn))
                       .bind(QStringLiteral(":empty"), QDateTime(QDate(1900, 1, 1), QTime(0, 0)))
                       .bind(JsIdName, pID));
}

REPAIRAUDIT_CLASS(clsJS);

#include "moc_clsJS.cpp"
