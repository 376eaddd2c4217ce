/*
 * Checks how a date and a closing day become an accounting period, written as year * 100 + month,
 * and how the closing day is read from the system settings. The calculation is tested without a
 * database, and its complaints about bad dates are caught by ScriptedDialogs. The ClosingDayTest
 * cases change the stored setting in an account set and read it back.
 */
#include "DocumentPeriod.h"

#include "AccountSetFixture.h"
#include "ScriptedDialogs.h"
#include "SqlCommand.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

// The date is a QVariant because the function takes dates, date-times and texts alike.
struct PeriodCase
{
    QVariant date;
    int closingDay;
    int period;
};

} // namespace

// The period of a document date: the closing day stays in its month, a day after it moves on,
// December into January of the next year; a closing day of 0 moves every date on.
TEST(DocumentPeriodTest, APeriodIsTheMonthUnlessTheDayIsPastTheClosingDay)
{
    // A closing day past the end of the month moves nothing: February 28 with 31 stays 202302. The
    // time of day does not count either, so 23:59:59 on the closing day is still in that month.
    const PeriodCase cases[] = {
        {QDate(2024, 12, 26), 25, 202501},
        {QDate(2024, 12, 25), 25, 202412},
        {QDate(2024, 3, 31), 31, 202403},
        {QDate(2024, 1, 1), 0, 202402},
        {QDate(2024, 1, 31), 0, 202402},
        {QDate(2023, 12, 1), 0, 202401},
        {QDate(2024, 2, 29), 28, 202403},
        {QDate(2024, 2, 29), 29, 202402},
        {QDate(2023, 2, 28), 31, 202302},
        {QDate(2024, 4, 30), 30, 202404},
        {QDate(2024, 5, 31), 30, 202406},
        {QDate(2024, 12, 31), 31, 202412},
        {QDate(2024, 12, 31), 30, 202501},
        {QDateTime(QDate(2024, 6, 25), QTime(23, 59, 59)), 25, 202406},
        {QStringLiteral("2024-06-26 08:00:00"), 25, 202407},
    };
    for (const PeriodCase& c : cases) {
        SCOPED_TRACE(c.date.toString().toStdString() + " closing day " + std::to_string(c.closingDay));
        EXPECT_EQ(dfGetDayKJ(c.date, c.closingDay), c.period);
    }
}

TEST(DocumentPeriodTest, AValueThatIsNoDateIsReportedAndGivesNoPeriod)
{
    // Records the messages instead of showing them; an empty QVariant is reported just like a text
    // that is no date.
    ScriptedDialogs dialogs;
    EXPECT_EQ(dfGetDayKJ(QStringLiteral("kein Datum"), 25), 0);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("dfGetDayKJ::")));
    EXPECT_EQ(dfGetDayKJ(QVariant(), 25), 0);
    EXPECT_EQ(dialogs.shown().size(), 2);
}

class ClosingDayTest : public AccountSetFixture
{
protected:
    void setClosingDay(const QString& value)
    {
        // Exactly one row must change, so the setting has to exist already; an update that hits
        // nothing would leave the old value under test.
        ASSERT_EQ(db().Command(QStringLiteral("UPDATE xt_accinformation SET item_value = :value"
                                              " WHERE system_code = 'system' AND item_code = 'jzdate'"))
                      .bind(QStringLiteral(":value"), value)
                      .Execute(),
                  1);
    }
};

TEST_P(ClosingDayTest, TheClosingDayIsTheWholeNumberOfTheSystemSetting)
{
    const struct {
        QString stored;
        int closingDay;
    } cases[] = {{QStringLiteral("25"), 25}, {QStringLiteral(" 5 "), 5}, {QString(), 0}, {QStringLiteral("月底"), 0}};
    for (const auto& c : cases) {
        setClosingDay(c.stored);
        EXPECT_EQ(closingDayOf(&system()), c.closingDay) << c.stored.toStdString();
    }
    // The deletion comes after the loop because setClosingDay updates the row and does not create
    // it.
    ASSERT_EQ(db().Command(QStringLiteral("DELETE FROM xt_accinformation WHERE system_code = 'system' AND item_code = 'jzdate'"))
                  .Execute(),
              1);
    EXPECT_EQ(closingDayOf(&system()), 0) << "no setting";
    EXPECT_EQ(closingDayOf(nullptr), 0);
}

GD_INSTANTIATE_DB_TEST(ClosingDayTest);
