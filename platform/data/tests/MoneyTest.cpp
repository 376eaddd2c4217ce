/*
 * Pins down money as a count of ten-thousandths in a qint64, so 12.5 is 125000 units. The
 * table-driven tests feed rows through one conversion or operation and compare units, text or
 * amounts, with a trace that names the failing row. Conversions from text, doubles and variants
 * come first, then arithmetic: the plain operators stop at the ends of the range, while times,
 * atPercent and per give no value when a result is too large. The database fixture creates a
 * ledger table before its test, which writes amounts and reads them back by number, text, lookup
 * and sum.
 */
#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

#include "Database.h"
#include "Money.h"
#include "Quantity.h"
#include "TestDatabase.h"

// GoogleTest finds this overload by argument-dependent lookup, so it stands outside the unnamed
// namespace below. A failed comparison of amounts then prints decimal text such as 12.5.
static void PrintTo(const Money& money, std::ostream* os)
{
    *os << money.toString().toStdString();
}

namespace {

// Turns a literal of the tests into an amount. The check is EXPECT because ASSERT returns without
// a value and so cannot be used in a function that returns one; a text that does not parse is
// reported and the test goes on with the default amount.
Money amount(const char* text)
{
    const std::optional<Money> parsed = Money::parse(QString::fromLatin1(text));
    EXPECT_TRUE(parsed.has_value()) << text;
    return parsed.value_or(Money());
}

TEST(Money, ParsesDecimalTextExactly)
{
    // Expected values are units of 0.0001: ".5" is 5000 and "0.000049999" is 0.49999 of a unit,
    // hence 0. The largest row has eighteen nines, which still fits a qint64.
    struct Row
    {
        const char* text;
        // Empty means that parse must refuse the text. That is kept apart from 0, which "0" and
        // "0.000049999" give as a valid result.
        std::optional<qint64> units;
    } const rows[] = {
        {"0", 0},
        {"12.5", 125000},
        {"-12.5", -125000},
        {" +3 ", 30000},
        {".5", 5000},
        {"7.", 70000},
        {"0.0001", 1},
        {"-0.0001", -1},
        {"99999999999999.9999", 999999999999999999},
        {"0.00005", 1},       // the fifth decimal rounds half away from zero
        {"-0.00005", -1},
        {"0.000049999", 0},
        {"1.23456789", 12346},
        {"1.5e3", 15000000},  // floating-point text, as a double is written
        {"", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"12abc", std::nullopt},
        {"1,234.5", std::nullopt},
        {"１２", std::nullopt},  // full-width digits are no number here
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // The rows are read as UTF-8 for the sake of the full-width digits; Latin-1 would turn
        // their bytes into other characters and the row would no longer test them.
        const std::optional<Money> parsed = Money::parse(QString::fromUtf8(row.text));
        // A mismatch has to end the test here: the comparison below dereferences row.units, which
        // is valid only when both sides hold a value.
        ASSERT_EQ(parsed.has_value(), row.units.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->units(), *row.units);
        }
    }
}

// The forms' formats: "##0.##" is text(2), "##0." with n zeros (the setting xswbje) fixed(n); both
// round half away from zero, on the decimal itself (2.675 is no 2.67499… here).
TEST(Money, RoundsHalfAwayFromZeroAndFormatsAsTheFormsShowIt)
{
    // In units, 2.675 is 26750 and two decimals means steps of 100, so the remainder of 50 is
    // exactly half and goes up to 26800. 2.4999 at no decimals leaves 4999 of 10000, just under
    // half, and falls to 2. A negative count of decimals acts as 0 and one above four as 4.
    struct Row
    {
        const char* value;
        int decimals;
        const char* rounded;  // rounded(decimals).toString()
        const char* text;     // text(decimals): "##0.##" for two
        const char* fixed;    // fixed(decimals): "##0.00" for two
    } const rows[] = {
        {"2.675", 2, "2.68", "2.68", "2.68"},
        {"-2.675", 2, "-2.68", "-2.68", "-2.68"},
        {"2.665", 2, "2.67", "2.67", "2.67"},
        {"1.005", 2, "1.01", "1.01", "1.01"},
        {"0.125", 2, "0.13", "0.13", "0.13"},
        {"-0.125", 2, "-0.13", "-0.13", "-0.13"},
        {"1234.5", 2, "1234.5", "1234.5", "1234.50"},
        {"3", 2, "3", "3", "3.00"},
        {"-0.004", 2, "0", "0", "0.00"},  // no "-0" for what rounds to nothing
        {"0.005", 2, "0.01", "0.01", "0.01"},
        {"33.3333", 2, "33.33", "33.33", "33.33"},
        {"2.5", 0, "3", "3", "3"},
        {"-2.5", 0, "-3", "-3", "-3"},
        {"2.4999", 0, "2", "2", "2"},
        {"0.12345", 4, "0.1235", "0.1235", "0.1235"},
        {"7.1", 4, "7.1", "7.1", "7.1000"},
        {"7.15", 1, "7.2", "7.2", "7.2"},
        {"7.15", 9, "7.15", "7.15", "7.1500"},  // more decimals than an amount holds: its four
        {"7.15", -1, "7", "7", "7"},
        {"99999999999999.9999", 2, "100000000000000", "100000000000000", "100000000000000.00"},
    };
    for (const Row& row : rows) {
        // The trace carries the decimals as well as the value because 7.15 appears in several rows
        // that differ only in them.
        SCOPED_TRACE(std::string(row.value) + " to " + std::to_string(row.decimals));
        const Money m = amount(row.value);
        EXPECT_EQ(m.rounded(row.decimals).toString(), QString::fromLatin1(row.rounded));
        EXPECT_EQ(m.text(row.decimals), QString::fromLatin1(row.text));
        EXPECT_EQ(m.fixed(row.decimals), QString::fromLatin1(row.fixed));
    }
    // Without a rounding step toString keeps all four decimals and drops just the trailing zeros.
    EXPECT_EQ(amount("-12.3400").toString(), QStringLiteral("-12.34"));
    EXPECT_EQ(amount("0.0001").toString(), QStringLiteral("0.0001"));
}

// A double stands for the decimal that was typed or computed: 2.675 is stored as 2.67499999…,
// 1.00005 as 1.0000499999…, and still they round as the decimals they stand for.
TEST(Money, DoublesRoundAsTheDecimalsTheyStandFor)
{
    // The tolerance for binary noise must stay narrow: 1.00005 goes up to 10001 units, while
    // 1.234449999 is 12344.49999 units and must stay at 12344. NaN becomes 0, and values too large
    // stop at the end of the range. The lower end is minus the qint64 maximum, not the qint64
    // minimum, so that negating it cannot overflow.
    struct Row
    {
        double value;
        qint64 units;
    } const rows[] = {
        {0.1, 1000},
        {-0.1, -1000},
        {0.1 + 0.2, 3000},
        {1.00005, 10001},
        {-1.00005, -10001},
        {0.12345, 1235},
        {1.234449999, 12344},
        {2.675, 26750},
        {0.00004, 0},
        {120, 1200000},
        {-0.0, 0},
        {45.55, 455500},
        {-123456.7891, -1234567891},
        {999999999.9999, 9999999999999},
        {1000000000.0001, 10000000000001},
        {99999999999.9999, 999999999999999},
        {-12345678901.2345, -123456789012345},
        {std::nan(""), 0},
        {1e300, std::numeric_limits<qint64>::max()},
        {-std::numeric_limits<double>::infinity(), -std::numeric_limits<qint64>::max()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(Money(row.value).units(), row.units);
    }
    EXPECT_EQ(Money(2.675).rounded(2), amount("2.68"));
    EXPECT_EQ(Money(-1.005).rounded(2), amount("-1.01"));
    // 45.25 is exact in binary, so this is a true tie and goes away from zero to 45.3; -45.2
    // already has one decimal and must come back unchanged.
    EXPECT_EQ(Money::fromDouble(45.25, 1), amount("45.3"));
    EXPECT_EQ(Money::fromDouble(-45.2, 1), amount("-45.2"));
}

// A double becomes an amount only where it is said so: an amount assigned from a double (or from
// a whole number that would convert to one) is a sum done in doubles that should not compile.
static_assert(!std::is_assignable_v<Money&, double>);
static_assert(!std::is_assignable_v<Money&, int>);
// This rules out implicit conversion only. Writing Money(value) stays possible, and the tests of
// doubles above rely on it.
static_assert(!std::is_convertible_v<double, Money>);

// Number boxes and printed cells are read by the number they start with, exactly as parse reads it.
TEST(Money, ReadsTheNumberATextStartsWith)
{
    // Where parse refuses a text with anything after the number, this reading stops there:
    // "1,234.5" gives 1. An exponent without digits is left out, so "2e" is 2 and "4e+" is 4. Text
    // with no leading number gives 0, so the caller cannot tell it from a real zero.
    struct Row
    {
        const char* text;
        qint64 units;
    } const rows[] = {
        {"12.5", 125000},      {"  7.25元", 72500},   {"+.5", 5000},         {"3.", 30000},
        {"-3abc", -30000},     {"0.1", 1000},         {"1.23456", 12346},    {"-1.23455", -12346},
        {"2.99995", 30000},    {"1.5e3kg", 15000000}, {"2e", 20000},         {"4e+", 40000},
        {"", 0},               {"abc", 0},            {"-", 0},              {".", 0},
        {"-.e5", 0},           {"1,234.5", 10000},    {"１２", 0},           {"0.30000000000000004", 3000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(Money::leadingNumber(QString::fromUtf8(row.text)).units(), row.units);
    }
}

TEST(Money, ReadsFieldAndCellValuesExactly)
{
    // Null, empty and unreadable values count as 0. Text and whole numbers must not pass through a
    // double, or the long rows would lose their last digits. The unsigned 2^63 is one more than a
    // qint64 holds and stops at the maximum instead of turning negative.
    struct Row
    {
        QVariant value;
        qint64 units;
    } const rows[] = {
        {QVariant(), 0},
        {QVariant(QString()), 0},
        {QVariant(QStringLiteral("")), 0},
        {QVariant(QStringLiteral("not a number")), 0},
        {QVariant(QStringLiteral("12345678901234.5678")), 123456789012345678},  // beyond a double's digits
        {QVariant(QStringLiteral(" -0.1000 ")), -1000},
        {QVariant(QByteArray("7.25")), 72500},
        {QVariant(42), 420000},
        {QVariant(qint64(-90071992547)), -900719925470000},
        {QVariant(qulonglong(1) << 63), std::numeric_limits<qint64>::max()},
        {QVariant(0.3), 3000},
        {QVariant(float(0.5)), 5000},
        {QVariant(true), 10000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value.toString().toStdString());
        EXPECT_EQ(Money::fromVariant(row.value).units(), row.units);
    }
}

TEST(Money, SumsNeverDrift)
{
    const Money dime(0.1);
    Money sum;
    double drifting = 0;
    // Each step adds exactly 1000 units, so a million steps give 1000000000 units, or 100000. The
    // double has no exact 0.1 and gathers an error along the way.
    for (int i = 0; i < 1000000; ++i) {
        sum += dime;
        drifting += 0.1;
    }
    EXPECT_EQ(sum, amount("100000"));
    EXPECT_EQ(sum, dime * 1000000);
    // This is the control: if the doubles came out even, the loop would prove nothing about the
    // amounts.
    EXPECT_NE(drifting, 100000.0) << "the same sum in doubles is off";

    // Shares of an amount with the remainder on the last add up exactly to it.
    const Money total = amount("100");
    // 100 / 3 becomes 33.3333 and then 33.33. The last share is taken by subtraction, 100 - 66.66
    // = 33.34, so the rounding error lands there and the three still make 100.
    const Money share = Money(total.toDouble() / 3).rounded(2);
    const Money last = total - 2 * share;
    EXPECT_EQ(share.toString(), QStringLiteral("33.33"));
    EXPECT_EQ(last.toString(), QStringLiteral("33.34"));
    EXPECT_EQ(share + share + last, total);
}

// What is typed or worked out beyond the amounts both backends keep exactly is refused, never
// wrapped: 99999999999999 × 60 once came out as 465976777887074.5.
TEST(Money, RefusesWhatDoesNotFitInsteadOfWrapping)
{
    // The limit is fifteen nines in units, and a double keeps any decimal of up to fifteen
    // significant digits.
    EXPECT_EQ(Money::maxExact(), amount("99999999999.9999"));
    const struct {
        const char* text;
        bool fits;
    } typed[] = {
        {"99999999999.9999", true},  {"-99999999999.9999", true}, {"100000000000", false},
        {"-100000000000", false},    {"99999999999999", false},   {"99999999999.99995", false},  // rounds up past it
        {"1e11", false},             {"1e10", true},              {"abc", false},
        {"99999999999999999999999", false},
    };
    for (const auto& row : typed) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(Money::parseExact(QString::fromLatin1(row.text)).has_value(), row.fits);
        // parse may still return an amount that parseExact refuses, such as 100000000000; fits()
        // must then give the same verdict. Text that parse refuses as well has no amount to ask.
        if (const std::optional<Money> parsed = Money::parse(QString::fromLatin1(row.text))) {
            EXPECT_EQ(parsed->fits(), row.fits);
        }
    }

    // The product is divided by the divisor, so 37.5 x 80 / 100 is 30. A million times 100000 is
    // 100000000000, a single unit past the limit, and is refused in both signs. A divisor of 0
    // gives no value.
    const struct {
        const char* a;
        const char* b;
        qint64 divisor;
        std::optional<const char*> product;
    } products[] = {
        {"2", "45", 1, "90"},
        {"3", "12.345", 1, "37.035"},
        {"0.5", "0.0001", 1, "0.0001"},  // half a unit rounds away from zero
        {"-0.5", "0.0001", 1, "-0.0001"},
        {"-2", "12.345", 1, "-24.69"},
        {"37.5", "80", 100, "30"},       // a percentage
        {"0.0003", "50", 100, "0.0002"}, // rounded once, after the division
        {"99999999999999", "60", 1, std::nullopt},  // would wrap
        {"99999999999.9999", "1", 1, "99999999999.9999"},
        {"1000000", "100000", 1, std::nullopt},
        {"-1000000", "100000", 1, std::nullopt},
        {"99999999999.9999", "99999999999.9999", 1, std::nullopt},
        {"99999999999.9999", "200", 100, std::nullopt},
        {"5", "5", 0, std::nullopt},
    };
    for (const auto& row : products) {
        SCOPED_TRACE(std::string(row.a) + " x " + row.b + " / " + std::to_string(row.divisor));
        const Money a = Money::parse(QString::fromLatin1(row.a)).value_or(Money());
        const std::optional<Money> product = a.times(amount(row.b), row.divisor);
        ASSERT_EQ(product.has_value(), row.product.has_value());
        if (product) {
            EXPECT_EQ(*product, amount(*row.product));
        }
    }
}

TEST(Money, SumsDifferencesAndCountsStopAtTheEndsOfTheRange)
{
    // Beyond these ends the operators return the end itself, unlike times, which returns nothing.
    // The range is symmetric, so the bottom is the negated top.
    const Money top = Money::fromUnits(Money::rangeEnd);
    const Money bottom = -top;
    const Money fee = amount("555");
    // The two large counts matter because 5550000 units times about 9.2e15 is far past a qint64;
    // the overflow has to be noticed before the product is used, and the sign decides which end is
    // returned.
    const struct {
        const char* what;
        Money result;
        Money expected;
    } rows[] = {
        {"a typed amount far past the range plus the lines", fee + top, top},
        {"the lines plus it", top + fee, top},
        {"below the range", bottom - fee, bottom},
        {"taking a negative from the top", top - (-fee), top},
        {"a count past the top", top * 2, top},
        {"an amount counted past the top", fee * (std::numeric_limits<qint64>::max() / 1000), top},
        {"a negative amount counted past the bottom", (-fee) * (std::numeric_limits<qint64>::max() / 1000), bottom},
        {"within the range nothing changes", top - fee + fee, top},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.result, row.expected);
    }
    // What goes past the end is dropped, not remembered: after top + 555 the first subtraction of
    // top leaves 0, not 555, and the second reaches the bottom.
    Money running = top;
    running += fee;
    EXPECT_EQ(running, top);
    running -= top;
    running -= top;
    EXPECT_EQ(running, bottom);
}

TEST(Money, ComparesAndNegates)
{
    std::vector<Money> amounts = {amount("0.1"), amount("-5"), amount("0"), amount("-0.0001"), amount("12")};
    std::sort(amounts.begin(), amounts.end());
    EXPECT_EQ(amounts, (std::vector<Money>{amount("-5"), amount("-0.0001"), Money(), amount("0.1"), amount("12")}));
    EXPECT_EQ(-amount("3.5"), amount("-3.5"));
    EXPECT_EQ(amount("-3.5").abs(), amount("3.5"));
    // -0.00004 is less than half a unit and is already zero once parsed, whereas -0.0001 is one
    // whole unit and is not.
    EXPECT_TRUE(amount("-0.00004").isZero());
    EXPECT_FALSE(amount("-0.0001").isZero());
    EXPECT_EQ(amount("1.5") - amount("2") + amount("0.5"), Money());
    EXPECT_EQ(amount("-1.25") * -2, amount("2.5"));
}

// Gives each run a ledger table whose id and amount columns are declared in the words of the
// current backend's dialect.
class MoneyDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, as db() and exec() below depend on the connection it
        // prepares.
        DbTest::SetUp();
        const Dialect& d = db().dialect();
        exec(QStringLiteral("CREATE TABLE ledger (id %1, amount %2)").arg(d.autoIdColumn(), d.numericType()));
    }
};

// What the ledger writes it reads back to the last decimal, from the numbers the backend returns
// and from its text of them; a bound amount finds its row.
TEST_P(MoneyDbTest, AmountsRoundTripExactlyOnBothBackends)
{
    // The values are all different, which the lookup by amount further down relies on. They
    // include zero, one unit in both signs and both ends of the exactly kept range.
    const std::vector<Money> amounts = {
        Money(),
        amount("0.0001"),
        amount("-0.0001"),
        amount("0.1"),
        amount("2.675"),
        amount("-12345.6789"),
        amount("12345678901.2345"),
        amount("99999999999.9999"),
        amount("-99999999999.9999"),
    };
    Money total;
    for (const Money& m : amounts) {
        // A failed insert ends the test at once, since the rows read back are matched to the
        // vector by position.
        ASSERT_EQ(db().Command(QStringLiteral("INSERT INTO ledger (amount) VALUES (:a)")).bind(QStringLiteral("a"), m).Execute(), 1)
            << db().Errors().Description().toStdString();
        total += m;
    }

    // The dialect supplies the SQL expression that turns the column into text, so column 1 of the
    // result checks the backend's text and column 0 its number.
    const QString text = db().dialect().toText(QStringLiteral("amount"));
    // Ordering by the automatic id restores the order of insertion; without it the database may
    // return rows in any order and the comparison by index would fail.
    const Recordset rs = db().Command(QStringLiteral("SELECT amount, %1 FROM ledger ORDER BY id").arg(text)).Recordset();
    ASSERT_EQ(rs.RecordCount(), int(amounts.size())) << db().Errors().Description().toStdString();
    for (int row = 0; row < rs.RecordCount(); ++row) {
        SCOPED_TRACE(amounts[size_t(row)].toString().toStdString());
        EXPECT_EQ(rs.money(row, 0), amounts[size_t(row)]);
        EXPECT_EQ(rs.money(row, 1), amounts[size_t(row)]) << rs.value(row, 1).toString().toStdString();
        // A count of 0 would mean that the bound amount and the stored one differ in the
        // database's own comparison, even if both read back alike.
        const QVariant found = db().Command(QStringLiteral("SELECT COUNT(*) FROM ledger WHERE amount = :a"))
                                   .bind(QStringLiteral("a"), amounts[size_t(row)])
                                   .Scalar();
        EXPECT_EQ(found.toInt(), 1);
    }
    // The two ends and the two single units cancel out, which leaves 0.1 + 2.675 - 12345.6789 +
    // 12345678901.2345 = 12345666558.3306.
    EXPECT_EQ(Money::fromVariant(db().Command(QStringLiteral("SELECT SUM(amount) FROM ledger")).Scalar()), total);
    EXPECT_EQ(total.toString(), QStringLiteral("12345666558.3306"));

    Recordset current = db().Command(QStringLiteral("SELECT amount FROM ledger WHERE id = (SELECT MAX(id) FROM ledger)")).Recordset();
    // The column is selected as amount and asked for as AMOUNT, so the lookup by name must ignore
    // case. The highest id belongs to the last value inserted.
    EXPECT_EQ(current.money(QStringLiteral("AMOUNT")), amount("-99999999999.9999"));
}

// A TEST_P body runs only for the parameters of an instantiation, so the round trip depends on
// this line.
GD_INSTANTIATE_DB_TEST(MoneyDbTest);

}  // namespace

// A price times a quantity, an amount at a rate, a unit price or a rate worked back, and shares:
// each rounded once, half away from zero, at the decimals asked for, and refused when the result
// is past what both backends keep exactly.
TEST(Money, MultipliesSharesAndWorksBackRoundingOnce)
{
    // Selects the method under test in the switch below, and with it how the row's b is read.
    enum Op { Times, AtPercent, Per, PercentOf, Shares };
    // Rounding comes before the limit check: 99999999999.9999 at two decimals becomes 100000000000
    // and is refused. Dividing by no quantity or no whole gives 0 and not a refusal.
    const struct Row {
        const char* what;
        Op op;
        const char* a;
        const char* b;  // quantity, rate, whole, or the count of shares
        int decimals;
        // Shares yield one entry each, in order, with the remainder last: 5 among two is 3 and
        // then 2. The remainder is rounded as well, so a single share of 0.0105 is 0.01 and the
        // shares add up to the rounded amount.
        std::vector<const char*> expected;  // empty: refused
    } rows[] = {
        {"price times quantity", Times, "12.345", "3", 4, {"37.035"}},
        {"half a unit away from zero", Times, "0.0001", "0.5", 4, {"0.0001"}},
        {"negative quantity, away from zero", Times, "0.0001", "-0.5", 4, {"-0.0001"}},
        {"at two decimals", Times, "2.675", "1", 2, {"2.68"}},
        {"negative at two decimals", Times, "-1.005", "1", 2, {"-1.01"}},
        {"at no decimals", Times, "2.5", "1", 0, {"3"}},
        {"negative at no decimals", Times, "-2.5", "1", 0, {"-3"}},
        {"below half at no decimals", Times, "2.4999", "1", 0, {"2"}},
        {"fractional quantity", Times, "80", "1.5", 2, {"120"}},
        {"the largest amount kept exactly", Times, "99999999999.9999", "1", 4, {"99999999999.9999"}},
        {"its negative", Times, "-99999999999.9999", "1", 4, {"-99999999999.9999"}},
        {"rounding up past it", Times, "99999999999.9999", "1", 2, {}},
        {"a product past it", Times, "1000000", "100000", 4, {}},
        {"a discount", AtPercent, "37.5", "80", 4, {"30"}},
        {"rounded once after the division", AtPercent, "0.0003", "50", 4, {"0.0002"}},
        {"a commission at two decimals", AtPercent, "33.35", "10", 2, {"3.34"}},
        {"a negative commission", AtPercent, "-33.35", "10", 2, {"-3.34"}},
        {"a rate past the limit", AtPercent, "99999999999.9999", "200", 4, {}},
        {"price worked back", Per, "100", "3", 2, {"33.33"}},
        {"negative price worked back", Per, "-100", "3", 2, {"-33.33"}},
        {"no quantity", Per, "100", "0", 2, {"0"}},
        {"a tiny quantity past the limit", Per, "99999999999", "0.0001", 2, {}},
        {"rate worked back", PercentOf, "20", "30", 2, {"66.67"}},
        {"rate of no whole", PercentOf, "20", "0", 2, {"0"}},
        {"100 among three", Shares, "100", "3", 2, {"33.33", "33.33", "33.34"}},
        {"-100 among three", Shares, "-100", "3", 2, {"-33.33", "-33.33", "-33.34"}},
        {"among two at no decimals", Shares, "5", "2", 0, {"3", "2"}},
        {"at four decimals", Shares, "1", "3", 4, {"0.3333", "0.3333", "0.3334"}},
        {"the remainder rounded too", Shares, "0.0105", "1", 2, {"0.01"}},
        {"none", Shares, "100", "0", 2, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Money a = amount(row.a);
        const Quantity b = Quantity::parse(QString::fromLatin1(row.b)).value_or(Quantity());
        std::vector<Money> got;
        // A refused result adds nothing, so it leaves the list empty and matches a row that
        // expects none.
        auto keep = [&](std::optional<Money> m) {
            if (m)
                got.push_back(*m);
        };
        switch (row.op) {
        case Times: keep(a.times(b, row.decimals)); break;
        case AtPercent: keep(a.atPercent(b, row.decimals)); break;
        case Per: keep(a.per(b, row.decimals)); break;
        case PercentOf:
            // The whole is money, so b is parsed again as an amount here. The rate comes back as a
            // Quantity; its units are carried over into a Money so that it can be compared in the
            // same list, with 66.67 as 666700 units.
            if (const std::optional<Quantity> rate = a.percentOf(amount(row.b), row.decimals))
                got.push_back(Money::fromUnits(rate->units()));
            break;
        case Shares:
            // The count is passed as a plain int, so the quantity's units are divided back to
            // whole ones: "3" gives 3.
            for (Money share : a.shares(int(b.units() / Quantity::unitsPerOne), row.decimals))
                got.push_back(share);
            break;
        }
        std::vector<Money> expected;
        for (const char* text : row.expected)
            expected.push_back(amount(text));
        // Comparing the whole lists also checks the number of shares and the place of the
        // remainder.
        EXPECT_EQ(got, expected);
    }
}

// A money cell's value is a Money in a variant: it reads back as itself and as its text.
TEST(Money, TravelsInAVariant)
{
    const QVariant held = amount("-1234.5").toVariant();
    EXPECT_EQ(Money::fromVariant(held), amount("-1234.5"));
    // QVariant can turn a custom type into text only through a registered conversion; without one
    // this would be an empty string.
    EXPECT_EQ(held.toString(), QStringLiteral("-1234.5"));
    EXPECT_EQ(Money::fromDouble(2.675, 2), amount("2.68"));
    EXPECT_EQ(Money::fromDouble(1.23456, 3), amount("1.235"));
    EXPECT_EQ(Money::fromDouble(0.12345, 3), amount("0.123"));  // one rounding, not 0.1235 then 0.124
}
