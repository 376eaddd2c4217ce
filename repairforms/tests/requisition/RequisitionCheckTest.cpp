/*
 * Checks what a requisition form says when asked to approve a document or to withdraw the
 * approval. Each test stores requisition 61 of repair order 900 straight in the tables, opens it
 * with the fixture's open() and calls Check or UnCheck. These two give consent or refuse with a
 * message, and the tests expect the document to be the same after Check. The change itself comes
 * from the fixture's audit(), after which DoSetStatus brings the open form up to date.
 */
#include "RequisitionFixture.h"

#include "DialogService.h"

namespace {

class RequisitionCheckTest : public RequisitionFixture
{
protected:
    void settledMayChange(const char* value)
    {
        ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_billattribute SET text='%1' WHERE progid=500012"
                                        " AND caption='结算后仍可操作领料单'")
                             .arg(QString::fromUtf8(value))));
    }
    // Joins status, accounting period and number of stock-journal rows, so one comparison shows
    // whether anything was written. A freshly stored requisition gives 01|202503|0, an audited one
    // 02|202503|1.
    QString untouched()
    {
        return text(QStringLiteral("SELECT smark FROM jxcdj WHERE 单据ID=61")) + QLatin1Char('|')
               + text(QStringLiteral("SELECT 会计期间 FROM jxcdj WHERE 单据ID=61")) + QLatin1Char('|')
               + text(QStringLiteral("SELECT COUNT(*) FROM jxcgoodslist WHERE 单据ID=61"));
    }
};

TEST_P(RequisitionCheckTest, TheRepairOrdersSignAndTheSettingsRowDecideTheConsent)
{
    struct Case {
        qint64 sign;
        const char* setting;
        bool check;
        bool uncheck;
    };
    // Sign 2 allows both steps. With setting 0, adding 16 (18) refuses both, while adding 128
    // (130) refuses the un-check alone. With setting 1 the same 16 and 128 no longer matter: 146
    // is 2 + 16 + 128 and passes both ways.
    const Case cases[] = {
        {2, "0", true, true},   {18, "0", false, false}, {130, "0", false, true},
        {18, "1", true, true},  {146, "1", true, true},  {16, "0", false, false},
    };
    storedRequisition(61, QStringLiteral("LL61"));
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("sign %1 setting %2").arg(k.sign).arg(QString::fromUtf8(k.setting)).toStdString());
        settledMayChange(k.setting);
        ASSERT_TRUE(exec(QStringLiteral("UPDATE qxdj SET sign=%1 WHERE 单据ID=900").arg(k.sign)));
        // The previous round left the status at 02, so it goes back to 01 before the form loads
        // the document.
        ASSERT_TRUE(exec(QStringLiteral("UPDATE jxcdj SET smark='01' WHERE 单据ID=61")));
        LlForm& f = open(true, 61);
        EXPECT_EQ(f.Check(nullptr), k.check);
        if (!k.check) {
            EXPECT_EQ(dialogs.last().text, QStringLiteral("维修委托单已经结算，不能审核领料单!"));
        }
        EXPECT_EQ(untouched(), QStringLiteral("01|202503|0"));
        // Check leaves the status alone, so 02 is written by hand and the document opened again.
        // That second open() destroys the form behind f, which must not be used from here on.
        ASSERT_TRUE(exec(QStringLiteral("UPDATE jxcdj SET smark='02' WHERE 单据ID=61")));
        LlForm& g = open(true, 61);
        EXPECT_EQ(g.UnCheck(nullptr), k.uncheck);
        if (!k.uncheck) {
            EXPECT_EQ(dialogs.last().text, QStringLiteral("维修委托单已经结算，不能取消审核领料单!"));
        }
    }
}

TEST_P(RequisitionCheckTest, ThePeriodGateRefusesOrAsksAndWritesNothing)
{
    struct Case {
        const char* date;
        const char* period;   // the current period setting; empty: missing
        const char* closed;
        int answer;           // to the question, when one is asked
        bool result;
        const char* shown;    // the last text shown; empty: none
    };
    // The date's period is compared with the current one. April (202504) lies after 202503 and is
    // refused. February lies before it: closed up to 202501 the user is asked, closed up to 202502
    // it is refused outright. An empty setting counts as 0, so even 202503 is too late.
    const Case cases[] = {
        {"2025-03-05", "202503", "202502", 0, true, ""},
        {"2025-04-10", "202503", "202502", 0, false, "当前操作日期所在的会计期间为[202504],大于当前会计期间[202503],不能进行审核，请检查！"},
        {"2025-02-10", "202503", "202501", DialogService::Yes, true, "当前操作日期所在的会计期间为[202502],而当前会计期间为[202503],确认审核？？"},
        {"2025-02-10", "202503", "202501", DialogService::No, false, "当前操作日期所在的会计期间为[202502],而当前会计期间为[202503],确认审核？？"},
        {"2025-02-10", "202503", "202502", 0, false, "当前操作日期所在的会计期间为[202502]该会计期间已经进行结帐，不能进行审核，请检查！"},
        {"2025-03-05", "", "202502", 0, false, "当前操作日期所在的会计期间为[202503],大于当前会计期间[0],不能进行审核，请检查！"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(QString::fromUtf8(k.date), QString::fromUtf8(k.period), QString::fromUtf8(k.closed)).toStdString());
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM jxcdj WHERE 单据ID=61")));
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM jxcdjmx WHERE 单据ID=61")));
        storedRequisition(61, QStringLiteral("LL61"), QString::fromUtf8(k.date));
        setSetting(QStringLiteral("period"), QString::fromUtf8(k.period));
        setSetting(QStringLiteral("jzperiod"), QString::fromUtf8(k.closed));
        LlForm& f = open(true, 61);
        const int before = int(dialogs.shown().size());
        // The answer must be waiting before Check, which asks its question within the call.
        if (k.answer != 0)
            dialogs.answer(k.answer);
        EXPECT_EQ(f.Check(nullptr), k.result);
        if (*k.shown == 0) {
            EXPECT_EQ(int(dialogs.shown().size()), before);
        } else {
            EXPECT_EQ(dialogs.last().text, QString::fromUtf8(k.shown));
        }
        // The period reads 202503 even for the April and February dates, because storedRequisition
        // writes it as a fixed value.
        EXPECT_EQ(untouched(), QStringLiteral("01|202503|0"));
    }
}

TEST_P(RequisitionCheckTest, AFormAuditIsCarriedOutByTheRunAndShownAfterIt)
{
    storedRequisition(61, QStringLiteral("LL61"));
    LlForm& f = open(true, 61);
    ASSERT_TRUE(f.Check(nullptr));
    // The order matters: the form consents first, the run then changes the tables, and the form is
    // told last.
    ASSERT_TRUE(audit(Requisition, 61, 0));
    ASSERT_TRUE(f.DoSetStatus(QStringLiteral("checked"), true));
    EXPECT_TRUE(f.CheckStatus(QString()));
    EXPECT_EQ(untouched(), QStringLiteral("02|202503|1"));
    // The seeded 1 becomes 2, the quantity of the audited line, and not 1 + 2 = 3: the drawn
    // quantity is set anew rather than added to.
    EXPECT_EQ(amount(QStringLiteral("SELECT 已领用数 FROM qxdjmx WHERE 单据明细ID=9001")), QStringLiteral("2"));
    EXPECT_EQ(f.Attributes(QStringLiteral("98")), QStringLiteral("check"));
    EXPECT_EQ(f.Attributes(QStringLiteral("97")), QString());
}

GD_INSTANTIATE_DB_TEST(RequisitionCheckTest);

}  // namespace
