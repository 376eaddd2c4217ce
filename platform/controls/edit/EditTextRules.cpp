/*
 * Reads typed text into plain digits, dates or list items, checks numbers against a data type and
 * a domain, and lays numbers and dates out for display. Typed numbers and dates are first brought
 * to half width; the strict number functions then all work on what numberDigits returns, while
 * leadingNumber and parseDate match patterns of their own. For display, numberFormatOf splits a
 * format into its surrounding text and its digit rules, and laidOut fills in a magnitude that was
 * rounded beforehand. The functions share no changing state, so they can be called in any order,
 * and they report unusable input through their result.
 */
#include "EditTextRules.h"

#include "ControlCodes.h"
#include "IsoDateText.h"
#include "Money.h"
#include "ValueConverter.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace EditTextRules {

// A code outside this list, such as 0, a date or a Boolean, counts as no number.
bool isNumberType(int dataType)
{
    switch (dataType) {
    case TypeInteger:
    case TypeLong:
    case TypeSingle:
    case TypeDouble:
    case TypeCurrency:
    case TypeDecimal:
    case TypeByte:
        return true;
    default:
        return false;
    }
}

bool isWholeNumberType(int dataType)
{
    return dataType == TypeInteger || dataType == TypeLong || dataType == TypeByte;
}

QString toHalfWidth(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        // The full-width forms lie in the same order as ASCII 0x21 to 0x7E, 0xFEE0 higher: 0xFF11
        // becomes 0x31, the digit 1. Each character is replaced in place, so the length stays the
        // same.
        if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(char16_t(u - 0xFEE0));
        else if (u == 0x3000)
            c = QLatin1Char(' ');
        else if (u == 0x3002)  // the ideographic full stop is typed for a decimal point
            c = QLatin1Char('.');
    }
    return out;
}

std::optional<QString> numberDigits(const QString& text)
{
    // A comma only groups the whole part by thousands ("12,345.5"): "100,5", "1,00" or ",5" may
    // be a decimal comma or a slip, and dropping the comma would read them ten or a hundred times
    // too large.
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(?:(?:[1-9]\\d{0,2}(?:,\\d{3})+|\\d+)(?:\\.\\d*)?|\\.\\d+)$"));
    QString t = toHalfWidth(text).trimmed();
    if (!number.match(t).hasMatch())
        return std::nullopt;
    // Only the grouping goes: "+1,200.50" gives "+1200.50", its sign and closing zero kept.
    t.remove(QLatin1Char(','));
    return t;
}

double parseNumber(const QString& text, bool* ok)
{
    const std::optional<QString> digits = numberDigits(text);
    if (ok)
        *ok = digits.has_value();
    // The C locale reads "." as the decimal point whatever the user's system uses, which is the
    // form numberDigits returns. A refused text gives 0.0, so only *ok tells it from a typed zero.
    return digits ? QLocale::c().toDouble(*digits) : 0.0;
}

namespace {

// The decimals a plain number is written with, trailing zeros not counted ("2.50" has one).
int decimalsOf(const QString& digits)
{
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    if (point < 0)
        return 0;
    // For "2.50" the point is at 1 and end moves from 4 to 3, giving 3 - 1 - 1 = 1. The loop stops
    // right after the point, so "3.00" and "3." both give 0.
    qsizetype end = digits.size();
    while (end > point + 1 && digits.at(end - 1) == QLatin1Char('0'))
        --end;
    return int(end - point - 1);
}

} // namespace

bool acceptsNumber(const QString& text, int dataType, QString* plain)
{
    return acceptsNumber(text, dataType, NumberDomain(), plain);
}

bool liesOutside(const QString& text, const NumberDomain& domain)
{
    // False covers two cases, a number inside the domain and a text that could not be read as an
    // amount, so it does not prove that the text is a number.
    const std::optional<QString> digits = numberDigits(text);
    const std::optional<Money> number = digits ? Money::parse(*digits) : std::nullopt;
    return number && !domain.contains(*number);
}

bool acceptsNumber(const QString& text, int dataType, const NumberDomain& domain, QString* plain)
{
    const std::optional<QString> digits = numberDigits(text);
    if (!digits)
        return false;
    const int typedDecimals = decimalsOf(*digits);
    // Tested before any rounding: "2.5" is refused for a whole-number type even where the domain
    // rounds, while "2.00" passes because its zeros do not count.
    if (isWholeNumberType(dataType) && typedDecimals > 0)
        return false;
    const bool rounds = typedDecimals > domain.decimals;
    if (rounds && !domain.roundsDecimals)
        return false;
    // Rounding half away from zero looks at one decimal past the kept ones only: cut there, the
    // number is read and rounded once (Money would round a fifth decimal on its own otherwise).
    QString read = *digits;
    // With two decimals kept, "2.34567" has its point at 1 and is cut to 1 + 2 + 2 = 5 characters,
    // "2.345". The index is valid because rounding implies at least one decimal.
    if (rounds)
        read.truncate(read.indexOf(QLatin1Char('.')) + domain.decimals + 2);
    const std::optional<Money> exact = Money::parseExact(read);
    if (!exact)
        return false;
    const std::optional<Money> taken = domain.take(*exact, decimalsOf(read));
    if (!taken)
        return false;
    // Written only on acceptance, so a caller's text survives a refusal. Without rounding the
    // typed digits are kept as they are, "1,200.50" as "1200.50".
    if (plain)
        *plain = rounds ? taken->text() : *digits;
    return true;
}

double leadingNumber(const QString& text)
{
    static const QRegularExpression lead(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    // The match ends at the first character that does not fit: "12.5kg" gives 12.5, but "1,234"
    // gives 1, because a comma is not taken as grouping here.
    const QRegularExpressionMatch m = lead.match(toHalfWidth(text).trimmed());
    return m.hasMatch() ? QLocale::c().toDouble(m.captured(0)) : 0.0;
}

QDateTime parseDate(const QString& text, bool withTime)
{
    static const QRegularExpression datePart(
        QStringLiteral("^(\\d{4})(?:[-/.年](\\d{1,2})[-/.月](\\d{1,2})日?|(\\d{2})(\\d{2}))$"));
    static const QRegularExpression timePart(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));

    // A blank or a "T" separates date and time, so "2024-03-05T10:30" gives two parts. A date
    // spelled with blanks, "2024 3 5", gives three and is refused.
    const QStringList parts =
        toHalfWidth(text).trimmed().split(QRegularExpression(QStringLiteral("[\\sT]+")), Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.size() > 2)
        return {};
    const QRegularExpressionMatch d = datePart.match(parts.at(0));
    if (!d.hasMatch())
        return {};
    // The pattern has two branches: a date with separators fills groups 2 and 3, and eight digits
    // in a row fill 4 and 5. An empty group 2 therefore means "20240305".
    const bool dashed = !d.captured(2).isEmpty();
    const QDate date(d.captured(1).toInt(), (dashed ? d.captured(2) : d.captured(4)).toInt(),
                     (dashed ? d.captured(3) : d.captured(5)).toInt());
    if (!date.isValid())
        return {};
    QTime time(0, 0);
    if (parts.size() == 2) {
        const QRegularExpressionMatch t = timePart.match(parts.at(1));
        if (!t.hasMatch())
            return {};
        // Missing seconds leave group 3 empty, which toInt turns into 0.
        time = QTime(t.captured(1).toInt(), t.captured(2).toInt(), t.captured(3).toInt());
        if (!time.isValid())
            return {};
        // The time is dropped only after it was checked: "2024-3-5 25:00" is refused even where
        // just the date is wanted.
        if (!withTime)
            time = QTime(0, 0);
    }
    return QDateTime(date, time);
}

QString dateText(const QDateTime& value, bool withTime)
{
    return value.toString(withTime ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd"));
}

QString shownDate(const QString& text)
{
    // Most cells are no date: they are turned away before any parsing.
    if (text.size() < 10 || text.at(4) != QLatin1Char('-'))
        return text;
    const QDateTime value = IsoDateText::parse(text);
    if (!value.isValid())
        return text;
    // Midnight stands for "no time", so a stored "2024-03-05 00:00:00" shows as a date alone.
    return ValueConverter::DisplayDate(value, value.time() != QTime(0, 0));
}

QString plainNumber(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // The 'f' form never uses an exponent, and its ten decimals limit what is kept: 2.5 becomes
    // "2.5000000000" and then "2.5".
    QString s = QString::number(value, 'f', 10);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    // A tiny negative such as -1e-12 is written "-0.0000000000" and trimmed down to "-0".
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

namespace {

// The parts of a display format ("¥#,##0.00元"): its text around the number and the number's rules.
struct NumberFormat
{
    QString prefix, suffix;
    // Decimals between minDec and maxDec show only when they are not closing zeros; minInt is the
    // width the whole part is padded to.
    int minDec = 0, maxDec = 0, minInt = 1;
    bool grouping = false;
};

NumberFormat numberFormatOf(const QString& format)
{
    static const QString core = QStringLiteral("#0.,");
    // The number's part runs from the first to the last of these characters. A format with none of
    // them becomes all prefix, and the number follows it as a whole number.
    qsizetype first = 0;
    while (first < format.size() && !core.contains(format.at(first)))
        ++first;
    qsizetype last = format.size();
    while (last > first && !core.contains(format.at(last - 1)))
        --last;
    const QString pattern = format.mid(first, last - first);
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const QString intPart = point < 0 ? pattern : pattern.left(point);
    const QString decPart = point < 0 ? QString() : pattern.mid(point + 1);
    NumberFormat f;
    f.prefix = format.left(first);
    f.suffix = format.mid(last);
    f.minDec = int(decPart.count(QLatin1Char('0')));
    f.maxDec = f.minDec + int(decPart.count(QLatin1Char('#')));
    // "###" has no '0' at all; the minimum of 1 matches the single "0" that a zero value is
    // written with. "#,##0.0#" gives minInt 1, minDec 1 and maxDec 2.
    f.minInt = qMax(1, int(intPart.count(QLatin1Char('0'))));
    f.grouping = intPart.contains(QLatin1Char(','));
    return f;
}

// `digits`: the magnitude already rounded to f.maxDec decimals, "123.40".
QString laidOut(const NumberFormat& f, const QString& digits, bool negative)
{
    QString whole = digits;
    QString frac;
    if (f.maxDec > 0) {
        whole = digits.section(QLatin1Char('.'), 0, 0);
        frac = digits.section(QLatin1Char('.'), 1, 1);
        // "123.40" keeps both decimals under "0.00" but becomes "123.4" under "0.##", and "123.00"
        // loses its point as well.
        while (frac.size() > f.minDec && frac.endsWith(QLatin1Char('0')))
            frac.chop(1);
    }
    // Padding comes before grouping so that added zeros are grouped too: 5 under "0,000" becomes
    // "0005", then "0,005".
    while (whole.size() < f.minInt)
        whole.prepend(QLatin1Char('0'));
    if (f.grouping) {
        // Working from the right keeps the positions still to come valid: "1234567" gets a comma
        // at 4, then at 1.
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char(','));
    }
    QString out = whole;
    if (!frac.isEmpty())
        out += QLatin1Char('.') + frac;
    // The sign stands between prefix and digits, as in "¥-5.00".
    if (negative)
        out.prepend(QLatin1Char('-'));
    return f.prefix + out + f.suffix;
}

} // namespace

QString formatNumber(Money value, const QString& format)
{
    if (format.trimmed().isEmpty())
        return value.text();
    const NumberFormat f = numberFormatOf(format);
    // An amount has no digits beyond its own decimals, so the further places are filled with zeros
    // instead of being rounded.
    if (f.maxDec > Money::decimals)
        return laidOut(f, value.abs().fixed(Money::decimals) + QString(f.maxDec - Money::decimals, QLatin1Char('0')),
                       value < Money());
    // The sign is taken from the rounded amount: -0.004 under "0.00" shows as "0.00", not "-0.00".
    const Money shown = value.rounded(f.maxDec);
    return laidOut(f, shown.abs().fixed(f.maxDec), shown < Money());
}

QString formatNumber(double value, const QString& format)
{
    if (format.trimmed().isEmpty())
        return plainNumber(value);
    const NumberFormat f = numberFormatOf(format);
    // Amounts are rounded by Money, half away from zero on the decimal the double stands for;
    // only a number past every amount, or shown with more decimals than an amount has, is laid
    // out from its binary value.
    const double limit = double(Money::maxExactUnits / Money::unitsPerOne) * 1000;
    if (f.maxDec <= Money::decimals && std::isfinite(value) && std::fabs(value) < limit)
        return formatNumber(Money::fromDouble(value, f.maxDec), format);
    const QString digits = QString::number(std::fabs(value), 'f', f.maxDec);
    // The minus needs a digit other than zero in the rounded text, which keeps a value that rounds
    // to nothing from showing as "-0.00".
    return laidOut(f, digits, value < 0 && digits.contains(QRegularExpression(QStringLiteral("[1-9]"))));
}

QString formatDate(const QDateTime& value, const QString& format)
{
    QString qt;
    // Separators leave this unchanged, so in "yyyy-mm-dd hh:mm" the first "mm" follows a year and
    // becomes "MM", while the second still sees the hour across the colon and stays "mm".
    QChar lastField;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run).toLower() == c.toLower())
            ++run;
        const QChar lower = c.toLower();
        QString field;
        if (lower == QLatin1Char('y'))
            field = QString(run, QLatin1Char('y'));
        else if (lower == QLatin1Char('d'))
            field = QString(run, QLatin1Char('d'));
        else if (lower == QLatin1Char('h'))
            field = QString(run, QLatin1Char('H'));
        else if (lower == QLatin1Char('n'))
            field = QString(run, QLatin1Char('m'));
        else if (lower == QLatin1Char('s'))
            field = QString(run, QLatin1Char('s'));
        else if (lower == QLatin1Char('m'))  // minutes right after an hour, otherwise the month
            field = QString(run, lastField == QLatin1Char('h') ? QLatin1Char('m') : QLatin1Char('M'));

        if (!field.isEmpty()) {
            qt += field;
            lastField = lower;
        } else if (c.isLetter() && c.unicode() < 128) {
            // Quoted, because Qt would otherwise read letters such as "t" or "AP" as fields of its
            // own.
            qt += QLatin1Char('\'') + format.mid(i, run) + QLatin1Char('\'');
        } else {
            qt += format.mid(i, run);
        }
        i += run;
    }
    return value.toString(qt);
}

QList<ListItem> parseList(const QString& listText)
{
    QList<ListItem> items;
    const QStringList entries = listText.split(QLatin1Char('|'));
    for (const QString& entry : entries) {
        if (entry.trimmed().isEmpty())
            continue;
        // Only the first ";" divides: "a;b;c" gives the caption "a" and the value "b;c".
        const qsizetype semi = entry.indexOf(QLatin1Char(';'));
        if (semi < 0)
            items.append({entry.trimmed(), entry.trimmed()});
        else
            items.append({entry.left(semi).trimmed(), entry.mid(semi + 1).trimmed()});
    }
    return items;
}

QColor oleColor(qint64 value)
{
    // Windows marks a system colour in the highest of 32 bits, so it arrives either negative or
    // above 0xFFFFFF, depending on how it was widened.
    if (value < 0 || value > 0xFFFFFF)
        return {};
    return ControlCodes::rgbColor(quint32(value));
}

int controlIndex(const QString& objectName)
{
    // Every event of a box or grid asks for its index: "name(12)" is read directly, and only a
    // name that could still match otherwise (other digits than ASCII ones, a closing line break)
    // goes through the expression.
    const qsizetype open = objectName.lastIndexOf(QLatin1Char('('));
    if (open < 0)
        return -1;
    const QStringView digits = QStringView(objectName).sliced(open + 1);
    // For "name(12)" the view holds "12)". At least two characters are needed, so "name()" does
    // not pass as an index and ends at -1.
    if (digits.size() >= 2 && digits.back() == QLatin1Char(')')
        && std::all_of(digits.begin(), digits.end() - 1, [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
        return digits.chopped(1).toInt();
    static const QRegularExpression element(QStringLiteral("\\((\\d+)\\)$"));
    const QRegularExpressionMatch m = element.match(objectName);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace EditTextRules
