#include "LineProduct.h"

namespace LineProduct {

QString join(const QString& lineTable)
{
    return QStringLiteral(" LEFT JOIN pdmcpml ON %1.产品ID = pdmcpml.产品ID").arg(lineTable);
}

QString missingCode()
{
    return QStringLiteral("（已删除）");
}

QString codeColumn()
{
    // Both backends read a text literal written in the code alike; nothing from outside goes here.
    return QStringLiteral("COALESCE(pdmcpml.物品编码, '%1')").arg(missingCode());
}

}  // namespace LineProduct
