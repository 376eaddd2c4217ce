#include "AmountText.h"

namespace {

constexpr int kDecimals = 4;
constexpr qint64 kUnitsPerOne = 10000;
// More whole digits than this would not fit ten-thousandths into 64 bits with room for sums.
constexpr int kMaxWholeDigits = 14;
constexpr qint64 kLargest = 999'999'999'999'999'999;

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

qint64 powerOfTen(int exponent)
{
    qint64 power = 1;
    while (exponent-- > 0)
        power *= 10;
    return power;
}

} // namespace

qint64 AmountText::unitsOf(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        negative = text.at(i++) == QLatin1Char('-');
    qint64 whole = 0;
    int wholeDigits = 0;
    for (; i < text.size() && isAsciiDigit(text.at(i)); ++i) {
        // Past what ten-thousandths hold: the nearest end rather than a wrapped number.
        if (++wholeDigits > kMaxWholeDigits)
            return negative ? -kLargest : kLargest;
        whole = whole * 10 + text.at(i).digitValue();
    }
    qint64 fraction = 0;
    int fractionDigits = 0;
    bool roundUp = false;
    if (i < text.size() && text.at(i) == QLatin1Char('.')) {
        for (++i; i < text.size() && isAsciiDigit(text.at(i)); ++i) {
            if (fractionDigits < kDecimals) {
                fraction = fraction * 10 + text.at(i).digitValue();
                ++fractionDigits;
            } else if (fractionDigits++ == kDecimals) {
                roundUp = text.at(i).digitValue() >= 5;
            }
        }
    }
    if (wholeDigits == 0 && fractionDigits == 0)
        return 0;
    fraction *= powerOfTen(kDecimals - qMin(fractionDigits, kDecimals));
    const qint64 units = whole * kUnitsPerOne + fraction + (roundUp ? 1 : 0);
    return negative ? -units : units;
}

QString AmountText::text(qint64 units, int maxDecimals)
{
    maxDecimals = qBound(0, maxDecimals, kDecimals);
    const qint64 step = powerOfTen(kDecimals - maxDecimals);
    const bool negative = units < 0;
    qint64 magnitude = negative ? -units : units;
    magnitude = (magnitude + step / 2) / step * step;
    QString digits = QString::number(magnitude / kUnitsPerOne);
    QString fraction = QStringLiteral("%1").arg(magnitude % kUnitsPerOne, kDecimals, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (!fraction.isEmpty())
        digits += QLatin1Char('.') + fraction;
    return negative && magnitude != 0 ? QLatin1Char('-') + digits : digits;
}
