#include "JsAddFixture.h"

#include <QCheckBox>
#include <QRadioButton>

#include "Button2.h"
#include "ClsChgJz.h"
#include "DocumentPrint.h"
#include "FrmChgJz.h"
#include "JsPrint.h"
#include "Js_S.h"
#include "PrintData.h"
#include "Qx_S.h"
#include "VSFlexGrid.h"
#include "clsJS.h"

#include <functional>

// What a settlement still owes reads the same on its form (欠收金额), on the slip it prints
// (欠收金额), in the settlement list and in the repair-order list (欠款金额), whatever the
// settlement went through: before its audit the whole amount, from the audit on the amount left
// after the voucher and the discounts less what was collected. The demonstration settlement
// JS202503070002 (id 3, of repair order 7): service 120, parts 320, audited, nothing collected.

namespace {

class SettlementOwingTest : public JsAddFixture
{
protected:
    static constexpr qint64 Settlement = 3;
    static constexpr qint64 Order = 7;

    // "form|slip|settlement list|repair-order list".
    QString owedEverywhere()
    {
        open(Settlement);
        const QString shown = box(JsBox::Owing)->Text();

        QString file;
        EXPECT_TRUE(documentPrintFile(&system(), Program, &file));
        EXPECT_TRUE(sfSetToPrintFileJs(&system(), int(Settlement), file));
        PrintData data;
        EXPECT_TRUE(data.LoadFromFile(file)) << data.errorString().toStdString();
        const QString printed = data.page(1) ? data.page(1)->field(QStringLiteral("欠收金额")) : QStringLiteral("(no page)");

        Js_S settlements;
        EXPECT_TRUE(settlements.Init(&system(), 500014, 0));
        settlements.Refresh();
        settlements.DoGetFormStatus();
        Qx_S orders;
        EXPECT_TRUE(orders.Init(&system(), ListProgram, 0));
        orders.Refresh();
        orders.DoGetFormStatus();
        return QStringList{shown, printed, cellOf(settlements.grid(), Js_S::ColId, Settlement, Js_S::ColOwing),
                           cellOf(orders.grid(), Qx_S::ColId, Order, Qx_S::ColOwing)}
            .join(QLatin1Char('|'));
    }

    static QString cellOf(VSFlexGrid* grid, int idColumn, qint64 id, int column)
    {
        for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
            if (grid->TextMatrix(row, idColumn) == QString::number(id))
                return grid->TextMatrix(row, column);
        }
        return QStringLiteral("(no row)");
    }

    void audit(int action)
    {
        clsJS auditor;
        auditor.Init(&system(), nullptr);
        ASSERT_TRUE(auditor.FHDj(int(Settlement), Program, adminName(), action));
    }

    // The payment window of the settlement, with `act` typing into it and confirming.
    void collect(const std::function<void(FrmChgJz&)>& act)
    {
        bool confirmed = false;
        dialogs.onModal([&](QWidget* window) {
            auto* payment = qobject_cast<FrmChgJz*>(window);
            ASSERT_NE(payment, nullptr);
            act(*payment);
            payment->button(0)->click();
            confirmed = payment->result() == QDialog::Accepted;
        });
        ClsChgJz().Ux_Init(&system(), Settlement, true);
        ASSERT_TRUE(confirmed) << messages().toStdString();
    }

    void cancelCollections()
    {
        dialogs.answer(DialogService::Yes);
        ClsChgJz().Ux_Init(&system(), Settlement, false);
        ASSERT_TRUE(messages().endsWith(QStringLiteral("取消收款记账成功！"))) << messages().toStdString();
    }

    static std::function<void(FrmChgJz&)> voucherAndCash(const char* cash)
    {
        return [cash](FrmChgJz& payment) {
            payment.ChkD()->click();
            payment.textBox(2)->setText(QStringLiteral("120"));
            payment.textBox(1)->setText(QString::fromLatin1(cash));
        };
    }
};

TEST_P(SettlementOwingTest, TheFormTheSlipAndTheListsShowTheSameAmountOwed)
{
    // Customer 3 becomes a member whose level takes 10% off the service.
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmhyjb (会员级别ID, 级别编号, 级别名称, 服务折扣系数, 销售折扣系数)"
                                    " VALUES (9, '09', '银卡', 90, 100)")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmhy (会员ID, 往来ID, 会员编号, 会员名称, 会员级别ID, inactive)"
                                    " VALUES (9, 3, 'HY0009', '刘洋', 9, 1)")));
    const struct
    {
        const char* name;
        std::function<void()> step;
        const char* owed;
    } steps[] = {
        {"audited, nothing collected", [] {}, "440|440|440|440"},
        // Not audited, so not in the repair-order list's amounts.
        {"audit cancelled", [this] { audit(1); }, "440|440|440|"},
        {"audited again", [this] { audit(0); }, "440|440|440|440"},
        {"a voucher of 120 and 200 in cash, the rest owed", [this] { collect(voucherAndCash("200")); }, "120|120|120|120"},
        {"collections cancelled", [this] { cancelCollections(); }, "440|440|440|440"},
        {"a voucher of 120 and the rest in cash", [this] { collect(voucherAndCash("320")); }, "0|0|0|0"},
        {"collected again at the member's discount",
         [this] {
             cancelCollections();
             ASSERT_TRUE(exec(QStringLiteral("UPDATE qxjs SET 会员ID = 9 WHERE 单据ID = 3")));
             collect([](FrmChgJz& payment) { EXPECT_EQ(payment.textBox(1)->Text(), QStringLiteral("428")); });
         },
         "0|0|0|0"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.step();
        EXPECT_EQ(owedEverywhere(), QString::fromLatin1(s.owed));
    }
}

} // namespace

GD_INSTANTIATE_DB_TEST(SettlementOwingTest);
