/*
 * Pins down how typed text, formats and lists are read and written by EditTextRules, calling its
 * functions directly with no window or grid. Number tests go from showing a value, through reading
 * text strictly or by its leading part, to accepting it under a data type and a domain. Most tests
 * walk a table of rows in which a null expected text means refusal. The tests share no state, so
 * their order does not matter.
 */
#include "EditTestSupport.h"
#include "EditTextRules.h"

#include <gtest/gtest.h>

namespace {

// The double 2.675 lies slightly below its decimal text, yet must show as 2.68, so rounding cannot
// rest on the raw binary value. A result that rounds to zero loses its minus sign (-0.001 gives
// 0.00), and a percent sign is only appended: 100 stays 100.00%.
TEST(EditTextRules, FormatNumberFollowsTheFormsFormats)
{
    const struct {
        double value;
        const char* format;
        const char* shown;
    } rows[] = {
        {3.456, "###.##", "3.46"},   {3.4, "###.##", "3.4"},     {3, "###.##", "3"},
        {0, "###", "0"},             {0.5, "###.##", "0.5"},     {2.675, "##0.00", "2.68"},
        {-2.675, "##0.00", "-2.68"}, {-0.001, "##0.00", "0.00"}, {1234567.891, "#,##0.0", "1,234,567.9"},
        {12.5, "", "12.5"},          {100, "0.00%", "100.00%"},  {1e-7, "", "0.0000001"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(EditTextRules::formatNumber(row.value, QString::fromUtf8(row.format)), QString::fromUtf8(row.shown))
            << row.value << " " << row.format;
}

TEST(EditTextRules, ReadsNumbersStrictlyOrByTheirLeadingPart)
{
    // Starts true so that the false below proves parseNumber wrote it.
    bool ok = true;
    EditTextRules::parseNumber(QStringLiteral("1.2.3"), &ok);
    EXPECT_FALSE(ok);
    EXPECT_DOUBLE_EQ(EditTextRules::parseNumber(QStringLiteral(" 1,234.5 "), &ok), 1234.5);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(EditTextRules::leadingNumber(QStringLiteral("12.5kg")), 12.5);
    // Text with no leading number gives 0, which the caller cannot tell from a typed 0.
    EXPECT_DOUBLE_EQ(EditTextRules::leadingNumber(QStringLiteral("kg")), 0);
    EXPECT_DOUBLE_EQ(EditTextRules::leadingNumber(QStringLiteral("－３")), -3);
}

TEST(EditTextRules, ACommaIsTakenOnlyAsAThousandsSeparator)
{
    // Once a comma appears, the first group has one to three digits and no leading zero, and each
    // later group exactly three: 12,345 passes, while 1000,000 and 0,500 do not.
    const struct {
        const char16_t* typed;
        const char* digits;  // null: no number
    } rows[] = {
        {u"1,000.50", "1000.50"}, {u"12,345", "12345"},  {u"-1,234,567.5", "-1234567.5"},
        {u" １，０００ ", "1000"}, {u"1000", "1000"},      {u".5", ".5"},
        {u"100,5", nullptr},      {u"1,00", nullptr},     {u",5", nullptr},
        {u"1,,000", nullptr},     {u"1,000,00", nullptr}, {u"0,500", nullptr},
        {u"1000,000", nullptr},   {u"1.000,5", nullptr},  {u"5,", nullptr},
        {u"1,000.5,0", nullptr},
    };
    for (const auto& row : rows) {
        const QString typed = QString::fromUtf16(row.typed);
        SCOPED_TRACE(typed.toStdString());
        const std::optional<QString> digits = EditTextRules::numberDigits(typed);
        EXPECT_EQ(digits.has_value(), row.digits != nullptr);
        // A failed EXPECT does not stop the test, so both sides are checked before they are
        // dereferenced.
        if (digits && row.digits) {
            EXPECT_EQ(*digits, QString::fromLatin1(row.digits));
        }
        // Starts as the opposite of the expected answer, so a call that leaves it untouched fails.
        bool ok = !row.digits;
        EditTextRules::parseNumber(typed, &ok);
        EXPECT_EQ(ok, row.digits != nullptr);
        EXPECT_EQ(EditTextRules::acceptsNumber(typed, EditTextRules::TypeDouble, nullptr), row.digits != nullptr);
    }
}

// A box's domain: its decimals (refused beyond them, or rounded once where it rounds) and its
// least and most.
TEST(EditTextRules, ANumberIsTakenWithinItsDomain)
{
    using namespace NumberDomains;
    // Halves round away from zero, straight from the typed digits: 2.674999 gives 2.67, whereas
    // going through four decimals (2.6750) would give 2.68. Accepted text keeps its trailing
    // zeros, as in 100.50.
    const struct {
        NumberDomain domain;
        int dataType;
        const char* typed;
        const char* plain;  // null: refused
    } rows[] = {
        {Any, 5, "1.0001", "1.0001"},
        {Any, 5, "1.00005", nullptr},
        {Any.rounding(4), 5, "1.00005", "1.0001"},
        {NotNegative.withDecimals(2), 5, "100.005", nullptr},
        {NotNegative.withDecimals(2), 5, "100.50", "100.50"},
        {NotNegative.withDecimals(2), 5, "-0.01", nullptr},
        {NotNegative.withDecimals(2), 5, "-0", "-0"},
        {NotNegative.withDecimals(0), 5, "3.5", nullptr},
        {NotNegative.rounding(2), 5, "100.005", "100.01"},
        {Any.rounding(2), 5, "-2.675", "-2.68"},
        {Any.rounding(2), 5, "2.674999", "2.67"},
        {Percent.withDecimals(2), 5, "-10", nullptr},
        {Percent.withDecimals(2), 5, "100", "100"},
        {Percent.withDecimals(2), 5, "100.01", nullptr},
        {Percent.withDecimals(2), 5, "0", "0"},
        {NotNegative, 3, "12,000", "12000"},
        {NotNegative, 3, "1.5", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        QString plain;
        const bool taken = EditTextRules::acceptsNumber(QString::fromLatin1(row.typed), row.dataType, row.domain, &plain);
        EXPECT_EQ(taken, row.plain != nullptr);
        if (taken && row.plain) {
            EXPECT_EQ(plain, QString::fromLatin1(row.plain));
        }
    }
}

TEST(EditTextRules, DatesAndListsAndNames)
{
    EXPECT_EQ(EditTextRules::formatDate(QDateTime(QDate(2024, 3, 5), QTime(8, 7)), QStringLiteral("yyyy-mm-dd hh:nn")),
              QStringLiteral("2024-03-05 08:07"));
    // Here mm stands for the month after yyyy but for minutes after hh, giving 03 and then 07.
    EXPECT_EQ(EditTextRules::formatDate(QDateTime(QDate(2024, 3, 5), QTime(8, 7)), QStringLiteral("yyyy年mm月dd日 hh:mm")),
              QStringLiteral("2024年03月05日 08:07"));
    EXPECT_EQ(EditTextRules::parseDate(QStringLiteral("2024年3月5日"), false).date(), QDate(2024, 3, 5));
    // An impossible hour makes the whole result invalid; the good date part is not kept.
    EXPECT_FALSE(EditTextRules::parseDate(QStringLiteral("2024-3-5 25:00"), true).isValid());

    // The empty piece between the two bars is dropped, leaving three items, and a piece without a
    // semicolon serves as its own value.
    const QList<EditTextRules::ListItem> items = EditTextRules::parseList(QStringLiteral("永久;0|3个月;3||十二"));
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items.at(1).caption, QStringLiteral("3个月"));
    EXPECT_EQ(items.at(1).value, QStringLiteral("3"));
    EXPECT_EQ(items.at(2).value, QStringLiteral("十二"));

    // The index is the digits between the last opening bracket and the closing one, so a(1(2)
    // gives 2. Since 0 is a real index, -1 marks a name without one.
    const struct { const char16_t* name; int index; } names[] = {
        {u"jqTxt(12)", 12}, {u"jqGrid", -1}, {u"jqTxt(0)", 0},      {u"a((7)", 7},     {u"a(1(2)", 2},
        {u"jqTxt()", -1},   {u"jqTxt(1)x", -1}, {u"jqTxt(1a)", -1}, {u"jqTxt(-1)", -1}, {u"jqTxt(3)\n", 3},
    };
    for (const auto& row : names)
        EXPECT_EQ(EditTextRules::controlIndex(QString::fromUtf16(row.name)), row.index) << QString::fromUtf16(row.name).toStdString();
}

}  // namespace
