/*
 * Works out the amounts of one line after an edit or a product fill, in exact Money and Quantity
 * values. setValue puts typed text into one field, and recompute derives the dependent fields from
 * it; fillFromPrice starts from a unit price instead. Both calculate on a copy and return false
 * with the line unchanged when a result does not fit, so a caller can use them as a trial.
 * markWritten records which fields the caller has to write back.
 */
#include "QxLineMath.h"

namespace {

using Checked = std::optional<Money>;

// A unit price or a percentage worked backwards is kept to two decimals, as "##0.##" shows it.
constexpr int kBackwardsDecimals = 2;
const Quantity Hundred = Quantity::whole(100);

bool fits(const QxLineMath::Line& line)
{
    return line.quantity.fits() && line.price.fits() && line.amount.fits() && line.percent.fits()
           && line.payable.fits();
}

// The amount must not be zero; recompute tests that before the call.
std::optional<Quantity> percentageOf(Money payable, Money amount)
{
    return payable.percentOf(amount, kBackwardsDecimals);
}

} // namespace

namespace QxLineMath {

void setValue(Line& line, Edited edited, QStringView text)
{
    switch (edited) {
    case Edited::Quantity: line.quantity = Quantity::leadingNumber(text); break;
    case Edited::Price: line.price = Money::leadingNumber(text); break;
    case Edited::Amount: line.amount = Money::leadingNumber(text); break;
    case Edited::Percent: line.percent = Quantity::leadingNumber(text); break;
    case Edited::Payable: line.payable = Money::leadingNumber(text); break;
    case Edited::Nature: line.nature = text.toString(); break;
    }
}

bool isWarranty(const QString& nature)
{
    const QString n = nature.trimmed();
    return n == QStringLiteral("三包") || n == QStringLiteral("索赔");
}

bool recompute(Line& line, Edited edited, bool hasNature)
{
    using E = Edited;
    // The nature is read from the line, so after a change of nature the line must already hold the
    // new one.
    const bool warranty = hasNature && isWarranty(line.nature);
    if (!fits(line))
        return false;
    Line out = line;
    switch (edited) {
    case E::Quantity:
    case E::Price: {
        // Quantity 3 at price 10 gives amount 30, and at 80 percent a payable of 24.
        const Checked amount = out.price.times(out.quantity);
        const Checked payable = amount ? amount->atPercent(out.percent) : std::nullopt;
        if (!payable)
            return false;
        out.amount = *amount;
        out.payable = *payable;
        for (E e : {E::Quantity, E::Price, E::Amount, E::Payable})
            out.markWritten(e);
        break;
    }
    case E::Amount: {
        const Checked payable = out.amount.atPercent(out.percent);
        // Worked backwards, amount 100 for quantity 3 gives price 33.33, while the amount stays
        // 100 as typed. With quantity zero there is nothing to divide by, so the price is kept and
        // not marked.
        const Checked price = out.quantity.isZero() ? out.price : out.amount.per(out.quantity, kBackwardsDecimals);
        if (!payable || !price)
            return false;
        out.price = *price;
        out.payable = *payable;
        out.markWritten(E::Amount);
        if (!out.quantity.isZero())
            out.markWritten(E::Price);
        out.markWritten(E::Payable);
        break;
    }
    case E::Percent: {
        // A warranty line stays free: a typed percentage is replaced by 0, as a typed payable is
        // below.
        if (warranty)
            out.percent = Quantity();
        const Checked payable = out.amount.atPercent(out.percent);
        if (!payable)
            return false;
        out.payable = *payable;
        out.markWritten(E::Percent);
        out.markWritten(E::Payable);
        break;
    }
    case E::Payable:
        if (warranty)
            out.payable = Money();
        out.markWritten(E::Payable);
        // Payable 150 of amount 200 gives 75 percent. A zero amount has no percentage, so the old
        // one is kept.
        if (!out.amount.isZero()) {
            const std::optional<Quantity> percent = percentageOf(out.payable, out.amount);
            if (!percent)
                return false;
            out.percent = *percent;
            out.markWritten(E::Percent);
        }
        break;
    case E::Nature:
        if (!hasNature)
            break;
        // Turning to 三包 or 索赔 makes the line free. Turning away from it finds 0 percent and
        // restores 100 with the full amount; another percentage, such as 80, is left alone.
        if (warranty) {
            out.percent = Quantity();
            out.payable = Money();
        } else if (out.percent.isZero()) {
            out.percent = Hundred;
            out.payable = out.amount;
        } else {
            break;
        }
        out.markWritten(E::Percent);
        out.markWritten(E::Payable);
        break;
    }
    line = out;
    return true;
}

bool fillFromPrice(Line& line, Money price)
{
    using E = Edited;
    Line out = line;
    // Zero and negative values both count as not filled in and take the defaults, quantity 1 and
    // 100 percent.
    if (out.quantity <= Quantity())
        out.quantity = Quantity::whole(1);
    if (out.percent <= Quantity())
        out.percent = Hundred;
    out.price = price;
    if (!out.quantity.fits() || !out.percent.fits() || !price.fits())
        return false;
    const Checked amount = price.times(out.quantity);
    const Checked payable = amount ? amount->atPercent(out.percent) : std::nullopt;
    if (!payable)
        return false;
    out.amount = *amount;
    out.payable = *payable;
    for (E e : {E::Quantity, E::Price, E::Amount, E::Percent, E::Payable})
        out.markWritten(e);
    line = out;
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

// This and the two functions below take and return raw units, not whole numbers, and give no value
// when the result does not fit.
std::optional<qint64> times(qint64 a, qint64 b)
{
    return unitsOf(Money::fromUnits(b).times(Quantity::fromUnits(a)));
}

std::optional<qint64> percentOf(qint64 amount, qint64 percent)
{
    return unitsOf(Money::fromUnits(amount).atPercent(Quantity::fromUnits(percent)));
}

std::optional<qint64> quotient2(qint64 a, qint64 b)
{
    return unitsOf(Money::fromUnits(a).per(Quantity::fromUnits(b), kBackwardsDecimals));
}

}
