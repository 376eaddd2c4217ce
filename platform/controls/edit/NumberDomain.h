#pragma once

#include <optional>

#include "Money.h"

// What a number box or a number column means beyond being a number: the least and the most it
// takes and how many decimals it has. The box or cell judges typed text against it and refuses,
// with its own wrong-input text, a number outside it; a domain that rounds takes a number with
// more decimals rounded once (Money's rounding) instead of refusing it. Quantities and rates are
// kept in the same fixed point as amounts, so one domain serves them all.
struct NumberDomain
{
    std::optional<Money> minimum;
    std::optional<Money> maximum;
    int decimals = Money::decimals;  // 0 to 4
    bool roundsDecimals = false;

    constexpr NumberDomain withDecimals(int count) const
    {
        NumberDomain d = *this;
        d.decimals = count < 0 ? 0 : count > Money::decimals ? Money::decimals : count;
        return d;
    }
    constexpr NumberDomain rounding(int count) const
    {
        NumberDomain d = withDecimals(count);
        d.roundsDecimals = true;
        return d;
    }

    // Within the least and the most; the decimals are not looked at.
    constexpr bool contains(Money value) const
    {
        return (!minimum || value >= *minimum) && (!maximum || value <= *maximum);
    }
    // A number typed with `typedDecimals` decimals, as the box keeps it: rounded once when the
    // domain rounds, as it is otherwise; none when it lies outside.
    std::optional<Money> take(Money typed, int typedDecimals) const;

    friend constexpr bool operator==(const NumberDomain&, const NumberDomain&) = default;
};

// The meanings the windows give their numbers; each window adds the decimals of its kind of number.
namespace NumberDomains {
inline constexpr NumberDomain Any{};
// An amount paid or charged, a fee, a count or a quantity handed out: never below zero.
inline constexpr NumberDomain NotNegative{Money(), std::nullopt};
// A discount or any other rate in percent.
inline constexpr NumberDomain Percent{Money(), Money::fromUnits(100 * Money::unitsPerOne)};
}  // namespace NumberDomains
