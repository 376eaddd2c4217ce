#include "ClickThroughFixture.h"

#include "DialogService.h"
#include "EditorBase.h"
#include "MenuPrograms.h"
#include "Money.h"
#include "SqlCommand.h"
#include "TestDatabase.h"
#include "VSFlexGrid.h"
#include "frmMain.h"
#include "jqTxt_S.h"
#include "oedit.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString SettlementListMenu = QStringLiteral("020107");   // 维修结算单
const QString SettlementEntryMenu = QStringLiteral("020108");  // 维修结算单录入
constexpr int SettlementIdColumn = 23;
constexpr int SettlementDiscountedColumn = 13;  // 折后金额: the discounted amount with the voucher
constexpr int SettlementVoucherColumn = 14;
constexpr int SettlementReceivedColumn = 15;
constexpr int SettlementOwingColumn = 17;
constexpr int ReceiptAccountColumn = 4;  // 收款科目 in the receipts under the settlement

// A cashier at the settlement list of the demonstration set: an audited settlement that nothing
// has been collected on is collected in full with the list's 收款 through the payment window (a
// letter and an amount past what the books keep typed first, and refused), and the collection
// cancelled again with 取消收款, the question answered Yes. The settlement is chosen by its state
// in the database, so that more demonstration rows do not move the test.
class SettlementClickThroughTest : public ClickThroughFixture
{
protected:
    qint64 number(const QString& sql)
    {
        return db().Command(sql).Scalar().toLongLong();
    }
};

TEST_P(SettlementClickThroughTest, TheListCollectsAndCancelsTheCollection)
{
    const qint64 id = number(QStringLiteral("SELECT MIN(单据ID) FROM qxjs WHERE progid = 500013 AND smark = '02' AND sign = 1"));
    ASSERT_GT(id, 0) << "the demonstration set has no audited settlement left to collect";
    const QString due = db().Command(QStringLiteral("SELECT 费用合计 FROM qxjs WHERE 单据ID = :id"))
                            .bind(QStringLiteral(":id"), id)
                            .Scalar()
                            .toString();

    QWidget* list = openForm(SettlementListMenu, "Js_S");
    ASSERT_TRUE(list) << "the menu row opened no settlement list";
    auto* grid = list->findChild<VSFlexGrid*>(QStringLiteral("Vs(3)"));
    ASSERT_TRUE(grid);
    selectRow(grid, SettlementIdColumn, QString::number(id));

    // 收款: the payment window proposes the whole amount in cash. Letters typed and left with
    // Enter, and an amount past what the books keep typed and confirmed at once, are refused in
    // the box, which shows the amount proposed again; 确定 then posts it.
    QString proposed;
    QStringList kept;
    dialogs().onModal([&](QWidget* shown) {
        ASSERT_EQ(shown->objectName(), QStringLiteral("FrmChgJz")) << "not the payment window";
        auto* paid = shown->findChild<jqTxt_S*>(QStringLiteral("jqTxt(1)"));
        auto* confirm = shown->findChild<QAbstractButton*>(QStringLiteral("But(0)"));
        ASSERT_TRUE(paid && confirm);
        proposed = paid->Text();
        const struct
        {
            const char* typed;
            bool enter;
        } refused[] = {{"2y0", true}, {"99999999999999999", false}};
        for (const auto& wrong : refused) {
            QTest::keyClick(paid->editor(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(paid->editor(), QString::fromLatin1(wrong.typed));
            if (wrong.enter)
                QTest::keyClick(paid->editor(), Qt::Key_Return);
            else
                QTest::mouseClick(confirm, Qt::LeftButton);
            kept << paid->Text();
        }
        QTest::mouseClick(confirm, Qt::LeftButton);
    });
    const Outcome collected = press(list, "sk");
    EXPECT_EQ(proposed, due) << joined(collected);
    EXPECT_EQ(collected.boxes, QStringList(2, QStringLiteral("实收金额：输入有误，请重新输入！")));
    EXPECT_EQ(kept, QStringList(2, due)) << "a refused amount is not kept";
    EXPECT_EQ(Money::fromVariant(db().Command(QStringLiteral("SELECT SUM(收款金额) FROM qxjssk WHERE 单据ID = %1").arg(id)).Scalar()),
              Money::fromVariant(due))
        << "the receipt the list shows under the settlement";
    EXPECT_EQ(number(QStringLiteral("SELECT sign FROM qxjs WHERE 单据ID = %1").arg(id)), 9)
        << joined(collected);
    EXPECT_GT(number(QStringLiteral("SELECT COUNT(*) FROM gl_accvouch WHERE ioutprogid = 500013 AND iouti_id = %1").arg(id)), 0);
    EXPECT_EQ(grid->TextMatrix(grid->Row(), SettlementReceivedColumn), due);
    EXPECT_EQ(grid->TextMatrix(grid->Row(), SettlementOwingColumn), QStringLiteral("0"));
    // The receipt under the settlement, as the clerk finds it on coming back to its row, names the
    // account the cash was posted to.
    ASSERT_GT(grid->Rows() - grid->FixedRows(), 1);
    click(QStringLiteral("单击另一行"), [&] { grid->setRow(grid->Row() == grid->FixedRows() ? grid->FixedRows() + 1 : grid->FixedRows()); });
    selectRow(grid, SettlementIdColumn, QString::number(id));
    auto* receipts = list->findChild<VSFlexGrid*>(QStringLiteral("Vs(1)"));
    ASSERT_TRUE(receipts);
    ASSERT_EQ(receipts->Rows() - receipts->FixedRows(), 1);
    EXPECT_EQ(receipts->TextMatrix(receipts->FixedRows(), ReceiptAccountColumn), QStringLiteral("库存现金"));

    // 取消收款, answered Yes: the ledger rows go and the settlement is audited again.
    dialogs().answer(DialogService::Yes);
    const Outcome cancelled = press(list, "unsk");
    EXPECT_EQ(cancelled.boxes, (QStringList{QStringLiteral("是否取消所有的收款记账？"), QStringLiteral("取消收款记账成功！")}));
    EXPECT_EQ(number(QStringLiteral("SELECT sign FROM qxjs WHERE 单据ID = %1").arg(id)), 1);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM gl_accvouch WHERE ioutprogid = 500013 AND iouti_id = %1").arg(id)), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM qxjssk WHERE 单据ID = %1").arg(id)), 0);
    EXPECT_EQ(grid->TextMatrix(grid->Row(), SettlementReceivedColumn), QStringLiteral("0"));
}

// A hurried cashier at the demonstration's bill of 440, whose service row of 120 alone takes a
// voucher, ticks 代金券, types 1000.50 and clicks 确定: the voucher box refuses it with its
// wrong-input text, nothing is collected, and no discount below nothing is shown. The service
// row's 120 exactly is taken; the list then shows the bill's 440 as its discounted amount, the
// voucher in it.
TEST_P(SettlementClickThroughTest, TheVoucherBoxRefusesMoreThanItsRowsHold)
{
    const qint64 id = number(QStringLiteral("SELECT MIN(单据ID) FROM qxjs WHERE progid = 500013 AND smark = '02' AND sign = 1"));
    ASSERT_GT(id, 0) << "the demonstration set has no audited settlement left to collect";
    const auto amount = [&](const char* column) {
        return Money::fromVariant(
            db().Command(QStringLiteral("SELECT %1 FROM qxjs WHERE 单据ID = :id").arg(QString::fromUtf8(column)))
                .bind(QStringLiteral(":id"), id)
                .Scalar());
    };
    ASSERT_EQ(amount("费用合计"), Money::parse(u"440").value());
    ASSERT_EQ(amount("项目费用"), Money::parse(u"120").value());
    ASSERT_EQ(db().Command(QStringLiteral("SELECT text FROM xt_billattribute WHERE progID = 500013 AND attribute = '代金券'"
                                          " AND caption = '扣减方式'"))
                  .Scalar()
                  .toString(),
              QStringLiteral("0"))
        << "the voucher comes off the service row only";

    QWidget* list = openForm(SettlementListMenu, "Js_S");
    ASSERT_TRUE(list) << "the menu row opened no settlement list";
    auto* grid = list->findChild<VSFlexGrid*>(QStringLiteral("Vs(3)"));
    ASSERT_TRUE(grid);
    selectRow(grid, SettlementIdColumn, QString::number(id));

    QStringList refused;  // the voucher, 折扣金额 and 折后应收 as the refusal leaves them
    dialogs().onModal([&](QWidget* shown) {
        ASSERT_EQ(shown->objectName(), QStringLiteral("FrmChgJz")) << "not the payment window";
        auto* ticked = shown->findChild<QAbstractButton*>(QStringLiteral("ChkD"));
        auto* voucher = shown->findChild<jqTxt_S*>(QStringLiteral("jqTxt(2)"));
        auto* discount = shown->findChild<jqTxt_S*>(QStringLiteral("jqTxt(16)"));
        auto* due = shown->findChild<jqTxt_S*>(QStringLiteral("jqTxt(17)"));
        auto* confirm = shown->findChild<QAbstractButton*>(QStringLiteral("But(0)"));
        ASSERT_TRUE(ticked && voucher && discount && due && confirm);
        QTest::mouseClick(ticked, Qt::LeftButton);
        QTest::keyClicks(voucher->editor(), QStringLiteral("1000.50"));
        QTest::mouseClick(confirm, Qt::LeftButton);
        refused << voucher->Text() << discount->Text() << due->Text();
        QTest::keyClick(voucher->editor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(voucher->editor(), QStringLiteral("120"));
        QTest::mouseClick(confirm, Qt::LeftButton);
    });
    const Outcome collected = press(list, "sk");
    EXPECT_EQ(collected.boxes, QStringList{QStringLiteral("代金券输入有误，请重新输入！")});
    EXPECT_EQ(refused, (QStringList{QString(), QStringLiteral("0.00"), QStringLiteral("440.00")}));
    EXPECT_EQ(amount("代金券"), Money::parse(u"120").value());
    EXPECT_EQ(amount("折后费用"), Money::parse(u"320").value());
    EXPECT_EQ(number(QStringLiteral("SELECT sign FROM qxjs WHERE 单据ID = %1").arg(id)), 9) << joined(collected);
    EXPECT_EQ(grid->TextMatrix(grid->Row(), SettlementDiscountedColumn), QStringLiteral("440"));
    EXPECT_EQ(grid->TextMatrix(grid->Row(), SettlementVoucherColumn), QStringLiteral("120"));
    EXPECT_EQ(grid->TextMatrix(grid->Row(), SettlementReceivedColumn), QStringLiteral("320"));
}

// A clerk begins a settlement from 维修结算单录入: the page is titled as the menu names it, and F3
// in the settlement's date takes the cursor to 会员编号 without opening the date's calendar.
TEST_P(SettlementClickThroughTest, TheEntryTakesF3ToTheMemberNumber)
{
    auto* entry = qobject_cast<oedit*>(openProgram(SettlementEntryMenu));
    ASSERT_TRUE(entry);
    QWidget* form = entry->findChild<QWidget*>(QStringLiteral("Js_Add"));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lbl_Caption"))->text(), QStringLiteral("维修结算单录入"));
    command(entry, QStringLiteral("new"));
    ASSERT_TRUE(entry->isEditing());
    auto* date = form->findChild<jqTxt_S*>(QStringLiteral("jqTxt(20)"));
    auto* member = form->findChild<jqTxt_S*>(QStringLiteral("jqTxt(21)"));
    ASSERT_TRUE(date && member);
    const Outcome pressed = click(QStringLiteral("F3"), [&] {
        date->editor()->setFocus();
        QTest::keyClick(date->editor(), Qt::Key_F3);
    });
    EXPECT_EQ(QApplication::focusWidget(), member->editor());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the date's calendar opened";
    EXPECT_TRUE(pressed.boxes.isEmpty() && pressed.modals.isEmpty()) << joined(pressed);
    command(entry, QStringLiteral("cancel"));
}

GD_INSTANTIATE_CLICKTHROUGH(Settlements, SettlementClickThroughTest, MenuPrograms::parameters(SettlementListMenu));

} // namespace
