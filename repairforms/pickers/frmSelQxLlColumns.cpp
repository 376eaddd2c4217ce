/*
 * Builds the clsQxLl for one picker row. Every field goes through two small helpers, so texts,
 * quantities, prices and ids are each converted in one way whichever picker supplies the cells.
 */
#include "frmSelQxLlColumns.h"

#include "Money.h"
#include "PickedItems.h"
#include "Quantity.h"
#include "ValueConverter.h"

clsQxLl frmSelQxLlColumns::line(const std::function<QString(int column)>& cell) const
{
    // A column of -1 gives empty text and cell is never called for it, so the field gets whatever
    // its conversion makes of an empty string.
    const auto text = [&](int column) { return column < 0 ? QString() : cell(column); };
    const auto id = [&](int column) { return ValueConverter::ToId(text(column)); };
    clsQxLl picked;
    picked.i维修单号 = text(维修单号);
    picked.i车牌号码 = text(车牌号码);
    picked.i车主 = text(车主);
    picked.i领料单号 = text(领料单号);
    picked.i配件编码 = text(配件编码);
    picked.i配件名称 = text(配件名称);
    picked.i配件规格 = text(配件规格);
    picked.i单位 = text(单位);
    picked.i未领用数 = Quantity::leadingNumber(text(未领用数));
    picked.i单价 = Money::leadingNumber(text(单价));
    picked.i说明 = text(说明);
    picked.i产品ID = id(产品ID);
    picked.i单据明细ID = id(单据明细ID);
    picked.iProgID = int(id(ProgID));
    picked.i单据ID = id(单据ID);
    return picked;
}
