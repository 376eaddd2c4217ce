/*
 * Checks the arithmetic of a repair order line from tables of cases, with no database or form
 * involved. A line is built from cell texts, handed to the code under test, which changes it in
 * place and returns whether it accepted the result, and then compared field by field with the
 * expected line. Accepted edits, refused edits, the bare integer arithmetic and the filling in of
 * a picked product's price each have their own test. Amounts in the integer cases are counted in
 * ten-thousandths.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Money.h"
#include "QxLineMath.h"

namespace {

using QxLineMath::Edited;
using QxLineMath::Line;

// One edit and its outcome. The edited cell already holds its new value in the starting line, so
// recompute only has to bring the other cells into agreement with it.
struct Recompute
{
    const char* what;
    Line before;
    Edited edited;
    // False for lines such as other fees: a 三包 line at 50% then pays 100 of 200, where with true
    // the same nature forces percentage and payable to 0.
    bool hasNature;
    Line after;
};

// Prints the numbers by their own text, so a failed comparison shows which cell differs.
std::string describeLine(const Line& line)
{
    std::ostringstream out;
    std::ostream* os = &out;
    *os << "q=" << line.quantity.text().toStdString() << " u=" << line.price.text().toStdString()
        << " a=" << line.amount.text().toStdString() << " p=" << line.percent.text().toStdString()
        << " v=" << line.payable.text().toStdString() << " n=" << line.nature.toStdString();
    return out.str();
}

// Compares all six cells, not just the edited one. The refusal cases depend on this: a line
// changed halfway before being refused would differ here.
bool same(const Line& a, const Line& b)
{
    return a.quantity == b.quantity && a.price == b.price && a.amount == b.amount && a.percent == b.percent
           && a.payable == b.payable && a.nature == b.nature;
}

// The natures are Chinese literals, so the bytes must be read as UTF-8 for them to match those
// that recompute looks for.
QString t(const char* text)
{
    return QString::fromUtf8(text);
}

// A line as its cells hold it: a blank cell is 0.
Line line(const char* q, const char* u, const char* a, const char* p, const char* v, const char* n = "维修")
{
    // Each cell is parsed on its own and nothing is calculated, so a line may start out
    // inconsistent, such as quantity 3, price 10 and amount 100 just after the amount was typed.
    Line l;
    l.quantity = Quantity::leadingNumber(t(q));
    l.price = Money::leadingNumber(t(u));
    l.amount = Money::leadingNumber(t(a));
    l.percent = Quantity::leadingNumber(t(p));
    l.payable = Money::leadingNumber(t(v));
    l.nature = t(n);
    return l;
}

// The line after each edit: quantity and price give the amount, the amount gives the price back
// (two decimals), the percentage and the payable give each other, warranty and claim lines pay
// nothing, other fees know no nature.
TEST(QxLineMath, AnEditRecomputesTheLine)
{
    // The typed value wins over the one worked back from it. Amount 100 for quantity 3 gives price
    // 33.33, yet the amount stays 100 rather than becoming 99.99. Payable 20 of 30 gives 66.67%
    // and stays 20. With no quantity or amount to divide by, the old price or percentage is kept.
    // Going back to 维修 raises a percentage of 0 to 100 but leaves 90 alone.
    const Recompute table[] = {
        {"quantity", line("2", "45", "0", "100", "0"), Edited::Quantity, true, line("2", "45", "90", "100", "90")},
        {"price at a discount", line("3", "12.5", "", "80", ""), Edited::Price, true, line("3", "12.5", "37.5", "80", "30")},
        {"edited cell rewritten as its number", line("1.50", "80.00", "", "100", ""), Edited::Quantity, true,
         line("1.5", "80", "120", "100", "120")},
        {"amount gives the price to two decimals", line("3", "10", "100", "100", "30"), Edited::Amount, true,
         line("3", "33.33", "100", "100", "100")},
        {"amount of a line without quantity keeps the price", line("0", "10", "55", "100", "0"), Edited::Amount, true,
         line("0", "10", "55", "100", "55")},
        {"percentage", line("1", "200", "200", "85", "200"), Edited::Percent, true, line("1", "200", "200", "85", "170")},
        {"percentage of a warranty line", line("1", "200", "200", "85", "170", "三包"), Edited::Percent, true,
         line("1", "200", "200", "0", "0", "三包")},
        {"percentage of another fee ignores the nature", line("1", "200", "200", "50", "200", "三包"), Edited::Percent,
         false, line("1", "200", "200", "50", "100", "三包")},
        {"payable gives the percentage", line("3", "10", "30", "100", "20"), Edited::Payable, true,
         line("3", "10", "30", "66.67", "20")},
        {"payable of a claim line", line("1", "90", "90", "100", "60", "索赔"), Edited::Payable, true,
         line("1", "90", "90", "0", "0", "索赔")},
        {"payable of a line without amount", line("0", "0", "0", "100", "15"), Edited::Payable, true,
         line("0", "0", "0", "100", "15")},
        {"nature to warranty", line("2", "50", "100", "100", "100", "三包"), Edited::Nature, true,
         line("2", "50", "100", "0", "0", "三包")},
        {"nature back to repair", line("2", "50", "100", "0", "0", "维修"), Edited::Nature, true,
         line("2", "50", "100", "100", "100", "维修")},
        {"nature of a discounted line stays", line("2", "50", "100", "90", "90", "维修"), Edited::Nature, true,
         line("2", "50", "100", "90", "90", "维修")},
        {"half a ten-thousandth rounds away from zero", line("0.5", "0.0001", "", "100", ""), Edited::Price, true,
         line("0.5", "0.0001", "0.0001", "100", "0.0001")},
        {"negative quantity (a return)", line("-2", "12.345", "", "50", ""), Edited::Quantity, true,
         line("-2", "12.345", "-24.69", "50", "-12.345")},
        {"empty cells count 0", line("", "", "", "", ""), Edited::Quantity, true, line("0", "0", "0", "", "0")},
        {"large amounts stay exact", line("9999", "1234567.1234", "", "100", ""), Edited::Price, true,
         line("9999", "1234567.1234", "12344436666.8766", "100", "12344436666.8766")},
    };
    for (const Recompute& row : table) {
        SCOPED_TRACE(row.what);
        Line result = row.before;
        EXPECT_TRUE(QxLineMath::recompute(result, row.edited, row.hasNature));
        EXPECT_TRUE(same(result, row.after)) << describeLine(result) << " expected " << describeLine(row.after);
    }
}

// A line whose numbers or results the backends cannot keep exactly is refused as a whole: the
// line stays as it was instead of holding a wrapped amount (99999999999999 × 60 once gave
// 465976777887074.5).
TEST(QxLineMath, ALineThatWouldNotFitIsRefusedUntouched)
{
    // Some rows type a number that is itself too large; in others only the result is. Price 1 with
    // quantity 0.0001 looks harmless, but working the price back from 99999999999 multiplies it by
    // ten thousand.
    const struct {
        const char* what;
        Line line;
        Edited edited;
    } table[] = {
        {"quantity that wraps the amount", line("99999999999999", "60", "60", "100", "60"), Edited::Quantity},
        {"quantity times price beyond the limit", line("1000000", "100000", "60", "100", "60"), Edited::Price},
        {"amount beyond the limit", line("1", "60", "100000000000", "100", "60"), Edited::Amount},
        {"payable beyond the limit", line("1", "60", "60", "100", "100000000000"), Edited::Payable},
        {"percentage that makes the payable too large", line("1", "99999999999", "99999999999", "1000", "1"),
         Edited::Percent},
        {"price worked back from a tiny quantity", line("0.0001", "1", "99999999999", "100", "1"), Edited::Amount},
        {"percentage worked back from a tiny amount", line("1", "0.0001", "0.0001", "100", "99999999999"),
         Edited::Payable},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        Line result = row.line;
        EXPECT_FALSE(QxLineMath::recompute(result, row.edited, true));
        EXPECT_TRUE(same(result, row.line)) << describeLine(result);
    }
    // Here 99999999999 × 20 is too large. The blank percentage must also still be 0 afterwards,
    // although an accepted pick would have set it to 100.
    Line picked = line("99999999999", "", "", "", "");
    EXPECT_FALSE(QxLineMath::fillFromPrice(picked, Money::fromUnits(20 * 10000))) << describeLine(picked);
    EXPECT_TRUE(same(picked, line("99999999999", "", "", "", ""))) << describeLine(picked);
}

// Products and quotients in ten-thousandths round half away from zero; one whose result would not
// fit in Money is empty, never wrapped (99999999999 × 200% once came back as 199999999998).
TEST(QxLineMath, ArithmeticRefusesWhatWouldNotFit)
{
    // The number 1 in ten-thousandths; percentages use the same scale, so 50 * one is 50%.
    constexpr qint64 one = 10000;
    constexpr qint64 max = Money::maxExactUnits;
    // Worked through: -5 × 5000 / 10000 is -2.5 and becomes -3; 50% of 3 is 1.5 and becomes 2; 1 /
    // 3 is cut to 0.33, which is 3300. The limit holds for negative results too.
    const struct {
        const char* what;
        std::optional<qint64> result;
        std::optional<qint64> expected;
    } table[] = {
        {"times rounds", QxLineMath::times(3 * one, 12345), 37035},
        {"times rounds a negative away from zero", QxLineMath::times(-5, 5000), -3},
        {"times at the limit", QxLineMath::times(max, one), max},
        {"times beyond the limit", QxLineMath::times(max, 2 * one), std::nullopt},
        {"times of huge numbers", QxLineMath::times(max, max), std::nullopt},
        {"percentOf rounds half away from zero", QxLineMath::percentOf(3, 50 * one), 2},
        {"percentOf at the limit", QxLineMath::percentOf(max, 100 * one), max},
        {"percentOf beyond the limit", QxLineMath::percentOf(max, 200 * one), std::nullopt},
        {"percentOf of a negative beyond the limit", QxLineMath::percentOf(-max, 101 * one), std::nullopt},
        {"quotient2 to two decimals", QxLineMath::quotient2(one, 3 * one), 3300},
        {"quotient2 by zero", QxLineMath::quotient2(one, 0), 0},
        {"quotient2 beyond the limit", QxLineMath::quotient2(100 * max, 100), std::nullopt},
    };
    for (const auto& row : table) {
        // Comparing the optionals themselves keeps a refusal apart from a zero: division by zero
        // must give the value 0, not an empty result.
        EXPECT_EQ(row.result, row.expected) << row.what;
    }
}

// Quantities of 0 and -1 are replaced by 1 and a percentage of 0 by 100, while a quantity of 3 and
// a percentage of 90 are kept: 3 × 12.5 is 37.5, of which 90% is 33.75.
TEST(QxLineMath, APickedProductTakesOneAtFullPriceUnlessTheLineSaysOtherwise)
{
    const struct {
        Line before;
        // In ten-thousandths, so 450000 is a price of 45.
        qint64 price;
        Line after;
    } table[] = {
        {line("", "", "", "", ""), 450000, line("1", "45", "45", "100", "45")},
        {line("3", "", "", "90", ""), 125000, line("3", "12.5", "37.5", "90", "33.75")},
        {line("-1", "", "", "0", ""), 100000, line("1", "10", "10", "100", "10")},
    };
    for (const auto& row : table) {
        Line result = row.before;
        EXPECT_TRUE(QxLineMath::fillFromPrice(result, Money::fromUnits(row.price)));
        EXPECT_TRUE(same(result, row.after)) << describeLine(result);
    }
}

} // namespace
