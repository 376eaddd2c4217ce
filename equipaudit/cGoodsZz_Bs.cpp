/*
 * Sets up the shared posting for scrapped tools as outgoing rows, zero quantities included.
 */
#include "cGoodsZz_Bs.h"

#include "EquipAuditClasses.h"

cGoodsZz_Bs::cGoodsZz_Bs(QObject* parent)
    : cGoodsZzPosting(QStringLiteral("员工工具归还-报损"), {"报损数", "出", "员工工具报损", true, true, true}, parent)
{
}

EQUIPAUDIT_CLASS(cGoodsZz_Bs);

#include "moc_cGoodsZz_Bs.cpp"
