/*
 * Converts amounts between text and ten-thousandths through Money: "12.5" is 125000 units.
 */
#include "AmountText.h"

#include "Money.h"

qint64 AmountText::unitsOf(const QString& text)
{
    return Money::leadingNumber(text).units();
}

QString AmountText::text(qint64 units, int maxDecimals)
{
    return Money::fromUnits(units).text(maxDecimals);
}
