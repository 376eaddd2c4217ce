#include "FollowUpFixture.h"

#include <memory>

#include "DialogService.h"
#include "ICheckUI.h"
#include "OtherWorkstation.h"

// The audit of a follow-up visit closes it as visited or refused and plans the further visit it
// asks for; cancelling reopens it and removes the further visit while nobody worked on it.

namespace {

struct Visit
{
    int refused = 0;
    int further = 0;
    const char* date = "1900-01-01 00:00:00";
    int department = 0;
    const char* subject = "";
};

class FollowUpVisitAuditTest : public FollowUpFixture
{
protected:
    // Visit 201 of settlement 101, planned for the customer service desk, filled in as given.
    void visit(const Visit& v)
    {
        exec(QStringLiteral("DELETE FROM qxhf"));
        // New ids count on from the visits there are.
        exec(QStringLiteral("DELETE FROM xt_ids"));
        exec(QStringLiteral("INSERT INTO qxhf (回访ID, progid, 结算ID, 汽修ID, 结算日期, smark, sign, status, 回访编号,"
                            " 计划回访日期, 联系状态, 拜访主题, 部门ID, 是否拒绝回访, 是否需下次回访, 下次回访日期,"
                            " 下次回访部门ID, 下次回访主题) VALUES (201, 500032, 101, 11, '2024-05-03 14:20:00', '01', 0,"
                            " '未回访', '00000201', '2024-05-10 00:00:00', '已联系', '保养后回访', 4, :refused, :further,"
                            " :date, :department, :subject)"),
             {{QStringLiteral(":refused"), v.refused},
              {QStringLiteral(":further"), v.further},
              {QStringLiteral(":date"), QString::fromLatin1(v.date)},
              {QStringLiteral(":department"), v.department},
              {QStringLiteral(":subject"), QString::fromUtf8(v.subject)}});
    }
    // The visit's state: smark, sign, status, auditor, done, further wanted, its department and
    // subject, the further visit's id.
    QString state(qint64 id = 201)
    {
        return rows(QStringLiteral("SELECT smark, sign, status, 审核人, 是否回访完成, 是否需下次回访, 下次回访部门ID,"
                                   " 下次回访主题, 下次回访ID FROM qxhf WHERE 回访ID = :id"),
                    {{QStringLiteral(":id"), id}})
            .value(0);
    }
    // Every other visit, as planned.
    QStringList furtherVisits()
    {
        return rows(QStringLiteral("SELECT 回访ID, progid, 结算ID, 汽修ID, 结算日期, smark, sign, status, 回访编号,"
                                   " 计划回访日期, 联系状态, 拜访主题, 部门ID FROM qxhf WHERE 回访ID <> 201 ORDER BY 回访ID"));
    }
    QString auditedOn()
    {
        return ValueConverter::ToText(scalar(QStringLiteral("SELECT 审核日期 FROM qxhf WHERE 回访ID = 201")));
    }
};

TEST_P(FollowUpVisitAuditTest, TheAuditClosesTheVisitAndPlansTheFurtherOne)
{
    const QString planned = QStringLiteral("|500032|101|11|2024-05-03 14:20:00|01|0|未回访|");
    struct Case
    {
        const char* name;
        Visit visit;
        const char* state;
        QStringList further;
    };
    const Case cases[] = {
        {"refused", {1, 1, "2024-08-01 00:00:00", 1, "二次回访"}, "02|64|拒绝|admin|0|0|1|二次回访|0", {}},
        {"visited", {0, 0}, "02|32|已回访|admin|1|0|0||0", {}},
        {"visited, further visit planned", {0, 1, "2024-08-01 00:00:00", 1, "二次回访"},
         "02|32|已回访|admin|1|1|1|二次回访|202",
         {QStringLiteral("202") + planned + QStringLiteral("00000202|2024-08-01 00:00:00|未联系|二次回访|1")}},
        {"further visit by this one's department and subject", {0, 1, "2024-08-01 00:00:00", 0, ""},
         "02|32|已回访|admin|1|1|4|保养后回访|202",
         {QStringLiteral("202") + planned + QStringLiteral("00000202|2024-08-01 00:00:00|未联系|保养后回访|4")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        visit(c.visit);
        ASSERT_TRUE(audit(FollowUpProgram, 201)) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(state(), QString::fromUtf8(c.state));
        EXPECT_EQ(furtherVisits(), c.further);
        EXPECT_TRUE(auditedOn().startsWith(QString::number(QDate::currentDate().year()))) << auditedOn().toStdString();
    }
}

// A further visit asked for without its date is refused; the run takes the visit's own closing back.
TEST_P(FollowUpVisitAuditTest, AFurtherVisitWithoutDateIsRefusedAndNothingStays)
{
    for (const char* date : {"1900-01-01 00:00:00", "1899-12-31 00:00:00"}) {
        SCOPED_TRACE(date);
        visit({0, 1, date, 1, "二次回访"});
        EXPECT_FALSE(audit(FollowUpProgram, 201));
        EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("需要下次回访的，请输入下次回访日期!")));
        EXPECT_EQ(state(), QStringLiteral("01|0|未回访||0|1|1|二次回访|0"));
        EXPECT_TRUE(furtherVisits().isEmpty());
    }
}

TEST_P(FollowUpVisitAuditTest, AnIdBeyondEightDigitsFailsTheAuditAndNothingStays)
{
    visit({0, 1, "2024-08-01 00:00:00", 1, "二次回访"});
    exec(QStringLiteral("INSERT INTO qxhf (回访ID, progid, 结算ID, sign) VALUES (99999999, 500032, 900, 32)"));
    EXPECT_FALSE(audit(FollowUpProgram, 201));
    EXPECT_TRUE(dialogs.texts().filter(QStringLiteral("FHDJ::")).size() == 1) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(state(), QStringLiteral("01|0|未回访||0|1|1|二次回访|0"));
    EXPECT_EQ(furtherVisits().size(), 1) << "only the row that held the largest id";
}

TEST_P(FollowUpVisitAuditTest, CancellingReopensTheVisitWhileTheFurtherOneIsNotDone)
{
    struct Case
    {
        const char* name;
        Visit visit;
        int furtherSign;  // what happened to the further visit meanwhile
        bool passes;
        const char* state;
        int furtherLeft;
    };
    const Case cases[] = {
        {"further visit not done", {0, 1, "2024-08-01 00:00:00", 1, "二次回访"}, 0, true, "01|0|未回访||1|1|1|二次回访|202", 0},
        {"further visit made", {0, 1, "2024-08-01 00:00:00", 1, "二次回访"}, 32, false, "02|32|已回访|admin|1|1|1|二次回访|202", 1},
        {"further visit refused", {0, 1, "2024-08-01 00:00:00", 1, "二次回访"}, 64, false, "02|32|已回访|admin|1|1|1|二次回访|202", 1},
        {"no further visit", {0, 0}, 0, true, "01|0|未回访||1|0|0||0", 0},
        {"refused visit", {1, 1, "2024-08-01 00:00:00", 1, "二次回访"}, 0, true, "01|0|未回访||0|0|1|二次回访|0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        visit(c.visit);
        ASSERT_TRUE(audit(FollowUpProgram, 201));
        exec(QStringLiteral("UPDATE qxhf SET sign = :sign WHERE 回访ID <> 201"), {{QStringLiteral(":sign"), c.furtherSign}});
        EXPECT_EQ(audit(FollowUpProgram, 201, 1), c.passes);
        if (!c.passes) {
            EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("下次回访已做，本次回访不能再取消审核!")));
        }
        EXPECT_EQ(state(), QString::fromUtf8(c.state));
        EXPECT_EQ(furtherVisits().size(), c.furtherLeft);
        if (c.passes) {
            EXPECT_EQ(auditedOn().left(10), QStringLiteral("1900-01-01"));
        }
    }
}

// The further visit is audited on another workstation while this one's audit is cancelled: the
// cancel waits for it, finds it visited and is refused, so a visited further visit is never removed.
TEST_P(FollowUpVisitAuditTest, ACancelWaitsForTheFurtherVisitsAuditAndKeepsIt)
{
    if (!isPg())
        GTEST_SKIP() << "the file database's write lock serialises the writers";
    visit({0, 1, "2024-08-01 00:00:00", 1, "二次回访"});
    ASSERT_TRUE(audit(FollowUpProgram, 201));
    OtherWorkstation other(testDb().settings(),
                           {QStringLiteral("SELECT 回访ID FROM qxhf WHERE 回访ID = 202 FOR UPDATE"),
                            QStringLiteral("UPDATE qxhf SET smark = '02', sign = 32, status = '已回访' WHERE 回访ID = 202")});
    ASSERT_EQ(other.holding(), QString());
    EXPECT_FALSE(audit(FollowUpProgram, 201, 1));
    bool waited = false;
    EXPECT_EQ(other.finish(&waited), QString());
    EXPECT_TRUE(waited) << "the cancel did not wait for the other workstation";
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("下次回访已做，本次回访不能再取消审核!")))
        << dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(state(), QStringLiteral("02|32|已回访|admin|1|1|1|二次回访|202"));
    EXPECT_EQ(rows(QStringLiteral("SELECT 回访ID, sign FROM qxhf WHERE 回访ID <> 201")), QStringList{QStringLiteral("202|32")});
}

// Audit, cancel, audit again: the second audit plans a new further visit and links that one.
TEST_P(FollowUpVisitAuditTest, AuditingAgainPlansANewFurtherVisit)
{
    visit({0, 1, "2024-08-01 00:00:00", 1, "二次回访"});
    ASSERT_TRUE(audit(FollowUpProgram, 201));
    ASSERT_TRUE(audit(FollowUpProgram, 201, 1));
    ASSERT_TRUE(audit(FollowUpProgram, 201));
    EXPECT_EQ(state(), QStringLiteral("02|32|已回访|admin|1|1|1|二次回访|203"));
    EXPECT_EQ(rows(QStringLiteral("SELECT 回访ID, 回访编号 FROM qxhf WHERE 回访ID <> 201")),
              QStringList{QStringLiteral("203|00000203")});
}

// A visit whose row is gone is refused by the auditor itself, both ways; the document test lets
// an audit only from the filled state and a cancellation only from the audited one.
TEST_P(FollowUpVisitAuditTest, TheAuditorTestsTheVisitItIsGiven)
{
    std::unique_ptr<QObject> object(ClassRegistry::instance().create(QStringLiteral("repairaudit.clsHF")));
    auto* auditor = qobject_cast<ICheckUI*>(object.get());
    ASSERT_NE(auditor, nullptr);
    auditor->Init(&system(), nullptr);
    EXPECT_EQ(auditor->Description(), QStringLiteral("客户回访审核"));
    for (int action : {0, 1}) {
        EXPECT_FALSE(auditor->Check(FollowUpProgram, 999, action));
        EXPECT_EQ(dialogs.last().text, QStringLiteral("数据出现异常!"));
        EXPECT_EQ(dialogs.last().title, QStringLiteral("操作提示"));
    }
    visit({});
    struct Case
    {
        const char* smark;
        int action;
        bool can;
    };
    for (const Case& c : {Case{"01", 0, true}, Case{"01", 1, false}, Case{"02", 0, false}, Case{"02", 1, true},
                          Case{"02", 5, true}}) {
        exec(QStringLiteral("UPDATE qxhf SET smark = :m"), {{QStringLiteral(":m"), QString::fromLatin1(c.smark)}});
        EXPECT_EQ(auditor->IsCanCheck(FollowUpProgram, 201, c.action), c.can) << c.smark << " " << c.action;
    }
    EXPECT_FALSE(auditor->IsCanCheck(FollowUpProgram, 999, 0));
}

GD_INSTANTIATE_DB_TEST(FollowUpVisitAuditTest);

} // namespace
