/*
 * Splits a commission by leaving the division and rounding to Money::shares.
 */
#include "DispatchShares.h"

QList<Money> dispatchShares(Money amount, int count, int decimals)
{
    return amount.shares(count, decimals);
}
