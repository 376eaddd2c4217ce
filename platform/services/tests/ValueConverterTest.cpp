/*
 * Feeds tables of inputs and expected results through ValueConverter, covering conversion to
 * numbers, ids, text, SQL literals and formatted dates. Most conversions are plain functions of
 * their argument, and they answer null or unreadable input with zero, an empty text or the
 * unchanged input instead of an error. The date and time formats of the installation are
 * different: they are static settings that stay in force until an empty format clears them, so the
 * tests that set them must also reset them.
 */
#include "ValueConverter.h"

#include <QDateTime>
#include <QLocale>
#include <QRandomGenerator>

#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

namespace {

struct NumberCase
{
    QVariant value;
    qint32 asLong;
    double asDouble;
    bool asBoolean;
};

TEST(ValueConverter, NullSafeConversions)
{
    // Text is read up to the first character that no longer fits a number, so "12abc" gives 12 and
    // "true" gives 0, hence false. ToLong rounds instead of cutting off, and a half goes to the
    // even neighbour: 2.5 becomes 2, 3.5 becomes 4 and 7.5 becomes 8.
    const NumberCase rows[] = {
        {QVariant(), 0, 0.0, false},
        {QVariant(QMetaType::fromType<int>()), 0, 0.0, false},  // a SQL NULL read as int
        {QString(), 0, 0.0, false},
        {QStringLiteral("  42"), 42, 42.0, true},
        {QStringLiteral("12abc"), 12, 12.0, true},
        {QStringLiteral("abc"), 0, 0.0, false},
        {QStringLiteral("-3.75"), -4, -3.75, true},
        {QStringLiteral("2.5"), 2, 2.5, true},   // halves go to the even number
        {QStringLiteral("3.5"), 4, 3.5, true},
        {QStringLiteral("1e3"), 1000, 1000.0, true},
        {QStringLiteral("true"), 0, 0.0, true},
        {QStringLiteral("0"), 0, 0.0, false},
        {QVariant(7.5), 8, 7.5, true},
        {QVariant(qint64(5000000000LL)), 2147483647, 5e9, true},  // clamped, not wrapped
        {QVariant(true), 1, 1.0, true},
        {QVariant(-1), -1, -1.0, true},          // a flag read as -1 counts as set
    };
    for (const NumberCase& r : rows) {
        const QString label = r.value.toString();
        EXPECT_EQ(ValueConverter::ToLong(r.value), r.asLong) << qPrintable(label);
        EXPECT_DOUBLE_EQ(ValueConverter::ToDouble(r.value), r.asDouble) << qPrintable(label);
        EXPECT_EQ(ValueConverter::ToBoolean(r.value), r.asBoolean) << qPrintable(label);
    }
}

// Ids keep all their digits: no id goes through a floating-point number on its way.
TEST(ValueConverter, IdsAreWholeNumbersOfSixtyFourBits)
{
    // Text and floating-point values are treated differently: "7.9" is cut to 7, while the double
    // 41.6 is rounded to 42. A double beyond 64 bits gives 0, not the nearest limit as ToLong
    // does. 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold, so a detour
    // through one would change its last digit.
    const struct
    {
        QVariant value;
        qint64 id;
    } rows[] = {
        {QVariant(), 0},
        {QString(), 0},
        {QStringLiteral("abc"), 0},
        {QVariant(qint64(9007199254740993LL)), 9007199254740993LL},  // beyond a double's whole numbers
        {QStringLiteral("9007199254740993"), 9007199254740993LL},
        {QStringLiteral(" 12abc"), 12},
        {QStringLiteral("7.9"), 7},
        {QStringLiteral("-15"), -15},
        {QVariant(41.6), 42},
        {QVariant(1e300), 0},
        {QVariant(5000000000LL), 5000000000LL},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ValueConverter::ToId(r.value), r.id) << qPrintable(r.value.toString());
}

TEST(ValueConverter, TextsOfValues)
{
    // Doubles are written with as many digits as it takes to read the same value back, so 0.1 +
    // 0.2 shows its 17 significant digits while 3.0 is just "3".
    struct Row
    {
        QVariant value;
        const char* text;
    } const rows[] = {
        {QVariant(), ""},
        {QStringLiteral("京A12345"), "京A12345"},
        {QVariant(0.1 + 0.2), "0.30000000000000004"},
        {QVariant(12.5), "12.5"},
        {QVariant(3.0), "3"},
        {QVariant(1e21), "1000000000000000000000"},  // never an exponent
        {QVariant(QDate(2024, 3, 1)), "2024-03-01"},
        {QVariant(QDateTime(QDate(2024, 3, 1), QTime(8, 5, 9))), "2024-03-01 08:05:09"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ValueConverter::ToText(r.value), QString::fromUtf8(r.text)) << r.text;
}

TEST(ValueConverter, FormatValue)
{
    const QDateTime at(QDate(2024, 12, 26), QTime(14, 7, 3));
    // In date formats mm means the month unless an hour precedes it, and nn is always the minute.
    // In number formats 0 forces a digit and # shows one only if needed, so 0.5 with "#.##" has no
    // leading zero. Halves go away from zero here, unlike in ToLong: -1.005 gives -1.01, where
    // rounding to even would give -1.00. A result that rounds to zero loses its minus sign, as
    // -0.004 shows. Text that is not a date comes back unchanged.
    struct Row
    {
        QVariant value;
        const char* format;
        const char* expected;
    } const rows[] = {
        {at, "yyyy-mm-dd", "2024-12-26"},
        {at, "yyyy-mm-dd hh:nn:ss", "2024-12-26 14:07:03"},
        {at, "hh:mm", "14:07"},                       // m after an hour is the minute
        {at, "yy/m/d", "24/12/26"},
        {QStringLiteral("2024-03-01 08:30:00"), "yyyy-mm-dd", "2024-03-01"},
        {QStringLiteral("2024/3/1"), "yyyy-mm-dd", "2024-03-01"},
        {QStringLiteral("1900-01-01"), "yyyy-mm-dd", "1900-01-01"},
        {QStringLiteral("not a date"), "yyyy-mm-dd", "not a date"},
        {QVariant(), "yyyy-mm-dd", ""},
        {QVariant(1234.5), "##0.00", "1234.50"},
        {QVariant(1234.5), "#,##0.00", "1,234.50"},
        {QVariant(0.5), "#.##", ".5"},
        {QVariant(-0.004), "0.00", "0.00"},
        {QVariant(-12.3456), "0.0#", "-12.35"},
        {QVariant(2.675), "0.00", "2.68"},  // 2.67499… in binary: the decimal value is rounded
        {QVariant(-1.005), "#,##0.00", "-1.01"},
        {QStringLiteral("7"), "0.00", "7.00"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ValueConverter::FormatValue(r.value, QString::fromUtf8(r.format)), QString::fromUtf8(r.expected))
            << r.format << " " << qPrintable(r.value.toString());
}

TEST(ValueConverter, SqlLiterals)
{
    // Each quote inside the text is doubled and the whole is wrapped in quotes, while a backslash
    // is copied as it is.
    EXPECT_EQ(ValueConverter::sqlLiteral(QStringLiteral("O'Brien's")), QStringLiteral("'O''Brien''s'"));
    EXPECT_EQ(ValueConverter::sqlLiteral(QStringLiteral("a\\b")), QStringLiteral("'a\\b'"));
    // A zero character is dropped from the text, so x, NUL, y becomes 'xy'.
    EXPECT_EQ(ValueConverter::sqlLiteral(QString(QStringLiteral("x")) + QChar(0) + QStringLiteral("y")), QStringLiteral("'xy'"));
    EXPECT_EQ(ValueConverter::sqlLiteral(QVariant()), QStringLiteral("NULL"));
    EXPECT_EQ(ValueConverter::sqlLiteral(QVariant(qint64(9007199254740993LL))), QStringLiteral("9007199254740993"));
    EXPECT_EQ(ValueConverter::sqlLiteral(QVariant(-2.5)), QStringLiteral("-2.5"));
    // Booleans are written as numbers, not as the word true.
    EXPECT_EQ(ValueConverter::sqlLiteral(QVariant(true)), QStringLiteral("1"));
}

}  // namespace

// The short path gives bit for bit the double of the full conversion, and declines every text
// that is not a short plain decimal.
TEST(ValueConverter, PlainDecimalsMatchTheFullConversion)
{
    // Compares the bytes because == treats 0.0 and -0.0 as equal, and the sign of "-0" has to
    // survive.
    const auto sameBits = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    QStringList texts{QStringLiteral("0"),    QStringLiteral("-0"),   QStringLiteral("+7"),
                      QStringLiteral("007"),  QStringLiteral(".5"),   QStringLiteral("-1.5"),
                      QStringLiteral("0.1"),  QStringLiteral("0.3"),  QStringLiteral("123456789012345"),
                      QStringLiteral("9.99999999999999"), QStringLiteral("0.00000000000001")};
    // The fixed seed yields the same texts on every run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (int n = 0; n < 2000; ++n) {
        // Between 1 and 15 digits: whole numbers of that length lie below 2^53 and are exact in a
        // double. The 16-digit text in the last list is declined.
        const int digits = 1 + int(random.bounded(15));
        QString text = QString::number(random.bounded(quint64(1) << 50)).left(digits);
        const int point = int(random.bounded(digits + 1));
        // Point 0 gives ".123" and point 1 gives "1.23". A point at or past the end is not
        // inserted, which leaves a whole number.
        if (point < text.size())
            text.insert(point, QLatin1Char('.'));
        texts << text << QLatin1Char('-') + text;
    }
    for (const QString& text : texts) {
        bool ok = false;
        const double full = QLocale::c().toDouble(text, &ok);
        ASSERT_TRUE(ok) << text.toStdString();
        const std::optional<double> plain = ValueConverter::plainDecimal(text);
        if (text.endsWith(QLatin1Char('.'))) {
            EXPECT_FALSE(plain) << text.toStdString();
            continue;
        }
        ASSERT_TRUE(plain) << text.toStdString();
        EXPECT_TRUE(sameBits(*plain, full)) << text.toStdString();
    }
    // Exponents, blanks, hex and a trailing point are declined, not converted, even where other
    // conversions accept them; the empty result tells the caller to use the full conversion.
    for (const char* other : {"", "-", ".", "1.", "1e5", "1,5", " 1", "1 ", "1234567890123456", "--1", "1.2.3", "0x10"})
        EXPECT_FALSE(ValueConverter::plainDecimal(QString::fromLatin1(other))) << other;
}

TEST(ValueConverterShortDate, ChineseLocalesKeepTheirOwnOthersReadIso)
{
    const QDate day(2026, 12, 14);
    struct Row
    {
        QLocale locale;
        QString shown;
    };
    const QLocale china(QLocale::Chinese, QLocale::China);
    // The expected Chinese text is asked of the locale itself, because its short format comes from
    // Qt's locale data. The check after the loop makes sure that it still begins with the
    // four-digit year.
    const Row rows[] = {
        {QLocale::c(), QStringLiteral("2026-12-14")},
        {QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("2026-12-14")},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), QStringLiteral("2026-12-14")},
        {QLocale(QLocale::German, QLocale::Germany), QStringLiteral("2026-12-14")},
        {china, china.toString(day, QLocale::ShortFormat)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.locale.name().toStdString());
        EXPECT_EQ(row.locale.toString(day, ValueConverter::shortDateFormat(row.locale)), row.shown);
    }
    EXPECT_TRUE(china.toString(day, ValueConverter::shortDateFormat(china)).startsWith(QStringLiteral("2026")));
}

TEST(ValueConverterShortDate, TheInstallationsOwnFormatReplacesTheLocalesUntilCleared)
{
    const QDate day(2026, 3, 7);
    // Taken before a format is installed, so it holds what the system locale gives and can be
    // compared once the setting is cleared.
    const QString localeDate = ValueConverter::ShortDate(day);
    struct Row
    {
        const char* setting;
        QString shown;
    };
    // Blanks around a setting are ignored, and quoted parts are copied literally. The empty
    // setting must stay last: it restores the locale's format, which the check after the loop and
    // later tests depend on.
    const Row rows[] = {
        {"yyyy/M/d", QStringLiteral("2026/3/7")},
        {"  dd.MM.yy  ", QStringLiteral("07.03.26")},
        {"yyyy'年'M'月'd'日'", QStringLiteral("2026年3月7日")},
        {"", localeDate},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.setting);
        ValueConverter::setShortDateFormat(QString::fromUtf8(row.setting));
        EXPECT_EQ(ValueConverter::ShortDate(day), row.shown);
    }
    EXPECT_EQ(ValueConverter::shortDateFormat(), ValueConverter::shortDateFormat(QLocale::system()));
}

// The time format of the installation, written as the options window stores it ("tt" the AM/PM
// marker), shows every time; a date shown with its time takes both formats.
TEST(ValueConverterShortDate, TheInstallationsTimeFormatShowsEveryTime)
{
    const QTime afternoon(13, 4, 5);
    // The marker text depends on the machine's locale, so it is looked up instead of written out.
    const QString pm = QLocale::system().pmText();
    struct Row
    {
        const char* setting;
        QString shown;
    };
    const Row rows[] = {
        {"H:mm:ss", QStringLiteral("13:04:05")},
        {"tt h:mm:ss", pm + QStringLiteral(" 1:04:05")},
        {"  HH:mm  ", QStringLiteral("13:04")},
        {"", QStringLiteral("13:04:05")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.setting);
        ValueConverter::setTimeFormat(QString::fromUtf8(row.setting));
        EXPECT_EQ(ValueConverter::ShortTime(afternoon), row.shown);
    }
    ValueConverter::setShortDateFormat(QStringLiteral("yyyy/M/d"));
    ValueConverter::setTimeFormat(QStringLiteral("tt hh:mm:ss"));
    const QDateTime at(QDate(2026, 3, 7), afternoon);
    EXPECT_EQ(ValueConverter::DisplayDate(at, false), QStringLiteral("2026/3/7"));
    // Date and time are joined by one blank, and hh pads the hour, giving 01 where h gave 1.
    EXPECT_EQ(ValueConverter::DisplayDate(at, true), QStringLiteral("2026/3/7 ") + pm + QStringLiteral(" 01:04:05"));
    EXPECT_EQ(ValueConverter::DisplayDate(QDateTime(), true), QString());
    // Both formats are static, so they are cleared here to keep them from affecting tests that run
    // later in the same process.
    ValueConverter::setShortDateFormat(QString());
    ValueConverter::setTimeFormat(QString());
}
