#pragma once

#include <QList>

#include "Money.h"

// A commission shared among the employees of one dispatch line: each gets the amount divided by
// their number, rounded half away from zero to `decimals` (the setting xswbje), and the last one
// the remainder, so that the shares add up to the amount exactly: 100 among three at two decimals
// is 33.33, 33.33 and 33.34.
QList<Money> dispatchShares(Money amount, int count, int decimals);
