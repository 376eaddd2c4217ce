/*
 * Checks how a repair order is audited and its audit cancelled, reading back the order's state,
 * auditor and audit date and the boxes shown. SetUp stores one unaudited order, 5, and the tests
 * move it on by audits or force its columns with UPDATE. Tests that call audit() go through the
 * whole run, where a blocked or failed cancellation ends with a second, closing box. Others call
 * clsQX itself and see just the class's own answer. The order in which a table's steps or cases
 * run matters, because they share the one row and the growing list of dialogs.
 */
#include "OrdersFixture.h"

#include "CheckAction.h"
#include "DialogService.h"
#include "OtherWorkstation.h"
#include "clsQX.h"
#include "mPub.h"

// The repair order's audit (clsQX and whatever else the standard rows register for 500005), run
// through the editor's audit run on rows the test writes.

namespace {

// A step refused for the order's state shows this one box and no closing failure box, unlike a
// cancellation blocked by later work, which shows at least two.
const QString NotAuditable = QStringLiteral("维修委托单审核：单据当前的状态不能审核，请刷新单据");
const QString NotCancellable = QStringLiteral("维修委托单审核：单据当前的状态不能取消审核，请刷新单据");

class RepairOrderAuditTest : public OrdersTest
{
protected:
    void SetUp() override
    {
        OrdersTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // test the insert would run on a fixture that is not ready.
        if (HasFatalFailure())
            return;
        // smark, sign and status are left to the column defaults. The tests count on these giving
        // 01, 0 and 填单, the same state a cancellation leaves.
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxdj (单据ID, progid, 维修单号) VALUES (5, 500005, 'WX0005')")));
    }

    DocState order() { return state(QStringLiteral("qxdj"), 5); }
};

TEST_P(RepairOrderAuditTest, AuditCancelAndAuditAgainEachRefusedWhenRepeated)
{
    // The steps are one sequence: each starts from the state the step before it left, so they
    // can't be reordered. Action 5, tried on an unaudited order, is refused with the
    // cancellation's text.
    const struct {
        int action;
        bool passes;
        DocState after;
        QString box;
    } steps[] = {
        {CheckActionAudit, true, {"02", 2, "已审核"}, {}},
        {CheckActionAudit, false, {"02", 2, "已审核"}, NotAuditable},
        {CheckActionCancel, true, {"01", 0, "填单"}, {}},
        {CheckActionCancel, false, {"01", 0, "填单"}, NotCancellable},
        {5, false, {"01", 0, "填单"}, NotCancellable},
        {CheckActionAudit, true, {"02", 2, "已审核"}, {}},
    };
    int step = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(step++);
        // The dialogs pile up over all steps, so each step compares with the count taken just
        // before it.
        const int shown = dialogs.shown().size();
        EXPECT_EQ(audit(RepairOrderProgram, 5, s.action), s.passes);
        EXPECT_EQ(order(), s.after);
        if (s.box.isEmpty()) {
            EXPECT_EQ(dialogs.shown().size(), shown);
        } else {
            ASSERT_EQ(dialogs.shown().size(), shown + 1);
            EXPECT_EQ(dialogs.last().text, s.box);
        }
        const bool audited = s.after.smark == QLatin1String("02");
        EXPECT_EQ(auditor(QStringLiteral("qxdj"), 5), audited ? adminName() : QString());
        // A cancelled order holds 1900-01-01 as its audit date and no auditor. An audit run across
        // midnight would fail the comparison with today.
        EXPECT_EQ(auditDate(QStringLiteral("qxdj"), 5), audited ? QDate::currentDate() : QDate(1900, 1, 1));
    }
}

// The audit writes sign whole; the cancellation clears every bit.
TEST_P(RepairOrderAuditTest, SignIsWrittenWhole)
{
    // smark is still 01, so the audit is accepted although sign is 18 (16 + 2). The result is 2,
    // which shows that bit 16 was overwritten and not kept.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE qxdj SET sign = 18 WHERE 单据ID = 5")));
    EXPECT_TRUE(audit(RepairOrderProgram, 5, CheckActionAudit));
    EXPECT_EQ(order(), (DocState{"02", 2, "已审核"}));
    // 162 is 128 + 32 + 2; the cancellation must leave 0, not just take off the 2.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE qxdj SET sign = 162 WHERE 单据ID = 5")));
    EXPECT_TRUE(audit(RepairOrderProgram, 5, CheckActionCancel));
    EXPECT_EQ(order(), (DocState{"01", 0, "填单"}));
}

TEST_P(RepairOrderAuditTest, CancellationIsRefusedWhileWorkFollowsTheOrder)
{
    // What blocks is a dispatch of this order, or a settlement or a 500012 requisition that
    // carries a number. The same rows with an empty number, a 500014 return or a dispatch of order
    // 6 let the cancellation pass.
    const struct {
        const char* what;
        QString row;
        QString box;  // empty: the row does not block
    } cases[] = {
        {"dispatched", QStringLiteral("INSERT INTO qxdjmxpg (派工ID, 汽修ID) VALUES (7, 5)"),
         QStringLiteral("该维修委托单已经派工，不能直接取消审核!")},
        {"an unaudited settlement", QStringLiteral("INSERT INTO qxjs (单据ID, 汽修ID, 结算单号) VALUES (9, 5, 'JS0009')"),
         QStringLiteral("该维修委托单存在有结算单[JS0009]，不能直接取消审核!")},
        {"a requisition", QStringLiteral("INSERT INTO jxcdj (单据ID, progID, 单据编号, 前置单据ID) VALUES (11, 500012, 'LL0011', 5)"),
         QStringLiteral("该维修委托单已经领料单[LL0011]，不能直接取消审核!")},
        {"a settlement without a number", QStringLiteral("INSERT INTO qxjs (单据ID, 汽修ID, 结算单号) VALUES (9, 5, '')"), {}},
        {"a requisition without a number",
         QStringLiteral("INSERT INTO jxcdj (单据ID, progID, 单据编号, 前置单据ID) VALUES (11, 500012, '', 5)"), {}},
        {"a requisition return", QStringLiteral("INSERT INTO jxcdj (单据ID, progID, 单据编号, 前置单据ID) VALUES (11, 500014, 'TL0011', 5)"), {}},
        {"a dispatch of another order", QStringLiteral("INSERT INTO qxdjmxpg (派工ID, 汽修ID) VALUES (7, 6)"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows of the case before would block this one too, so all three tables are emptied and
        // just the case's own row is present.
        for (const char* clear : {"DELETE FROM qxdjmxpg", "DELETE FROM qxjs", "DELETE FROM jxcdj"})
            ASSERT_TRUE(exec(QString::fromUtf8(clear)));
        ASSERT_TRUE(exec(c.row));
        // A case that passes leaves the order unaudited, so the audited state is written again
        // before each cancellation.
        ASSERT_TRUE(exec(QStringLiteral("UPDATE qxdj SET smark = '02', sign = 2, status = '已审核', 审核人 = 'admin' WHERE 单据ID = 5")));
        const int shown = dialogs.shown().size();
        EXPECT_EQ(audit(RepairOrderProgram, 5, CheckActionCancel), c.box.isEmpty());
        if (c.box.isEmpty()) {
            EXPECT_EQ(order(), (DocState{"01", 0, "填单"}));
            EXPECT_EQ(dialogs.shown().size(), shown);
        } else {
            EXPECT_EQ(order(), (DocState{"02", 2, "已审核"}));
            // The class's refusal comes first, at index shown, and the run's closing failure box
            // comes last.
            ASSERT_GE(dialogs.shown().size(), shown + 2);
            const ShownDialog& refusal = dialogs.shown().at(shown);
            EXPECT_EQ(refusal.text, c.box);
            EXPECT_EQ(refusal.title, QStringLiteral("操作提示"));
            EXPECT_EQ(refusal.icon, int(DialogService::Information));
            EXPECT_EQ(dialogs.last().text, QStringLiteral("审核数据维修委托单审核ver:0.0.0.1失败"));
        }
    }
}

// On the server: a settlement of the order is being saved on another workstation, which holds the
// order's row to test that it is audited. The cancellation locks that row itself before it looks
// for settlements (also when its caller locked nothing), so it waits, finds the settlement and is
// refused; the order stays audited under the settlement.
TEST_P(RepairOrderAuditTest, ACancellationWaitsForASettlementBeingSavedAndIsRefused)
{
    if (!isPg())
        GTEST_SKIP() << "the file database's write lock serialises the writers";
    ASSERT_TRUE(exec(QStringLiteral("UPDATE qxdj SET smark = '02', sign = 2, status = '已审核' WHERE 单据ID = 5")));
    OtherWorkstation saving(testDb().settings(),
                            {QStringLiteral("SELECT 单据ID FROM qxdj WHERE 单据ID = 5 FOR UPDATE"),
                             QStringLiteral("INSERT INTO qxjs (单据ID, 汽修ID, 结算单号) VALUES (9, 5, 'JS0009')")});
    ASSERT_EQ(saving.holding(), QString());
    // Calling the class without the run shows that the lock is taken by clsQX itself and not by
    // its caller.
    clsQX auditorObject;
    auditorObject.Init(&system(), nullptr);
    // A row lock lasts until its transaction ends, so the call needs one of its own; the rollback
    // lets the order go before the other workstation is asked for its result.
    ASSERT_TRUE(db().BeginTrans());
    EXPECT_FALSE(auditorObject.FHDj(5, RepairOrderProgram, adminName(), CheckActionCancel));
    db().RollbackTrans();
    bool waited = false;
    EXPECT_EQ(saving.finish(&waited), QString());
    EXPECT_TRUE(waited) << "the cancellation never waited on the order's lock";
    EXPECT_EQ(dialogs.last().text, QStringLiteral("该维修委托单存在有结算单[JS0009]，不能直接取消审核!"));
    EXPECT_EQ(order(), (DocState{"02", 2, "已审核"}));
}

// A read the cancellation asks before it lets the order go that fails is no answer of "nothing
// follows": the cancellation is refused with the database's own words, and the order stays audited.
TEST_P(RepairOrderAuditTest, CancellationIsRefusedWhenAReadOfWorkThatFollowsFails)
{
    // Renaming a table makes the read of it fail on either database. The class's critical box must
    // name that table, so each of the three reads is proved separately.
    for (const char* table : {"qxdjmxpg", "qxjs", "jxcdj"}) {
        SCOPED_TRACE(table);
        const QString name = QString::fromLatin1(table);
        ASSERT_TRUE(exec(QStringLiteral("UPDATE qxdj SET smark = '02', sign = 2, status = '已审核', 审核人 = 'admin' WHERE 单据ID = 5")));
        ASSERT_TRUE(exec(QStringLiteral("ALTER TABLE %1 RENAME TO %1_away").arg(name)));
        const int shown = dialogs.shown().size();
        EXPECT_FALSE(audit(RepairOrderProgram, 5, CheckActionCancel));
        EXPECT_EQ(order(), (DocState{"02", 2, "已审核"}));
        ASSERT_GE(dialogs.shown().size(), shown + 2);
        const ShownDialog& error = dialogs.shown().at(shown);
        EXPECT_TRUE(error.text.startsWith(QStringLiteral("FHDJ::")) && error.text.contains(name)) << error.text.toStdString();
        EXPECT_EQ(error.icon, int(DialogService::Critical));
        EXPECT_EQ(dialogs.last().text, QStringLiteral("审核数据维修委托单审核ver:0.0.0.1失败"));
        // The name is put back before the next table's turn, otherwise the next failure could come
        // from this table instead.
        ASSERT_TRUE(exec(QStringLiteral("ALTER TABLE %1_away RENAME TO %1").arg(name)));
    }
}

// Whether the order may take the step is no answer when its state can't be read: the auditor says
// it can't, with the database's words, and throws nothing out of the class.
TEST_P(RepairOrderAuditTest, AFailedReadOfTheStateSaysTheOrderCannotTakeTheStep)
{
    ASSERT_TRUE(exec(QStringLiteral("ALTER TABLE qxdj RENAME TO qxdj_away")));
    clsQX auditorObject;
    auditorObject.Init(&system(), nullptr);
    for (const int action : {CheckActionAudit, CheckActionCancel}) {
        SCOPED_TRACE(action);
        const int shown = dialogs.shown().size();
        // IsCanCheck is asked directly, so there is exactly one new box per action and no closing
        // box of the run.
        EXPECT_FALSE(auditorObject.IsCanCheck(RepairOrderProgram, 5, action));
        ASSERT_EQ(dialogs.shown().size(), shown + 1);
        EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("qxdj"))) << dialogs.last().text.toStdString();
        EXPECT_EQ(dialogs.last().icon, int(DialogService::Critical));
    }
}

// With logging off a failed write shows the database's own description in the critical box.
TEST_P(RepairOrderAuditTest, ADatabaseErrorShowsItsDescriptionWhenLoggingIsOff)
{
    // The server needs a trigger function, while the file database raises the error within the
    // trigger. Both refuse each UPDATE of qxdj with the same text, so the checks below are shared.
    if (isPg()) {
        ASSERT_TRUE(exec(QStringLiteral("CREATE FUNCTION qxdj_refuse() RETURNS trigger AS $$ BEGIN"
                                        " RAISE EXCEPTION '单据被锁定'; END $$ LANGUAGE plpgsql")));
        ASSERT_TRUE(exec(QStringLiteral("CREATE TRIGGER qxdj_refuse BEFORE UPDATE ON qxdj FOR EACH ROW EXECUTE FUNCTION qxdj_refuse()")));
    } else {
        ASSERT_TRUE(exec(QStringLiteral("CREATE TRIGGER qxdj_refuse BEFORE UPDATE ON qxdj BEGIN SELECT RAISE(ABORT, '单据被锁定'); END")));
    }
    clsQX auditorObject;
    auditorObject.Init(&system(), nullptr);
    EXPECT_FALSE(auditorObject.FHDj(5, RepairOrderProgram, adminName(), CheckActionAudit));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("单据被锁定"))) << dialogs.last().text.toStdString();
    EXPECT_EQ(dialogs.last().title, QStringLiteral("错误:"));
    EXPECT_EQ(dialogs.last().icon, int(DialogService::Critical));
    EXPECT_EQ(order(), (DocState{"01", 0, "填单"}));
}

TEST(StatusTextOfSignTest, TheHighestStateBitNamesTheOrder)
{
    // Bit 128 wins over 16, 16 over 2, and 2 over 32: 146 (128 + 16 + 2) reads 已出厂, 18 reads 已结算,
    // but 34 (32 + 2) reads 已审核 and not 已收款. Just 0 reads 填单; 1, 4 and 64 alone give an empty
    // text.
    const struct {
        qint64 sign;
        const char* text;
    } cases[] = {{144, "已出厂"}, {34, "已审核"}, {4, ""},       {0, "填单"},  {16, "已结算"},
                 {18, "已结算"},  {32, "已收款"}, {146, "已出厂"}, {1, ""}, {64, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(StatusTextOfSign(c.sign), QString::fromUtf8(c.text)) << c.sign;
}

} // namespace

// The TEST_P cases run once they are instantiated here; StatusTextOfSignTest is a plain TEST and
// needs no database.
GD_INSTANTIATE_DB_TEST(RepairOrderAuditTest);
