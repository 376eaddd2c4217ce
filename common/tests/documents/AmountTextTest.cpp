#include "AmountText.h"

#include <gtest/gtest.h>

// Amounts are read from the text of a value exactly to the ten-thousandth, so that sums of many
// lines do not drift, and written without trailing zeros; two decimals are the forms' "##0.##".
TEST(AmountTextTest, TextsReadAsTheirLeadingNumberExactly)
{
    const struct {
        const char* text;
        qint64 units;
    } cases[] = {
        {"12.5", 125000},     {"0.1", 1000},     {"-3", -30000},    {"  7.25元", 72500}, {"+.5", 5000},
        {"", 0},              {"abc", 0},        {"-", 0},          {".", 0},           {"1.23456", 12346},
        {"-1.23455", -12346}, {"2.99995", 30000}, {"100.00", 1000000}, {"3.", 30000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AmountText::unitsOf(QString::fromUtf8(c.text)), c.units) << c.text;
}

TEST(AmountTextTest, AmountsAreWrittenPlainAndRoundedHalfAwayFromZero)
{
    const struct {
        qint64 units;
        int decimals;
        const char* text;
    } cases[] = {
        {125000, 4, "12.5"},  {0, 4, "0"},        {-30000, 4, "-3"},    {12345, 4, "1.2345"},
        {666670, 2, "66.67"}, {666650, 2, "66.67"}, {-666650, 2, "-66.67"}, {26749, 2, "2.67"},
        {26750, 2, "2.68"},   {-40, 2, "0"},      {-50, 2, "-0.01"},    {999950, 2, "100"},
        {125000, 0, "13"},    {-125000, 0, "-13"}, {1000, 2, "0.1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AmountText::text(c.units, c.decimals), QString::fromLatin1(c.text)) << c.units << " / " << c.decimals;
}

TEST(AmountTextTest, ASumOfManyTenthsDoesNotDrift)
{
    qint64 sum = 0;
    for (int i = 0; i < 1'000'000; ++i)
        sum += AmountText::unitsOf(QStringLiteral("0.1"));
    EXPECT_EQ(AmountText::text(sum), QStringLiteral("100000"));
}
