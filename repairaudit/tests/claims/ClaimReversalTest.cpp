#include "ClaimFixture.h"

#include "DialogService.h"

// Cancelling a claim's audit removes its vouchers only while no other document holds them: a row
// that another program's document writes off refuses with the claim auditor's own message; one
// written off by another document under the same program or the same id is refused by the
// voucher component, whose reason the auditor hands on. Either way nothing is deleted and the
// run takes back the header and the settlement lines it had already reset.

namespace {

constexpr qint32 Settlements = 500013;

QString voucherRefusal(qint64 row, qint32 prog, qint64 id)
{
    return QStringLiteral("凭证分录%1已被其他单据核销（程序%2，单据ID %3），不能反审核，请先反审核该单据")
        .arg(row)
        .arg(prog)
        .arg(id);
}

class ClaimReversalTest : public ClaimFixture
{
protected:
    // An audited claim of two lines (250 and 60) on the settlement lines id*10+1 and id*10+2.
    void auditedClaim(qint64 id)
    {
        settlementLine(id * 10 + 1);
        settlementLine(id * 10 + 2);
        claim(id, QStringLiteral("SP-%1").arg(id));
        claimLine(id * 10 + 1, id, id * 10 + 1, QStringLiteral("1"), QStringLiteral("250"));
        claimLine(id * 10 + 2, id, id * 10 + 2, QStringLiteral("1"), QStringLiteral("60"));
        ASSERT_TRUE(run(id, CheckActionAudit)) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
    }

    // An audited row of the document (prog, id) that clears part or all of the claim's first line.
    void writeOff(qint64 claimId, qint32 prog, qint64 id, qint64 amount)
    {
        Voucher clearing;
        clearing.Period = 202403;
        VoucherLine& line = clearing.Lines().Item(1);
        line.ccode = QStringLiteral("2202");
        line.md = Money::fromUnits(-amount * Money::unitsPerOne);
        line.ioutprogid = prog;
        line.iouti_id = id;
        line.WriteOffProgID = ClaimProgram;
        line.WriteOffID = claimId;
        line.WriteOffLineID = claimId * 10 + 1;
        ASSERT_TRUE(clearing.Add(&system())) << clearing.lastError().toStdString();
        ASSERT_TRUE(clearing.Check(&system(), line.i_id)) << clearing.lastError().toStdString();
    }

    qint64 firstRow(qint64 claimId)
    {
        return number(QStringLiteral("SELECT i_id FROM gl_accvouch WHERE ioutprogid = 500058 AND iouti_id = %1 "
                                     "AND ioutmxi_id = %2")
                          .arg(claimId)
                          .arg(claimId * 10 + 1));
    }
};

TEST_P(ClaimReversalTest, ACancelThatAnotherDocumentsWriteOffHoldsDeletesNothing)
{
    struct Case
    {
        const char* what;
        qint32 prog;
        qint64 id;  // 0: the claim's own id
        qint64 amount;
        QString ownMessage;  // empty: the voucher component refuses
    };
    const Case cases[] = {
        {"written off by a document of another program", Settlements, 7, 250,
         QStringLiteral("该单据已核销不能反审核，请先反审核后继单据！")},
        {"partly written off by a document of another program", Settlements, 7, 100,
         QStringLiteral("该单据已有部分核销不能反审核，请先反审核后继单据！")},
        {"written off by another program under the claim's id", Settlements, 0, 250, QString()},
        {"written off by another claim", ClaimProgram, 99, 250, QString()},
    };
    qint64 claimId = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auditedClaim(claimId);
        const qint64 writer = c.id == 0 ? claimId : c.id;
        writeOff(claimId, c.prog, writer, c.amount);
        const qint64 row = firstRow(claimId);
        const qint64 rowsBefore = number(QStringLiteral("SELECT COUNT(*) FROM gl_accvouch"));

        const qsizetype before = dialogs.shown().size();
        EXPECT_FALSE(run(claimId, CheckActionCancel));
        if (c.ownMessage.isEmpty()) {
            ASSERT_EQ(dialogs.shown().size(), before + 1) << "the voucher's refusal shows no box of the auditor's";
            EXPECT_EQ(reasonOfRefusal(claimId, CheckActionCancel), voucherRefusal(row, c.prog, writer));
        } else {
            ASSERT_EQ(dialogs.shown().size(), before + 2);
            const ShownDialog& refusal = dialogs.shown().at(before);
            EXPECT_EQ(refusal.text, c.ownMessage);
            EXPECT_EQ(refusal.title, QStringLiteral("错误:"));
            EXPECT_EQ(refusal.icon, int(DialogService::Exclamation));
        }
        EXPECT_TRUE(dialogs.last().text.startsWith(runFailed())) << dialogs.last().text.toStdString();

        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM gl_accvouch")), rowsBefore) << "nothing is deleted";
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM gl_accvouch WHERE ioutprogid = 500058 AND iouti_id = %1 "
                                        "AND ibook = 1")
                             .arg(claimId)),
                  2)
            << "nothing stays un-audited";
        EXPECT_EQ(smark(claimId), QStringLiteral("02")) << "the header reset is rolled back";
        EXPECT_EQ(claimed(claimId * 10 + 1), 1);
        EXPECT_EQ(claimed(claimId * 10 + 2), 1);
        EXPECT_FALSE(db().InTransaction());
        ++claimId;
    }
}

// The claim's own clearing rows go with it, and a row that nobody marked as written off is not
// looked at, whoever names it.
TEST_P(ClaimReversalTest, AWriteOffThatDoesNotHoldTheClaimLetsTheCancelRemoveItsRows)
{
    auditedClaim(20);
    writeOff(20, ClaimProgram, 20, 250);
    auditedClaim(21);
    writeOff(21, Settlements, 7, 250);
    ASSERT_TRUE(exec(QStringLiteral("UPDATE gl_accvouch SET iflagperson = 0 WHERE iouti_id = 21")));

    for (qint64 claimId : {20, 21}) {
        SCOPED_TRACE(claimId);
        EXPECT_TRUE(run(claimId, CheckActionCancel)) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(vouchersOf(claimId), 0);
        EXPECT_EQ(smark(claimId), QStringLiteral("01"));
        EXPECT_EQ(claimed(claimId * 10 + 1), 0);
    }
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM gl_accvouch WHERE ioutprogid = 500013")), 1)
        << "another document's row is not the claim's to delete";
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

GD_INSTANTIATE_DB_TEST(ClaimReversalTest);

} // namespace
