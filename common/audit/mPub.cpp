/*
 * Picks one status text from the sign's bits, the first match winning: 18 (16 + 2) gives "已结算".
 */
#include "mPub.h"

QString StatusTextOfSign(qint64 sign)
{
    if (sign & 128)
        return QStringLiteral("已出厂");
    if (sign & 16)
        return QStringLiteral("已结算");
    if (sign & 2)
        return QStringLiteral("已审核");
    if (sign & 32)
        return QStringLiteral("已收款");
    if (sign == 0)
        return QStringLiteral("填单");
    return {};
}
