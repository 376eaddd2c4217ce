#pragma once

#include <QString>

// The select that the due-reminder report and its processing window share: each due date of a
// reminder with its vehicle and owner. A reminder whose vehicle is gone still comes, with empty
// vehicle and owner columns.
namespace ReminderRows {

inline QString select(bool withCycle)
{
    return QStringLiteral("select 车牌号,车名,车型,车辆类型,颜色,D.公司名称,D.电话号码,驾驶人姓名,驾驶人电话,"
                          "摘要,B.日期 as 到期日期,%1A.杂项ID"
                          " from ((t_Zx A left join t_zxmx B on A.杂项ID=B.杂项ID)"
                          " left join pdmcar C on A.前置单据ID=C.ID)"
                          " left join pdmwldw D on C.往来ID=D.往来ID")
        .arg(withCycle ? QStringLiteral("A.提醒周期,") : QString());
}

} // namespace ReminderRows
