#include "frmSelQxLlT.h"

#include "Database.h"
#include "PickedItems.h"
#include "SystemObject.h"
#include "VSFlexGrid.h"

namespace {

// The program of the parts requisitions.
constexpr int RequisitionProgram = 500012;

frmSelQx::Shape shape()
{
    frmSelQx::Shape s;
    s.name = QStringLiteral("frmSelQxLlT");
    s.caption = QStringLiteral("选择配件领用单");
    s.source = QStringLiteral("配件领用单");
    s.format = QStringLiteral(
        "序号|选择  |维修单号    |车牌号码   |车主      |领料单号  |配件编码 |配件名称 |配件规格 |单位 |领用数 |退回数 "
        "|实际领用数|单价 |说明 |产品ID|单据明细ID");
    s.frozenCols = 2;
    s.marks = true;
    s.resizable = true;
    s.plainDatabaseError = true;
    s.hidden = {15, 16};
    s.centredCols = {1, 9};
    s.numberCols = {10, 11, 12, 13};
    return s;
}

} // namespace

frmSelQxLlT::frmSelQxLlT(QWidget* parent) : frmSelQx(shape(), parent) {}

void frmSelQxLlT::ux_SubProgram(SystemObject* poSystem, const QString& psDH, int plCzID)
{
    open(poSystem, plCzID, &psDH);
}

QString frmSelQxLlT::statement(int limit, QVariantMap* values) const
{
    values->insert(QStringLiteral(":requisitions"), RequisitionProgram);
    QString sql = QStringLiteral(
        "SELECT '' AS 选择, qxdj.维修单号, pdmcar.车牌号, pdmwldw.公司名称, jxcdj.单据编号, pdmcpml.物品编码,"
        " pdmcpml.物品名称, pdmcpml.规格, pdmcpml.库存单位, jxcdjmx.数量, jxcdjmx.计划数量 AS 退回数,"
        " jxcdjmx.数量 - jxcdjmx.计划数量 AS 实际数, jxcdjmx.单价, jxcdjmx.备注, jxcdjmx.产品ID, jxcdjmx.单据明细ID"
        " FROM jxcdj INNER JOIN jxcdjmx ON jxcdj.单据ID = jxcdjmx.单据ID"
        " LEFT JOIN qxdj ON jxcdj.前置单据ID = qxdj.单据ID")
        + OrderJoins + QStringLiteral(" LEFT JOIN pdmcpml ON jxcdjmx.产品ID = pdmcpml.产品ID"
        " WHERE jxcdj.smark = '02' AND jxcdj.progID = :requisitions AND qxdj.sign < 16");
    sql += filters(QString(), values) + QStringLiteral(" ORDER BY qxdj.维修单号 DESC, pdmcpml.物品编码");
    if (limit > 0)
        sql += system()->Database()->dialect().limit(limit);
    return sql;
}

void frmSelQxLlT::returnSelected()
{
    for (int row : markedRows()) {
        clsQxLl line;
        line.i维修单号 = cellText(row, 2);
        line.i车牌号码 = cellText(row, 3);
        line.i车主 = cellText(row, 4);
        line.i领料单号 = cellText(row, 5);
        line.i配件编码 = cellText(row, 6);
        line.i配件名称 = cellText(row, 7);
        line.i配件规格 = cellText(row, 8);
        line.i单位 = cellText(row, 9);
        line.i未领用数 = Quantity::leadingNumber(cellText(row, 12));
        line.i单价 = Money::leadingNumber(cellText(row, 13));
        line.i说明 = cellText(row, 14);
        line.i产品ID = cellId(row, 15);
        line.i单据明细ID = cellId(row, 16);
        PickedItems().Add(line);
    }
}
