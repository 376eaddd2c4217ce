#include "clsLlTToQx.h"

#include "AuditRows.h"
#include "Money.h"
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
                      int /*pemCheckAction*/)
{
    return frame([&] {
        Recordset lines = auditRows(command(QStringLiteral("SELECT 前置单据ID FROM jxcdjmx WHERE 单据ID = :id"
                                                           " ORDER BY 单据明细ID"))
                                        .bind(QStringLiteral(":id"), pID),
                                    database());
        for (lines.MoveFirst(); !lines.Eof(); lines.MoveNext()) {
            const qint64 requisitionLine = ValueConverter::ToId(lines.Fields(QStringLiteral("前置单据ID")));
            const Quantity returned = Quantity::fromVariant(
                command(QStringLiteral("SELECT SUM(jxcdjmx.数量) FROM jxcdj"
                                       " INNER JOIN jxcdjmx ON jxcdj.单据ID = jxcdjmx.单据ID"
                                       " WHERE jxcdj.progid = :prog AND jxcdj.smark = '02'"
                                       " AND jxcdjmx.前置单据ID = :line"))
                    .bind(QStringLiteral(":prog"), plProgID)
                    .bind(QStringLiteral(":line"), requisitionLine)
                    .Scalar());
            if (!execute(command(QStringLiteral("UPDATE jxcdjmx SET 计划数量 = :returned WHERE 单据明细ID = :line"))
                             .bind(QStringLiteral(":returned"), Money::fromUnits(returned.units()))
                             .bind(QStringLiteral(":line"), requisitionLine)))
                return false;
            // The repair-order line the requisition line draws for, as a whole number.
            const qint64 orderLine = scalarId(command(QStringLiteral("SELECT 前置单据ID FROM jxcdjmx"
                                                                         " WHERE 单据明细ID = :line"))
                                                      .bind(QStringLiteral(":line"), requisitionLine));
            if (!recountLine(orderLine, RequisitionProgram))
                return false;
        }
        return true;
    });
}
