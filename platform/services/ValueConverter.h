#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>

#include <optional>

// Null-safe conversions of field and cell values (Null gives an empty text, 0 or false), the
// formatted text of dates and numbers, and the few SQL literals that code still writes itself.
// Values from outside the code reach SQL as bound parameters; sqlLiteral is for the rest.
class ValueConverter
{
public:
    // Dates give "yyyy-MM-dd", or "yyyy-MM-dd HH:mm:ss" when the time is not midnight.
    static QString ToText(const QVariant& value);
    // Numbers round half to even; texts take their leading number ("12abc" is 12, "abc" is 0);
    // the result is clamped to the 32-bit range.
    static qint32 ToLong(const QVariant& value);
    static int ToInteger(const QVariant& value);
    // An id or another whole number as the database keeps it, all 64 bits of it: whole numbers
    // exactly, a text by its leading whole number ("12abc" is 12, "7.9" is 7), a floating-point
    // value rounded; Null and any other text give 0.
    static qint64 ToId(const QVariant& value);
    static double ToDouble(const QVariant& value);
    // Numbers: not 0. Texts: "true", "yes", "on" or a number other than 0.
    static bool ToBoolean(const QVariant& value);

    // Date formats as the forms write them ("yyyy-mm-dd", "yyyy-mm-dd hh:nn:ss": m is the month
    // unless it follows an hour, n the minute) and number formats made of 0, #, "," and ".".
    // A value that does not fit the format comes back as its text.
    static QString FormatValue(const QVariant& value, const QString& format);

    // Plain decimal text of a number, as short as it can be and still read back the same.
    static QString NumberText(double value);
    // The leading number of a text: blanks skipped, then sign, digits, fraction and exponent.
    static double leadingNumber(const QString& text);
    // The value of a short plain decimal ("120", "-1.5"): a sign, at most 15 digits and a fraction
    // after a point, nothing else; the same double a full conversion gives. Empty for any other
    // text, which then needs the full conversion.
    static std::optional<double> plainDecimal(QStringView text);
    // The moment a value stands for: dates, date-times and texts such as "2024-03-01 08:30:00",
    // "2024-03-01" or "2024/3/1"; invalid when it stands for none.
    static QDateTime toDateTime(const QVariant& value);

    // The short date form shown wherever a date stands alone for the user (the work date in the
    // window headers): the locale's own on a Chinese system, "yyyy-MM-dd" on any other, whose
    // short forms ("14 Dec 2026", "12/14/26") a shop would not read as its dates.
    static QString shortDateFormat(const QLocale& locale);
    // The installation's own short date format (the setting settings.shortdateformat, in Qt's
    // notation), which replaces the locale's once it is set; an empty text goes back to the
    // locale's. The program sets it at start-up and the options window when the user changes it.
    static void setShortDateFormat(const QString& format);
    // The format ShortDate uses now: the installation's own, else the system locale's as above.
    static QString shortDateFormat();
    static QString ShortDate(const QDate& date);
    // The installation's own time format (the setting settings.timeformat: Qt's notation, "tt"
    // standing for the AM/PM marker as the older installations write it); an empty text goes
    // back to "HH:mm:ss". Set at start-up beside the date format.
    static void setTimeFormat(const QString& format);
    // The format ShortTime uses now, in Qt's notation.
    static QString timeFormat();
    static QString ShortTime(const QTime& time);
    // A date as the user reads it anywhere: the short date, followed by the time when asked for.
    static QString DisplayDate(const QDateTime& value, bool withTime);

    // A literal for SQL text: 'text' with quotes doubled, numbers in plain decimal, NULL for Null.
    static QString sqlLiteral(const QVariant& value);
};
