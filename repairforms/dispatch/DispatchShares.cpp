#include "DispatchShares.h"

#include <QtGlobal>

QList<Money> dispatchShares(Money amount, int count, int decimals)
{
    QList<Money> shares;
    if (count <= 0)
        return shares;
    // The quotient rounded to whole steps of the last decimal kept.
    qint64 step = 1;
    for (int d = qBound(0, decimals, Money::decimals); d < Money::decimals; ++d)
        step *= 10;
    const qint64 divisor = step * count;
    const qint64 units = amount.units();
    const qint64 magnitude = units < 0 ? -units : units;
    const qint64 steps = (magnitude + divisor / 2) / divisor;
    const Money share = Money::fromUnits((units < 0 ? -steps : steps) * step);
    for (int i = 0; i + 1 < count; ++i)
        shares.append(share);
    shares.append((amount - share * (count - 1)).rounded(decimals));
    return shares;
}
