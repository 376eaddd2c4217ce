#include "StockAuditFixture.h"

#include "OtherWorkstation.h"

// Parts leave or come back into stock against a repair order only while it is not settled: the
// requisition's audit run asks the settled-order gate itself, under the order's lock, whoever
// started the run (the form after its own consent, or a list), and whatever a settlement did to
// the order since.

namespace {

const QString NoAudit = QStringLiteral("维修委托单已经结算，不能审核领料单!");
const QString NoCancel = QStringLiteral("维修委托单已经结算，不能取消审核领料单!");

class SettledOrderGateTest : public StockAuditFixture
{
protected:
    void settledMayChange(const char* value)
    {
        ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_billattribute SET text='%1' WHERE progid=500012"
                                        " AND caption='结算后仍可操作领料单'")
                             .arg(QString::fromUtf8(value))));
    }
    void orderSign(qint64 sign) { ASSERT_TRUE(exec(QStringLiteral("UPDATE qxdj SET sign=%1 WHERE 单据ID=900").arg(sign))); }
};

// One after the other, on both backends: the order's sign as a settlement left it when the run
// starts. A refused run leaves the requisition and the order's lines as they were.
TEST_P(SettledOrderGateTest, TheRunRefusesWhatTheOrdersSettlementForbids)
{
    const struct {
        const char* what;
        int action;       // 0 audits, 1 cancels an audited requisition
        qint64 sign;
        const char* setting;
        QString refusal;  // empty: the run passes
    } table[] = {
        {"audit, settled", 0, 18, "0", NoAudit},
        {"audit, released", 0, 130, "0", NoAudit},
        {"audit, settled, allowed by the program", 0, 18, "1", {}},
        {"cancel, settled", 1, 18, "0", NoCancel},
        {"cancel, released", 1, 130, "0", {}},
        {"cancel, settled, allowed by the program", 1, 146, "1", {}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        settledMayChange("0");
        orderSign(2);
        if (snapshot(700).startsWith(QLatin1String("02"))) {
            ASSERT_TRUE(run(Requisition, 700, 1)) << dialogs.texts().join(u'\n').toStdString();
        }
        if (row.action == 1) {
            ASSERT_TRUE(run(Requisition, 700, 0)) << dialogs.texts().join(u'\n').toStdString();
        }
        const QString before = snapshot(700);
        settledMayChange(row.setting);
        orderSign(row.sign);
        const bool passed = run(Requisition, 700, row.action);
        EXPECT_EQ(passed, row.refusal.isEmpty()) << dialogs.texts().join(u'\n').toStdString();
        if (!passed) {
            EXPECT_TRUE(dialogs.texts().contains(row.refusal)) << dialogs.texts().join(u'\n').toStdString();
            EXPECT_EQ(snapshot(700), before);
        }
    }
}

// On the server: a settlement's audit holds the order with its settled bit written; the
// requisition's run waits for it, then reads the order settled and is refused with nothing left.
TEST_P(SettledOrderGateTest, TheRunWaitsForASettlementInFlightAndIsRefused)
{
    if (!isPg())
        GTEST_SKIP() << "the file database's write lock serialises the writers";
    const QStringList settling{QStringLiteral("SELECT sign FROM qxdj WHERE 单据ID = 900 FOR UPDATE"),
                               QStringLiteral("UPDATE qxdj SET sign = sign + 16 WHERE 单据ID = 900")};
    const struct {
        const char* what;
        int action;
        QString refusal;
    } table[] = {
        {"audit", 0, NoAudit},
        {"cancel", 1, NoCancel},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        orderSign(2);
        if (row.action == 1) {
            ASSERT_TRUE(run(Requisition, 700, 0)) << dialogs.texts().join(u'\n').toStdString();
        }
        const QString before = snapshot(700);
        OtherWorkstation settlement(testDb().settings(), settling);
        ASSERT_EQ(settlement.holding(), QString());
        EXPECT_FALSE(run(Requisition, 700, row.action));
        bool waited = false;
        EXPECT_EQ(settlement.finish(&waited), QString());
        EXPECT_TRUE(waited) << "the run never waited on the order's lock";
        EXPECT_TRUE(dialogs.texts().contains(row.refusal)) << dialogs.texts().join(u'\n').toStdString();
        EXPECT_EQ(snapshot(700), before);
    }
}

} // namespace

GD_INSTANTIATE_DB_TEST(SettledOrderGateTest);
