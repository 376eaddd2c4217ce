/*
 * Checks what auditing a stock document writes to the document, the repair order's lines and the
 * journal, what a cancel takes back, and when either is refused. Each test starts from the
 * fixture's unaudited requisition 700 and calls run with a last argument of 0 to audit or 1 to
 * cancel. The outcome is judged by comparing the snapshot and journal texts taken around those
 * calls.
 */
#include "StockAuditFixture.h"

#include "RecordHelper.h"

namespace {

class StockAuditTest : public StockAuditFixture
{
};

// The first four fields of snapshot for an unaudited document, with 1900-01-01 as its empty audit
// date. The period is left to the tests, because it differs before and after a first audit.
const QString FilledState = QStringLiteral("01|填单||1900-01-01");

TEST_P(StockAuditTest, AuditWritesStateAndJournalCancelKeepsTheJournalAndAReauditReplacesIt)
{
    const QString before = snapshot(700);
    EXPECT_EQ(before, FilledState + QStringLiteral("|202612|202612-202612|0:0 0:0"));

    ASSERT_TRUE(run(Requisition, 700, 0)) << dialogs.last().text.toStdString();
    // The audit date is expected to be the login date, not the machine's clock.
    const QString today = system().AppInfo()->LoginDate().toString(QStringLiteral("yyyy-MM-dd"));
    // The document's period follows its date; line 9002 is fully drawn (sign 16 added).
    EXPECT_EQ(snapshot(700), QStringLiteral("02|审核|admin|%1|202611|202611-202611|3:0 2:16").arg(today));
    const QStringList written = journal(Requisition, 700);
    // The cells follow journal's select list: 3 times 12.5 is 37.5 in both amount columns, and 21
    // is sFunNumber, where a return has 22.
    EXPECT_EQ(written, (QStringList{
                           QStringLiteral("7001,LL700,张三,admin,73,0,71,41,A1,3,12.5,37.5,37.5,202611,21,左前,生产领料,1,李四"),
                           QStringLiteral("7002,LL700,张三,admin,73,0,71,42,A1,2,40,80,80,202611,21,左前,生产领料,1,李四"),
                       }));

    ASSERT_TRUE(run(Requisition, 700, 1)) << dialogs.last().text.toStdString();
    // The period stays with the document; the journal rows stay until the next audit.
    EXPECT_EQ(snapshot(700), FilledState + QStringLiteral("|202611|202611-202611|0:0 0:0"));
    EXPECT_EQ(journal(Requisition, 700), written);

    // A changed quantity tells the new journal row from the one kept since the first audit.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE jxcdjmx SET 数量 = 4 WHERE 单据明细ID = 7001")));
    ASSERT_TRUE(run(Requisition, 700, 0)) << dialogs.last().text.toStdString();
    const QStringList again = journal(Requisition, 700);
    ASSERT_EQ(again.size(), 2);
    // The comparison stops after the quantity, since the update left the line's amount at 37.5.
    EXPECT_TRUE(again.at(0).startsWith(QStringLiteral("7001,LL700,张三,admin,73,0,71,41,A1,4,"))) << again.at(0).toStdString();
    // Counted over the whole table: rows added beside the old ones would make 4.
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM jxcgoodslist")), QStringLiteral("2"));
}

TEST_P(StockAuditTest, AFailureOnTheSecondJournalRowLeavesNothingOfTheAuditBehind)
{
    // Audited and cancelled first, so that there are journal rows which the failing audit must
    // leave in place.
    ASSERT_TRUE(run(Requisition, 700, 0));
    ASSERT_TRUE(run(Requisition, 700, 1));
    const QString cancelled = snapshot(700);
    const QStringList kept = journal(Requisition, 700);

    // The id the second row of the next audit will take is held already by another document's row.
    RecordHelper ids(&db());
    const qint64 next = ids.NewID(QStringLiteral("jxcgoodslist"), QStringLiteral("Autoid"));
    ASSERT_GT(next, 0);
    // NewID has used up next itself, so the audit's rows take next + 1, which goes in, and next +
    // 2, which collides.
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO jxcgoodslist (autoid, progid, 单据ID) VALUES (%1, 500012, 701)").arg(next + 2)));

    EXPECT_FALSE(run(Requisition, 700, 0));
    EXPECT_EQ(snapshot(700), cancelled);
    EXPECT_EQ(journal(Requisition, 700), kept);
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM jxcgoodslist WHERE 单据ID = 700")), QStringLiteral("2"));
}

TEST_P(StockAuditTest, AReturnWritesItsQuantitiesAsTheyStandAndNetsTheDrawnQuantity)
{
    ASSERT_TRUE(run(Requisition, 700, 0));
    stockDocument(800, Return, QStringLiteral("TL800"), 0);
    stockLine(8001, 800, 42, QStringLiteral("2"), QStringLiteral("40"), Requisition, 7002);
    ASSERT_TRUE(run(Return, 800, 0)) << dialogs.last().text.toStdString();

    EXPECT_EQ(journal(Return, 800), QStringList{QStringLiteral(
                                        "8001,TL800,张三,admin,73,0,71,42,A1,2,40,80,80,202611,22,左前,配件领用退料,1,李四")});
    // The requisition's line keeps the quantity returned against it in 计划数量; cancelling the return
    // brings it back to 0.
    EXPECT_EQ(amount(QStringLiteral("SELECT 计划数量 FROM jxcdjmx WHERE 单据明细ID = 7002")), QStringLiteral("2"));
    EXPECT_TRUE(snapshot(700).endsWith(QStringLiteral("3:0 0:0"))) << snapshot(700).toStdString();

    ASSERT_TRUE(run(Return, 800, 1));
    EXPECT_EQ(amount(QStringLiteral("SELECT 计划数量 FROM jxcdjmx WHERE 单据明细ID = 7002")), QStringLiteral("0"));
    EXPECT_TRUE(snapshot(700).endsWith(QStringLiteral("3:0 2:16"))) << snapshot(700).toStdString();
}

TEST_P(StockAuditTest, TheStateDecidesWhetherAnAuditOrACancelMayRun)
{
    // Cancelling a document that is not audited, and auditing one twice, are refused with nothing written.
    EXPECT_FALSE(run(Requisition, 700, 1));
    EXPECT_EQ(snapshot(700), FilledState + QStringLiteral("|202612|202612-202612|0:0 0:0"));
    ASSERT_TRUE(run(Requisition, 700, 0));
    const QString audited = snapshot(700);
    EXPECT_FALSE(run(Requisition, 700, 0));
    EXPECT_EQ(snapshot(700), audited);
}

// A TEST_P suite runs only for the parameters it is instantiated with.
GD_INSTANTIATE_DB_TEST(StockAuditTest);

}  // namespace
