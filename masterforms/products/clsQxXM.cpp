#include "clsQxXM.h"

void clsQxXM::reset()
{
    i项目编号.clear();
    i项目名称.clear();
    i工艺.clear();
    i数量 = 0;
    i单价 = 0;
    i折扣率 = 0;
    i金额 = 0;
    i性质.clear();
    i提成比例 = 0;
    i产品ID = 0;
    i单据明细ID = 0;
}
