/*
 * Rounds surplus decimals before checking the limits: with two decimals and a maximum of 100, a
 * rounding domain takes 100.004 as 100.
 */
#include "NumberDomain.h"

std::optional<Money> NumberDomain::take(Money typed, int typedDecimals) const
{
    Money kept = typed;
    if (typedDecimals > decimals) {
        if (!roundsDecimals)
            return std::nullopt;
        kept = typed.rounded(decimals);
    }
    if (!contains(kept))
        return std::nullopt;
    return kept;
}
