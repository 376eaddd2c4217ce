#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <compare>
#include <concepts>
#include <limits>
#include <optional>

// An amount of money as the database keeps it: a whole number of ten-thousandths, so that sums
// are exact however many amounts they add. Rounding is half away from zero, to the decimal the
// amount stands for: 2.675 rounded to two decimals is 2.68, -0.125 is -0.13.
//
// The forms' number formats map onto it: "##0.##" (at most two decimals, the way a computed price
// or percentage is shown and taken back) is text(2) for the text and rounded(2) for the number;
// "##0." followed by n zeros (n the amount digits of the setting xswbje) is fixed(n).
//
// Both backends keep every amount below 1e11 exactly (the file database holds amounts as
// floating-point numbers of fifteen significant digits; the server's numeric(18,4) holds more).
// maxExact is that limit: what is typed, and what a quantity times a price gives, is checked
// against it (fits, parseExact, times) and refused beyond it, never wrapped or rounded.
//
// Every rounding of an amount in the program is this type's: a product, a percentage, a unit
// price or a percentage worked back, a share, a double or a text read, each rounded once, half
// away from zero, at the decimals the caller names (0 to 4: the setting xswbje, or 2 for the
// forms' "##0.##" and "##0.00").
class Quantity;

class Money
{
public:
    static constexpr int decimals = 4;
    static constexpr qint64 unitsPerOne = 10000;
    static constexpr qint64 maxExactUnits = 999'999'999'999'999;  // 99999999999.9999
    static constexpr qint64 rangeEnd = std::numeric_limits<qint64>::max();  // in units, either sign

    constexpr Money() = default;
    // Rounded to four decimals; not a number gives 0, a value beyond the range its nearer end.
    explicit Money(double value);
    // A double as the decimal it stands for (its shortest text: 2.675, not 2.67499…), rounded to
    // `decimalCount` decimals; not a number gives 0, a value beyond the range its nearer end.
    static Money fromDouble(double value, int decimalCount = decimals);

    static constexpr Money fromUnits(qint64 units)
    {
        Money m;
        m.m_units = units;
        return m;
    }
    static constexpr Money maxExact() { return fromUnits(maxExactUnits); }
    // A plain decimal ("-1234.5", " 0.10 ", "+3", ".5"), exactly, rounded to four decimals; a
    // number with an exponent as the double it stands for. Empty for any other text.
    static std::optional<Money> parse(QStringView text);
    // parse, and empty as well for an amount that does not fit: what a number box or cell takes.
    static std::optional<Money> parseExact(QStringView text);
    // The number a text starts with, as a number box or a printed cell is read: blanks skipped,
    // then sign, digits, fraction and exponent, read as parse reads them ("  7.25元" is 7.25);
    // 0 when the text starts with no number.
    static Money leadingNumber(QStringView text);
    // A value of a field or a cell: Null, Empty and a text that is no number give 0; a Money (a
    // money cell's value) as it is, a decimal text exactly, a whole number exactly and a
    // floating-point number rounded.
    static Money fromVariant(const QVariant& value);
    QVariant toVariant() const { return QVariant::fromValue(*this); }

    constexpr qint64 units() const { return m_units; }
    double toDouble() const { return double(m_units) / double(unitsPerOne); }

    // Plain decimal text, without grouping: a leading zero, "-" for a negative amount, at most
    // maxDecimals decimals (rounded) and no trailing zeros: "12.5", "0.07", "-3", "0".
    QString text(int maxDecimals = decimals) const;
    QString toString() const { return text(); }
    // Exactly this many decimals (rounded), no point for none: fixed(2) of 3 is "3.00".
    QString fixed(int decimalCount) const;
    // Rounded to this many decimals (0 to 4; beyond them the nearer end).
    Money rounded(int decimalCount) const;

    constexpr bool isZero() const { return m_units == 0; }
    // Kept exactly by both backends: no further from zero than maxExact.
    constexpr bool fits() const { return m_units >= -maxExactUnits && m_units <= maxExactUnits; }

    // This amount times a factor over a divisor (100 for a percentage), rounded once to four
    // decimals; empty when the result does not fit or the divisor is 0.
    std::optional<Money> times(Money factor, qint64 divisor = 1) const;

    // Each of these rounds once, at `decimalCount` decimals (0 to 4), and is empty when the
    // result does not fit (maxExact).
    // A unit price times a quantity: the line's amount.
    std::optional<Money> times(Quantity quantity, int decimalCount = decimals) const;
    // This amount at a rate in percent (a discount of 95, a commission of 12.5).
    std::optional<Money> atPercent(Quantity percent, int decimalCount = decimals) const;
    // This amount per one of `quantity`: a unit price worked back from an amount; 0 for no quantity.
    std::optional<Money> per(Quantity quantity, int decimalCount) const;
    // This amount as a percentage of `whole`: a rate worked back from a payable; 0 for no whole.
    std::optional<Quantity> percentOf(Money whole, int decimalCount) const;
    // This amount shared among `count`: each share the quotient rounded, the last one the
    // remainder (itself rounded), so that the shares add up to the amount: 100 among three at two
    // decimals is 33.33, 33.33 and 33.34. Empty for no count.
    QList<Money> shares(int count, int decimalCount) const;
    constexpr Money abs() const { return fromUnits(m_units < 0 ? -m_units : m_units); }

    constexpr Money operator-() const { return fromUnits(-m_units); }
    // Sums, differences and counts beyond the range stop at its nearer end, as every other result
    // does: a box typed far past any amount never turns a total negative.
    constexpr Money& operator+=(Money other)
    {
        if (__builtin_add_overflow(m_units, other.m_units, &m_units))
            m_units = other.m_units > 0 ? rangeEnd : -rangeEnd;
        return *this;
    }
    constexpr Money& operator-=(Money other)
    {
        if (__builtin_sub_overflow(m_units, other.m_units, &m_units))
            m_units = other.m_units < 0 ? rangeEnd : -rangeEnd;
        return *this;
    }
    friend constexpr Money operator+(Money a, Money b) { return a += b; }
    friend constexpr Money operator-(Money a, Money b) { return a -= b; }
    // A number of equal amounts; a fraction (a quantity, a rate) is no count and does not compile.
    template <std::integral Count>
    friend constexpr Money operator*(Money a, Count count)
    {
        qint64 units = 0;
        if (__builtin_mul_overflow(a.m_units, count, &units))
            units = (a.m_units < 0) != (count < 0) ? -rangeEnd : rangeEnd;
        return fromUnits(units);
    }
    template <std::integral Count>
    friend constexpr Money operator*(Count count, Money a)
    {
        return a * count;
    }
    friend constexpr bool operator==(Money, Money) = default;
    friend constexpr std::strong_ordering operator<=>(Money, Money) = default;

private:
    qint64 m_units = 0;
};

Q_DECLARE_METATYPE(Money)
