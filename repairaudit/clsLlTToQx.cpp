#include "clsLlTToQx.h"

#include "AuditRows.h"
#include "Money.h"
#include "ProgramNumbers.h"
#include "Quantity.h"
#include "RepairAuditClasses.h"
#include "ValueConverter.h"

#include <cmath>

REPAIRAUDIT_CLASS(clsLlTToQx);

clsLlTToQx::clsLlTToQx(QObject* parent) : clsLlToQx(QStringLiteral("领用退料单审核修改维修单状态"), parent) {}

bool clsLlTToQx::runCheck(int plProgID, int plID, int pemCheckAction)
{
    return FHDj(plID, plProgID, userName(), QStringLiteral("ST"), pemCheckAction);
}

bool clsLlTToQx::FHDj(qint64 pID, int plProgID, const QString& /*psName*/, const QString& /*sMod*/,
                      int pemCheckAction)
{
    return frame([&] {
        if (!lockRequisitions(pID, pemCheckAction == 0))
            return false;
        Recordset lines = auditRows(command(QStringLiteral("SELECT 前置单据ID FROM jxcdjmx WHERE 单据ID = :id"
                                                           " ORDER BY 单据明细ID"))
                                        .bind(QStringLiteral(":id"), pID),
                                    database());
        for (lines.MoveFirst(); !lines.Eof(); lines.MoveNext()) {
            const qint64 requisitionLine = ValueConverter::ToId(lines.Fields(QStringLiteral("前置单据ID")));
            const Quantity returned = Quantity::fromVariant(
                scalar(command(QStringLiteral("SELECT SUM(jxcdjmx.数量) FROM jxcdj"
                                              " INNER JOIN jxcdjmx ON jxcdj.单据ID = jxcdjmx.单据ID"
                                              " WHERE jxcdj.progid = :prog AND jxcdj.smark = '02'"
                                              " AND jxcdjmx.前置单据ID = :line"))
                           .bind(QStringLiteral(":prog"), plProgID)
                           .bind(QStringLiteral(":line"), requisitionLine)));
            if (!execute(command(QStringLiteral("UPDATE jxcdjmx SET 计划数量 = :returned WHERE 单据明细ID = :line"))
                             .bind(QStringLiteral(":returned"), Money::fromUnits(returned.units()))
                             .bind(QStringLiteral(":line"), requisitionLine)))
                return false;
            // The repair-order line the requisition line draws for, as a whole number.
            const qint64 orderLine = scalarId(command(QStringLiteral("SELECT 前置单据ID FROM jxcdjmx"
                                                                         " WHERE 单据明细ID = :line"))
                                                      .bind(QStringLiteral(":line"), requisitionLine));
            if (!recountLine(orderLine, ProgramNumber::Requisition))
                return false;
        }
        return true;
    });
}

bool clsLlTToQx::lockRequisitions(qint64 returnId, bool auditing)
{
    // The rows are locked from the top down, each kind in key order, as the requisitions' own
    // runs lock their header and then their repair-order lines: two runs never wait on each other.
    const QString returnedLines = QStringLiteral("SELECT 前置单据ID FROM jxcdjmx WHERE 单据ID = :id");
    Recordset requisitions =
        auditRows(command(locking(QStringLiteral("SELECT 单据ID, 单据编号, smark FROM jxcdj WHERE 单据ID IN"
                                                 " (SELECT 单据ID FROM jxcdjmx WHERE 单据明细ID IN (%1)) ORDER BY 单据ID")
                                      .arg(returnedLines),
                                  database()))
                      .bind(QStringLiteral(":id"), returnId),
                  database());
    // A return gives back what an audited requisition drew: against one whose audit was cancelled,
    // here or on another workstation that this run waited for, there is nothing to give back.
    for (requisitions.MoveFirst(); auditing && !requisitions.Eof(); requisitions.MoveNext()) {
        if (ValueConverter::ToText(requisitions.Fields(QStringLiteral("smark"))) != QLatin1String("02"))
            return refuse(QStringLiteral("领料单[%1]未审核，不能审核退料单!")
                              .arg(ValueConverter::ToText(requisitions.Fields(QStringLiteral("单据编号"))).trimmed()));
    }
    lockLines(QStringLiteral("jxcdjmx"), returnedLines, returnId);
    lockLines(QStringLiteral("qxdjmx"), QStringLiteral("SELECT 前置单据ID FROM jxcdjmx WHERE 单据明细ID IN (%1)").arg(returnedLines),
              returnId);
    return true;
}

#include "moc_clsLlTToQx.cpp"
