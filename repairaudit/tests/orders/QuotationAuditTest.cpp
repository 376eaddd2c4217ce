/*
 * Takes quotation rows through an audit, a repeated audit and a cancellation by way of the shared
 * audit run, and reads the row back after the first and the last. A second test calls the auditor
 * class directly with an id that has no row.
 */
#include "OrdersFixture.h"

#include "CheckAction.h"
#include "clsBJ.h"

// The quotation's audit: marks always, the status only while the quotation is not converted into
// a repair order (sign below 8).

namespace {

class QuotationAuditTest : public OrdersTest
{
};

TEST_P(QuotationAuditTest, AConvertedQuotationKeepsItsStatusText)
{
    // The signs 7 and 8 stand on either side of the limit: 7 goes from 填单 to 已审核 and back, 8 keeps
    // 转委托单 throughout.
    const struct {
        qint64 sign;
        QString status;  // as the row starts, filled
        QString audited;
        QString cancelled;
    } cases[] = {
        {0, QStringLiteral("填单"), QStringLiteral("已审核"), QStringLiteral("填单")},
        {7, QStringLiteral("填单"), QStringLiteral("已审核"), QStringLiteral("填单")},
        {8, QStringLiteral("转委托单"), QStringLiteral("转委托单"), QStringLiteral("转委托单")},
        {12, QStringLiteral("转委托单"), QStringLiteral("转委托单"), QStringLiteral("转委托单")},
    };
    int id = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sign);
        ++id;
        // smark is left to the column's default, which must be a mark the first audit accepts.
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxbj (单据ID, progid, sign, status) VALUES (%1, 500052, %2, '%3')")
                             .arg(id)
                             .arg(c.sign)
                             .arg(c.status)));
        EXPECT_TRUE(audit(QuotationProgram, id, CheckActionAudit));
        EXPECT_EQ(state(QStringLiteral("qxbj"), id), (DocState{"02", c.sign, c.audited}));
        EXPECT_EQ(auditor(QStringLiteral("qxbj"), id), adminName());
        EXPECT_EQ(auditDate(QStringLiteral("qxbj"), id), QDate::currentDate());

        // The first audit left smark at 02, so a repeat is refused; the cancellation below needs
        // the row still audited.
        EXPECT_FALSE(audit(QuotationProgram, id, CheckActionAudit));
        EXPECT_EQ(dialogs.last().text, QStringLiteral("预约报价单审核：单据当前的状态不能审核，请刷新单据"));

        EXPECT_TRUE(audit(QuotationProgram, id, CheckActionCancel));
        EXPECT_EQ(state(QStringLiteral("qxbj"), id), (DocState{"01", c.sign, c.cancelled}));
        EXPECT_EQ(auditor(QStringLiteral("qxbj"), id), QString());
        EXPECT_EQ(auditDate(QStringLiteral("qxbj"), id), QDate(1900, 1, 1));
    }
}

TEST_P(QuotationAuditTest, AQuotationThatIsGoneChangesNothingAndPasses)
{
    clsBJ quotation;
    quotation.Init(&system(), nullptr);
    // The direct call leaves out IsCanCheck, which answers false for a quotation without a row.
    EXPECT_TRUE(quotation.FHDj(404, QuotationProgram, adminName(), CheckActionAudit));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

} // namespace

GD_INSTANTIATE_DB_TEST(QuotationAuditTest);
