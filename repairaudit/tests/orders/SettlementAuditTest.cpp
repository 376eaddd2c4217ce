#include "OrdersFixture.h"

#include "CheckAction.h"
#include "DatabaseError.h"
#include "OtherWorkstation.h"
#include "clsJS.h"

// The settlement's audit: clsJS stamps the settlement, clsJSToQx marks its repair order settled
// (bit 16) or takes the settled and released bits off again; one run, so a refusal of either
// leaves nothing of the other.

namespace {

const QString Collected = QStringLiteral("该结算单已经收款，请先取消收款!");
const QString Claimed = QStringLiteral("该结算单已经填有索赔单，请先删除索赔单!");
const QString SettledAlready = QStringLiteral("选中的维修委托单已经结算，不能再次结算，请检查!");

class SettlementAuditTest : public OrdersTest
{
protected:
    void SetUp() override
    {
        OrdersTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* sql : {
                 "INSERT INTO qxdj (单据ID, progid, smark, sign, status) VALUES (5, 500005, '02', 2, '已审核')",
                 "INSERT INTO qxjs (单据ID, progid, 结算单号, 汽修ID) VALUES (9, 500013, 'JS0009', 5)",
                 "INSERT INTO qxjsmx (单据明细ID, 单据ID, 汽修明细ID) VALUES (91, 9, 0)",
                 "INSERT INTO qxjsmx (单据明细ID, 单据ID, 汽修明细ID) VALUES (92, 9, 0)",
             })
            ASSERT_TRUE(exec(QString::fromUtf8(sql)));
    }

    DocState settlement(int id = 9) { return state(QStringLiteral("qxjs"), id); }
    DocState order() { return state(QStringLiteral("qxdj"), 5); }
};

TEST_P(SettlementAuditTest, AuditCancelAndAuditAgainMoveTheRepairOrderWithIt)
{
    const struct {
        int action;
        bool passes;
        DocState settlement;
        DocState order;
        QString box;
    } steps[] = {
        {CheckActionAudit, true, {"02", 1, "已审核"}, {"02", 18, "已结算"}, {}},
        {CheckActionAudit, false, {"02", 1, "已审核"}, {"02", 18, "已结算"},
         QStringLiteral("车辆结算单审核：单据当前的状态不能审核，请刷新单据")},
        {CheckActionCancel, true, {"01", 0, "填单"}, {"02", 2, "已审核"}, {}},
        {CheckActionCancel, false, {"01", 0, "填单"}, {"02", 2, "已审核"},
         QStringLiteral("车辆结算单审核：单据当前的状态不能取消审核，请刷新单据")},
        {CheckActionAudit, true, {"02", 1, "已审核"}, {"02", 18, "已结算"}, {}},
    };
    int step = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(step++);
        const int shown = dialogs.shown().size();
        EXPECT_EQ(audit(SettlementProgram, 9, s.action), s.passes);
        EXPECT_EQ(settlement(), s.settlement);
        EXPECT_EQ(order(), s.order);
        EXPECT_EQ(dialogs.shown().size(), shown + (s.box.isEmpty() ? 0 : 1));
        if (!s.box.isEmpty()) {
            EXPECT_EQ(dialogs.last().text, s.box);
        }
    }
    EXPECT_EQ(auditor(QStringLiteral("qxjs"), 9), adminName());
}

TEST_P(SettlementAuditTest, CancellingTakesTheSettledAndReleasedBitsOff)
{
    const struct {
        qint64 orderSign;
        DocState after;
    } cases[] = {
        {18, {"02", 2, "已审核"}},
        {146, {"02", 2, "已审核"}},
        {16, {"02", 0, "填单"}},
        {2, {"02", 2, "已审核"}},    // neither bit: the sign stays, its status is written
        {130, {"02", 2, "已审核"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orderSign);
        ASSERT_TRUE(exec(QStringLiteral("UPDATE qxdj SET sign = %1, status = '' WHERE 单据ID = 5").arg(c.orderSign)));
        ASSERT_TRUE(exec(QStringLiteral("UPDATE qxjs SET smark = '02', sign = 1 WHERE 单据ID = 9")));
        EXPECT_TRUE(audit(SettlementProgram, 9, CheckActionCancel));
        EXPECT_EQ(order(), c.after);
        EXPECT_EQ(settlement(), (DocState{"01", 0, "填单"}));
    }
}

TEST_P(SettlementAuditTest, CancellationIsRefusedAfterCollectionOrAClaim)
{
    const struct {
        qint64 sign;
        const char* claim;
        QString box;
    } cases[] = {
        {5, nullptr, Collected},
        {9, nullptr, Collected},
        {1, "INSERT INTO qxspmx (单据明细ID, 单据ID, 前置单据ID) VALUES (31, 3, 92)", Claimed},
        {1, "INSERT INTO qxspmx (单据明细ID, 单据ID, 前置单据ID) VALUES (31, 3, 93)", {}},  // another settlement's line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sign);
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM qxspmx")));
        if (c.claim) {
            ASSERT_TRUE(exec(QString::fromUtf8(c.claim)));
        }
        ASSERT_TRUE(exec(QStringLiteral("UPDATE qxjs SET smark = '02', status = '已审核', sign = %1 WHERE 单据ID = 9").arg(c.sign)));
        ASSERT_TRUE(exec(QStringLiteral("UPDATE qxdj SET sign = 18, status = '已结算' WHERE 单据ID = 5")));
        const int shown = dialogs.shown().size();
        EXPECT_EQ(audit(SettlementProgram, 9, CheckActionCancel), c.box.isEmpty());
        if (c.box.isEmpty()) {
            EXPECT_EQ(settlement(), (DocState{"01", 0, "填单"}));
            EXPECT_EQ(order(), (DocState{"02", 2, "已审核"}));
            continue;
        }
        ASSERT_GE(dialogs.shown().size(), shown + 1);
        EXPECT_EQ(dialogs.shown().at(shown).text, c.box);
        EXPECT_EQ(dialogs.shown().at(shown).title, QStringLiteral("操作提示"));
        EXPECT_EQ(settlement(), (DocState{"02", c.sign, "已审核"}));
        EXPECT_EQ(order(), (DocState{"02", 18, "已结算"}));
    }
}

// clsJSToQx runs after clsJS: its refusal of an order settled already rolls clsJS's stamp back.
TEST_P(SettlementAuditTest, ASecondSettlementOfASettledOrderLeavesNothing)
{
    ASSERT_TRUE(exec(QStringLiteral("UPDATE qxdj SET sign = 18, status = '已结算' WHERE 单据ID = 5")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxjs (单据ID, progid, 结算单号, 汽修ID, sign) VALUES (10, 500013, 'JS0010', 5, 4)")));
    EXPECT_FALSE(audit(SettlementProgram, 10, CheckActionAudit));
    ASSERT_GE(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown().at(0).text, SettledAlready);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("审核数据结算单审核修改维修单状态ver:0.0.0.1失败"));
    EXPECT_EQ(settlement(10), (DocState{"01", 4, "填单"}));
    EXPECT_EQ(auditor(QStringLiteral("qxjs"), 10), QString());
    EXPECT_EQ(order(), (DocState{"02", 18, "已结算"}));
}

TEST_P(SettlementAuditTest, TheAuditWritesSignOneWholeAndASettlementWithoutOrderChangesNoOrder)
{
    ASSERT_TRUE(exec(QStringLiteral("UPDATE qxjs SET sign = 12, 汽修ID = 0 WHERE 单据ID = 9")));
    EXPECT_TRUE(audit(SettlementProgram, 9, CheckActionAudit));
    EXPECT_EQ(settlement(), (DocState{"02", 1, "已审核"}));
    EXPECT_EQ(order(), (DocState{"02", 2, "已审核"}));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Two workstations audit one settlement at once: the run locks the header row first, waits for
// the other's commit and then finds the settlement audited, so the order is settled once.
TEST_P(SettlementAuditTest, TwoWorkstationsCannotBothAuditOneSettlement)
{
    if (!isPg())
        GTEST_SKIP() << "the file database's write lock serialises the writers";
    OtherWorkstation other(testDb().settings(),
                           {QStringLiteral("SELECT 单据ID FROM qxjs WHERE 单据ID = 9 FOR UPDATE"),
                            QStringLiteral("UPDATE qxjs SET smark = '02', sign = 1, status = '已审核' WHERE 单据ID = 9"),
                            QStringLiteral("UPDATE qxdj SET sign = sign + 16, status = '已结算' WHERE 单据ID = 5")});
    ASSERT_EQ(other.holding(), QString());
    EXPECT_FALSE(audit(SettlementProgram, 9, CheckActionAudit));
    bool waited = false;
    EXPECT_EQ(other.finish(&waited), QString());
    EXPECT_TRUE(waited) << "the run did not wait for the other workstation's lock";
    EXPECT_EQ(dialogs.last().text, QStringLiteral("车辆结算单审核：单据当前的状态不能审核，请刷新单据"));
    EXPECT_EQ(order(), (DocState{"02", 18, "已结算"}));
}

// Two settlements of one repair order audited at once: the order's row is shared by both, so the
// second waits for the first's commit, reads the order settled and is refused with nothing left;
// the sign holds the settled bit once and no other bit.
TEST_P(SettlementAuditTest, TwoSettlementsOfOneOrderAuditedAtOnceSettleItOnce)
{
    if (!isPg())
        GTEST_SKIP() << "the file database's write lock serialises the writers";
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxjs (单据ID, progid, 结算单号, 汽修ID) VALUES (10, 500013, 'JS0010', 5)")));
    OtherWorkstation other(testDb().settings(),
                           {QStringLiteral("SELECT 单据ID FROM qxjs WHERE 单据ID = 10 FOR UPDATE"),
                            QStringLiteral("UPDATE qxjs SET smark = '02', sign = 1, status = '已审核' WHERE 单据ID = 10"),
                            QStringLiteral("SELECT sign FROM qxdj WHERE 单据ID = 5 FOR UPDATE"),
                            QStringLiteral("UPDATE qxdj SET sign = sign + 16, status = '已结算' WHERE 单据ID = 5")});
    ASSERT_EQ(other.holding(), QString());
    EXPECT_FALSE(audit(SettlementProgram, 9, CheckActionAudit));
    bool waited = false;
    EXPECT_EQ(other.finish(&waited), QString());
    EXPECT_TRUE(waited) << "the audit did not wait for the other workstation";
    EXPECT_TRUE(dialogs.texts().contains(SettledAlready)) << dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(order(), (DocState{"02", 18, "已结算"}));
    EXPECT_EQ(settlement(9), (DocState{"01", 0, "填单"}));
    EXPECT_EQ(settlement(10), (DocState{"02", 1, "已审核"}));
}

// On the server: a claim of one of the settlement's lines is being saved on another workstation,
// which holds the settlement's row to test that it is audited. The cancellation locks that row
// itself before it looks for claims (also when its caller locked nothing), so it waits, finds the
// claim and is refused.
TEST_P(SettlementAuditTest, ACancellationWaitsForAClaimBeingSavedAndIsRefused)
{
    if (!isPg())
        GTEST_SKIP() << "the file database's write lock serialises the writers";
    ASSERT_TRUE(exec(QStringLiteral("UPDATE qxjs SET smark = '02', sign = 1, status = '已审核' WHERE 单据ID = 9")));
    OtherWorkstation claiming(testDb().settings(),
                              {QStringLiteral("SELECT 单据ID FROM qxjs WHERE 单据ID = 9 FOR UPDATE"),
                               QStringLiteral("INSERT INTO qxspmx (单据明细ID, 单据ID, 前置单据ID) VALUES (31, 3, 92)")});
    ASSERT_EQ(claiming.holding(), QString());
    clsJS auditorObject;
    auditorObject.Init(&system(), nullptr);
    ASSERT_TRUE(db().BeginTrans());
    EXPECT_FALSE(auditorObject.FHDj(9, SettlementProgram, adminName(), CheckActionCancel));
    db().RollbackTrans();
    bool waited = false;
    EXPECT_EQ(claiming.finish(&waited), QString());
    EXPECT_TRUE(waited) << "the cancellation never waited on the settlement's lock";
    EXPECT_EQ(dialogs.last().text, Claimed);
    EXPECT_EQ(settlement(), (DocState{"02", 1, "已审核"}));
}

// Another workstation holds the settlement (on the server its row, on the file database the
// file's write lock) and does not let go: the audit's cancellation waits its bound and is then told
// so in the database's own words, not as a fault of the program, with the settlement as it was.
TEST_P(SettlementAuditTest, ACancellationThatWaitedOutAnotherWorkstationIsToldSo)
{
    ASSERT_TRUE(exec(QStringLiteral("UPDATE qxjs SET smark = '02', sign = 1, status = '已审核' WHERE 单据ID = 9")));
    ConnectionSettings shop = testDb().settings();
    if (isPg())
        shop.options += QStringLiteral(" options='-c lock_timeout=200'");
    else
        shop.busyTimeoutMs = 200;
    ASSERT_TRUE(db().openWith(shop)) << db().Errors().Description().toStdString();
    const QString hold = QStringLiteral("UPDATE qxjs SET 备注 = '别处' WHERE 单据ID = 9");
    if (isPg()) {
        std::promise<void> letGo;
        OtherWorkstation holder(
            testDb().settings(),
            [hold](Database& other) { return other.Command(hold).Execute() == 1 ? QString() : other.Errors().Description(); },
            [back = letGo.get_future().share()](Database&) {
                back.wait();
                return QString();
            });
        ASSERT_EQ(holder.holding(), QString());
        EXPECT_FALSE(audit(SettlementProgram, 9, CheckActionCancel));
        letGo.set_value();
        bool waited = false;
        EXPECT_EQ(holder.finish(&waited), QString());
    } else {
        Database other;
        ASSERT_TRUE(other.openWith(testDb().settings()) && other.BeginTrans()) << other.Errors().Description().toStdString();
        ASSERT_EQ(other.Command(hold).Execute(), 1);
        EXPECT_FALSE(audit(SettlementProgram, 9, CheckActionCancel));
        other.RollbackTrans();
    }
    EXPECT_EQ(dialogs.last().text, isPg() ? DatabaseError::lockWaitText() : DatabaseError::busyText());
    EXPECT_EQ(settlement(), (DocState{"02", 1, "已审核"}));
}

} // namespace

GD_INSTANTIATE_DB_TEST(SettlementAuditTest);
