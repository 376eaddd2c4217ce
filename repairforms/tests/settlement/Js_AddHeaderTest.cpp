#include "JsAddFixture.h"

#include <QLabel>

// The settlement form's header beside the repair order's: its title from the menu, its state
// label with the settlement's own status, F3 to the member number, and the member look-up.
namespace {

class Js_AddHeaderTest : public JsAddFixture
{
protected:
    // A new settlement of the audited demo order, as the list's 结算 opens it.
    void settleTheAuditedOrder()
    {
        open(0, AuditedOrder);
        ASSERT_TRUE(form->FileNew());
        show();
    }

    QString header() const
    {
        QStringList texts;
        for (int index : {JsBox::Plate, JsBox::Owner, JsBox::Member, JsBox::Engine, JsBox::Frame, JsBox::Name,
                          JsBox::Model, JsBox::Sender, JsBox::Phone})
            texts << box(index)->Text();
        return texts.join(QLatin1Char('|'));
    }

    QWidget* focused() const { return QApplication::focusWidget(); }
};

// The title is the program's menu name; the state label reads the settlement's status once it is
// no longer filled in: audited, partly or fully collected.
TEST_P(Js_AddHeaderTest, TheTitleIsTheMenuNameAndTheStateLabelTheStatus)
{
    ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_menu SET menuname='车辆结算' WHERE progID=%1").arg(Program)));
    const struct
    {
        const char* mark;
        int sign;
        const char* status;
        bool shown;
    } rows[] = {
        {"01", 0, "填单", false},
        {"02", 1, "已审核", true},
        {"02", 5, "已结算", true},
        {"02", 9, "已收款", true},
        {"02", 13, "已收款", true},
    };
    qint64 id = 100;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.sign);
        settlement(++id, row.mark, row.sign);
        ASSERT_TRUE(exec(QStringLiteral("UPDATE qxjs SET status='%1' WHERE 单据ID=%2").arg(QString::fromUtf8(row.status)).arg(id)));
        open(id);
        EXPECT_EQ(label("lbl_Caption"), QStringLiteral("车辆结算"));
        EXPECT_EQ(markShown("Lab_Succeed"), row.shown);
        if (row.shown) {
            EXPECT_EQ(label("Lab_Succeed"), QString::fromUtf8(row.status));
        }
    }
}

// F3 while the settlement is edited takes the focus to 会员编号, from a box with a help of its own
// (the date) as from a plain one, and opens no help; while it is only shown F3 moves nothing.
TEST_P(Js_AddHeaderTest, F3GoesToTheMemberNumber)
{
    settleTheAuditedOrder();
    jqTxt_S* member = box(JsBox::Member);
    for (int from : {JsBox::Date, JsBox::Remark, JsBox::ManageFee}) {
        SCOPED_TRACE(from);
        box(from)->editor()->setFocus();
        ASSERT_EQ(focused(), box(from)->editor());
        QTest::keyClick(box(from)->editor(), Qt::Key_F3);
        QApplication::processEvents();
        EXPECT_EQ(focused(), member->editor());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a help opened";
    }
    EXPECT_EQ(messages(), QString());
    ASSERT_TRUE(form->FileSave());
    box(JsBox::Remark)->editor()->setFocus();
    QTest::keyClick(box(JsBox::Remark)->editor(), Qt::Key_F3);
    QApplication::processEvents();
    EXPECT_NE(focused(), member->editor());
}

// 会员编号 typed and left: another owner's card brings that owner, his contact and his first
// vehicle; the card of the owner shown changes nothing; a number no active card has empties the
// member, the owner and the vehicle. The repair order stays the settlement's.
TEST_P(Js_AddHeaderTest, TheMemberNumberBringsTheCardsOwnerAndVehicle)
{
    // 李娜's card made active, so that the owner of the audited order has one.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE pdmhy SET inactive=1 WHERE 会员ID=2")));
    const struct
    {
        const char* what;
        const char* typed;
        const char* header;
    } rows[] = {
        {"another owner's card", "HY0001", "浙A12345|张伟|HY0001|EA888-1001|LSVAA4182E2100001|大众|帕萨特|张伟|13900000001"},
        {"the card of the owner shown, by its card number", "88000002",
         "浙A67890|李娜|HY0002|2ZR-2002|LFMAPE2C9F0200002|丰田|卡罗拉|李娜|13900000002"},
        {"a number no active card has", "HY9999", "||||||||"},
        {"a quote in the number", "HY'0001", "||||||||"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        settleTheAuditedOrder();
        ASSERT_EQ(header(), QStringLiteral("浙A67890|李娜||2ZR-2002|LFMAPE2C9F0200002|丰田|卡罗拉|李娜|13900000002"));
        type(JsBox::Member, QString::fromUtf8(row.typed));
        leave(JsBox::Member);
        EXPECT_EQ(header(), QString::fromUtf8(row.header));
        EXPECT_EQ(box(JsBox::Order)->Text(), QStringLiteral("WX202503010002"));
        EXPECT_EQ(box(JsBox::Order)->Value().toLongLong(), AuditedOrder);
        EXPECT_EQ(messages(), QString());
        form->FileCancel();
    }
}

} // namespace

GD_INSTANTIATE_DB_TEST(Js_AddHeaderTest);
