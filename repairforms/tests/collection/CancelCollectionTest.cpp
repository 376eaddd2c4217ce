#include "CollectionFixture.h"

#include "FullDisk.h"
#include "LostAtStatement.h"
#include "OtherWorkstation.h"
#include "Voucher.h"

// Cancelling every collection of a settlement: the refusals, the question, and the ledger rows
// un-audited and removed in one transaction, which a write-off by another document keeps whole.

namespace {

const QString kQuestion = QStringLiteral("是否取消所有的收款记账？");
const QString kDone = QStringLiteral("取消收款记账成功！");

class CancelCollectionTest : public CollectionFixture
{
protected:
    void collectCash(qint64 id, const QString& cash)
    {
        ScriptedDialogs dialogs;
        collect(dialogs, id, [&](FrmChgJz& f) {
            f.textBox(1)->setText(cash);
            confirm(f);
        });
        ASSERT_TRUE(messages(dialogs).isEmpty()) << messages(dialogs).join(QLatin1Char('|')).toStdString();
    }

    Money netOf(qint64 id, const QString& ccode)
    {
        return Money::fromVariant(db().Command(QStringLiteral("SELECT SUM(md - mc) FROM gl_accvouch WHERE ioutprogid = 500013 "
                                                              "AND iouti_id = :id AND ccode = :c"))
                                      .bind(QStringLiteral(":id"), id)
                                      .bind(QStringLiteral(":c"), ccode)
                                      .Scalar());
    }

    // Another document (program 500099, id 77) clears 100 of the settlement's receivable.
    void writtenOffElsewhere(qint64 id)
    {
        Voucher voucher;
        voucher.Period = Period;
        voucher.VoucherDate = QDate(2024, 12, 12);
        VoucherLine& line = voucher.Lines().Item(1);
        line.ccode = QStringLiteral("1122");
        line.mc = Money::parse(u"100").value();
        line.icus_id = Customer;
        line.ioutprogid = 500099;
        line.iouti_id = 77;
        line.WriteOffProgID = SettlementProgram;
        line.WriteOffID = id;
        ASSERT_TRUE(voucher.Add(db())) << voucher.lastError().toStdString();
        ASSERT_TRUE(voucher.Check(db(), voucher.Lines().Item(1).i_id, QStringLiteral("admin"))) << voucher.lastError().toStdString();
    }
};

TEST_P(CancelCollectionTest, CancelsByTheTable)
{
    const struct
    {
        const char* name;
        const char* smark;
        int sign;
        const char* first;   // cash of a first collection made through the window
        const char* second;  // and of a second one
        bool writeOff;
        int answer;  // 0: no question expected
        QStringList texts;
        int signAfter;
        int rowsAfter;
    } cases[] = {
        {"not audited", "01", 0, nullptr, nullptr, false, 0, {QStringLiteral("当前结算单未审核，不能取消收款记账！")}, 0, 0},
        {"not collected", "02", 1, nullptr, nullptr, false, 0, {QStringLiteral("当前结算单还未收款，不能取消收款记账！")}, 1, 0},
        {"No keeps it", "02", 1, "300", nullptr, false, DialogService::No, {kQuestion}, 9, 3},
        {"Yes after one collection", "02", 1, "300", nullptr, false, DialogService::Yes, {kQuestion, kDone}, 1, 0},
        {"Yes after a partial and a full one", "02", 1, "120", "180", false, DialogService::Yes, {kQuestion, kDone}, 1, 0},
        {"Yes without ledger rows resets it", "02", 9, nullptr, nullptr, false, DialogService::Yes, {kQuestion, kDone}, 1, 0},
        {"another state is cancelled whatever its sign", "03", 0, nullptr, nullptr, false, DialogService::Yes,
         {kQuestion, kDone}, 1, 0},
        {"written off by another document", "02", 1, "120", nullptr, true, DialogService::Yes, {kQuestion}, 5, 3},
    };
    qint64 id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++id;
        settlement(id, c.sign, QString::fromLatin1(c.smark));
        if (c.first)
            collectCash(id, QString::fromLatin1(c.first));
        if (c.second)
            collectCash(id, QString::fromLatin1(c.second));
        if (c.writeOff)
            writtenOffElsewhere(id);
        const Money cashBefore = accass(QStringLiteral("1001"));
        const Money receivableBefore = accass(QStringLiteral("1122"));
        const Money cashPosted = netOf(id, QStringLiteral("1001"));
        const Money receivablePosted = netOf(id, QStringLiteral("1122"));
        const Money collectedBefore = amount(id, QStringLiteral("收款合计"));
        ScriptedDialogs dialogs;
        if (c.answer)
            dialogs.answer(c.answer);
        ClsChgJz().Ux_Init(&system(), id, false);
        QStringList texts = messages(dialogs);
        if (c.writeOff) {
            // The voucher component's reason closes the run.
            ASSERT_EQ(texts.size(), 2);
            EXPECT_TRUE(texts.takeLast().contains(QStringLiteral("已被其他单据核销")));
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(sign(id), c.signAfter);
        EXPECT_EQ(rowCount(id), c.rowsAfter);
        const bool cancelled = c.texts.contains(kDone);
        if (cancelled) {
            EXPECT_EQ(status(id), QStringLiteral("已审核"));
            for (const char* column : {"收款合计", "扣款合计", "代金券"})
                EXPECT_TRUE(amount(id, QString::fromUtf8(column)).isZero()) << column;
            // Audited and collected no more: the whole amount is owed again.
            EXPECT_EQ(amount(id, QStringLiteral("折后费用")), amount(id, QStringLiteral("费用合计")));
            // The cancelled rows are taken out of the balances.
            EXPECT_EQ(accass(QStringLiteral("1001")), cashBefore - cashPosted);
            EXPECT_EQ(accass(QStringLiteral("1122")), receivableBefore - receivablePosted);
        } else {
            EXPECT_EQ(accass(QStringLiteral("1001")), cashBefore);
            EXPECT_EQ(accass(QStringLiteral("1122")), receivableBefore);
            EXPECT_EQ(amount(id, QStringLiteral("收款合计")), collectedBefore);
        }
    }
}

TEST_P(CancelCollectionTest, MissingSettlement)
{
    ScriptedDialogs dialogs;
    ClsChgJz().Ux_Init(&system(), 404, false);
    EXPECT_EQ(messages(dialogs), QStringList{QStringLiteral("当前结算单不存在，请检查！")});
}

// Two cashiers on one settlement: the second one's work waits for the first one's commit and then
// finds the settlement as the first left it, instead of posting the receivable a second time.
TEST_P(CancelCollectionTest, SecondCashierWaitsAndSeesTheFirstCollection)
{
    if (!isPg())
        GTEST_SKIP() << "the file database's write lock serialises the writers";
    const struct
    {
        int otherSign;  // what the other cashier's collection left
        const char* text;
    } cases[] = {
        {9, "当前结算单已收款完成，不用再次收款！"},
        {5, "当前结算单已被其他用户收款，请重新打开收款窗口！"},
    };
    qint64 id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.otherSign);
        settlement(++id);
        ScriptedDialogs dialogs;
        // The other cashier collects while this window is open.
        EXPECT_EQ(confirmWhileAnotherHolds(dialogs, id,
                                           QStringLiteral("UPDATE qxjs SET sign = %1, 收款合计 = 300 WHERE 单据ID = %2")
                                               .arg(c.otherSign)
                                               .arg(id),
                                           [](FrmChgJz& f) { confirm(f); }),
                  QString());
        EXPECT_EQ(messages(dialogs), QStringList{QString::fromUtf8(c.text)});
        EXPECT_EQ(rowCount(id), 0) << "the receivable is not posted a second time";
        EXPECT_EQ(sign(id), c.otherSign);
        EXPECT_EQ(amount(id, QStringLiteral("收款合计")), Money::parse(u"300").value());
    }
}

TEST_P(CancelCollectionTest, CancelWaitsForAnotherCancel)
{
    if (!isPg())
        GTEST_SKIP() << "the file database's write lock serialises the writers";
    settlement(1);
    collectCash(1, QStringLiteral("300"));
    ScriptedDialogs dialogs;
    dialogs.answer(DialogService::Yes);
    OtherWorkstation other(testDb().settings(),
                           {QStringLiteral("SELECT 单据ID FROM qxjs WHERE 单据ID = 1 FOR UPDATE"),
                            QStringLiteral("UPDATE qxjs SET sign = 1, status = '已审核', 收款合计 = 0 WHERE 单据ID = 1")});
    ASSERT_EQ(other.holding(), QString());
    ClsChgJz().Ux_Init(&system(), 1, false);
    bool waited = false;
    EXPECT_EQ(other.finish(&waited), QString());
    EXPECT_TRUE(waited) << "the cancel did not wait for the other workstation's lock";
    EXPECT_EQ(messages(dialogs), (QStringList{kQuestion, QStringLiteral("当前结算单还未收款，不能取消收款记账！")}));
    EXPECT_EQ(rowCount(1), 3) << "the ledger rows stay for the other workstation to deal with";
}

// The ledger rows go by the program of the settlement the cancellation locked: a program read
// before, when 取消收款 was chosen, counts for nothing. Here the one read then is another (a
// failed read gave 0) and the settlement's own is back by the time the clerk answers.
TEST_P(CancelCollectionTest, TheLedgerRowsGoByTheProgramOfTheLockedSettlement)
{
    settlement(1);
    collectCash(1, QStringLiteral("300"));
    const Money cashBefore = accass(QStringLiteral("1001"));
    ASSERT_TRUE(exec(QStringLiteral("UPDATE qxjs SET progid = 500099 WHERE 单据ID = 1")));
    ScriptedDialogs dialogs;
    dialogs.answer(DialogService::Yes);
    dialogs.whileShown([this](const ShownDialog& box) {
        if (box.text == kQuestion) {
            ASSERT_TRUE(exec(QStringLiteral("UPDATE qxjs SET progid = 500013 WHERE 单据ID = 1")));
        }
    });
    ClsChgJz().Ux_Init(&system(), 1, false);
    EXPECT_EQ(messages(dialogs), (QStringList{kQuestion, kDone}));
    EXPECT_EQ(rowCount(1), 0);
    EXPECT_EQ(receiptCount(1), 0);
    EXPECT_EQ(sign(1), 1);
    EXPECT_EQ(accass(QStringLiteral("1001")), cashBefore - Money::parse(u"300").value());
}

// The database goes away at one read before the cancellation's work and is back at the next
// statement: the server's session ended (a restart, an administrator), the file database's disk
// failed the read.
class CancelOverLostDatabaseTest : public OverFullDisk<CancelCollectionTest>
{
};

// Told as the data layer words it, and nothing is done: where the settlement's program read as 0,
// the cancellation found no ledger rows under it and removed the receipts and the collection
// alone, and a collection made again counted the payment twice; a failed read of its state was
// told as a settlement that is not there.
TEST_P(CancelOverLostDatabaseTest, AFailedReadIsToldAndChangesNothingAndTheNextCancelRemovesAll)
{
    const struct
    {
        const char* name;
        const char* statement;
    } reads[] = {
        {"the settlement's program", "select progid from qxjs"},
        {"the settlement's state", "select smark,sign"},
    };
    const Money collected = Money::parse(u"300").value();
    qint64 id = 0;
    for (const auto& read : reads) {
        SCOPED_TRACE(read.name);
        settlement(++id);
        collectCash(id, QStringLiteral("300"));
        const std::vector<Line> posted = lines(id);
        ASSERT_EQ(posted.size(), 3u);
        {
            ScriptedDialogs dialogs;
            LostAtStatement lost(db(), testDb().settings(), m_disk.get(), QString::fromUtf8(read.statement));
            ClsChgJz().Ux_Init(&system(), id, false);
            EXPECT_EQ(lost.problem(), QString());
            EXPECT_EQ(messages(dialogs), QStringList{lostWords(DatabaseError::Work::Reading)});
        }
        EXPECT_EQ(lines(id), posted);
        EXPECT_EQ(receiptCount(id), 1);
        EXPECT_EQ(sign(id), 9);
        EXPECT_EQ(amount(id, QStringLiteral("收款合计")), collected);

        ScriptedDialogs dialogs;
        dialogs.answer(DialogService::Yes);
        ClsChgJz().Ux_Init(&system(), id, false);
        EXPECT_EQ(messages(dialogs), (QStringList{kQuestion, kDone}));
        EXPECT_EQ(rowCount(id), 0);
        EXPECT_EQ(receiptCount(id), 0);
        EXPECT_EQ(sign(id), 1);
        EXPECT_TRUE(amount(id, QStringLiteral("收款合计")).isZero());
    }
}

} // namespace

GD_INSTANTIATE_DB_TEST(CancelCollectionTest);
GD_INSTANTIATE_DB_TEST(CancelOverLostDatabaseTest);
