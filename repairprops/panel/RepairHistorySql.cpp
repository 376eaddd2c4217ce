/*
 * Builds the SQL text behind the history panel; nothing is executed or bound here. The vehicle
 * found for an order feeds the plate, count and history statements as :vehicle. Each history row
 * ends with its order's id and sign, and lines() then takes that id for one kind of line. Date
 * truncation and the row limit come from the Dialect; the remaining text is the same for each
 * database.
 */
#include "RepairHistorySql.h"

#include "Dialect.h"
#include "LineProduct.h"

#include <QStringList>

QString RepairHistorySql::vehicleOfOrder()
{
    return QStringLiteral("SELECT 车牌ID FROM qxdj WHERE 单据ID = :id");
}

QString RepairHistorySql::plateOfVehicle()
{
    return QStringLiteral("SELECT 车牌号 FROM pdmcar WHERE ID = :vehicle");
}

QString RepairHistorySql::yearCount(const Dialect& dialect)
{
    const QString day = dialect.dateOnly(QStringLiteral("送修日期"));
    // Both %1 markers are filled by the one arg() call, so the two bounds compare the same day
    // expression. With no matching order COUNT still returns one row, holding 0.
    return QStringLiteral("SELECT COUNT(单据ID) FROM qxdj WHERE %1 >= :from AND %1 <= :to AND 车牌ID = :vehicle").arg(day);
}

QString RepairHistorySql::history(const Dialect& dialect)
{
    // Column order is a contract with QXLS::HistoryColumn: 应收金额 is eighth (ColDue = 8), sign
    // twentieth (ColSign = 20). The empty 欠款金额 holds position 13. The smark filter sits inside the
    // joined subquery because in the outer WHERE it would drop orders without an audited
    // settlement.
    return QStringLiteral(
               "SELECT qxdj.维修单号, qxdj.送修日期, pdmcar.车牌号, pdmwldw.公司名称, qxdj.status AS 单据状态,"
               " qxdj.维修类型, t.status AS 结算状态, t.费用合计 AS 应收金额, t.折后费用 + t.代金券 AS 折后金额,"
               " t.代金券, t.收款合计 AS 实收金额, t.扣款合计 AS 优惠金额, '' AS 欠款金额, qxdj.送修人,"
               " qxdj.联系电话, qxdj.公里数, qxdj.制单人, t.制单人 AS 结算人, qxdj.单据ID, qxdj.sign"
               " FROM qxdj LEFT JOIN pdmcar ON qxdj.车牌ID = pdmcar.ID"
               " LEFT JOIN pdmwldw ON qxdj.客户ID = pdmwldw.往来ID"
               " LEFT JOIN (SELECT 汽修ID, status, 费用合计, 收款合计, 扣款合计, 折后费用, 代金券, 制单人"
               " FROM qxjs WHERE smark = '02') t ON qxdj.单据ID = t.汽修ID"
               " WHERE qxdj.车牌ID = :vehicle ORDER BY qxdj.单据ID DESC")
           + dialect.limit(HistoryRows);
}

// kind indexes the lists, so it must be 0 to 2. Both parts selects keep the quantity fifth, the
// drawn quantity eleventh and the empty state twelfth, matching QXLS::PartsColumn.
QString RepairHistorySql::lines(int kind, bool settled)
{
    // The parts grid shows how much of a line was drawn: the order line's drawn quantity, or what
    // the settlement line took out of stock.
    static const QStringList selects[2] = {
        {QStringLiteral("SELECT ") + LineProduct::codeColumn() + QStringLiteral(", pdmcpml.物品名称, pdmcpml.规格, L.金额, L.折扣率, L.实际金额, L.性质,"
                        " L.备注, L.单据明细ID"),
         QStringLiteral("SELECT ") + LineProduct::codeColumn() + QStringLiteral(", pdmcpml.物品名称, pdmcpml.规格, pdmcpml.库存单位, L.数量, L.单价,"
                        " L.金额, L.折扣率, L.实际金额, L.性质, L.已领用数, '' AS 出库情况, L.备注, L.单据明细ID"),
         QStringLiteral("SELECT ") + LineProduct::codeColumn() + QStringLiteral(", pdmcpml.物品名称, L.备注, L.金额, L.折扣率, L.实际金额,"
                        " L.单据明细ID")},
        {QStringLiteral("SELECT ") + LineProduct::codeColumn() + QStringLiteral(", pdmcpml.物品名称, pdmcpml.规格, L.金额, L.折扣率, L.实际金额, L.性质,"
                        " L.备注, L.单据明细ID"),
         QStringLiteral("SELECT ") + LineProduct::codeColumn() + QStringLiteral(", pdmcpml.物品名称, pdmcpml.规格, pdmcpml.库存单位, L.数量, L.单价,"
                        " L.金额, L.折扣率, L.实际金额, L.性质, L.出库数量 AS 已领用数, '' AS 出库情况, L.备注,"
                        " L.单据明细ID"),
         QStringLiteral("SELECT ") + LineProduct::codeColumn() + QStringLiteral(", pdmcpml.物品名称, L.备注, L.金额, L.折扣率, L.实际金额,"
                        " L.单据明细ID")}};
    // :id is the order's id in both branches; the settled one reaches its lines through 汽修ID. An
    // order with no audited settlement gives no rows there.
    const QString from = settled
                             ? QStringLiteral(" FROM qxjsmx L LEFT JOIN pdmcpml ON L.产品ID = pdmcpml.产品ID"
                                              " WHERE L.单据ID IN (SELECT 单据ID FROM qxjs WHERE 汽修ID = :id AND smark = '02')")
                             : QStringLiteral(" FROM qxdjmx L LEFT JOIN pdmcpml ON L.产品ID = pdmcpml.产品ID"
                                              " WHERE L.单据ID = :id");
    // Equal codes keep the order in which the lines were entered.
    return selects[settled ? 1 : 0].at(kind) + from
           + QStringLiteral(" AND L.类型 = %1 ORDER BY ").arg(kind) + LineProduct::codeColumn()
           + QStringLiteral(", L.单据明细ID");
}
