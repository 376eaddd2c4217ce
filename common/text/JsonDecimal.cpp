/*
 * Turns number text into a sign, a string of digits and a scale, and back into plain decimal
 * notation. parse splits the text, folds a negative scale into trailing zeros, rounds off places
 * that do not fit, checks the whole part against the maximum, and trims the fraction. Rounding
 * comes before the range check because a carry can push the whole part over the limit. The
 * arithmetic works on digit strings, so no binary floating point comes in.
 */
#include "JsonDecimal.h"

#include <QMetaType>

namespace {

constexpr int DecimalMaxScale = 28;
constexpr int DecimalMaxDigits = 29;
const char DecimalMaxValue[] = "79228162514264337593543950335";

// The value is digits times ten to the power of -scale: "1.5e3" gives digits "15" and scale -2.
struct DecimalParts
{
    bool negative = false;
    QString digits;   // mantissa digits, the point removed
    qint64 scale = 0; // digits after the point, less the exponent
};

// True for an empty text, so callers check emptiness themselves.
bool decimalAllDigits(QStringView text)
{
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Splits "[sign] digits [. digits] [e [sign] digits]"; false when the text is not so formed.
bool decimalSplit(const QString& text, DecimalParts* parts)
{
    QString rest = text;
    if (rest.startsWith(QLatin1Char('+')) || rest.startsWith(QLatin1Char('-'))) {
        parts->negative = rest.startsWith(QLatin1Char('-'));
        rest.remove(0, 1);
    }
    qint64 exponent = 0;
    const qsizetype e = rest.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    if (e >= 0) {
        QString power = rest.mid(e + 1);
        rest.truncate(e);
        bool minus = false;
        if (power.startsWith(QLatin1Char('+')) || power.startsWith(QLatin1Char('-'))) {
            minus = power.startsWith(QLatin1Char('-'));
            power.remove(0, 1);
        }
        // Six digits keep the exponent, and the scale made from it, far inside qint64.
        if (power.isEmpty() || !decimalAllDigits(power) || power.size() > 6)
            return false;
        exponent = minus ? -power.toLongLong() : power.toLongLong();
    }
    const qsizetype point = rest.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? rest : rest.left(point);
    const QString fraction = point < 0 ? QString() : rest.mid(point + 1);
    // One side of the point may be empty: "5." and ".5" pass, "." does not.
    if ((whole.isEmpty() && fraction.isEmpty()) || !decimalAllDigits(whole) || !decimalAllDigits(fraction))
        return false;
    parts->digits = whole + fraction;
    parts->scale = fraction.size() - exponent;
    return true;
}

// Adds one to a string of digits.
QString decimalIncrement(QString digits)
{
    // Carries leftwards through nines: "199" becomes "200", and "99" runs out of digits and
    // becomes "100".
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != QLatin1Char('9')) {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = QLatin1Char('0');
    }
    return QLatin1Char('1') + digits;
}

// Drops `count` trailing digits, rounding half to even.
QString decimalRoundOff(const QString& digits, qint64 count)
{
    if (count <= 0)
        return digits;
    QString kept = count >= digits.size() ? QString() : digits.left(digits.size() - count);
    // When more places go than there are digits, zeros pad the front: "5" less 3 places drops
    // "005", which rounds to "0".
    const QString dropped = count > digits.size() ? QString(count - digits.size(), QLatin1Char('0')) + digits
                                                  : digits.right(count);
    const QChar first = dropped.at(0);
    bool up = first > QLatin1Char('5');
    // An exact half goes to the even neighbour: dropping one digit, "25" gives "2" and "35" gives
    // "4", while "251" less two digits gives "3".
    if (first == QLatin1Char('5')) {
        bool moreThanHalf = false;
        for (qsizetype i = 1; i < dropped.size() && !moreThanHalf; ++i)
            moreThanHalf = dropped.at(i) != QLatin1Char('0');
        const bool lastOdd = !kept.isEmpty() && (kept.back().unicode() - '0') % 2 == 1;
        up = moreThanHalf || lastOdd;
    }
    if (kept.isEmpty())
        kept = QStringLiteral("0");
    return up ? decimalIncrement(kept) : kept;
}

QString decimalStripLeadingZeros(const QString& digits)
{
    qsizetype i = 0;
    while (i + 1 < digits.size() && digits.at(i) == QLatin1Char('0'))
        ++i;
    return digits.mid(i);
}

bool decimalExceedsMax(const QString& wholeDigits)
{
    const QString max = QString::fromLatin1(DecimalMaxValue);
    if (wholeDigits.size() != max.size())
        return wholeDigits.size() > max.size();
    // With equal lengths, text order is numeric order.
    return wholeDigits > max;
}

const bool jsonDecimalConverterRegistered = [] {
    return QMetaType::registerConverter<JsonDecimal, QString>(&JsonDecimal::toString);
}();

} // namespace

JsonDecimal JsonDecimal::parse(const QString& text, Status* status)
{
    (void)jsonDecimalConverterRegistered;
    DecimalParts parts;
    if (!decimalSplit(text, &parts)) {
        *status = NotANumber;
        return {};
    }
    QString digits = parts.digits;
    qint64 scale = parts.scale;
    if (scale < 0) {
        // Zero with a large exponent, such as "0e50", stays zero instead of being out of range.
        if (decimalStripLeadingZeros(digits) == QLatin1String("0")) {
            scale = 0;
        } else {
            if (-scale > DecimalMaxDigits) {
                *status = OutOfRange;
                return {};
            }
            digits += QString(-scale, QLatin1Char('0'));
            scale = 0;
        }
    }
    digits = decimalStripLeadingZeros(digits);
    // Keep at most 28 decimal places and 29 significant digits.
    const qint64 wholeCount = qMax<qint64>(0, digits.size() - scale);
    // Whole digits use up the 29: five of them leave 24 decimal places.
    const qint64 allowedScale = qMin<qint64>(DecimalMaxScale, qMax<qint64>(0, DecimalMaxDigits - wholeCount));
    if (scale > allowedScale) {
        digits = decimalStripLeadingZeros(decimalRoundOff(digits, scale - allowedScale));
        scale = allowedScale;
    }
    const QString whole = digits.size() > scale ? digits.left(digits.size() - scale) : QString();
    if (decimalExceedsMax(decimalStripLeadingZeros(whole.isEmpty() ? QStringLiteral("0") : whole))) {
        *status = OutOfRange;
        return {};
    }
    // Makes "1.50" and "1.5" compare equal; the zeros of a whole number such as "100" stay.
    while (scale > 0 && digits.endsWith(QLatin1Char('0'))) {
        digits.chop(1);
        --scale;
    }
    JsonDecimal result;
    result.m_digits = digits.isEmpty() ? QStringLiteral("0") : digits;
    result.m_scale = int(scale);
    // Reads "-0" as plain zero.
    result.m_negative = parts.negative && result.m_digits != QLatin1String("0");
    *status = Ok;
    return result;
}

QString JsonDecimal::toString() const
{
    QString digits = m_digits;
    if (m_scale > 0) {
        // Digits "25" with scale 3 get two zeros in front, "0025", and so become "0.025".
        if (digits.size() <= m_scale)
            digits = QString(m_scale - digits.size() + 1, QLatin1Char('0')) + digits;
        digits.insert(digits.size() - m_scale, QLatin1Char('.'));
    }
    return m_negative ? QLatin1Char('-') + digits : digits;
}
