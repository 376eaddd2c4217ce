#include "Money.h"

#include "Quantity.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr qint64 kMaxUnits = Money::rangeEnd;
constexpr qint64 kMaxWhole = kMaxUnits / Money::unitsPerOne;

constexpr qint64 kPowersOfTen[] = {1, 10, 100, 1000, 10000};

// The one rounding of amounts: numerator / denominator ten-thousandths, rounded half away from
// zero to whole steps of the last of `decimalCount` decimals kept. The denominator is not 0.
__int128 roundedQuotient(__int128 numerator, __int128 denominator, int decimalCount)
{
    const qint64 step = kPowersOfTen[Money::decimals - qBound(0, decimalCount, Money::decimals)];
    denominator *= step;
    const bool negative = (numerator < 0) != (denominator < 0);
    if (numerator < 0)
        numerator = -numerator;
    if (denominator < 0)
        denominator = -denominator;
    const __int128 steps = (numerator + denominator / 2) / denominator;
    return (negative ? -steps : steps) * step;
}

// A result kept only when both backends keep it exactly.
std::optional<Money> exactly(__int128 units)
{
    if (units > Money::maxExactUnits || units < -Money::maxExactUnits)
        return std::nullopt;
    return Money::fromUnits(qint64(units));
}

// A result within the range of the type, its nearer end beyond it.
Money saturated(__int128 units)
{
    if (units > kMaxUnits)
        return Money::fromUnits(kMaxUnits);
    if (units < -kMaxUnits)
        return Money::fromUnits(-kMaxUnits);
    return Money::fromUnits(qint64(units));
}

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

// Sign, whole digits, point and fraction digits, exactly, rounded to `decimalCount` decimals (the
// digit after them decides). Empty when the text is anything else (an exponent included).
std::optional<Money> plainDecimal(QStringView text, int decimalCount = Money::decimals)
{
    constexpr int kRead = Money::decimals + 1;  // one decimal past the units: enough to round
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
    qint64 fraction = 0;  // in hundred-thousandths
    int fractionDigits = 0;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        for (++i; i < text.size() && isAsciiDigit(text[i]); ++i, ++digits, ++fractionDigits) {
            if (fractionDigits < kRead)
                fraction += (text[i].unicode() - '0') * kPowersOfTen[kRead - 1 - fractionDigits];
        }
    }
    if (digits == 0 || i != text.size())
        return std::nullopt;
    if (beyondRange || whole >= kMaxWhole)
        return Money::fromUnits(negative ? -kMaxUnits : kMaxUnits);
    const __int128 read = (__int128(whole) * Money::unitsPerOne * 10 + fraction) * (negative ? -1 : 1);
    return saturated(roundedQuotient(read, 10, decimalCount));
}

}  // namespace

Money::Money(double value) : Money(fromDouble(value)) {}

Money Money::fromDouble(double value, int decimalCount)
{
    if (std::isnan(value))
        return Money();
    if (std::fabs(value) * double(unitsPerOne) >= double(kMaxUnits))
        return fromUnits(value > 0 ? kMaxUnits : -kMaxUnits);
    // Most amounts read from the file database are doubles of a decimal of at most four places.
    // Below 1e9 a double's neighbours lie far closer than 0.0001, so when one such decimal reads
    // back as the value (the division is rounded correctly) it is the only one that does, and so
    // it is the shortest text below: its units are the result, with nothing left to round.
    if (std::fabs(value) < 1e9) {
        const qint64 units = std::llround(value * double(unitsPerOne));
        const qint64 step = kPowersOfTen[decimals - qBound(0, decimalCount, int(decimals))];
        if (double(units) / double(unitsPerOne) == value && units % step == 0)
            return fromUnits(units);
    }
    // The shortest text that reads back as the same double is the decimal that was meant (2.675,
    // stored as 2.67499…); that decimal is what is rounded.
    char buffer[400];  // the longest fixed text of a double below the limit: a tiny fraction
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (written.ec != std::errc())
        return Money();
    return plainDecimal(QString::fromLatin1(buffer, written.ptr - buffer), decimalCount).value_or(Money());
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
    return exactly(roundedQuotient(__int128(m_units) * factor.m_units, __int128(divisor) * unitsPerOne, decimals));
}

std::optional<Money> Money::times(Quantity quantity, int decimalCount) const
{
    return exactly(roundedQuotient(__int128(m_units) * quantity.units(), unitsPerOne, decimalCount));
}

std::optional<Money> Money::atPercent(Quantity percent, int decimalCount) const
{
    return exactly(roundedQuotient(__int128(m_units) * percent.units(), 100 * unitsPerOne, decimalCount));
}

std::optional<Money> Money::per(Quantity quantity, int decimalCount) const
{
    if (quantity.isZero())
        return Money();
    return exactly(roundedQuotient(__int128(m_units) * unitsPerOne, quantity.units(), decimalCount));
}

std::optional<Quantity> Money::percentOf(Money whole, int decimalCount) const
{
    if (whole.isZero())
        return Quantity();
    const std::optional<Money> rate =
        exactly(roundedQuotient(__int128(m_units) * 100 * unitsPerOne, whole.m_units, decimalCount));
    if (!rate)
        return std::nullopt;
    return Quantity::fromUnits(rate->m_units);
}

QList<Money> Money::shares(int count, int decimalCount) const
{
    QList<Money> shares;
    if (count <= 0)
        return shares;
    const Money share = saturated(roundedQuotient(m_units, count, decimalCount));
    for (int i = 0; i + 1 < count; ++i)
        shares.append(share);
    shares.append((*this - share * (count - 1)).rounded(decimalCount));
    return shares;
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
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>();
    if (value.metaType() == QMetaType::fromType<Quantity>())
        return fromUnits(value.value<Quantity>().units());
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
    if (decimalCount >= decimals)
        return *this;  // every decimal kept: nothing to round
    return saturated(roundedQuotient(m_units, 1, decimalCount));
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

namespace {

// A money cell's value reads as its text wherever a variant is read as text or a number.
const bool registeredConversions = [] {
    QMetaType::registerConverter<Money, QString>([](const Money& m) { return m.text(); });
    QMetaType::registerConverter<Money, double>([](const Money& m) { return m.toDouble(); });
    QMetaType::registerConverter<Quantity, QString>([](const Quantity& q) { return q.text(); });
    QMetaType::registerConverter<Quantity, double>([](const Quantity& q) { return double(q.units()) / double(Quantity::unitsPerOne); });
    return true;
}();

} // namespace
