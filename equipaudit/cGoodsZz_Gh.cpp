/*
 * Sets up the shared posting for returned tools, outgoing from the employee's holding.
 */
#include "cGoodsZz_Gh.h"

#include "EquipAuditClasses.h"

cGoodsZz_Gh::cGoodsZz_Gh(QObject* parent)
    : cGoodsZzPosting(QStringLiteral("员工工具归还-出库"), {"归还数", "出", "员工工具归还", true, true, true}, parent)
{
}

EQUIPAUDIT_CLASS(cGoodsZz_Gh);

#include "moc_cGoodsZz_Gh.cpp"
