#include "Money.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr qint64 kMaxUnits = std::numeric_limits<qint64>::max();
constexpr qint64 kMaxWhole = kMaxUnits / Money::unitsPerOne;

constexpr qint64 kPowersOfTen[] = {1, 10, 100, 1000, 10000};

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The units of a whole number, saturated at the ends of the range.
Money wholeUnits(qint64 whole)
{
    if (whole > kMaxWhole)
        return Money::fromUnits(kMaxUnits);
    if (whole < -kMaxWhole)
        return Money::fromUnits(-kMaxUnits);
    return Money::fromUnits(whole * Money::unitsPerOne);
}

// Sign, whole digits, point and fraction digits, exactly; the fifth decimal decides the rounding.
// Empty when the text is anything else (an exponent included).
std::optional<Money> plainDecimal(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        negative = text[i++] == QLatin1Char('-');
    qint64 whole = 0;
    bool beyondRange = false;
    int digits = 0;
    for (; i < text.size() && isAsciiDigit(text[i]); ++i, ++digits) {
        whole = whole * 10 + (text[i].unicode() - '0');
        if (whole > kMaxWhole) {
            beyondRange = true;
            whole = kMaxWhole;
        }
    }
    qint64 fraction = 0;
    int fractionDigits = 0;
    bool roundAway = false;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        for (++i; i < text.size() && isAsciiDigit(text[i]); ++i, ++digits, ++fractionDigits) {
            const int digit = text[i].unicode() - '0';
            if (fractionDigits < Money::decimals)
                fraction += digit * kPowersOfTen[Money::decimals - 1 - fractionDigits];
            else if (fractionDigits == Money::decimals)
                roundAway = digit >= 5;
        }
    }
    if (digits == 0 || i != text.size())
        return std::nullopt;
    qint64 units = kMaxUnits;
    if (!beyondRange && whole < kMaxWhole)
        units = whole * Money::unitsPerOne + fraction + (roundAway ? 1 : 0);
    return Money::fromUnits(negative ? -units : units);
}

}  // namespace

Money::Money(double value)
{
    if (std::isnan(value))
        return;
    const double scaled = value * double(unitsPerOne);
    if (std::fabs(scaled) >= double(kMaxUnits)) {
        m_units = scaled > 0 ? kMaxUnits : -kMaxUnits;
        return;
    }
    // Far enough from a half, the product rounds as the decimal the double stands for would.
    const double fraction = std::fabs(scaled - std::trunc(scaled));
    const double margin = 8 * std::numeric_limits<double>::epsilon() * std::fabs(scaled) + 1e-9;
    if (std::fabs(fraction - 0.5) > margin) {
        m_units = std::llround(scaled);
        return;
    }
    // Near a half (2.675 is stored as 2.67499999…), the shortest text that reads back as the same
    // double is the decimal that was meant; it is rounded exactly.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    const std::optional<Money> exact =
        written.ec == std::errc() ? plainDecimal(QString::fromLatin1(buffer, written.ptr - buffer)) : std::nullopt;
    m_units = exact ? exact->m_units : std::llround(scaled);
}

std::optional<Money> Money::parse(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (std::optional<Money> exact = plainDecimal(trimmed))
        return exact;
    // Only a number with an exponent is left to read ("1.5e3", as floating-point values are written).
    if (!trimmed.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return Money(value);
}

std::optional<Money> Money::parseExact(QStringView text)
{
    const std::optional<Money> parsed = parse(text);
    if (!parsed || !parsed->fits())
        return std::nullopt;
    return parsed;
}

std::optional<Money> Money::times(Money factor, qint64 divisor) const
{
    if (divisor == 0)
        return std::nullopt;
    __int128 numerator = __int128(m_units) * factor.m_units;
    __int128 denominator = __int128(divisor) * unitsPerOne;
    const bool negative = (numerator < 0) != (denominator < 0);
    if (numerator < 0)
        numerator = -numerator;
    if (denominator < 0)
        denominator = -denominator;
    const __int128 magnitude = (numerator + denominator / 2) / denominator;
    if (magnitude > maxExactUnits)
        return std::nullopt;
    return fromUnits(qint64(negative ? -magnitude : magnitude));
}

Money Money::leadingNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    int digits = 0;
    for (; i < text.size() && isAsciiDigit(text[i]); ++i)
        ++digits;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        for (++i; i < text.size() && isAsciiDigit(text[i]); ++i)
            ++digits;
    }
    if (digits == 0)
        return Money();
    qsizetype end = i;
    if (i < text.size() && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
            ++j;
        const qsizetype exponentStart = j;
        while (j < text.size() && isAsciiDigit(text[j]))
            ++j;
        if (j > exponentStart)
            end = j;
    }
    return parse(text.mid(start, end - start)).value_or(Money());
}

Money Money::fromVariant(const QVariant& value)
{
    if (value.isNull())
        return Money();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return wholeUnits(value.toBool() ? 1 : 0);
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return wholeUnits(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong whole = value.toULongLong();
        return wholeUnits(whole > qulonglong(kMaxWhole) ? kMaxWhole + 1 : qint64(whole));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return Money(value.toDouble());
    case QMetaType::QString:
        return parse(value.toString()).value_or(Money());
    case QMetaType::QByteArray:
        return parse(QString::fromUtf8(value.toByteArray())).value_or(Money());
    default:
        break;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? Money(number) : Money();
}

Money Money::rounded(int decimalCount) const
{
    const int kept = qBound(0, decimalCount, decimals);
    const qint64 step = kPowersOfTen[decimals - kept];
    qint64 whole = m_units / step;
    const qint64 rest = m_units % step;
    if (2 * (rest < 0 ? -rest : rest) >= step)
        whole += m_units < 0 ? -1 : 1;
    return fromUnits(whole * step);
}

namespace {

// The decimal text of an amount already rounded to `kept` decimals, written from its last digit
// backwards; without the fraction's trailing zeros (and a point left bare) when `trimmed`.
QString decimalText(qint64 units, int kept, bool trimmed)
{
    const quint64 magnitude = units < 0 ? 0 - quint64(units) : quint64(units);
    quint64 fraction = magnitude % quint64(Money::unitsPerOne);
    for (int i = kept; i < Money::decimals; ++i)
        fraction /= 10;
    if (trimmed) {
        while (kept > 0 && fraction % 10 == 0) {
            fraction /= 10;
            --kept;
        }
    }
    char buffer[32];  // the widest amount: a sign, 16 whole digits, the point and 4 decimals
    char* const end = buffer + sizeof buffer;
    char* p = end;
    for (int i = 0; i < kept; ++i) {
        *--p = char('0' + fraction % 10);
        fraction /= 10;
    }
    if (kept > 0)
        *--p = '.';
    quint64 whole = magnitude / quint64(Money::unitsPerOne);
    do {
        *--p = char('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (units < 0)
        *--p = '-';
    return QString::fromLatin1(p, end - p);
}

} // namespace

QString Money::fixed(int decimalCount) const
{
    const int kept = qBound(0, decimalCount, decimals);
    return decimalText(rounded(kept).m_units, kept, false);
}

QString Money::text(int maxDecimals) const
{
    const int kept = qBound(0, maxDecimals, decimals);
    return decimalText(rounded(kept).m_units, kept, true);
}
