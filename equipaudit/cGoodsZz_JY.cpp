/*
 * Sets up the shared posting for lent tools, incoming to the employee's holding.
 */
#include "cGoodsZz_JY.h"

#include "EquipAuditClasses.h"

cGoodsZz_JY::cGoodsZz_JY(QObject* parent)
    : cGoodsZzPosting(QStringLiteral("员工工具借用-入库"), {"借用数", "入", "员工工具借用", true, true, true}, parent)
{
}

EQUIPAUDIT_CLASS(cGoodsZz_JY);

#include "moc_cGoodsZz_JY.cpp"
