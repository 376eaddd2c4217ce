#include "ScheduleFixture.h"

#include "CheckAction.h"
#include "DialogService.h"
#include "OtherWorkstation.h"

// The maintenance schedule (pdmcar_by) as audits and cancellations of repair orders leave it, with
// the question about a maintenance done early answered by the script.

namespace {

const QString Tail = QStringLiteral(" 有一次保养要做，此次维修算作保养的提前吗？") + QChar(13)
                     + QStringLiteral("(选择是，将不再提醒做保养；选择否，到期后仍会提醒做保养)");

// Vehicle 7 came in on 2025-03-01 at 56200 km (order 1). Its repair items: the oil change (line 11,
// flagged as a maintenance, next one on 2025-09-01), the air filter (line 12, not flagged) and the
// wheel alignment (line 13, flagged, next on 2025-06-01); line 14 is a part. Due rows are open for
// the oil change (1), the air filter (2, due at 08:30) and the part (3); vehicle 8 has one of its own (4).
class MaintenanceScheduleTest : public ScheduleFixture
{
protected:
    void SetUp() override
    {
        ScheduleFixture::SetUp();
        if (HasFatalFailure())
            return;
        execAll({
            "INSERT INTO pdmcpml (产品ID, 物品编码, 物品名称, 规格) VALUES (1, 'BY001', '更换机油', '5W-30')",
            "INSERT INTO pdmcpml (产品ID, 物品编码, 物品名称, 规格) VALUES (2, 'BY002', '更换空滤', '纸芯')",
            "INSERT INTO pdmcpml (产品ID, 物品编码, 物品名称, 规格) VALUES (3, 'PJ001', '机油滤清器', '')",
            "INSERT INTO pdmcpml (产品ID, 物品编码, 物品名称, 规格) VALUES (4, 'BY004', '四轮定位', '')",
            "INSERT INTO qxdj (单据ID, progid, 维修单号, 车牌ID, 送修日期, 公里数)"
            " VALUES (1, 500005, 'WX1', 7, '2025-03-01 09:00:00', '56200')",
            line(11, 1, 0, 1, 1, "2025-09-01"),
            line(12, 1, 0, 2, 0, "1900-01-01"),
            line(13, 1, 0, 4, 1, "2025-06-01"),
            line(14, 1, 1, 3, 0, "1900-01-01"),
            due(1, 7, 1, "2025-04-01 00:00:00"),
            due(2, 7, 2, "2025-05-01 08:30:00"),
            due(3, 7, 3, "2025-05-01 00:00:00"),
            due(4, 8, 4, "2025-05-01 00:00:00"),
        });
    }

    static QString line(int id, int order, int kind, int product, int flagged, const char* next)
    {
        return QStringLiteral("INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 是否保养, 保养日期)"
                              " VALUES (%1, %2, %3, %4, 1, %5, '%6 00:00:00')")
            .arg(id)
            .arg(order)
            .arg(kind)
            .arg(product)
            .arg(flagged)
            .arg(QLatin1String(next));
    }

    // An open row scheduled by line 900 of an earlier order.
    static QString due(int id, int vehicle, int product, const char* dueDate)
    {
        return QStringLiteral("INSERT INTO pdmcar_by (id, 车牌ID, 保养项目ID, 上次保养日期, 上次公里数, 上次汽修明细ID,"
                              " 预计保养日期, sign) VALUES (%1, %2, %3, '2024-09-01 00:00:00', '48000', 900, '%4', 0)")
            .arg(id)
            .arg(vehicle)
            .arg(product)
            .arg(QLatin1String(dueDate));
    }

    // Every schedule row: its id when the fixture wrote it (a new row shows 0), vehicle, item,
    // 上次保养日期, 上次公里数, 上次汽修明细ID, 预计保养日期, 实际保养日期, 汽修明细ID, 汽修ID, sign.
    QStringList schedule()
    {
        return rows(QStringLiteral("SELECT CASE WHEN id <= 4 THEN id ELSE 0 END, 车牌ID, 保养项目ID, 上次保养日期, 上次公里数,"
                                   " 上次汽修明细ID, 预计保养日期, 实际保养日期, 汽修明细ID, 汽修ID, sign FROM pdmcar_by"
                                   " ORDER BY 车牌ID, 保养项目ID, sign DESC, 上次汽修明细ID, 汽修明细ID, id"));
    }

    // 保养ID of the lines of order 1.
    QStringList links() { return rows(QStringLiteral("SELECT 保养ID FROM qxdjmx WHERE 单据ID = 1 ORDER BY 单据明细ID")); }

    QStringList questions() const
    {
        QStringList texts;
        for (const ShownDialog& box : dialogs.shown()) {
            EXPECT_EQ(box.buttons, int(DialogService::YesNo)) << box.text.toStdString();
            EXPECT_EQ(box.icon, int(DialogService::Information)) << box.text.toStdString();
            texts << box.text;
        }
        return texts;
    }

    // The schedule of the fixture with order 1 audited, the oil change counted as its due row done.
    static QStringList audited()
    {
        return {
            "1|7|1|2024-09-01|48000|900|2025-04-01|2025-03-01 09:00:00|11|1|1",
            "0|7|1|2025-03-01 09:00:00|56200|11|2025-09-01|1900-01-01|0|0|0",
            "2|7|2|2024-09-01|48000|900|2025-05-01 08:30:00|1900-01-01|0|0|0",
            "3|7|3|2024-09-01|48000|900|2025-05-01|1900-01-01|0|0|0",
            "0|7|4|1900-01-01||0|1900-01-01|2025-03-01 09:00:00|13|1|1",
            "0|7|4|2025-03-01 09:00:00|56200|13|2025-06-01|1900-01-01|0|0|0",
            "4|8|4|2024-09-01|48000|900|2025-05-01|1900-01-01|0|0|0",
        };
    }
};

struct ScheduleStep
{
    const char* what;
    int action;
    QList<int> answers;
    QStringList questions;
    QStringList schedule;  // empty: as the fixture wrote it
    QStringList links;
};

TEST_P(MaintenanceScheduleTest, AuditCancelAndAuditAgain)
{
    const QString oil = QStringLiteral("更换机油 5W-30 在 2025-04-01") + Tail;
    const QString filter = QStringLiteral("更换空滤 纸芯 在 2025-05-01 08:30:00") + Tail;
    const QStringList fixture = schedule();
    const ScheduleStep steps[] = {
        {"audit: the oil change counts as its due row done early, the air filter does not",
         CheckActionAudit, {DialogService::Yes, DialogService::No}, {oil, filter}, audited(), {"1", "0", "0", "0"}},
        {"cancel: the due row is open again and the rows the audit added are gone; the link stays",
         CheckActionCancel, {}, {}, fixture, {"1", "0", "0", "0"}},
        {"audit again: no question for the linked line", CheckActionAudit, {DialogService::No}, {filter}, audited(),
         {"1", "0", "0", "0"}},
    };
    for (const ScheduleStep& s : steps) {
        SCOPED_TRACE(s.what);
        for (int answer : s.answers)
            dialogs.answer(answer);
        const int before = int(dialogs.shown().size());
        EXPECT_TRUE(run(OrderProgram, 1, s.action)) << dialogs.last().text.toStdString();
        EXPECT_EQ(questions().mid(before), s.questions);
        EXPECT_EQ(schedule(), s.schedule);
        EXPECT_EQ(links(), s.links);
    }
}

// The mended cancellation: a row order 1 scheduled that order 2 has since done is order 2's record
// of the maintenance (its line's 保养ID names it) and stays when order 1's audit is cancelled.
TEST_P(MaintenanceScheduleTest, CancelKeepsADueRowThatALaterOrderHasDone)
{
    execAll({"INSERT INTO qxdj (单据ID, progid, 维修单号, 车牌ID, 送修日期, 公里数)"
             " VALUES (2, 500005, 'WX2', 7, '2025-08-20 10:00:00', '61000')",
             line(21, 2, 0, 1, 0, "1900-01-01")});
    dialogs.answer(DialogService::Yes).answer(DialogService::No);
    ASSERT_TRUE(run(OrderProgram, 1, CheckActionAudit));
    dialogs.answer(DialogService::Yes);
    ASSERT_TRUE(run(OrderProgram, 2, CheckActionAudit));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("更换机油 5W-30 在 2025-09-01") + Tail);
    const QString doneByOrder2 = QStringLiteral("0|7|1|2025-03-01 09:00:00|56200|11|2025-09-01|2025-08-20 10:00:00|21|2|1");
    ASSERT_TRUE(schedule().contains(doneByOrder2)) << schedule().join(QLatin1Char('\n')).toStdString();

    ASSERT_TRUE(run(OrderProgram, 1, CheckActionCancel));
    EXPECT_EQ(schedule(), (QStringList{
                              doneByOrder2,
                              "1|7|1|2024-09-01|48000|900|2025-04-01|1900-01-01|0|0|0",
                              "2|7|2|2024-09-01|48000|900|2025-05-01 08:30:00|1900-01-01|0|0|0",
                              "3|7|3|2024-09-01|48000|900|2025-05-01|1900-01-01|0|0|0",
                              "4|8|4|2024-09-01|48000|900|2025-05-01|1900-01-01|0|0|0",
                          }));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM qxdjmx INNER JOIN pdmcar_by ON pdmcar_by.id = qxdjmx.保养ID"
                                    " WHERE qxdjmx.单据明细ID = 21 AND pdmcar_by.汽修ID = 2")),
              QStringLiteral("1"));
}

// Order 1 does the oil change's due row on another workstation while order 2 of the same vehicle is
// audited here: order 2 waits for it, finds the row done, asks nothing and links nothing, so the
// row stays order 1's record.
TEST_P(MaintenanceScheduleTest, TwoOrdersAuditedAtOnceDoADueRowOnce)
{
    if (!isPg())
        GTEST_SKIP() << "the file database's write lock serialises the writers";
    execAll({"INSERT INTO qxdj (单据ID, progid, 维修单号, 车牌ID, 送修日期, 公里数)"
             " VALUES (2, 500005, 'WX2', 7, '2025-03-02 10:00:00', '56300')",
             line(21, 2, 0, 1, 0, "1900-01-01")});
    OtherWorkstation other(testDb().settings(),
                           {QStringLiteral("SELECT 单据ID FROM qxdj WHERE 单据ID = 1 FOR UPDATE"),
                            QStringLiteral("SELECT id FROM pdmcar_by WHERE 车牌ID = 7 AND 保养项目ID = 1 AND sign = 0 ORDER BY id"
                                           " FOR UPDATE"),
                            QStringLiteral("UPDATE qxdjmx SET 保养ID = 1 WHERE 单据明细ID = 11"),
                            QStringLiteral("UPDATE pdmcar_by SET 实际保养日期 = '2025-03-01 09:00:00', 汽修明细ID = 11,"
                                           " 汽修ID = 1, sign = 1 WHERE id = 1")});
    ASSERT_EQ(other.holding(), QString());
    EXPECT_TRUE(run(OrderProgram, 2, CheckActionAudit)) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
    bool waited = false;
    EXPECT_EQ(other.finish(&waited), QString());
    EXPECT_TRUE(waited) << "the audit did not wait for the other workstation";
    EXPECT_EQ(questions(), QStringList());
    EXPECT_EQ(rows(QStringLiteral("SELECT 汽修明细ID, 汽修ID, sign FROM pdmcar_by WHERE id = 1")), QStringList{"11|1|1"});
    EXPECT_EQ(scalar(QStringLiteral("SELECT 保养ID FROM qxdjmx WHERE 单据明细ID = 21")), QStringLiteral("0"));
}

// Audit run twice without a cancellation between: the second run asks about the items the first
// one scheduled and schedules every flagged line once more.
TEST_P(MaintenanceScheduleTest, AuditTwiceSchedulesTwice)
{
    dialogs.answer(DialogService::Yes).answer(DialogService::No);
    ASSERT_TRUE(run(OrderProgram, 1, CheckActionAudit));
    dialogs.answer(DialogService::No).answer(DialogService::No);
    ASSERT_TRUE(run(OrderProgram, 1, CheckActionAudit));
    EXPECT_EQ(questions().mid(2), (QStringList{QStringLiteral("更换空滤 纸芯 在 2025-05-01 08:30:00") + Tail,
                                               QStringLiteral("四轮定位  在 2025-06-01") + Tail}));
    EXPECT_EQ(rows(QStringLiteral("SELECT 上次汽修明细ID, COUNT(*) FROM pdmcar_by WHERE sign = 0 AND 上次汽修明细ID IN (11, 13)"
                                  " GROUP BY 上次汽修明细ID ORDER BY 上次汽修明细ID")),
              (QStringList{"11|2", "13|2"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT 汽修明细ID, COUNT(*) FROM pdmcar_by WHERE sign = 1"
                                  " GROUP BY 汽修明细ID ORDER BY 汽修明细ID")),
              (QStringList{"11|1", "13|2"}));
}

// Two open rows of one item: one question, about the first of them; Yes links the row of the date
// asked about, its time of day included.
TEST_P(MaintenanceScheduleTest, OneQuestionForTwoOpenRowsOfAnItem)
{
    ASSERT_TRUE(exec(due(5, 7, 2, "2025-04-15 00:00:00")));
    dialogs.answer(DialogService::No).answer(DialogService::Yes);
    ASSERT_TRUE(run(OrderProgram, 1, CheckActionAudit));
    EXPECT_EQ(questions(), (QStringList{QStringLiteral("更换机油 5W-30 在 2025-04-01") + Tail,
                                        QStringLiteral("更换空滤 纸芯 在 2025-05-01 08:30:00") + Tail}));
    EXPECT_EQ(links(), (QStringList{"0", "2", "0", "0"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT id, 汽修明细ID, 汽修ID, sign FROM pdmcar_by WHERE 保养项目ID = 2 ORDER BY id")),
              (QStringList{"2|12|1|1", "5|0|0|0"}));
}

// A write the database refuses shows its description alone, and the run rolls back whole: the link
// the question made goes too.
TEST_P(MaintenanceScheduleTest, ARefusedWriteShowsTheDatabasesTextAndNothingStays)
{
    if (isPg()) {
        execAll({"CREATE FUNCTION schedule_locked() RETURNS trigger LANGUAGE plpgsql AS"
                 " $$ BEGIN RAISE EXCEPTION '保养计划已锁定'; END $$",
                 "CREATE TRIGGER schedule_locked BEFORE INSERT ON pdmcar_by FOR EACH ROW EXECUTE FUNCTION schedule_locked()"});
    } else {
        execAll({"CREATE TRIGGER schedule_locked BEFORE INSERT ON pdmcar_by BEGIN SELECT RAISE(ABORT, '保养计划已锁定'); END"});
    }
    const QStringList before = schedule();
    dialogs.answer(DialogService::Yes).answer(DialogService::No);
    EXPECT_FALSE(run(OrderProgram, 1, CheckActionAudit));
    ASSERT_EQ(dialogs.shown().size(), 4);
    const ShownDialog& refusal = dialogs.shown().at(2);
    EXPECT_TRUE(refusal.text.contains(QStringLiteral("保养计划已锁定"))) << refusal.text.toStdString();
    EXPECT_FALSE(refusal.text.startsWith(QStringLiteral("FHDJ::")));
    EXPECT_EQ(refusal.buttons, int(DialogService::OKOnly));
    EXPECT_EQ(refusal.icon, 0);
    EXPECT_EQ(refusal.title, DialogService::applicationTitle());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("审核数据维修单审核修改保养状态ver:0.0.0.1失败"));
    EXPECT_EQ(schedule(), before);
    EXPECT_EQ(links(), (QStringList{"0", "0", "0", "0"}));
}

} // namespace

GD_INSTANTIATE_DB_TEST(MaintenanceScheduleTest);
