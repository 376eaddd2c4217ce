/*
 * Runs order audits on the demonstration data and compares the maintenance rows in pdmcar_by
 * before and after. SetUp applies that data on top of the schedule fixture, and scheduleOf gives a
 * vehicle's rows as texts in a fixed order, so whole lists can be compared.
 */
#include "ScheduleFixture.h"

#include "CheckAction.h"
#include "DialogService.h"
#include "SchemaBuilder.h"

// The maintenance schedule of the demonstration account set: the filled order asks its question,
// and the audited order's schedule rows are the ones its audit writes.

namespace {

class DemoScheduleTest : public ScheduleFixture
{
protected:
    void SetUp() override
    {
        ScheduleFixture::SetUp();
        if (HasFatalFailure())
            return;
        SchemaBuilder builder(db());
        ASSERT_TRUE(builder.applyDemo()) << builder.lastError().toStdString();
    }

    // The schedule rows of a vehicle, without their ids.
    QStringList scheduleOf(int vehicle)
    {
        // Closed rows (sign 1) sort before open ones (sign 0) of the same item.
        return rows(QStringLiteral("SELECT 保养项目ID, 上次保养日期, 上次公里数, 上次汽修明细ID, 预计保养日期, 实际保养日期,"
                                   " 汽修明细ID, 汽修ID, sign FROM pdmcar_by WHERE 车牌ID = %1"
                                   " ORDER BY 保养项目ID, sign DESC, 上次汽修明细ID")
                        .arg(vehicle));
    }
};

TEST_P(DemoScheduleTest, TheFilledOrderAsksAboutTheDueOilChange)
{
    // The answer must be set before the run, which asks its question while it is auditing.
    dialogs.answer(DialogService::Yes);
    ASSERT_TRUE(run(OrderProgram, 1, CheckActionAudit)) << dialogs.last().text.toStdString();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("更换机油机滤 小保养 在 2025-03-10 有一次保养要做，此次维修算作保养的提前吗？")
                                       + QChar(13) + QStringLiteral("(选择是，将不再提醒做保养；选择否，到期后仍会提醒做保养)"));
    // Yes closes the due row with the order's date and line, and opens the next one: 2025-03-01
    // plus six months gives 2025-09-01.
    EXPECT_EQ(scheduleOf(1), (QStringList{
                                 "1|2024-09-10|48600|0|2025-03-10|2025-03-01 09:00:00|1|1|1",
                                 "1|2025-03-01 09:00:00|56200|1|2025-09-01|1900-01-01|0|0|0",
                             }));
}

TEST_P(DemoScheduleTest, TheAuditedOrderHoldsWhatItsAuditWrites)
{
    // The demonstration's own rows are the expected value: cancelling removes both, and the second
    // audit must write them again alike.
    const QStringList demo = scheduleOf(4);
    ASSERT_EQ(demo.size(), 2);
    ASSERT_TRUE(run(OrderProgram, 5, CheckActionCancel)) << dialogs.last().text.toStdString();
    EXPECT_EQ(scheduleOf(4), QStringList());
    ASSERT_TRUE(run(OrderProgram, 5, CheckActionAudit)) << dialogs.last().text.toStdString();
    EXPECT_EQ(scheduleOf(4), demo);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
}

} // namespace

GD_INSTANTIATE_DB_TEST(DemoScheduleTest);
