/*
 * Once a requisition's audit state has changed, this code brings the repair-order lines it draws
 * for back in step. FHDj does its work inside frame in a fixed order: orderAllows asks the gate,
 * lockLines takes the repair-order lines, then recountLine runs for each requisition line. No
 * difference is carried over from the document itself; the figures come from the stored rows. A
 * false result at any step ends the run. The return hook derives from this class and reuses
 * lockLines and recountLine with its own queries.
 */
#include "clsLlToQx.h"

#include "AuditRows.h"
#include "Money.h"
#include "Quantity.h"
#include "RepairAuditClasses.h"
#include "RequisitionGate.h"
#include "ValueConverter.h"

#include <stdexcept>

REPAIRAUDIT_CLASS(clsLlToQx);

clsLlToQx::clsLlToQx(QObject* parent) : clsLlToQx(QStringLiteral("领料单审核修改维修单状态"), parent) {}

// The two empty arguments stand where clsQX passes its table and key column; this hook writes no
// audit mark of its own.
clsLlToQx::clsLlToQx(const QString& description, QObject* parent) : AuditorBase(description, {}, {}, parent) {}

bool clsLlToQx::runCheck(int plProgID, int plID, int pemCheckAction)
{
    return FHDj(plID, plProgID, userName(), QStringLiteral("ST"), pemCheckAction);
}

// pemCheckAction reaches only the gate, where 0 means an audit; the locking and counting that
// follow do not depend on it.
bool clsLlToQx::FHDj(qint64 pID, int plProgID, const QString& /*psName*/, const QString& /*sMod*/,
                     int pemCheckAction)
{
    return frame([&] {
        if (!orderAllows(pID, plProgID, pemCheckAction == 0))
            return false;
        lockLines(QStringLiteral("qxdjmx"), QStringLiteral("SELECT 前置单据ID FROM jxcdjmx WHERE 单据ID = :id"), pID);
        Recordset lines = auditRows(command(QStringLiteral("SELECT 前置单据ID FROM jxcdjmx WHERE 单据ID = :id"
                                                           " ORDER BY 单据明细ID"))
                                        .bind(QStringLiteral(":id"), pID),
                                    database());
        // Two lines drawing for the same repair-order line merely count it twice with the same
        // result, because recountLine writes a total and not an increment.
        for (lines.MoveFirst(); !lines.Eof(); lines.MoveNext()) {
            if (!recountLine(ValueConverter::ToId(lines.Fields(QStringLiteral("前置单据ID"))), plProgID))
                return false;
        }
        return true;
    });
}

bool clsLlToQx::orderAllows(qint64 requisitionId, int requisitionProgram, bool auditing)
{
    const qint64 order = scalarId(command(QStringLiteral("SELECT 前置单据ID FROM jxcdj WHERE 单据ID = :id"))
                                      .bind(QStringLiteral(":id"), requisitionId));
    QString refused;
    QString error;
    // The gate has two separate outcomes: a false return means that it could not be asked and
    // becomes an exception, while a text in refused is a business refusal. An empty refused lets
    // the run go on.
    if (!RequisitionGate::refusal(*database(), requisitionProgram, order, auditing, true, &refused, &error))
        throw std::runtime_error(error.toStdString());
    return refused.isEmpty() || refuse(refused);
}

void clsLlToQx::lockLines(const QString& table, const QString& lineIds, qint64 documentId)
{
    // Table and ids are this library's own SQL; only the document id comes from the caller, bound.
    auditRows(command(locking(QStringLiteral("SELECT 单据明细ID FROM %1 WHERE 单据明细ID IN (%2) ORDER BY 单据明细ID")
                                  .arg(table, lineIds),
                              database()))
                  .bind(QStringLiteral(":id"), documentId),
              database());
}

// Worked example: a line with 数量 5 and sign 2 has audited draws of 3 and 2, so 已领用数 becomes 5 and
// sign 18. When an audited return raises one 计划数量 to 1, the sum is 4 and sign goes back to 2.
bool clsLlToQx::recountLine(qint64 line, int requisitionProgram)
{
    const Quantity drawn = Quantity::fromVariant(
        scalar(command(QStringLiteral("SELECT SUM(jxcdjmx.数量 - jxcdjmx.计划数量) FROM jxcdj"
                                      " INNER JOIN jxcdjmx ON jxcdj.单据ID = jxcdjmx.单据ID"
                                      " WHERE jxcdj.progid = :prog AND jxcdj.smark = '02' AND jxcdjmx.前置单据ID = :line"))
                   .bind(QStringLiteral(":prog"), requisitionProgram)
                   .bind(QStringLiteral(":line"), line)));
    // A quantity reaches the database the way an amount does: exact on the server, and with its
    // fraction on the file database.
    if (!execute(command(QStringLiteral("UPDATE qxdjmx SET 已领用数 = :drawn WHERE 单据明细ID = :line"))
                     .bind(QStringLiteral(":drawn"), Money::fromUnits(drawn.units()))
                     .bind(QStringLiteral(":line"), line)))
        return false;
    // Both sign updates compare with the 已领用数 just stored, so they must follow that write. Their
    // quantity tests exclude each other, and the bound of 16 keeps a repeated count from adding or
    // removing the mark twice.
    if (!execute(command(QStringLiteral("UPDATE qxdjmx SET sign = sign + 16"
                                        " WHERE 数量 <= 已领用数 AND sign < 16 AND 单据明细ID = :line"))
                     .bind(QStringLiteral(":line"), line)))
        return false;
    return execute(command(QStringLiteral("UPDATE qxdjmx SET sign = sign - 16"
                                          " WHERE 数量 > 已领用数 AND sign >= 16 AND 单据明细ID = :line"))
                       .bind(QStringLiteral(":line"), line));
}

#include "moc_clsLlToQx.cpp"
