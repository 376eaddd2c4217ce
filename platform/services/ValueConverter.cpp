/*
 * Converts loosely typed values to text, numbers, booleans, dates and SQL literals, and formats
 * them by a format string. Null or unreadable input yields a neutral result, such as an empty
 * text, 0, false or an invalid date, instead of an error. Text is turned into a number by
 * leadingNumber, which tries the quick plainDecimal before a full conversion. FormatValue chooses
 * between the number and the date formatter by the letters in the format. The installed date and
 * time formats are shared by the whole process and guarded by one mutex.
 */
#include "ValueConverter.h"

#include <QDateTime>
#include <QLocale>
#include <QMutex>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

bool isNull(const QVariant& value)
{
    return !value.isValid() || value.isNull();
}

// Bool is not in the list, so callers that accept one test for it themselves.
bool isNumeric(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isDateType(const QVariant& value)
{
    const int t = value.typeId();
    return t == QMetaType::QDate || t == QMetaType::QDateTime;
}

QString dateTimeText(const QDateTime& dt)
{
    // Midnight stands for "no time given": 2024-12-26 00:00:00 becomes "2024-12-26".
    if (dt.time() == QTime(0, 0))
        return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A single letter of the set decides: "#,##0.00" has none and is a number format, "yyyy-MM" is a
// date format.
bool isDateFormat(const QString& format)
{
    for (const QChar c : format) {
        const QChar l = c.toLower();
        if (l == QLatin1Char('y') || l == QLatin1Char('d') || l == QLatin1Char('h') || l == QLatin1Char('n')
            || l == QLatin1Char('s') || l == QLatin1Char('m'))
            return true;
    }
    return false;
}

// Turns the forms' date format into Qt's: m after an hour (blanks and separators between) is the
// minute, n is the minute, everything else keeps its meaning; letters outside the set stay literal.
QString formatDate(const QDateTime& dt, const QString& format)
{
    QString out;
    // Set by an hour and cleared by the next other date letter, but not by separators. In "MM-dd
    // hh:mm" the first pair is therefore the month and the last the minute.
    bool afterHour = false;
    int i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        const QChar l = c.toLower();
        int run = 1;
        // Case is ignored when counting a run, so "Mm" is a run of two and pads like "MM".
        while (i + run < format.size() && format.at(i + run).toLower() == l)
            ++run;
        auto pad = [](int v, int width) { return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0')); };
        if (c == QLatin1Char('"')) {
            // Quoted text is copied without its quotes; if the closing quote is missing, the rest
            // of the format is taken as text.
            const int close = int(format.indexOf(QLatin1Char('"'), i + 1));
            const int end = close < 0 ? int(format.size()) : close;
            out += format.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (l == QLatin1Char('y')) {
            // Three or more letters give the full year, one or two its last two digits: 2024
            // becomes "24".
            out += run >= 3 ? pad(dt.date().year(), 4) : pad(dt.date().year() % 100, 2);
            afterHour = false;
        } else if (l == QLatin1Char('m') && !afterHour) {
            out += run >= 2 ? pad(dt.date().month(), 2) : QString::number(dt.date().month());
        } else if (l == QLatin1Char('m') || l == QLatin1Char('n')) {
            out += run >= 2 ? pad(dt.time().minute(), 2) : QString::number(dt.time().minute());
            afterHour = false;
        } else if (l == QLatin1Char('d')) {
            out += run >= 2 ? pad(dt.date().day(), 2) : QString::number(dt.date().day());
            afterHour = false;
        } else if (l == QLatin1Char('h')) {
            out += run >= 2 ? pad(dt.time().hour(), 2) : QString::number(dt.time().hour());
            afterHour = true;
        } else if (l == QLatin1Char('s')) {
            out += run >= 2 ? pad(dt.time().second(), 2) : QString::number(dt.time().second());
            afterHour = false;
        } else {
            out += QString(run, c);
        }
        i += run;
    }
    return out;
}

// Counts the placeholders on each side of the point and builds the digits from these counts. With
// "#,##0.00", 1234.5 is fixed to "1234.50", split at the point, grouped and joined to "1,234.50".
QString formatNumber(double value, const QString& format)
{
    const int point = int(format.indexOf(QLatin1Char('.')));
    const QString integerPart = point < 0 ? format : format.left(point);
    const QString fractionPart = point < 0 ? QString() : format.mid(point + 1);
    const int maxDecimals = int(fractionPart.count(QLatin1Char('0')) + fractionPart.count(QLatin1Char('#')));
    const int minDecimals = int(fractionPart.count(QLatin1Char('0')));
    const int minIntegerDigits = int(integerPart.count(QLatin1Char('0')));
    const bool grouped = integerPart.contains(QLatin1Char(','));

    // Half away from zero on the decimal value: the nudge keeps 2.675 (2.67499… in binary) from
    // becoming 2.67, as the edit boxes and the money type round it.
    const double scale = std::pow(10.0, maxDecimals);
    // The sign is left off here and put back at the end, so that -2.675 and 2.675 round alike.
    const double scaled = std::round(std::fabs(value) * scale * (1.0 + 4 * std::numeric_limits<double>::epsilon()));
    QString text = QString::number(scaled / scale, 'f', maxDecimals);
    QString whole = text.section(QLatin1Char('.'), 0, 0);
    QString fraction = text.section(QLatin1Char('.'), 1, 1);
    // Zeros are cut only down to the number the format demands: with "0.0##", 2 goes from "2.000"
    // to "2.0".
    while (fraction.size() > minDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // Without a 0 before the point the leading zero is dropped: "#.00" shows 0.5 as ".50".
    if (whole == QLatin1String("0") && minIntegerDigits == 0)
        whole.clear();
    while (whole.size() < minIntegerDigits)
        whole.prepend(QLatin1Char('0'));
    if (grouped) {
        // Works from the right, so a comma already inserted does not shift the next place:
        // "1234567" becomes "1234,567", then "1,234,567".
        for (int at = int(whole.size()) - 3; at > 0; at -= 3)
            whole.insert(at, QLatin1Char(','));
    }
    QString result = fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction;
    // A format such as "#" leaves nothing of 0, and one digit is shown all the same.
    if (result.isEmpty())
        result = QStringLiteral("0");
    // The minus appears only if a digit other than 0 is left after rounding: -0.001 with "0.00"
    // gives "0.00", not "-0.00".
    const bool negative = value < 0 && result.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return negative ? QLatin1Char('-') + result : result;
}

}  // namespace

QString ValueConverter::ToText(const QVariant& value)
{
    if (isNull(value))
        return QString();
    if (isDateType(value))
        return dateTimeText(value.toDateTime());
    // Floating-point values go through NumberText, which writes them without an exponent.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return NumberText(value.toDouble());
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

// Reads the number a text starts with and ignores the rest: " 12.5 kg" gives 12.5 and "abc" gives
// 0. The scan only finds where the number ends; the conversion is done on that slice.
double ValueConverter::leadingNumber(const QString& text)
{
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    const int start = i;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    int digits = 0;
    // isDigit also accepts the digits of other scripts, so the second test limits the scan to
    // ASCII.
    while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    // A sign or a point alone is no number.
    if (digits == 0)
        return 0.0;
    int end = i;
    if (i < text.size() && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        int j = i + 1;
        if (j < text.size() && (text.at(j) == QLatin1Char('+') || text.at(j) == QLatin1Char('-')))
            ++j;
        const int expStart = j;
        while (j < text.size() && text.at(j).isDigit() && text.at(j).unicode() < 128)
            ++j;
        // The exponent counts only if a digit follows it: "2e3" is 2000, while "2ex" is read as 2.
        if (j > expStart)
            end = j;
    }
    const QStringView number = QStringView(text).mid(start, end - start);
    if (const std::optional<double> plain = plainDecimal(number))
        return *plain;
    bool ok = false;
    // The C locale takes the point as decimal sign whatever the user's settings are. Text with an
    // exponent arrives here, because plainDecimal refuses it.
    const double v = QLocale::c().toDouble(number, &ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

// "12.34" is collected as the whole number 1234 with 2 decimals and divided by 100. An empty
// result does not mean the text is no number, only that the caller must convert it the full way.
std::optional<double> ValueConverter::plainDecimal(QStringView text)
{
    // Whole digits and a power of ten both held exactly in a double: one division then rounds
    // the exact quotient once, as a full conversion of the decimal text rounds it.
    static constexpr double powersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    qsizetype i = 0;
    const qsizetype size = text.size();
    const bool negative = size > 0 && text[0] == QLatin1Char('-');
    if (size > 0 && (negative || text[0] == QLatin1Char('+')))
        ++i;
    qint64 digits = 0;
    int count = 0;
    int fraction = -1;  // digits after the point; -1 before one
    for (; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            // Fifteen digits stay below 2^53, up to which a double holds each whole number
            // exactly. The limit also keeps the index into powersOfTen at 15 or less. Leading
            // zeros count too.
            if (++count > 15)
                return std::nullopt;
            digits = digits * 10 + (c - u'0');
            if (fraction >= 0)
                ++fraction;
        } else if (c == u'.' && fraction < 0) {
            fraction = 0;
        } else {
            return std::nullopt;
        }
    }
    if (count == 0 || fraction == 0)
        return std::nullopt;
    double value = double(digits);
    if (fraction > 0)
        value /= powersOfTen[fraction];
    return negative ? -value : value;
}

// Infinity and NaN become 0, so callers can rely on a finite result. Text is read by its leading
// number.
double ValueConverter::ToDouble(const QVariant& value)
{
    if (isNull(value))
        return 0.0;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1.0 : 0.0;
    if (isNumeric(value)) {
        const double v = value.toDouble();
        return std::isfinite(v) ? v : 0.0;
    }
    return leadingNumber(value.toString());
}

qint32 ValueConverter::ToLong(const QVariant& value)
{
    // 2.5 becomes 2 and 3.5 becomes 4. The limits are tested before the cast, because casting a
    // double outside the range of the integer type is undefined; values beyond them are clamped.
    const double v = std::nearbyint(ToDouble(value));  // the default rounding mode: half to even
    if (v >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (v <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(v);
}

qint64 ValueConverter::ToId(const QVariant& value)
{
    if (isNull(value))
        return 0;
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double v = value.toDouble();
        // The bound lies just below 2^63, so llround stays in range. A larger value gives 0, not
        // the nearest limit as in ToLong.
        return std::isfinite(v) && std::abs(v) < 9.2e18 ? qint64(std::llround(v)) : 0;
    }
    bool ok = false;
    const qint64 whole = value.toLongLong(&ok);
    if (ok)
        return whole;
    // A text: its sign and the digits that follow, never more than a 64-bit number holds.
    const QString text = value.toString().trimmed();
    qsizetype end = text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')) ? 1 : 0;
    const qsizetype digits = end;
    // Eighteen digits fit a 64-bit number whatever they are. "12345 A" gives 12345, and a text
    // that starts with no digit gives 0.
    while (end < text.size() && end - digits < 18 && text.at(end) >= QLatin1Char('0') && text.at(end) <= QLatin1Char('9'))
        ++end;
    return end > digits ? text.left(end).toLongLong() : 0;
}

int ValueConverter::ToInteger(const QVariant& value)
{
    return ToLong(value);
}

bool ValueConverter::ToBoolean(const QVariant& value)
{
    if (isNull(value))
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (isNumeric(value))
        return value.toDouble() != 0.0;
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("yes") || text == QLatin1String("on"))
        return true;
    // Other text counts by its leading number: "1" and "-1" are true, "0" and "no" are false.
    return leadingNumber(text) != 0.0;
}

QDateTime ValueConverter::toDateTime(const QVariant& value)
{
    if (isNull(value))
        return QDateTime();
    // startOfDay gives the first moment that exists on that day, which matters where a clock
    // change skips midnight.
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return QDateTime();
    QDateTime dt = QDateTime::fromString(text, Qt::ISODate);
    if (dt.isValid())
        return dt;
    // Patterns with a time come before the plain dates, and the first that fits the whole text
    // wins. The single letters M, d and H accept one or two digits, so "2024/3/5 9:07" is read as
    // well.
    for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy/M/d H:mm:ss", "yyyy/M/d H:mm"}) {
        dt = QDateTime::fromString(text, QLatin1String(f));
        if (dt.isValid())
            return dt;
    }
    // A date alone gets the start of its day, so "2024/3/5" and "20240305" give the same result.
    for (const char* f : {"yyyy-M-d", "yyyy/M/d", "yyyyMMdd"}) {
        const QDate d = QDate::fromString(text, QLatin1String(f));
        if (d.isValid())
            return d.startOfDay();
    }
    return QDateTime();
}

// What cannot be read in the way the format asks for is returned as plain text instead of being
// lost.
QString ValueConverter::FormatValue(const QVariant& value, const QString& format)
{
    if (isNull(value))
        return QString();
    if (format.isEmpty())
        return ToText(value);
    const bool numberFormat = !isDateFormat(format);
    if (numberFormat) {
        if (isNumeric(value) || value.typeId() == QMetaType::Bool)
            return formatNumber(ToDouble(value), format);
        bool ok = false;
        // The whole text must be a number here, unlike in leadingNumber: "12 kg" with the format
        // "0.00" stays "12 kg".
        const double v = QLocale::c().toDouble(value.toString().trimmed(), &ok);
        return ok ? formatNumber(v, format) : ToText(value);
    }
    const QDateTime dt = toDateTime(value);
    return dt.isValid() ? formatDate(dt, format) : ToText(value);
}

QString ValueConverter::NumberText(double value)
{
    // Negative zero also equals 0.0, so it is written without its minus.
    if (!std::isfinite(value) || value == 0.0)
        return QStringLiteral("0");
    // Writes the fewest digits that read back as the same double, so 0.1 stays "0.1".
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

// Numbers and booleans are written bare; the rest, dates included, becomes quoted text.
QString ValueConverter::sqlLiteral(const QVariant& value)
{
    if (isNull(value))
        return QStringLiteral("NULL");
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return NumberText(value.toDouble());
    if (isNumeric(value))
        return value.toString();
    QString text = ToText(value);
    text.remove(QChar(0));  // the server refuses NUL characters in text
    // A quote inside the text is doubled so that it does not end the literal: 5' pipe becomes '5''
    // pipe'.
    text.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// A Chinese locale keeps its own short date format; others get the year-first form.
QString ValueConverter::shortDateFormat(const QLocale& locale)
{
    if (locale.language() == QLocale::Chinese)
        return locale.dateFormat(QLocale::ShortFormat);
    return QStringLiteral("yyyy-MM-dd");
}

namespace {

// Set on the user-interface thread, but a worker that formats a date must never see half a text.
struct InstalledFormats
{
    // QMutex is not recursive, so code that holds it must not call shortDateFormat() or
    // timeFormat(), which lock it again.
    QMutex lock;
    QString date;
    QString time;
};

InstalledFormats& installedFormats()
{
    // Built on first use, which C++ makes thread-safe, and therefore ready even for calls made
    // during static initialisation.
    static InstalledFormats installed;
    return installed;
}

} // namespace

void ValueConverter::setShortDateFormat(const QString& format)
{
    InstalledFormats& installed = installedFormats();
    QMutexLocker locker(&installed.lock);
    // A blank format is stored as empty, which brings back the system's format.
    installed.date = format.trimmed();
}

QString ValueConverter::shortDateFormat()
{
    {
        // The block ends the lock before the system locale is asked. The returned text is copied
        // while the lock is still held.
        InstalledFormats& installed = installedFormats();
        QMutexLocker locker(&installed.lock);
        if (!installed.date.isEmpty())
            return installed.date;
    }
    return shortDateFormat(QLocale::system());
}

QString ValueConverter::ShortDate(const QDate& date)
{
    // The system locale supplies the names of days and months if the pattern asks for them.
    return QLocale::system().toString(date, shortDateFormat());
}

void ValueConverter::setTimeFormat(const QString& format)
{
    // Qt writes the AM/PM marker "AP"; its "t" would be the time zone.
    QString qtFormat = format.trimmed();
    // Turns "h:mm tt" into "h:mm AP".
    qtFormat.replace(QLatin1String("tt"), QLatin1String("AP"));
    InstalledFormats& installed = installedFormats();
    QMutexLocker locker(&installed.lock);
    installed.time = qtFormat;
}

QString ValueConverter::timeFormat()
{
    InstalledFormats& installed = installedFormats();
    QMutexLocker locker(&installed.lock);
    // The 24-hour form applies until a format that is not blank has been installed.
    return installed.time.isEmpty() ? QStringLiteral("HH:mm:ss") : installed.time;
}

QString ValueConverter::ShortTime(const QTime& time)
{
    return QLocale::system().toString(time, timeFormat());
}

QString ValueConverter::DisplayDate(const QDateTime& value, bool withTime)
{
    if (!value.isValid())
        return QString();
    // The date and the time format are each fetched under a lock of their own, so no lock may be
    // held around this call.
    const QString day = ShortDate(value.date());
    return withTime ? day + QLatin1Char(' ') + ShortTime(value.time()) : day;
}
