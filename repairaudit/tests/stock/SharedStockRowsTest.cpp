#include "StockAuditFixture.h"

#include "OtherWorkstation.h"

// The rows that several stock documents write: the drawn quantity of a repair-order line (several
// requisitions and their returns) and the returned quantity of a requisition line (several
// returns). A second workstation holds the first audit's transaction open with its statements run;
// the audit under test waits on the rows it locks and must count what the first one committed.

namespace {

const QString NotAudited = QStringLiteral("领料单[LL700]未审核，不能审核退料单!");

class SharedStockRowsTest : public StockAuditFixture
{
protected:
    void SetUp() override
    {
        StockAuditFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Line 9001 now wants 8; requisition 710 draws the 5 that 700's 3 leave open. Returns 800
        // and 810 give back 1 and 2 of requisition line 7001.
        ASSERT_TRUE(exec(QStringLiteral("UPDATE qxdjmx SET 数量 = 8 WHERE 单据明细ID = 9001")));
        stockDocument(710, Requisition, QStringLiteral("LL710"), 900);
        stockLine(7101, 710, 41, QStringLiteral("5"), QStringLiteral("12.5"), 500005, 9001);
        stockDocument(800, Return, QStringLiteral("TL800"), 0);
        stockLine(8001, 800, 41, QStringLiteral("1"), QStringLiteral("12.5"), Requisition, 7001);
        stockDocument(810, Return, QStringLiteral("TL810"), 0);
        stockLine(8101, 810, 41, QStringLiteral("2"), QStringLiteral("12.5"), Requisition, 7001);
    }

    // 已领用数:sign of line 9001, then 计划数量 of requisition line 7001.
    QString shared()
    {
        return amount(QStringLiteral("SELECT 已领用数 FROM qxdjmx WHERE 单据明细ID = 9001")) + u':'
               + text(QStringLiteral("SELECT sign FROM qxdjmx WHERE 单据明细ID = 9001")) + u' '
               + amount(QStringLiteral("SELECT 计划数量 FROM jxcdjmx WHERE 单据明细ID = 7001"));
    }

    QString smark(qint64 doc) { return text(QStringLiteral("SELECT smark FROM jxcdj WHERE 单据ID = %1").arg(doc)); }

    // Runs the audit under test while the other workstation holds its statements, and checks that
    // the audit waited for it.
    bool runAgainst(const QStringList& other, int program, qint64 doc, int action)
    {
        OtherWorkstation workstation(testDb().settings(), other);
        const QString held = workstation.holding();
        EXPECT_EQ(held, QString());
        if (!held.isEmpty())
            return false;
        const bool passed = run(program, doc, action);
        bool waited = false;
        EXPECT_EQ(workstation.finish(&waited), QString());
        EXPECT_TRUE(waited) << "the audit did not wait for the other workstation";
        return passed;
    }
};

// Requisitions 700 (3) and 710 (5) of line 9001 audited at once: 8 drawn, and the line is marked
// fully drawn, whichever commits first.
TEST_P(SharedStockRowsTest, TwoRequisitionsOfOneOrderLineAddUp)
{
    if (!isPg())
        GTEST_SKIP() << "the file database's write lock serialises the writers";
    const QStringList auditOf700{
        QStringLiteral("SELECT 单据ID FROM jxcdj WHERE 单据ID = 700 FOR UPDATE"),
        QStringLiteral("UPDATE jxcdj SET smark = '02', 系统 = '审核' WHERE 单据ID = 700"),
        QStringLiteral("SELECT 单据明细ID FROM qxdjmx WHERE 单据明细ID IN (9001, 9002) ORDER BY 单据明细ID FOR UPDATE"),
        QStringLiteral("UPDATE qxdjmx SET 已领用数 = 3 WHERE 单据明细ID = 9001"),
        QStringLiteral("UPDATE qxdjmx SET 已领用数 = 2, sign = 16 WHERE 单据明细ID = 9002"),
    };
    EXPECT_TRUE(runAgainst(auditOf700, Requisition, 710, 0)) << dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(shared(), QStringLiteral("8:16 0"));
}

// Returns 800 (1) and 810 (2) of requisition line 7001 audited at once: 3 returned, 0 left drawn.
TEST_P(SharedStockRowsTest, TwoReturnsOfOneRequisitionLineAddUp)
{
    if (!isPg())
        GTEST_SKIP() << "the file database's write lock serialises the writers";
    ASSERT_TRUE(run(Requisition, 700, 0));
    const QStringList auditOf800{
        QStringLiteral("SELECT 单据ID FROM jxcdj WHERE 单据ID = 800 FOR UPDATE"),
        QStringLiteral("UPDATE jxcdj SET smark = '02', 系统 = '审核' WHERE 单据ID = 800"),
        QStringLiteral("SELECT 单据ID FROM jxcdj WHERE 单据ID = 700 FOR UPDATE"),
        QStringLiteral("SELECT 单据明细ID FROM jxcdjmx WHERE 单据明细ID = 7001 FOR UPDATE"),
        QStringLiteral("UPDATE jxcdjmx SET 计划数量 = 1 WHERE 单据明细ID = 7001"),
        QStringLiteral("SELECT 单据明细ID FROM qxdjmx WHERE 单据明细ID = 9001 FOR UPDATE"),
        QStringLiteral("UPDATE qxdjmx SET 已领用数 = 2 WHERE 单据明细ID = 9001"),
    };
    EXPECT_TRUE(runAgainst(auditOf800, Return, 810, 0)) << dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(shared(), QStringLiteral("0:0 3"));
}

// The requisition's audit is cancelled on the other workstation while return 800 is audited here:
// the return waits, finds the requisition no longer audited and is refused; the order line keeps
// no quantity that an audited requisition does not back.
TEST_P(SharedStockRowsTest, AReturnWaitsForACancelOfItsRequisitionAndIsRefused)
{
    if (!isPg())
        GTEST_SKIP() << "the file database's write lock serialises the writers";
    ASSERT_TRUE(run(Requisition, 700, 0));
    const QStringList cancelOf700{
        QStringLiteral("SELECT 单据ID FROM jxcdj WHERE 单据ID = 700 FOR UPDATE"),
        QStringLiteral("UPDATE jxcdj SET smark = '01', 系统 = '填单' WHERE 单据ID = 700"),
        QStringLiteral("SELECT 单据明细ID FROM qxdjmx WHERE 单据明细ID IN (9001, 9002) ORDER BY 单据明细ID FOR UPDATE"),
        QStringLiteral("UPDATE qxdjmx SET 已领用数 = 0, sign = 0 WHERE 单据明细ID IN (9001, 9002)"),
    };
    EXPECT_FALSE(runAgainst(cancelOf700, Return, 800, 0));
    EXPECT_TRUE(dialogs.texts().contains(NotAudited)) << dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(shared(), QStringLiteral("0:0 0"));
    EXPECT_EQ(smark(800), QStringLiteral("01"));
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM jxcgoodslist WHERE 单据ID = 800")), QStringLiteral("0"));
}

// One after the other: a return is refused against a requisition whose audit was cancelled, with
// nothing of its run left, and accepted once the requisition is audited again. Its cancel needs
// no audited requisition.
TEST_P(SharedStockRowsTest, AReturnNeedsItsRequisitionAudited)
{
    ASSERT_TRUE(run(Requisition, 700, 0));
    ASSERT_TRUE(run(Requisition, 700, 1));
    const QString before = shared();
    EXPECT_FALSE(run(Return, 800, 0));
    ASSERT_GE(dialogs.shown().size(), 2);
    const ShownDialog& refusal = dialogs.shown().at(dialogs.shown().size() - 2);
    EXPECT_EQ(refusal.text, NotAudited);
    EXPECT_EQ(refusal.title, QStringLiteral("操作提示"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("审核数据领用退料单审核修改维修单状态ver:0.0.0.1失败"));
    EXPECT_EQ(shared(), before);
    EXPECT_EQ(smark(800), QStringLiteral("01"));

    ASSERT_TRUE(run(Requisition, 700, 0));
    EXPECT_TRUE(run(Return, 800, 0)) << dialogs.last().text.toStdString();
    EXPECT_EQ(shared(), QStringLiteral("2:0 1"));
    ASSERT_TRUE(run(Requisition, 700, 1));
    EXPECT_TRUE(run(Return, 800, 1)) << dialogs.last().text.toStdString();
    EXPECT_EQ(shared(), QStringLiteral("0:0 0"));
}

} // namespace

GD_INSTANTIATE_DB_TEST(SharedStockRowsTest);
