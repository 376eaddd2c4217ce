#include "CollectionFixture.h"

#include "AppInfo.h"
#include "SystemObject.h"

// The receipts of a settlement (qxjssk), which the settlement list shows under it: each collection
// writes one row per way the customer paid and one for what it granted, with the collection, and
// cancelling the collections removes them with the ledger rows.

namespace {

class ReceiptsTest : public CollectionFixture
{
protected:
    // 结算方式|收款科目|收款金额|扣款金额|收款人|制单人|status|审核人 of each receipt, in the order written.
    QStringList receipts(qint64 id)
    {
        QStringList shown;
        Recordset rows = db().Command(QStringLiteral("SELECT r.结算方式, a.科目名称, r.收款金额, r.扣款金额, r.收款人, r.制单人,"
                                                     " r.status, r.审核人, r.smark, r.收款日期, r.制单日期, r.审核日期"
                                                     " FROM qxjssk r LEFT JOIN pdmkjkm a ON r.收款科目ID = a.科目ID"
                                                     " WHERE r.单据ID = :id ORDER BY r.单据明细ID"))
                             .bind(QStringLiteral(":id"), id)
                             .Recordset();
        const QDate workDay = system().AppInfo()->LoginDate();
        for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
            EXPECT_GT(ValueConverter::ToLong(rows.Fields(QStringLiteral("smark"))), 0) << "a posted receipt";
            EXPECT_EQ(ValueConverter::toDateTime(rows.Fields(QStringLiteral("收款日期"))).date(), workDay);
            EXPECT_EQ(ValueConverter::toDateTime(rows.Fields(QStringLiteral("制单日期"))).date(), workDay);
            EXPECT_TRUE(ValueConverter::toDateTime(rows.Fields(QStringLiteral("审核日期"))).date().year() > 1900);
            QStringList cells;
            for (int col = 0; col < 8; ++col)
                cells << (col == 2 || col == 3 ? rows.money(rows.FieldName(col)).text() : ValueConverter::ToText(rows.Fields(col)));
            shown << cells.join(QLatin1Char('|'));
        }
        return shown;
    }
};

// Each receipt names the account its payment was posted to, from the account set's standard rows.
TEST_P(ReceiptsTest, EachCollectionWritesItsReceiptsAndTheCancellationRemovesThem)
{
    settlement(1);
    balance(QStringLiteral("2203"), QStringLiteral("-50"));
    balance(QStringLiteral("1920"), QStringLiteral("500"));
    ScriptedDialogs dialogs;
    // 100 in cash and the prepayment of 50; the rest owed.
    collect(dialogs, 1, [](FrmChgJz& f) {
        type(f, 1, QStringLiteral("100"));
        confirm(f);
    });
    const QStringList first{QStringLiteral("现金付款|库存现金|100|0|admin|admin|已审核|李四"),
                            QStringLiteral("冲预收款|预收账款|50|0|admin|admin|已审核|李四")};
    EXPECT_EQ(receipts(1), first);
    // The rest in three ways, 20 of it granted.
    collect(dialogs, 1, [](FrmChgJz& f) {
        f.option(2)->click();
        type(f, 1, QStringLiteral("50"));
        type(f, 7, QStringLiteral("60"));
        type(f, 24, QStringLiteral("20"));
        f.option(4)->click();
        confirm(f);
    });
    EXPECT_EQ(messages(dialogs), QStringList());
    const QStringList second{QStringLiteral("现金付款|库存现金|50|0|admin|admin|已审核|李四"),
                             QStringLiteral("信用卡付款|银行存款（信用卡）|60|0|admin|admin|已审核|李四"),
                             QStringLiteral("会员卡付款|会员卡储值|20|0|admin|admin|已审核|李四"),
                             QStringLiteral("客户优惠|现金折扣|0|20|admin|admin|已审核|李四")};
    EXPECT_EQ(receipts(1), first + second);
    EXPECT_EQ(sign(1), 13);
    // The receipts add up to the settlement's totals.
    for (const char* column : {"收款", "扣款"}) {
        const QString sum = QStringLiteral("SELECT SUM(%1金额) FROM qxjssk WHERE 单据ID = 1").arg(QString::fromUtf8(column));
        EXPECT_EQ(Money::fromVariant(db().Command(sum).Scalar()), amount(1, QString::fromUtf8(column) + QStringLiteral("合计")));
    }

    // A collection that posts nothing writes no receipt; the cancellation removes them all.
    settlement(2);
    collect(dialogs, 2, [](FrmChgJz& f) {
        type(f, 1, QString());
        confirm(f);
    });
    EXPECT_EQ(receipts(2), QStringList());
    dialogs.answer(DialogService::Yes);
    ClsChgJz().Ux_Init(&system(), 1, false);
    EXPECT_EQ(receipts(1), QStringList());
    EXPECT_EQ(rowCount(1), 0);
}

} // namespace

GD_INSTANTIATE_DB_TEST(ReceiptsTest);
