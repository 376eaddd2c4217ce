#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <compare>
#include <optional>

#include "Money.h"

// A number of a document line that is no amount of money: a quantity (1.5 litres of oil) or a
// rate in percent (a discount of 95). Fixed point with four decimals, as the line tables keep it,
// read and written the way Money reads and writes its texts; the arithmetic that mixes it with
// amounts is Money's (times, atPercent, per, percentOf), so it is rounded in one place.
class Quantity
{
public:
    static constexpr qint64 unitsPerOne = Money::unitsPerOne;

    constexpr Quantity() = default;
    static constexpr Quantity fromUnits(qint64 units)
    {
        Quantity q;
        q.m_units = units;
        return q;
    }
    static constexpr Quantity whole(qint64 count) { return fromUnits(count * unitsPerOne); }
    static std::optional<Quantity> parse(QStringView text) { return of(Money::parse(text)); }
    static Quantity leadingNumber(QStringView text) { return of(Money::leadingNumber(text)); }
    // A Quantity as it is; anything else as Money::fromVariant reads it.
    static Quantity fromVariant(const QVariant& value);

    constexpr qint64 units() const { return m_units; }
    constexpr bool isZero() const { return m_units == 0; }
    constexpr bool fits() const { return Money::fromUnits(m_units).fits(); }
    QString text(int maxDecimals = Money::decimals) const { return Money::fromUnits(m_units).text(maxDecimals); }
    QString toString() const { return text(); }

    constexpr Quantity operator-() const { return fromUnits(-m_units); }
    friend constexpr bool operator==(Quantity, Quantity) = default;
    friend constexpr std::strong_ordering operator<=>(Quantity, Quantity) = default;

private:
    static constexpr Quantity of(Money m) { return fromUnits(m.units()); }
    static std::optional<Quantity> of(std::optional<Money> m)
    {
        if (!m)
            return std::nullopt;
        return of(*m);
    }

    qint64 m_units = 0;
};

Q_DECLARE_METATYPE(Quantity)

inline Quantity Quantity::fromVariant(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<Quantity>())
        return value.value<Quantity>();
    return of(Money::fromVariant(value));
}
