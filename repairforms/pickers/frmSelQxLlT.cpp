/*
 * Offers requisition lines for return and hands the marked ones on as clsQxLl items. The title
 * format, the SELECT list and SelQxLlTColumns describe the same columns by position, so a column
 * added or moved in one has to change in the others, together with the column numbers in the
 * shape.
 */
#include "frmSelQxLlT.h"

#include "LineProduct.h"
#include "PickedItems.h"
#include "ProgramNumbers.h"
#include "SystemObject.h"
#include "frmSelQxLlColumns.h"
#include "VSFlexGrid.h"

namespace {

frmSelQx::Shape llTShape()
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
    // Columns count from 0 at 序号, so these are 产品ID and 单据明细ID. They stay in the grid, though
    // hidden, because returnSelected reads them from there.
    s.hidden = {15, 16};
    s.centredCols = {1, 9};
    s.numberCols = {10, 11, 12, 13};
    return s;
}

// The grid's columns as the format above lays them out; 实际领用数 is what the return may take back.
const frmSelQxLlColumns SelQxLlTColumns{.维修单号 = 2,
                                        .车牌号码 = 3,
                                        .车主 = 4,
                                        .领料单号 = 5,
                                        .配件编码 = 6,
                                        .配件名称 = 7,
                                        .配件规格 = 8,
                                        .单位 = 9,
                                        .未领用数 = 12,
                                        .单价 = 13,
                                        .说明 = 14,
                                        .产品ID = 15,
                                        .单据明细ID = 16};

} // namespace

frmSelQxLlT::frmSelQxLlT(QWidget* parent) : frmSelQx(llTShape(), parent) {}

void frmSelQxLlT::ux_SubProgram(SystemObject* poSystem, const QString& psDH, int plCzID)
{
    open(poSystem, plCzID, &psDH);
}

QString frmSelQxLlT::statement(int, QVariantMap* values) const
{
    values->insert(QStringLiteral(":requisitions"), ProgramNumber::Requisition);
    // The empty first column fills 选择, column 1; 序号 has no field. 计划数量 holds what was already
    // returned: 10 drawn with 4 returned shows 6 in column 12. Because the WHERE tests qxdj.sign,
    // a requisition without a repair order drops out despite the LEFT JOIN.
    QString sql = QStringLiteral(
        "SELECT '' AS 选择, qxdj.维修单号, pdmcar.车牌号, pdmwldw.公司名称, jxcdj.单据编号, ")
        + LineProduct::codeColumn() + QStringLiteral(" AS 物品编码,"
        " pdmcpml.物品名称, pdmcpml.规格, pdmcpml.库存单位, jxcdjmx.数量, jxcdjmx.计划数量 AS 退回数,"
        " jxcdjmx.数量 - jxcdjmx.计划数量 AS 实际数, jxcdjmx.单价, jxcdjmx.备注, jxcdjmx.产品ID, jxcdjmx.单据明细ID"
        " FROM jxcdj INNER JOIN jxcdjmx ON jxcdj.单据ID = jxcdjmx.单据ID"
        " LEFT JOIN qxdj ON jxcdj.前置单据ID = qxdj.单据ID")
        + OrderJoins + QStringLiteral(" LEFT JOIN pdmcpml ON jxcdjmx.产品ID = pdmcpml.产品ID"
        " WHERE jxcdj.smark = '02' AND jxcdj.progID = :requisitions AND qxdj.sign < 16");
    // The filter text continues the WHERE clause, so it has to stand before ORDER BY. The line id
    // comes last to keep lines with the same order and code in a fixed sequence.
    return sql + filters(QString(), values) + QStringLiteral(" ORDER BY qxdj.维修单号 DESC, ") + LineProduct::codeColumn()
           + QStringLiteral(", jxcdjmx.单据明细ID");
}

void frmSelQxLlT::returnSelected()
{
    // ProgID and 单据ID have no column here, so those two fields are converted from empty text.
    for (int row : markedRows())
        PickedItems().Add(SelQxLlTColumns.line([&](int column) { return cellText(row, column); }));
}

#include "moc_frmSelQxLlT.cpp"
