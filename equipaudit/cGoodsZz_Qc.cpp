/*
 * Sets up the shared posting for opening balances, with all three ToolPosting flags off.
 */
#include "cGoodsZz_Qc.h"

#include "EquipAuditClasses.h"

cGoodsZz_Qc::cGoodsZz_Qc(QObject* parent)
    : cGoodsZzPosting(QStringLiteral("员工工具库审核-期初"), {"调整数", "调", "员工工具库初始化", false, false, false}, parent)
{
}

EQUIPAUDIT_CLASS(cGoodsZz_Qc);

#include "moc_cGoodsZz_Qc.cpp"
