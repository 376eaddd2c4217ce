/*
 * Drives the claim auditor through complete audit runs and checks what they leave in the database
 * and which message boxes they raise. Each test builds its own settlement lines and claims with
 * the fixture's helpers, calls run, then reads back the claim header, the claimed marks and the
 * ledger. The cases cover an audit with its cancel, a claim without lines, duplicate claims, two
 * workstations competing for one line, and a ledger that refuses a voucher. The refusal cases
 * check that a failed run leaves its claim unaudited, without vouchers.
 */
#include "ClaimFixture.h"

#include "DialogService.h"
#include "OtherWorkstation.h"
#include "ValueConverter.h"

// Auditing a claim marks it and the settlement lines it claims, and posts one audited voucher of
// one line per claim line on the payables account; cancelling puts everything back.

namespace {

// Gives the shared fixture a suite name of its own, under which the tests are instantiated at the
// end.
class ClaimAuditTest : public ClaimFixture
{
};

// The three lines differ on purpose: a remark with apostrophes, a line in another period than its
// header, and a zero amount, which still has to post a voucher.
TEST_P(ClaimAuditTest, EachClaimLinePostsOneVoucherThatTheCancelRemoves)
{
    settlementLine(71);
    settlementLine(72);
    settlementLine(73);
    claim(5);
    claimLine(51, 5, 71, QStringLiteral("2"), QStringLiteral("250"), 202403, QStringLiteral("左前门 'A'"));
    claimLine(52, 5, 72, QStringLiteral("1"), QStringLiteral("100.5"), 202404);
    claimLine(53, 5, 73, QStringLiteral("1"), QStringLiteral("0"), 202403);

    // The second round shows that the cancel really frees the lines: a mark left at 1 would make
    // the next audit refuse them as claimed twice.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round == 1 ? "first audit" : "audited again after a cancel");
        ASSERT_TRUE(run(5, CheckActionAudit)) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(smark(5), QStringLiteral("02"));
        EXPECT_EQ(value(QStringLiteral("SELECT status FROM qxsp WHERE 单据ID = 5")).toString(), QStringLiteral("已审核"));
        EXPECT_EQ(value(QStringLiteral("SELECT 审核人 FROM qxsp WHERE 单据ID = 5")).toString(), adminName());
        EXPECT_EQ(ValueConverter::toDateTime(value(QStringLiteral("SELECT 审核日期 FROM qxsp WHERE 单据ID = 5"))).date(),
                  QDate::currentDate());
        for (qint64 line : {71, 72, 73})
            EXPECT_EQ(claimed(line), 1) << line;
        EXPECT_EQ(vouchersOf(5), 3);
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(DISTINCT ino_id) FROM gl_accvouch")), 3) << "one voucher per line";
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM gl_accvouch WHERE ibook = 1")), 3);

        const Recordset row = db().Command(QStringLiteral("SELECT * FROM gl_accvouch WHERE ioutmxi_id = 51")).Recordset();
        ASSERT_EQ(row.RecordCount(), 1);
        struct Expected
        {
            const char* column;
            QVariant value;
        };
        // The amount 250 is expected negated in mc and, at a rate of 1, equally in mc_f, while md
        // stays 0. The quantity 2 goes to nd_s, and the claim and its line are traceable through
        // iouti_id and ioutmxi_id.
        const Expected expected[] = {
            {"ccode", QStringLiteral("2202")},        {"md", 0},
            {"mc", -250},                             {"mc_f", -250},
            {"nd_s", 2},                              {"iext1", 0},
            {"cexch_name", QStringLiteral("人民币")}, {"nfrat", 1},
            {"nextvalue", 0},                         {"isup_id", Supplier},
            {"cdigest", QStringLiteral("索赔单")},    {"ioutprogid", ClaimProgram},
            {"iouti_id", 5},                          {"ioutmxi_id", 51},
            {"coutno_id", QStringLiteral("SP202403150001")},
            {"cmemo", QStringLiteral("左前门 'A'")},   {"iproduct_id", Product},
            {"iext2", 0},                             {"iext3", 0},
            {"iext4", 0},                             {"iperiod", 202403},
            {"cbill", QStringLiteral("张三")},        {"ccheck", adminName()},
            {"cbook", adminName()},                   {"iperson_id", 0},
            {"icus_id", 0},                           {"ioutqzprogid", 0},
            {"ioutqzi_id", 0},                        {"iflagperson", 0},
        };
        for (const Expected& e : expected) {
            const QVariant stored = row.Fields(QString::fromLatin1(e.column));
            // Texts are compared as texts. Numbers go through Money, so the numeric type in which
            // a database returns a column does not matter.
            if (e.value.typeId() == QMetaType::QString)
                EXPECT_EQ(stored.toString(), e.value.toString()) << e.column;
            else
                EXPECT_EQ(Money::fromVariant(stored), Money::fromVariant(e.value)) << e.column;
        }
        EXPECT_EQ(ValueConverter::toDateTime(row.Fields(QStringLiteral("dbill_date"))).date(), QDate(2024, 3, 15));
        EXPECT_EQ(Money::fromVariant(value(QStringLiteral("SELECT mc FROM gl_accvouch WHERE ioutmxi_id = 52"))).toString(),
                  QStringLiteral("-100.5"));
        // The claim header says 202403, so 202404 can only come from the claim line.
        EXPECT_EQ(number(QStringLiteral("SELECT iperiod FROM gl_accvouch WHERE ioutmxi_id = 52")), 202404)
            << "each voucher takes its line's period";
        // The balance of 202404 includes the earlier period: 250 and 0 from 202403 plus 100.5 from
        // 202404 make 350.5.
        EXPECT_EQ(Money::fromVariant(value(QStringLiteral("SELECT me FROM gl_accass WHERE ccode = '2202' AND iperiod = 202404"))),
                  Money::parse(QStringLiteral("350.5")).value())
            << "the audited vouchers are posted";

        ASSERT_TRUE(run(5, CheckActionCancel)) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(smark(5), QStringLiteral("01"));
        EXPECT_EQ(value(QStringLiteral("SELECT status FROM qxsp WHERE 单据ID = 5")).toString(), QStringLiteral("填单"));
        EXPECT_EQ(value(QStringLiteral("SELECT 审核人 FROM qxsp WHERE 单据ID = 5")).toString(), QString());
        // A cancelled claim carries 1900-01-01 as its audit date, standing for no date.
        EXPECT_EQ(ValueConverter::toDateTime(value(QStringLiteral("SELECT 审核日期 FROM qxsp WHERE 单据ID = 5"))).date(),
                  QDate(1900, 1, 1));
        for (qint64 line : {71, 72, 73})
            EXPECT_EQ(claimed(line), 0) << line;
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM gl_accvouch")), 0);
        // Balance rows may remain after the cancel; only their amounts have to return to zero.
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM gl_accass WHERE me <> 0")), 0) << "the postings are taken back";
    }
    // Checked after both rounds, because a successful audit or cancel must not raise a box.
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
}

// With no lines there is nothing to mark or post, yet the header must still change to audited and
// back.
TEST_P(ClaimAuditTest, AClaimWithoutLinesIsAuditedAndCancelledWithoutVouchers)
{
    claim(6);
    ASSERT_TRUE(run(6, CheckActionAudit));
    EXPECT_EQ(smark(6), QStringLiteral("02"));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM gl_accvouch")), 0);
    ASSERT_TRUE(run(6, CheckActionCancel));
    EXPECT_EQ(smark(6), QStringLiteral("01"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// A settlement line is claimed once: a claim that names one twice, or one that another audited
// claim holds, is refused with the duplicate message, and the run takes back everything the
// auditor wrote before the refusal (the header, the lines marked so far).
TEST_P(ClaimAuditTest, ADuplicateClaimIsRefusedAndLeavesNothingBehind)
{
    settlementLine(81);
    settlementLine(82);
    settlementLine(83);
    claim(7, QStringLiteral("SP-A"));
    claimLine(71, 7, 81, QStringLiteral("1"), QStringLiteral("80"));
    ASSERT_TRUE(run(7, CheckActionAudit));

    struct Case
    {
        const char* what;
        qint64 first;
        qint64 second;
    };
    // In both cases the first line can be claimed and the second cannot, so the refusal comes when
    // one mark is already written and has to be undone.
    const Case cases[] = {
        {"two lines naming one settlement line", 82, 82},
        {"a line that another audited claim holds", 83, 81},
    };
    qint64 claimId = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        claim(claimId, QStringLiteral("SP-%1").arg(claimId));
        claimLine(claimId * 10 + 1, claimId, c.first, QStringLiteral("1"), QStringLiteral("10"));
        claimLine(claimId * 10 + 2, claimId, c.second, QStringLiteral("1"), QStringLiteral("20"));
        // The dialog list grows over the whole test, so each case counts from where the previous
        // one ended.
        const qsizetype before = dialogs.shown().size();
        EXPECT_FALSE(run(claimId, CheckActionAudit));
        // Two boxes in a fixed order: the auditor's own refusal, then the run's report that the
        // audit failed.
        ASSERT_EQ(dialogs.shown().size(), before + 2);
        const ShownDialog& refusal = dialogs.shown().at(before);
        EXPECT_EQ(refusal.text, QStringLiteral("存在项目或配件重复索赔，请删除索赔单，并重新填写!"));
        EXPECT_EQ(refusal.title, QStringLiteral("操作提示"));
        EXPECT_EQ(refusal.icon, int(DialogService::Information));
        EXPECT_TRUE(dialogs.last().text.startsWith(runFailed())) << dialogs.last().text.toStdString();

        EXPECT_EQ(smark(claimId), QStringLiteral("01")) << "the header written before the refusal is rolled back";
        EXPECT_EQ(value(QStringLiteral("SELECT 审核人 FROM qxsp WHERE 单据ID = %1").arg(claimId)).toString(), QString());
        EXPECT_EQ(claimed(c.first), 0) << "the line marked before the refusal is rolled back";
        EXPECT_EQ(vouchersOf(claimId), 0);
        // A transaction left open here would also swallow the work of the next case.
        EXPECT_FALSE(db().InTransaction());
        ++claimId;
    }
    EXPECT_EQ(smark(7), QStringLiteral("02")) << "the claim that holds the line keeps it";
    EXPECT_EQ(claimed(81), 1);
    EXPECT_EQ(vouchersOf(7), 1);
}

// Two claims of one settlement line audited at once on two workstations: the second waits for the
// first, finds the line claimed and is refused, and posts no voucher.
TEST_P(ClaimAuditTest, TwoClaimsOfOneSettlementLineAuditedAtOnceClaimItOnce)
{
    // Only a database with row locks lets two writers meet on a single line.
    if (!isPg())
        GTEST_SKIP() << "the file database's write lock serialises the writers";
    settlementLine(81);
    claim(7, QStringLiteral("SP-A"));
    claimLine(71, 7, 81, QStringLiteral("1"), QStringLiteral("80"));
    claim(8, QStringLiteral("SP-B"));
    claimLine(81, 8, 81, QStringLiteral("1"), QStringLiteral("80"));
    OtherWorkstation other(testDb().settings(),
                           {QStringLiteral("SELECT 单据ID FROM qxsp WHERE 单据ID = 7 FOR UPDATE"),
                            QStringLiteral("UPDATE qxsp SET smark = '02', status = '已审核' WHERE 单据ID = 7"),
                            QStringLiteral("SELECT 单据明细ID FROM qxjsmx WHERE 单据明细ID = 81 FOR UPDATE"),
                            QStringLiteral("UPDATE qxjsmx SET 是否索赔 = 1 WHERE 单据明细ID = 81")});
    // An empty text means that the other session holds its locks; without them the run below would
    // prove nothing.
    ASSERT_EQ(other.holding(), QString());
    EXPECT_FALSE(run(8, CheckActionAudit));
    bool waited = false;
    EXPECT_EQ(other.finish(&waited), QString());
    // Without this check the test would also pass if the two audits had merely run one after the
    // other.
    EXPECT_TRUE(waited) << "the audit did not wait for the other workstation";
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("存在项目或配件重复索赔，请删除索赔单，并重新填写!")))
        << dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(smark(8), QStringLiteral("01"));
    EXPECT_EQ(vouchersOf(8), 0);
    // The mark comes from the other workstation, as the refused run has taken back its own writes.
    EXPECT_EQ(claimed(81), 1);
}

// A voucher that the ledger will not audit stops the audit without a box of the auditor's own;
// the ledger's reason is handed on, and the run leaves neither the claim audited nor a voucher.
TEST_P(ClaimAuditTest, AVoucherTheLedgerRefusesStopsTheAudit)
{
    settlementLine(61);
    claim(9);
    claimLine(91, 9, 61, QStringLiteral("1"), QStringLiteral("30"));
    // Auditing a voucher posts to the balances in this table, so dropping it makes the ledger fail
    // after the claim itself has passed its checks.
    ASSERT_TRUE(exec(QStringLiteral("DROP TABLE gl_accass")));

    EXPECT_FALSE(run(9, CheckActionAudit));
    // Exactly one box, the run's own; a second would mean that the auditor reported the failure
    // itself.
    ASSERT_EQ(dialogs.shown().size(), 1) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(dialogs.last().text.startsWith(runFailed()));
    EXPECT_EQ(smark(9), QStringLiteral("01"));
    EXPECT_EQ(claimed(61), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM gl_accvouch")), 0);

    // The first run left the claim unaudited and the table is still gone, so calling the auditor
    // directly meets the same failure and shows that it hands on a reason.
    EXPECT_FALSE(reasonOfRefusal(9, CheckActionAudit).isEmpty());
}

// Tests written with TEST_P run only through an instantiation, which supplies the database each
// one works on.
GD_INSTANTIATE_DB_TEST(ClaimAuditTest);

} // namespace
