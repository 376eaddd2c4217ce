/*
 * Runs two helpers, NextCode and PeriodBack, over tables of input and expected output. Each table
 * row becomes a test of its own, so a failure points at one input. Neither helper shares state
 * with the other.
 */
#include "CodeRoutines.h"

#include <gtest/gtest.h>

#include "TestDatabase.h"

namespace {

struct CodeCase
{
    const char* code;
    const char* next;
};

class NextCodeTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(NextCodeTest, CountsOnTheLastCharacterWithCarry)
{
    EXPECT_EQ(NextCode(QString::fromUtf8(GetParam().code)), QString::fromUtf8(GetParam().next));
}

// A carry moves left while characters wrap, each within its own kind: in A9Z the Z becomes A, the
// 9 becomes 0 and the A becomes B, giving B0A.
INSTANTIATE_TEST_SUITE_P(Codes, NextCodeTest,
                         ::testing::Values(CodeCase{"", ""}, CodeCase{"0099", "0100"}, CodeCase{"K0Z", "K1A"},
                                           CodeCase{"A9Z", "B0A"}, CodeCase{"1z", "2a"}, CodeCase{"0109", "0110"},
                                           CodeCase{"KH-01", "KH-02"}, CodeCase{"A9", "B0"},
                                           // A carry out of the first character is dropped.
                                           CodeCase{"999", "000"}, CodeCase{"ZZ", "AA"}, CodeCase{"9", "0"},
                                           // Chinese characters step in their code page.
                                           CodeCase{"客户1", "客户2"}, CodeCase{"啊", "阿"}));

struct PeriodBackCase
{
    qint32 period;
    qint32 months;
    qint32 back;
};

class PeriodBackTest : public ::testing::TestWithParam<PeriodBackCase> {};

TEST_P(PeriodBackTest, StepsBackOverYearEnds)
{
    EXPECT_EQ(PeriodBack(GetParam().period, GetParam().months), GetParam().back);
}

// A period is year * 100 + month. From 202405, 29 months back is 2024 * 12 + 4 - 29 = 24263
// months, which is 2021 and month index 11, so 202112. A count of zero or less leaves the period
// alone.
INSTANTIATE_TEST_SUITE_P(Periods, PeriodBackTest,
                         ::testing::Values(PeriodBackCase{202403, 3, 202312}, PeriodBackCase{202401, 0, 202401},
                                           PeriodBackCase{202401, -2, 202401}, PeriodBackCase{202401, 1, 202312},
                                           PeriodBackCase{202412, 11, 202401}, PeriodBackCase{202405, 29, 202112}));

}  // namespace
