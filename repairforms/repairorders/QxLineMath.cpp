#include "QxLineMath.h"

#include "Money.h"

#include <optional>

namespace {

constexpr qint64 kUnitsPerOne = 10000;
constexpr qint64 kCent = 100;  // 0.01 in ten-thousandths

__int128 divideRounded128(__int128 numerator, __int128 denominator)
{
    if (denominator == 0)
        return 0;
    const bool negative = (numerator < 0) != (denominator < 0);
    if (numerator < 0)
        numerator = -numerator;
    if (denominator < 0)
        denominator = -denominator;
    const __int128 result = (numerator + denominator / 2) / denominator;
    return negative ? -result : result;
}

// a × factor / b rounded to two decimals, in ten-thousandths.
__int128 scaledQuotient2(qint64 a, qint64 factor, qint64 b)
{
    if (b == 0)
        return 0;
    return divideRounded128(__int128(a) * factor * kUnitsPerOne, __int128(b) * kCent) * kCent;
}

} // namespace

namespace QxLineMath {

QString& valueOf(Line& line, Edited edited)
{
    switch (edited) {
    case Edited::Quantity:
        return line.quantity;
    case Edited::Price:
        return line.price;
    case Edited::Amount:
        return line.amount;
    case Edited::Percent:
        return line.percent;
    case Edited::Payable:
        return line.payable;
    case Edited::Nature:
        break;
    }
    return line.nature;
}

bool isWarranty(const QString& nature)
{
    const QString n = nature.trimmed();
    return n == QStringLiteral("三包") || n == QStringLiteral("索赔");
}

namespace {

using Checked = std::optional<Money>;

// The line's numbers as Money; empty when one of them does not fit.
struct Numbers
{
    Money q, u, a, p, v;
};

std::optional<Numbers> numbersOf(const Line& line)
{
    const Numbers n{Money::leadingNumber(line.quantity), Money::leadingNumber(line.price),
                    Money::leadingNumber(line.amount), Money::leadingNumber(line.percent),
                    Money::leadingNumber(line.payable)};
    for (Money m : {n.q, n.u, n.a, n.p, n.v})
        if (!m.fits())
            return std::nullopt;
    return n;
}

QString text(Money m)
{
    return m.text();
}

// a × factor / b to two decimals, as a price or a percentage worked out backwards; empty when it
// does not fit.
Checked backwards(Money a, qint64 factor, Money b)
{
    const __int128 units = scaledQuotient2(a.units(), factor, b.units());
    if (units > Money::maxExactUnits || units < -Money::maxExactUnits)
        return std::nullopt;
    return Money::fromUnits(qint64(units));
}

const Money Hundred = Money::fromUnits(100 * kUnitsPerOne);

} // namespace

bool recompute(Line& line, Edited edited, bool hasNature)
{
    const bool warranty = hasNature && isWarranty(line.nature);
    const std::optional<Numbers> numbers = numbersOf(line);
    if (!numbers)
        return false;
    auto [q, u, a, p, v] = *numbers;
    Line out = line;
    switch (edited) {
    case Edited::Quantity:
    case Edited::Price: {
        const Checked amount = q.times(u);
        const Checked payable = amount ? amount->times(p, 100) : std::nullopt;
        if (!payable)
            return false;
        out.quantity = text(q);
        out.price = text(u);
        out.amount = text(*amount);
        out.payable = text(*payable);
        break;
    }
    case Edited::Amount: {
        const Checked payable = a.times(p, 100);
        const Checked price = q.isZero() ? u : backwards(a, 1, q);
        if (!payable || !price)
            return false;
        out.amount = text(a);
        if (!q.isZero())
            out.price = text(*price);
        out.payable = text(*payable);
        break;
    }
    case Edited::Percent: {
        if (warranty)
            p = Money();
        const Checked payable = a.times(p, 100);
        if (!payable)
            return false;
        out.percent = text(p);
        out.payable = text(*payable);
        break;
    }
    case Edited::Payable:
        if (warranty)
            v = Money();
        out.payable = text(v);
        if (!a.isZero()) {
            const Checked percent = backwards(v, 100, a);
            if (!percent)
                return false;
            out.percent = text(*percent);
        }
        break;
    case Edited::Nature:
        if (!hasNature)
            break;
        if (warranty) {
            out.percent = text(Money());
            out.payable = text(Money());
        } else if (p.isZero()) {
            out.percent = text(Hundred);
            out.payable = text(a);
        }
        break;
    }
    line = out;
    return true;
}

bool fillFromPrice(Line& line, qint64 priceUnits)
{
    Money q = Money::leadingNumber(line.quantity);
    Money p = Money::leadingNumber(line.percent);
    const Money price = Money::fromUnits(priceUnits);
    if (q <= Money())
        q = Money::fromUnits(kUnitsPerOne);
    if (p <= Money())
        p = Hundred;
    if (!q.fits() || !p.fits() || !price.fits())
        return false;
    const Checked amount = q.times(price);
    const Checked payable = amount ? amount->times(p, 100) : std::nullopt;
    if (!payable)
        return false;
    line.quantity = text(q);
    line.price = text(price);
    line.percent = text(p);
    line.amount = text(*amount);
    line.payable = text(*payable);
    return true;
}

namespace {

std::optional<qint64> unitsOf(Checked m)
{
    if (!m)
        return std::nullopt;
    return m->units();
}

} // namespace

std::optional<qint64> times(qint64 a, qint64 b)
{
    return unitsOf(Money::fromUnits(a).times(Money::fromUnits(b)));
}

std::optional<qint64> percentOf(qint64 amount, qint64 percent)
{
    return unitsOf(Money::fromUnits(amount).times(Money::fromUnits(percent), 100));
}

std::optional<qint64> quotient2(qint64 a, qint64 b)
{
    return unitsOf(backwards(Money::fromUnits(a), 1, Money::fromUnits(b)));
}

}
