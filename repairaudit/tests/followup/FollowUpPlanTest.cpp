#include "FollowUpFixture.h"

#include "ConnectionSettings.h"
#include "Button2.h"
#include "DialogService.h"
#include "OtherWorkstation.h"
#include "frmHF.h"

#include <QTest>

#include <algorithm>

// The audit of a settlement that asks for a follow-up plans its first visit through the plan
// dialog; cancelling the audit removes the plan while nobody has worked on it. Every case runs
// through the editor's audit run, after the settlement's own auditor (a stand-in here).

namespace {

class FollowUpPlanTest : public FollowUpFixture
{
protected:
    static QString planned()
    {
        return QStringLiteral("SELECT 回访ID, progid, 结算ID, 汽修ID, 结算日期, smark, sign, status, 回访编号, 计划回访日期,"
                              " 联系状态, 拜访主题, 部门ID FROM qxhf WHERE 结算ID = :s ORDER BY 回访ID");
    }
    QStringList plans(int settlement = 101)
    {
        return rows(planned(), {{QStringLiteral(":s"), settlement}});
    }
    QString settlementMark(int settlement = 101)
    {
        return ValueConverter::ToText(
            scalar(QStringLiteral("SELECT smark FROM qxjs WHERE 单据ID = :s"), {{QStringLiteral(":s"), settlement}}));
    }
    int modalsShown() const
    {
        int count = 0;
        for (const ShownDialog& shown : dialogs.shown())
            count += shown.kind == ShownDialog::ModalWindow ? 1 : 0;
        return count;
    }
};

TEST_P(FollowUpPlanTest, TheAuditPlansTheFirstVisitFromTheTemplate)
{
    answerPlan();
    ASSERT_TRUE(audit(SettlementProgram, 101)) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(found, (QStringList{ValueConverter::ShortDate(QDate(2024, 5, 10)), QStringLiteral("客服部"),
                                  QStringLiteral("保养后回访")}));
    EXPECT_EQ(ValueConverter::ToId(foundDepartmentId), 4);
    EXPECT_EQ(plans(), (QStringList{QStringLiteral("1|500032|101|11|2024-05-03 14:20:00|01|0|未回访|00000001|"
                                                   "2024-05-10 00:00:00|未联系|保养后回访|4")}));
    EXPECT_EQ(settlementMark(), QStringLiteral("02"));
}

// What the clerk types is what the plan holds, every value bound.
TEST_P(FollowUpPlanTest, ThePlanHoldsWhatTheClerkTyped)
{
    struct Case
    {
        const char* date;
        const char* department;
        const char* subject;
        const char* row;
    };
    const Case cases[] = {
        {"2024-06-01", "机修车间", "检查刹车效果", "2024-06-01 00:00:00|机修车间|检查刹车效果|1"},
        {"2024-05-20", "", "x' or '1'='1", "2024-05-20 00:00:00||x' or '1'='1|0"},
        {"2024-05-21", "客服部", "", "2024-05-21 00:00:00|客服部||4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subject);
        exec(QStringLiteral("DELETE FROM qxhf"));
        exec(QStringLiteral("UPDATE qxjs SET smark = '01' WHERE 单据ID = 101"));
        answerPlan(QString::fromUtf8(c.date), QString::fromUtf8(c.department), QString::fromUtf8(c.subject));
        ASSERT_TRUE(audit(SettlementProgram, 101)) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(rows(QStringLiteral("SELECT A.计划回访日期, B.部门名称, A.拜访主题, A.部门ID FROM qxhf A"
                                      " LEFT JOIN pdmbm B ON A.部门ID = B.部门ID WHERE A.结算ID = 101")),
                  QStringList{QString::fromUtf8(c.row)});
    }
}

TEST_P(FollowUpPlanTest, ASettlementWithoutFollowUpPassesUntouched)
{
    for (int action : {int(CheckActionAudit), 1}) {
        ASSERT_TRUE(audit(SettlementProgram, 102, action));
        EXPECT_EQ(modalsShown(), 0);
        EXPECT_TRUE(plans(102).isEmpty());
    }
}

// The dialog is part of the audit: closing it without an answer refuses the settlement's audit,
// and the audit run takes back what the settlement's own auditor wrote before it.
TEST_P(FollowUpPlanTest, ACancelledPlanRollsTheWholeAuditBack)
{
    cancelPlan();
    EXPECT_FALSE(audit(SettlementProgram, 101));
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("结算单选择了回访，需要输入回访内容!")));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("审核数据结算写入回访单ver:0.0.0.1失败"));
    EXPECT_EQ(settlementMark(), QStringLiteral("01"));
    EXPECT_TRUE(plans().isEmpty());
    EXPECT_FALSE(db().InTransaction());
}

TEST_P(FollowUpPlanTest, ASettlementGoneWhileThePlanWasAskedForIsRefused)
{
    dialogs.onModal([this](QWidget* window) {
        exec(QStringLiteral("DELETE FROM qxjs WHERE 单据ID = 101"));
        QTest::mouseClick(qobject_cast<frmHF*>(window)->button(0), Qt::LeftButton);
    });
    EXPECT_FALSE(audit(SettlementProgram, 101));
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("数据出现异常!")));
    EXPECT_TRUE(plans().isEmpty());
    EXPECT_EQ(settlementMark(), QStringLiteral("01")) << "the settlement comes back with the rollback";
}

// The settlement's follow-up is known by the settlement it came from: auditing again after a
// cancellation that kept a visited plan plans no second first visit.
TEST_P(FollowUpPlanTest, ASettlementWithItsVisitAlreadyPlannedGetsNoSecond)
{
    answerPlan();
    ASSERT_TRUE(audit(SettlementProgram, 101));
    exec(QStringLiteral("UPDATE qxhf SET sign = 32, smark = '02', status = '已回访' WHERE 结算ID = 101"));
    ASSERT_TRUE(audit(SettlementProgram, 101, 1));
    EXPECT_EQ(plans().size(), 1) << "a visited plan stays";
    answerPlan();
    ASSERT_TRUE(audit(SettlementProgram, 101)) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT 回访ID, sign FROM qxhf WHERE 结算ID = 101")), QStringList{QStringLiteral("1|32")});
    EXPECT_EQ(settlementMark(), QStringLiteral("02"));
}

TEST_P(FollowUpPlanTest, CancellingRemovesThePlanWhileNobodyWorkedOnIt)
{
    struct Case
    {
        const char* name;
        int sign;  // of the settlement's plan; -1: none
        int followUp;
        int left;
    };
    const Case cases[] = {
        {"not visited", 0, 1, 0},
        {"visited", 32, 1, 1},
        {"refused", 64, 1, 1},
        {"no plan", -1, 1, 0},
        {"follow-up no longer asked for", 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("DELETE FROM qxhf"));
        exec(QStringLiteral("UPDATE qxjs SET smark = '02', sign = 1, 是否回访 = :f WHERE 单据ID = 101"),
             {{QStringLiteral(":f"), c.followUp}});
        if (c.sign >= 0)
            exec(QStringLiteral("INSERT INTO qxhf (回访ID, progid, 结算ID, 汽修ID, sign) VALUES (7, 500032, 101, 11, :sign)"),
                 {{QStringLiteral(":sign"), c.sign}});
        EXPECT_TRUE(audit(SettlementProgram, 101, 1)) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(plans().size(), c.left);
        EXPECT_EQ(settlementMark(), QStringLiteral("01"));
    }
    EXPECT_EQ(modalsShown(), 0);
}

// The plan is visited on another workstation while the settlement's audit is cancelled: the cancel
// waits for it and keeps the visit it finds made.
TEST_P(FollowUpPlanTest, ACancelWaitsForAVisitOfThePlanAndKeepsIt)
{
    if (!isPg())
        GTEST_SKIP() << "the file database's write lock serialises the writers";
    exec(QStringLiteral("UPDATE qxjs SET smark = '02', sign = 1, 是否回访 = 1 WHERE 单据ID = 101"));
    exec(QStringLiteral("INSERT INTO qxhf (回访ID, progid, 结算ID, 汽修ID, sign) VALUES (7, 500032, 101, 11, 0)"));
    OtherWorkstation other(testDb().settings(),
                           {QStringLiteral("SELECT 回访ID FROM qxhf WHERE 回访ID = 7 FOR UPDATE"),
                            QStringLiteral("UPDATE qxhf SET smark = '02', sign = 32, status = '已回访' WHERE 回访ID = 7")});
    ASSERT_EQ(other.holding(), QString());
    EXPECT_TRUE(audit(SettlementProgram, 101, 1)) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
    bool waited = false;
    EXPECT_EQ(other.finish(&waited), QString());
    EXPECT_TRUE(waited) << "the cancel did not wait for the other workstation";
    EXPECT_EQ(rows(QStringLiteral("SELECT 回访ID, sign FROM qxhf")), QStringList{QStringLiteral("7|32")});
    EXPECT_EQ(settlementMark(), QStringLiteral("01"));
}

// The follow-up number is the id in eight characters; an id that needs more is a failure of the
// audit, reported, and nothing of the run stays.
TEST_P(FollowUpPlanTest, AnIdBeyondEightDigitsFailsTheAudit)
{
    exec(QStringLiteral("INSERT INTO qxhf (回访ID, progid, 结算ID, sign) VALUES (99999999, 500032, 900, 0)"));
    answerPlan();
    EXPECT_FALSE(audit(SettlementProgram, 101));
    const QList<ShownDialog>& shown = dialogs.shown();
    auto failure = std::find_if(shown.begin(), shown.end(),
                                [](const ShownDialog& d) { return d.text.startsWith(QLatin1String("FHDJ::")); });
    ASSERT_NE(failure, shown.end()) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(failure->text.contains(QLatin1String("100000000")));
    EXPECT_EQ(failure->icon, int(DialogService::Critical));
    EXPECT_EQ(failure->title, QStringLiteral("错误:"));
    EXPECT_TRUE(plans().isEmpty());
    EXPECT_EQ(settlementMark(), QStringLiteral("01"));
}

// A settlement without a date has none to plan from: the clerk is told while the dialog loads,
// and the audit fails when the plan is saved.
TEST_P(FollowUpPlanTest, ASettlementWithoutDateFailsThePlan)
{
    exec(QStringLiteral("UPDATE qxjs SET 结算日期 = NULL WHERE 单据ID = 101"));
    answerPlan(QStringLiteral("2024-06-01"));
    EXPECT_FALSE(audit(SettlementProgram, 101));
    const QStringList texts = dialogs.texts();
    EXPECT_TRUE(texts.value(0).startsWith(QLatin1String("LoadData::"))) << texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(texts.filter(QStringLiteral("FHDJ::")).size(), 1) << texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(plans().isEmpty());
    EXPECT_EQ(settlementMark(), QStringLiteral("01"));
}

// The plan dialog is asked inside the audit's one transaction: on the file database another
// workstation's write waits out its busy time and fails while the clerk is planning, and the
// audit commits when the plan is saved.
TEST_P(FollowUpPlanTest, WhileThePlanIsAskedOtherWritersOfTheFileDatabaseWait)
{
    if (isPg())
        GTEST_SKIP() << "the server locks the rows written, not the database";
    ConnectionSettings settings = testDb().settings();
    settings.busyTimeoutMs = 200;
    Database other;
    ASSERT_TRUE(other.openWith(settings)) << other.Errors().Description().toStdString();
    bool busy = false;
    dialogs.onModal([&](QWidget* window) {
        EXPECT_LT(other.Command(QStringLiteral("UPDATE pdmbm SET 部门名称 = '机修一车间' WHERE 部门ID = 1")).Execute(), 0);
        busy = other.Errors().isBusy();
        QTest::mouseClick(qobject_cast<frmHF*>(window)->button(0), Qt::LeftButton);
    });
    ASSERT_TRUE(audit(SettlementProgram, 101)) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(busy) << other.Errors().Description().toStdString();
    EXPECT_EQ(plans().size(), 1);
    EXPECT_EQ(other.Command(QStringLiteral("UPDATE pdmbm SET 部门名称 = '机修一车间' WHERE 部门ID = 1")).Execute(), 1)
        << "the write goes through once the audit committed";
}

GD_INSTANTIATE_DB_TEST(FollowUpPlanTest);

} // namespace
