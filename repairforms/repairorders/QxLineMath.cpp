#include "QxLineMath.h"

#include "AmountText.h"

namespace {

constexpr qint64 kUnitsPerOne = 10000;
constexpr qint64 kCent = 100;  // 0.01 in ten-thousandths

qint64 divideRounded(__int128 numerator, __int128 denominator)
{
    if (denominator == 0)
        return 0;
    const bool negative = (numerator < 0) != (denominator < 0);
    if (numerator < 0)
        numerator = -numerator;
    if (denominator < 0)
        denominator = -denominator;
    const __int128 result = (numerator + denominator / 2) / denominator;
    return qint64(negative ? -result : result);
}

// a × factor / b rounded to two decimals, in ten-thousandths.
qint64 scaledQuotient2(qint64 a, qint64 factor, qint64 b)
{
    if (b == 0)
        return 0;
    return divideRounded(__int128(a) * factor * kUnitsPerOne, __int128(b) * kCent) * kCent;
}

qint64 units(const QString& text)
{
    return AmountText::unitsOf(text);
}

QString text(qint64 value)
{
    return AmountText::text(value);
}

} // namespace

namespace QxLineMath {

qint64 times(qint64 a, qint64 b)
{
    return divideRounded(__int128(a) * b, kUnitsPerOne);
}

qint64 percentOf(qint64 amount, qint64 percent)
{
    return divideRounded(__int128(amount) * percent, 100 * kUnitsPerOne);
}

qint64 quotient2(qint64 a, qint64 b)
{
    return scaledQuotient2(a, 1, b);
}

bool isWarranty(const QString& nature)
{
    const QString n = nature.trimmed();
    return n == QStringLiteral("三包") || n == QStringLiteral("索赔");
}

void recompute(Line& line, Edited edited, bool hasNature)
{
    const bool warranty = hasNature && isWarranty(line.nature);
    qint64 q = units(line.quantity);
    qint64 u = units(line.price);
    qint64 a = units(line.amount);
    qint64 p = units(line.percent);
    qint64 v = units(line.payable);
    switch (edited) {
    case Edited::Quantity:
    case Edited::Price:
        a = times(q, u);
        v = percentOf(a, p);
        line.quantity = text(q);
        line.price = text(u);
        line.amount = text(a);
        line.payable = text(v);
        break;
    case Edited::Amount:
        line.amount = text(a);
        if (q != 0) {
            u = quotient2(a, q);
            line.price = text(u);
        }
        v = percentOf(a, p);
        line.payable = text(v);
        break;
    case Edited::Percent:
        if (warranty)
            p = 0;
        v = percentOf(a, p);
        line.percent = text(p);
        line.payable = text(v);
        break;
    case Edited::Payable:
        if (warranty)
            v = 0;
        line.payable = text(v);
        if (a != 0) {
            p = scaledQuotient2(v, 100, a);
            line.percent = text(p);
        }
        break;
    case Edited::Nature:
        if (!hasNature)
            break;
        if (warranty) {
            line.percent = text(0);
            line.payable = text(0);
        } else if (p == 0) {
            line.percent = text(100 * kUnitsPerOne);
            line.payable = text(percentOf(a, 100 * kUnitsPerOne));
        }
        break;
    }
}

void fillFromPrice(Line& line, qint64 priceUnits)
{
    qint64 q = units(line.quantity);
    qint64 p = units(line.percent);
    if (q <= 0)
        q = kUnitsPerOne;
    if (p <= 0)
        p = 100 * kUnitsPerOne;
    const qint64 a = times(q, priceUnits);
    line.quantity = text(q);
    line.price = text(priceUnits);
    line.percent = text(p);
    line.amount = text(a);
    line.payable = text(percentOf(a, p));
}

}
