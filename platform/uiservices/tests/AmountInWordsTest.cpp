/*
 * Checks the amount speller through its public overloads with two tables of input and expected
 * words. The first feeds doubles and covers zeros, signs and rounding; the second feeds variants
 * and covers texts, numbers and values that must give the empty text.
 */
#include "UiHelper.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(AmountInWords, SpellsAmountsInCapitalNumerals)
{
    struct Case {
        double amount;
        const char* words;
    };
    // The large values cross the group borders: 100010000 leaves 10000 below 亿, which is under
    // 10000000 and so needs a 零 before 壹万.
    const Case cases[] = {
        {0, "零元整"},
        {0.5, "伍角整"},
        {0.05, "伍分"},
        {0.55, "伍角伍分"},
        {10, "壹拾元整"},
        {100.05, "壹佰元零伍分"},
        {1001, "壹仟零壹元整"},
        {1680.32, "壹仟陆佰捌拾元叁角贰分"},
        {10010, "壹万零壹拾元整"},
        {10000000.01, "壹仟万元零壹分"},
        {100000001, "壹亿零壹元整"},
        {100010000, "壹亿零壹万元整"},
        {123456789.12, "壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元壹角贰分"},
        {1e12, "壹万亿元整"},
        {-12.3, "负壹拾贰元叁角整"},
        {-0.004, "零元整"},  // rounds to nothing: no sign
        // Rounded half away from zero on the decimal digits, whatever the binary value.
        {1.005, "壹元零壹分"},
        {2.675, "贰元陆角捌分"},
        {0.995, "壹元整"},
        {-1.005, "负壹元零壹分"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UiHelper::AmountInWords(c.amount), QString::fromUtf8(c.words)) << c.amount;
}

TEST(AmountInWords, ReadsTextsAndRefusesWhatIsNoAmount)
{
    struct Case {
        QVariant amount;
        const char* words;
    };
    // The integer 7 takes the general conversion to double; infinity and 1e16 convert as well but
    // are then stopped by the range check.
    const Case cases[] = {
        {QStringLiteral("1,234.50"), "壹仟贰佰叁拾肆元伍角整"},
        {QStringLiteral(" 88 "), "捌拾捌元整"},
        {QVariant(7), "柒元整"},
        {QStringLiteral("abc"), ""},
        {QStringLiteral(""), ""},
        {QVariant(), ""},
        {QVariant(std::numeric_limits<double>::infinity()), ""},
        {QVariant(1e16), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UiHelper::AmountInWords(c.amount), QString::fromUtf8(c.words)) << c.amount.toString().toStdString();
}

}  // namespace
