#include "EditTestSupport.h"
#include "EditTextRules.h"

#include <gtest/gtest.h>

namespace {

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
    bool ok = true;
    EditTextRules::parseNumber(QStringLiteral("1.2.3"), &ok);
    EXPECT_FALSE(ok);
    EXPECT_DOUBLE_EQ(EditTextRules::parseNumber(QStringLiteral(" 1,234.5 "), &ok), 1234.5);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(EditTextRules::leadingNumber(QStringLiteral("12.5kg")), 12.5);
    EXPECT_DOUBLE_EQ(EditTextRules::leadingNumber(QStringLiteral("kg")), 0);
    EXPECT_DOUBLE_EQ(EditTextRules::leadingNumber(QStringLiteral("－３")), -3);
}

TEST(EditTextRules, DatesAndListsAndNames)
{
    EXPECT_EQ(EditTextRules::formatDate(QDateTime(QDate(2024, 3, 5), QTime(8, 7)), QStringLiteral("yyyy-mm-dd hh:nn")),
              QStringLiteral("2024-03-05 08:07"));
    EXPECT_EQ(EditTextRules::formatDate(QDateTime(QDate(2024, 3, 5), QTime(8, 7)), QStringLiteral("yyyy年mm月dd日 hh:mm")),
              QStringLiteral("2024年03月05日 08:07"));
    EXPECT_EQ(EditTextRules::parseDate(QStringLiteral("2024年3月5日"), false).date(), QDate(2024, 3, 5));
    EXPECT_FALSE(EditTextRules::parseDate(QStringLiteral("2024-3-5 25:00"), true).isValid());

    const QList<EditTextRules::ListItem> items = EditTextRules::parseList(QStringLiteral("永久;0|3个月;3||十二"));
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items.at(1).caption, QStringLiteral("3个月"));
    EXPECT_EQ(items.at(1).value, QStringLiteral("3"));
    EXPECT_EQ(items.at(2).value, QStringLiteral("十二"));

    const struct { const char16_t* name; int index; } names[] = {
        {u"jqTxt(12)", 12}, {u"jqGrid", -1}, {u"jqTxt(0)", 0},      {u"a((7)", 7},     {u"a(1(2)", 2},
        {u"jqTxt()", -1},   {u"jqTxt(1)x", -1}, {u"jqTxt(1a)", -1}, {u"jqTxt(-1)", -1}, {u"jqTxt(3)\n", 3},
    };
    for (const auto& row : names)
        EXPECT_EQ(EditTextRules::controlIndex(QString::fromUtf16(row.name)), row.index) << QString::fromUtf16(row.name).toStdString();
}

}  // namespace
