/*
 * Keeps the five numbers of a repair line consistent after one of them, or the line's nature, was
 * edited. recompute reads the cell texts into Money, works out the dependent values in a copy of
 * the line and stores that copy only when every result fits. fillFromPrice does the same for a
 * newly chosen product, starting from its price. The functions on plain qint64 values at the end
 * run through the same Money operations, so they round as the line does.
 */
#include "QxLineMath.h"

#include "Money.h"
#include "Quantity.h"

#include <optional>

namespace {

// Numbers are counted in ten-thousandths, so 1 is 10000 units and 12.5 is 125000.
constexpr qint64 kUnitsPerOne = 10000;
// A unit price or a percentage worked backwards is kept to two decimals, as "##0.##" shows it.
constexpr int kBackwardsDecimals = 2;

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
    // Surrounding blanks are ignored, but otherwise the text must match one of the two words
    // exactly.
    const QString n = nature.trimmed();
    return n == QStringLiteral("三包") || n == QStringLiteral("索赔");
}

namespace {

using Checked = std::optional<Money>;

// The line's numbers as Money; empty when one of them does not fit.
struct Numbers
{
    // In order: quantity, unit price, amount, percentage, payable. numbersOf fills them by
    // position and recompute unpacks them by position, so the order must agree in all three
    // places.
    Money q, u, a, p, v;
};

std::optional<Numbers> numbersOf(const Line& line)
{
    const Numbers n{Money::leadingNumber(line.quantity), Money::leadingNumber(line.price),
                    Money::leadingNumber(line.amount), Money::leadingNumber(line.percent),
                    Money::leadingNumber(line.payable)};
    // One number out of range rejects the whole line, even if the current edit would not use it.
    for (Money m : {n.q, n.u, n.a, n.p, n.v})
        if (!m.fits())
            return std::nullopt;
    return n;
}

QString text(Money m)
{
    return m.text();
}

Quantity quantityOf(Money m)
{
    // Both types take the same unit count, so 1.5 is 15000 units in either and nothing is rounded
    // here.
    return Quantity::fromUnits(m.units());
}

Checked pricePer(Money amount, Money quantity)
{
    return amount.per(quantityOf(quantity), kBackwardsDecimals);
}

Checked percentageOf(Money payable, Money amount)
{
    // The rate comes back as a Quantity and is turned into Money only so that text() can write it.
    // A payable of 1 on an amount of 3 gives 33.33.
    const std::optional<Quantity> rate = payable.percentOf(amount, kBackwardsDecimals);
    if (!rate)
        return std::nullopt;
    return Money::fromUnits(rate->units());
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
        // Quantity 3 at price 12.5 and 80 percent gives amount 37.5 and payable 30.
        const Checked amount = u.times(quantityOf(q));
        const Checked payable = amount ? amount->atPercent(quantityOf(p)) : std::nullopt;
        if (!payable)
            return false;
        out.quantity = text(q);
        out.price = text(u);
        out.amount = text(*amount);
        out.payable = text(*payable);
        break;
    }
    case Edited::Amount: {
        const Checked payable = a.atPercent(quantityOf(p));
        // A quantity of 0 allows no unit price to be worked out, so the old one stands in and its
        // cell is left as it was. Amount 40 for quantity 3 gives price 13.33; the amount stays 40
        // and is not multiplied back to 39.99.
        const Checked price = q.isZero() ? u : pricePer(a, q);
        if (!payable || !price)
            return false;
        out.amount = text(a);
        if (!q.isZero())
            out.price = text(*price);
        out.payable = text(*payable);
        break;
    }
    case Edited::Percent: {
        // A percentage typed into a warranty line is replaced by 0, which makes the payable 0 too.
        if (warranty)
            p = Money();
        const Checked payable = a.atPercent(quantityOf(p));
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
        // On an amount of 0 no percentage can be derived, so the cell keeps its text.
        if (!a.isZero()) {
            const Checked percent = percentageOf(v, a);
            if (!percent)
                return false;
            out.percent = text(*percent);
        }
        break;
    case Edited::Nature:
        if (!hasNature)
            break;
        // A warranty nature clears both values. On any other nature a percentage of 0 is taken
        // back to 100 with the full amount payable, while one such as 80 is kept.
        if (warranty) {
            out.percent = text(Money());
            out.payable = text(Money());
        } else if (p.isZero()) {
            out.percent = text(Hundred);
            out.payable = text(a);
        }
        break;
    }
    // The caller's line changes only here, after every early return.
    line = out;
    return true;
}

bool fillFromPrice(Line& line, qint64 priceUnits)
{
    Money q = Money::leadingNumber(line.quantity);
    Money p = Money::leadingNumber(line.percent);
    const Money price = Money::fromUnits(priceUnits);
    // An empty, zero or negative quantity becomes 1, and the percentage below becomes 100 in the
    // same way. With no quantity, 80 percent and a price of 25, the line gets quantity 1, amount
    // 25 and payable 20.
    if (q <= Money())
        q = Money::fromUnits(kUnitsPerOne);
    if (p <= Money())
        p = Hundred;
    if (!q.fits() || !p.fits() || !price.fits())
        return false;
    const Checked amount = price.times(quantityOf(q));
    const Checked payable = amount ? amount->atPercent(quantityOf(p)) : std::nullopt;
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

// Both factors and the result are in ten-thousandths: 20000 times 35000, or 2 × 3.5, gives 70000.
std::optional<qint64> times(qint64 a, qint64 b)
{
    return unitsOf(Money::fromUnits(b).times(Quantity::fromUnits(a)));
}

std::optional<qint64> percentOf(qint64 amount, qint64 percent)
{
    return unitsOf(Money::fromUnits(amount).atPercent(Quantity::fromUnits(percent)));
}

// 100000 by 30000, or 10 / 3, gives 33300, which is 3.33.
std::optional<qint64> quotient2(qint64 a, qint64 b)
{
    return unitsOf(pricePer(Money::fromUnits(a), Money::fromUnits(b)));
}

}
