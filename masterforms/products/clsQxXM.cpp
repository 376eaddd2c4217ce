/*
 * Puts every field of a repair-item record back to empty text or zero.
 */
#include "clsQxXM.h"

void clsQxXM::reset()
{
    i项目编号.clear();
    i项目名称.clear();
    i工艺.clear();
    i数量 = Quantity();
    i单价 = Money();
    i折扣率 = Quantity();
    i金额 = Money();
    i性质.clear();
    i提成比例 = Quantity();
    i产品ID = 0;
    i单据明细ID = 0;
}

#include "moc_clsQxXM.cpp"
