/*
 * Checks the report of vehicle maintenance falling due against a real account set. The fixture
 * signs in on a fixed work date and stores one customer, one car and one maintenance item; each
 * test adds due rows, then calls Init and Refresh on a fresh report and reads its grid back as
 * text. The tests cover which rows are chosen and in what order, the reading of a long result in
 * parts, and what the host hears when the query fails.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>

#include "AccountSetFixture.h"
#include "AppInfo.h"
#include "Database.h"
#include "LogLevel.h"
#include "RecordingHost.h"
#include "SqlCommand.h"
#include "VSFlexGrid.h"
#include "vqAlert_By.h"

namespace {

constexpr int AlertProgram = 500033;

// The maintenance schedule of one vehicle, signed in on 2025-03-15.
class DueReportTest : public AccountSetFixture
{
protected:
    void SetUp() override
    {
        // The base fixture has to come first, since it provides the database used below. A fatal
        // assertion inside it leaves that function alone, hence the explicit check before going
        // on.
        AccountSetFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(signIn(adminName(), adminPassword()));
        // The limit is counted from this date, so the results don't depend on the day the tests
        // run.
        system().AppInfo()->setLoginDate(QDate(2025, 3, 15));
        // The three rows hang together by id: car 1 belongs to customer 1, and addDue refers to
        // car 1 and item 1.
        for (const char* sql : {
                 "INSERT INTO pdmwldw (往来ID, 联系类型ID, 公司编号, 公司名称, 联系人, 电话号码) VALUES (1, 2, 'C001', '张伟', '张伟', '13900000001')",
                 "INSERT INTO pdmcar (ID, 车牌号, 往来ID) VALUES (1, '浙A10001', 1)",
                 "INSERT INTO pdmcpml (产品ID, 物品编码, 物品名称, 规格) VALUES (1, 'BY001', '机油', '小保养')"})
            ASSERT_TRUE(exec(QString::fromUtf8(sql)));
    }

    // A sign of 0 is an open item and 1 a done one. The date is bound as a QDateTime, so its time
    // of day reaches the database too.
    void addDue(int id, const QDateTime& due, int sign)
    {
        ASSERT_EQ(db().Command(QStringLiteral("INSERT INTO pdmcar_by (id, 车牌ID, 保养项目ID, 上次公里数, 预计保养日期, sign) "
                                              "VALUES (:id, 1, 1, '1000', :due, :sign)"))
                      .bind(QStringLiteral("id"), id)
                      .bind(QStringLiteral("due"), due)
                      .bind(QStringLiteral("sign"), sign)
                      .Execute(),
                  1);
    }
    QStringList listed(const vqAlert_By& report) const
    {
        QStringList rows;
        VSFlexGrid* grid = report.grid();
        // Covers the rows the grid has read so far, which for a long report may be fewer than
        // those matched.
        for (int row = grid->FixedRows(); row < grid->Rows(); ++row)
            rows << grid->TextMatrix(row, vqAlert_By::ColDue) + QLatin1Char(' ') + grid->TextMatrix(row, vqAlert_By::ColPlate)
                        + QLatin1Char(' ') + grid->TextMatrix(row, vqAlert_By::ColPhone);
        return rows;
    }
};

// The limit is the work date plus the reminder days, whole days: an item due on the limit day is
// listed whatever its time, the next day's is not, overdue ones are, done ones never.
TEST_P(DueReportTest, ListsOpenItemsDueUpToTheLimitDayWhateverTheirTime)
{
    // A missing setting, zero and a negative number all fall back to 15 days; 30 is taken as it
    // is.
    const struct
    {
        const char* byyj;  // nullptr: no setting
        int days;
    } settings[] = {{nullptr, 15}, {"0", 15}, {"-3", 15}, {"30", 30}};
    const QDate work(2025, 3, 15);
    for (const auto& setting : settings) {
        SCOPED_TRACE(setting.byyj ? setting.byyj : "missing");
        // The ids 1 to 5 are used again for each setting, so the previous rows must go first.
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM pdmcar_by")));
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM xt_accinformation WHERE system_code='COP' AND item_code='byyj'")));
        if (setting.byyj) {
            ASSERT_TRUE(exec(QStringLiteral("INSERT INTO xt_accinformation (system_code, item_code, item_value) VALUES ('COP', 'byyj', '%1')")
                                 .arg(QString::fromLatin1(setting.byyj))));
        }
        // With 15 days the limit is 2025-03-30, with 30 days 2025-04-14. Item 5, due on
        // 2025-04-04, falls between the two.
        const QDate limit = work.addDays(setting.days);
        addDue(1, QDateTime(work.addDays(-20), QTime(0, 0)), 0);      // overdue
        addDue(2, QDateTime(limit, QTime(15, 30)), 0);                // on the limit day, with a time
        addDue(3, QDateTime(limit.addDays(1), QTime(0, 0)), 0);       // the day after it
        addDue(4, QDateTime(work.addDays(-5), QTime(0, 0)), 1);       // done
        addDue(5, QDateTime(work.addDays(20), QTime(0, 0)), 0);       // within 30 days, past 15

        vqAlert_By report;
        RecordingHost host;
        host.watch(&report);
        ASSERT_TRUE(report.Init(&system(), AlertProgram));
        EXPECT_EQ(report.findChild<QLabel*>(QStringLiteral("lbl(1)"))->text(),
                  QString::number(setting.days) + QStringLiteral("天内保养到期提醒"));
        ASSERT_TRUE(report.Refresh());
        // Rows come by due date, earliest first, and show the date without its time: 2025-02-23,
        // then 2025-04-04 under the 30-day setting, then the limit day.
        QStringList expected{work.addDays(-20).toString(Qt::ISODate) + QStringLiteral(" 浙A10001 13900000001")};
        if (setting.days == 30)
            expected << work.addDays(20).toString(Qt::ISODate) + QStringLiteral(" 浙A10001 13900000001");
        expected << limit.toString(Qt::ISODate) + QStringLiteral(" 浙A10001 13900000001");
        EXPECT_EQ(listed(report), expected);
        EXPECT_EQ(host.last("Message"), (QVariantList{QString()}));
        EXPECT_FALSE(report.Clear());
    }
}

// A long report is read a screen at a time: the rows read later look like the first ones, and the
// print holds every row.
TEST_P(DueReportTest, ALongReportShowsItsFirstRowsAndReadsTheRestAsNeeded)
{
    constexpr int Items = 600;
    const QDate work(2025, 3, 15);
    ASSERT_TRUE(db().BeginTrans());
    // Integer division pairs the items: 1 and 2 fall one day back, 599 and 600 fall 300 days back.
    for (int i = 1; i <= Items; ++i)
        addDue(i, QDateTime(work.addDays(-(i + 1) / 2), QTime(8, 30)), 0);  // two items each day
    ASSERT_TRUE(db().CommitTrans());
    QStringList expected;
    // Counting down gives the earliest date first. The two items of a day yield the same text, so
    // their order between themselves doesn't matter.
    for (int i = Items; i >= 1; --i)
        expected << work.addDays(-(i + 1) / 2).toString(Qt::ISODate) + QStringLiteral(" 浙A10001 13900000001");

    vqAlert_By report;
    ASSERT_TRUE(report.Init(&system(), AlertProgram));
    ASSERT_TRUE(report.Refresh());
    VSFlexGrid* grid = report.grid();
    EXPECT_EQ(grid->MatchedRows(), Items);
    EXPECT_LT(grid->Rows() - grid->FixedRows(), Items) << "every row was read before the first screen";
    // Printing makes the grid read its remaining rows, which is why the full list can be compared
    // right after it.
    ASSERT_TRUE(report.DoPrint(false));
    EXPECT_EQ(listed(report), expected);
    QFile print(report.ReturnPrintName());
    ASSERT_TRUE(print.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(print.readAll()).count(QStringLiteral("浙A10001")), Items);
}

TEST_P(DueReportTest, AFailedReadIsReportedAndTheGridKeepsOnlyItsTitles)
{
    addDue(1, QDateTime(QDate(2025, 3, 1), QTime(0, 0)), 0);
    vqAlert_By report;
    RecordingHost host;
    host.watch(&report);
    ASSERT_TRUE(report.Init(&system(), AlertProgram));
    // A good refresh first puts a row in the grid, so the empty grid below shows that the failed
    // one removed it.
    ASSERT_TRUE(report.Refresh());
    EXPECT_EQ(listed(report).size(), 1);
    ASSERT_TRUE(exec(QStringLiteral("ALTER TABLE pdmcar_by RENAME TO pdmcar_by_gone")));
    EXPECT_FALSE(report.Refresh());
    const QVariantList error = host.last("ErrMessage");
    ASSERT_EQ(error.size(), 3);
    EXPECT_TRUE(error.at(0).toString().startsWith(QStringLiteral("vqAlery_by-->IRptUI_Refresh::")));
    EXPECT_EQ(error.at(1), LogLevelError);
    EXPECT_EQ(error.at(2), QStringLiteral("汽车保养提醒"));
    EXPECT_TRUE(listed(report).isEmpty());
    ASSERT_TRUE(exec(QStringLiteral("ALTER TABLE pdmcar_by_gone RENAME TO pdmcar_by")));
}

GD_INSTANTIATE_DB_TEST(DueReportTest);

} // namespace
