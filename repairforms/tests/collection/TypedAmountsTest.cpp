#include "CollectionFixture.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

// What the cashier types into the payment window: a letter, an amount past what the books keep, a
// decimal comma, more than two decimals, a payment below zero or a rate outside 0 to 100 is
// refused in the box it was typed into, with that box's wrong-input text, and nothing is posted;
// an amount is worked out from the settlement's rows and rounded once, at two decimals, so no
// posted amount holds more.

namespace {

class TypedAmountsTest : public CollectionFixture
{
protected:
    // Typed as an input method delivers it, replacing what the box holds.
    static void typeInto(jqTxt_S* box, const QString& text)
    {
        QLineEdit* editor = box->editor();
        editor->selectAll();
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(editor, &commit);
    }

    void amounts(qint64 id, const char* service, const char* parts, const char* other = "0", const char* management = "0")
    {
        ASSERT_TRUE(exec(QStringLiteral("UPDATE qxjs SET 项目费用 = %1, 配件费用 = %2, 其它费用 = %3, 管理费用 = %4,"
                                        " 费用合计 = %1 + %2 + %3 + %4, 折后费用 = %1 + %2 + %3 + %4 WHERE 单据ID = %5")
                             .arg(QString::fromLatin1(service), QString::fromLatin1(parts), QString::fromLatin1(other),
                                  QString::fromLatin1(management))
                             .arg(id)));
    }
};

TEST_P(TypedAmountsTest, LettersAndOverflowAreRefusedInEveryAmountBox)
{
    const auto none = [](FrmChgJz&) {};
    const auto combined = [](FrmChgJz& f) { f.option(2)->click(); };
    const struct
    {
        const char* name;
        std::function<void(FrmChgJz&)> prepare;
        int box;
        const char* typed;
        const char* text;
        bool taken = false;  // the box took it; 确定 finds the row it gives cannot be kept
    } cases[] = {
        {"letters in the cash paid", none, 1, "2y0", "实收金额：输入有误，请重新输入！"},
        {"overflow in the cash paid", none, 1, "99999999999999999", "实收金额：输入有误，请重新输入！"},
        {"letters in a rate", none, 9, "9o", "折扣率输入有误，请重新输入！"},
        {"overflow in a rate", none, 19, "99999999999999999", "折扣率输入有误，请重新输入！"},
        {"a rate the row cannot be worked out at", none, 11, "99999999999", "折扣率输入有误，请重新输入！", true},
        {"letters in the voucher", [](FrmChgJz& f) { f.ChkD()->click(); }, 2, "5o", "代金券输入有误，请重新输入！"},
        {"letters in the credit card part", combined, 7, "1e2", "信用卡付款：输入有误，请重新输入！"},
        {"letters in the member card part", combined, 24, "abc", "会员卡付款：输入有误，请重新输入！"},
        {"overflow in the cash part", combined, 1, "99999999999999999", "现金付款：输入有误，请重新输入！"},
        {"letters in the prepayment used", none, 31, "5x", "冲预收金额：输入有误，请重新输入！"},
        // A discount of -10 once collected less than the bill and closed it; one above 100 raised it.
        {"a rate below zero", none, 11, "-10", "折扣率输入有误，请重新输入！"},
        {"a rate above a hundred", none, 9, "120", "折扣率输入有误，请重新输入！"},
        {"a decimal comma in a rate", none, 11, "100,5", "折扣率输入有误，请重新输入！"},
        // A first collection of -100 once closed the window and settled the bill with nothing paid.
        {"a cash payment below zero", none, 1, "-100", "实收金额：输入有误，请重新输入！"},
        {"a decimal comma in the cash paid", none, 1, "100,5", "实收金额：输入有误，请重新输入！"},
        {"a third decimal in the cash paid", none, 1, "300.004", "实收金额：输入有误，请重新输入！"},
        {"a voucher below zero", [](FrmChgJz& f) { f.ChkD()->click(); }, 2, "-5", "代金券输入有误，请重新输入！"},
        {"a credit card part below zero", combined, 7, "-1", "信用卡付款：输入有误，请重新输入！"},
        {"a member card part below zero", combined, 24, "-1", "会员卡付款：输入有误，请重新输入！"},
        {"a prepayment used below zero", none, 31, "-5", "冲预收金额：输入有误，请重新输入！"},
    };
    qint64 id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settlement(++id);
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM gl_accass")));
        balance(QStringLiteral("2203"), QStringLiteral("-100"));
        ScriptedDialogs dialogs;
        bool open = false;
        collect(dialogs, id, [&](FrmChgJz& f) {
            c.prepare(f);
            typeInto(f.textBox(c.box), QString::fromUtf8(c.typed));
            confirm(f);
            open = f.isVisible();
            if (!c.taken) {
                EXPECT_NE(f.textBox(c.box)->Text(), QString::fromUtf8(c.typed)) << "a refused text is not kept";
            }
        });
        EXPECT_EQ(messages(dialogs), QStringList{QString::fromUtf8(c.text)});
        EXPECT_TRUE(open) << "the window stays open";
        EXPECT_EQ(rowCount(id), 0) << "nothing is posted";
        EXPECT_EQ(sign(id), 1);
    }
}

// Enter in the box judges it as leaving it does: the letters are refused on the spot.
TEST_P(TypedAmountsTest, EnterRefusesWhatIsNoAmount)
{
    settlement(1);
    ScriptedDialogs dialogs;
    collect(dialogs, 1, [&](FrmChgJz& f) {
        typeInto(f.textBox(1), QStringLiteral("2y0"));
        QTest::keyClick(f.textBox(1)->editor(), Qt::Key_Return);
        EXPECT_EQ(f.textBox(1)->Text(), QStringLiteral("300"));
        EXPECT_EQ(f.textBox(22)->Text(), QString()) << "the difference follows the amount taken back";
    });
    EXPECT_EQ(messages(dialogs), QStringList{QStringLiteral("实收金额：输入有误，请重新输入！")});
    EXPECT_EQ(rowCount(1), 0);
}

TEST_P(TypedAmountsTest, AmountsAreRoundedOnceAtTwoDecimals)
{
    const struct
    {
        const char* name;
        const char* service;
        const char* parts;
        std::function<void(FrmChgJz&)> act;
        std::map<int, QString> boxes;
        std::vector<Line> lines;
        const char* collected;
    } cases[] = {
        // 10.05 × 99.95% = 10.044975: 10.04, not 10.05 through 10.0450.
        {"a discounted row", "10.05", "0", [](FrmChgJz& f) { f.textBox(9)->setText(QStringLiteral("99.95")); },
         {{6, QStringLiteral("10.04")}, {17, QStringLiteral("10.04")}, {1, QStringLiteral("10.04")}},
         {{QStringLiteral("1122"), QStringLiteral("借"), QStringLiteral("10.04")},
          {QStringLiteral("1001"), QStringLiteral("借"), QStringLiteral("10.04")},
          {QStringLiteral("1122"), QStringLiteral("贷"), QStringLiteral("10.04")}},
         "10.04"},
        // Cash typed with two decimals is posted as typed.
        {"cash typed with two decimals", "100", "200",
         [](FrmChgJz& f) {
             typeInto(f.textBox(1), QStringLiteral("300.00"));
             ASSERT_TRUE(f.textBox(1)->IsValid());
         },
         {{1, QStringLiteral("300")}, {3, QStringLiteral("0")}},
         {{QStringLiteral("1122"), QStringLiteral("借"), QStringLiteral("300.00")},
          {QStringLiteral("1001"), QStringLiteral("借"), QStringLiteral("300.00")},
          {QStringLiteral("1122"), QStringLiteral("贷"), QStringLiteral("300.00")}},
         "300"},
    };
    qint64 id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settlement(++id);
        amounts(id, c.service, c.parts);
        ScriptedDialogs dialogs;
        std::map<int, QString> shown;
        collect(dialogs, id, [&](FrmChgJz& f) {
            c.act(f);
            for (const auto& [box, text] : c.boxes)
                shown[box] = f.textBox(box)->Text();
            confirm(f);
        });
        EXPECT_EQ(messages(dialogs), QStringList());
        EXPECT_EQ(shown, c.boxes);
        EXPECT_EQ(lines(id), c.lines);
        // Stored exactly as posted: no third or fourth decimal anywhere.
        EXPECT_EQ(amount(id, QStringLiteral("收款合计")), Money::parse(QString::fromLatin1(c.collected)).value());
        EXPECT_EQ(amount(id, QStringLiteral("折后费用")), Money::parse(QString::fromLatin1(c.collected)).value());
        const Money posted = Money::fromVariant(
            db().Command(QStringLiteral("SELECT SUM(md + mc) FROM gl_accvouch WHERE iouti_id = :id")).bind(QStringLiteral(":id"), id).Scalar());
        EXPECT_EQ(posted, posted.rounded(2));
        EXPECT_EQ(sign(id), 9);
    }
}

// What reaches a box by another road than typing is held to the box's meaning when 确定 posts it:
// the member level's rate in a box its setting locks, and the cash part the combined way cuts
// down to what the other parts leave once a lower rate makes less due.
TEST_P(TypedAmountsTest, WhatTheWindowPutIntoABoxIsHeldToItsMeaningAtTheConfirmation)
{
    const struct
    {
        const char* name;
        std::function<void()> given;
        std::function<void(FrmChgJz&)> act;
        const char* text;
    } cases[] = {
        {"a level's rate above 100 in a locked box",
         [this] {
             ASSERT_TRUE(exec(QStringLiteral("UPDATE pdmhyjb SET 销售折扣系数 = 120 WHERE 会员级别ID = 1")));
             setAttribute(QStringLiteral("折扣率"), QStringLiteral("销售折扣率锁定"), QStringLiteral("1"));
         },
         [](FrmChgJz& f) { EXPECT_TRUE(f.textBox(11)->Locked()); },
         "折扣率输入有误，请重新输入！"},
        {"a cash part cut below zero", [] {},
         [](FrmChgJz& f) {
             f.option(2)->click();
             typeInto(f.textBox(1), QStringLiteral("0"));
             typeInto(f.textBox(7), QStringLiteral("300"));
             typeInto(f.textBox(9), QStringLiteral("50"));
             EXPECT_EQ(f.textBox(1)->Text(), QStringLiteral("-50.00"));
         },
         "现金付款：输入有误，请重新输入！"},
        // Only the service row (100) takes a voucher.
        {"a voucher put into its box past what its row holds", [] {},
         [](FrmChgJz& f) {
             f.ChkD()->click();
             f.textBox(2)->setText(QStringLiteral("100.01"));
         },
         "代金券输入有误，请重新输入！"},
    };
    qint64 id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM pdmhy")));
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM pdmhyjb")));
        member(5, 10, 20);
        settlement(++id, 1, QStringLiteral("02"), 5);
        c.given();
        ScriptedDialogs dialogs;
        bool open = false;
        collect(dialogs, id, [&](FrmChgJz& f) {
            c.act(f);
            confirm(f);
            open = f.isVisible();
        });
        EXPECT_EQ(messages(dialogs), QStringList{QString::fromUtf8(c.text)});
        EXPECT_TRUE(open) << "the window stays open";
        EXPECT_EQ(rowCount(id), 0) << "nothing is posted";
        EXPECT_EQ(sign(id), 1);
    }
}

// A voucher comes off the rows its mode names and is carried nowhere else, so it is at most what
// those rows hold: a cent more is refused by its box with its wrong-input text and nothing is
// stored; exactly that much is taken. Service 120, parts 320, other fees 30, management 50.
TEST_P(TypedAmountsTest, AVoucherIsAtMostWhatTheRowsOfItsModeHold)
{
    const struct
    {
        const char* name;
        int mode;  // 代金券/扣减方式
        const char* voucher;
        const char* due;  // 折后应收 as stored; none: refused
    } cases[] = {
        {"a hurried cashier's 1000.50 on the service row", 0, "1000.50", nullptr},
        {"a cent past the service row", 0, "120.01", nullptr},
        {"the service row exactly", 0, "120", "400"},
        {"a cent past the parts row", 1, "320.01", nullptr},
        {"the parts row exactly", 1, "320", "200"},
        {"a cent past every row", 2, "520.01", nullptr},
        {"every row exactly", 2, "520", "0"},
        {"a cent where no row takes a voucher", 3, "0.01", nullptr},
        {"nothing where no row takes a voucher", 3, "0", "520"},
    };
    qint64 id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setAttribute(QStringLiteral("代金券"), QStringLiteral("扣减方式"), QString::number(c.mode));
        settlement(++id);
        amounts(id, "120", "320", "30", "50");
        ScriptedDialogs dialogs;
        bool closed = false;
        QString discount;
        collect(dialogs, id, [&](FrmChgJz& f) {
            f.ChkD()->click();
            typeInto(f.textBox(2), QString::fromLatin1(c.voucher));
            confirm(f);
            closed = f.result() == QDialog::Accepted;
            discount = f.textBox(16)->Text();
        });
        EXPECT_EQ(discount, QStringLiteral("0.00")) << "what comes off is the voucher, and no more is due";
        EXPECT_EQ(closed, c.due != nullptr);
        if (!c.due) {
            EXPECT_EQ(messages(dialogs), QStringList{QStringLiteral("代金券输入有误，请重新输入！")});
            EXPECT_EQ(rowCount(id), 0) << "nothing is posted";
            EXPECT_EQ(sign(id), 1);
            EXPECT_EQ(amount(id, QStringLiteral("代金券")), Money());
            continue;
        }
        EXPECT_EQ(messages(dialogs), QStringList());
        EXPECT_EQ(amount(id, QStringLiteral("代金券")), Money::parse(QString::fromLatin1(c.voucher)).value());
        EXPECT_EQ(amount(id, QStringLiteral("折后费用")), Money::parse(QString::fromLatin1(c.due)).value());
        EXPECT_EQ(sign(id), 9);
    }
}

// Typed a key at a time, a voucher past its rows is no voucher the window works out an amount
// from: while the box holds 1000.50 on a service row of 120 of a 440 bill, nothing shows the 340
// due of the 100 typed on the way, nor what it proposes to collect or leaves open. 确定 refuses the
// voucher; the box gives back what it held before the typing, and the amounts follow it.
TEST_P(TypedAmountsTest, AVoucherPastItsRowsShowsNoAmountWorkedOutFromAnother)
{
    setAttribute(QStringLiteral("代金券"), QStringLiteral("扣减方式"), QStringLiteral("0"));
    settlement(1);
    amounts(1, "120", "320");
    ScriptedDialogs dialogs;
    QStringList shown;
    auto figures = [](FrmChgJz& f) {
        QStringList texts;
        for (int box : {2, 21, 6, 17, 16, 1, 22, 3})
            texts << f.textBox(box)->Text();
        return texts.join(u'|') + u'|' + f.option(3)->text();
    };
    collect(dialogs, 1, [&](FrmChgJz& f) {
        f.ChkD()->click();
        QLineEdit* editor = f.textBox(2)->editor();
        editor->setFocus();
        for (const char key : std::string("1000.50")) {
            QTest::keyClick(editor, key);
            shown << figures(f);
        }
        confirm(f);
        shown << figures(f);
    });
    EXPECT_EQ(shown, (QStringList{
                         "1|119.00|119.00|439.00|0.00|439.00||0|客户欠款 0元",
                         "10|110.00|110.00|430.00|0.00|430.00||0|客户欠款 0元",
                         "100|20.00|20.00|340.00|0.00|340.00||0|客户欠款 0元",
                         "1000||||||||客户欠款",
                         "1000.||||||||客户欠款",
                         "1000.5||||||||客户欠款",
                         "1000.50||||||||客户欠款",
                         "|120.00|120.00|440.00|0.00|440.00||0|客户欠款 0元",
                     }));
    EXPECT_EQ(messages(dialogs), QStringList{QStringLiteral("代金券输入有误，请重新输入！")});
    EXPECT_EQ(rowCount(1), 0) << "nothing is posted";
}

// The same for a rate past 100 and a third decimal in the cash paid, half typed: what is worked
// out from the box shows nothing, what is not stays.
TEST_P(TypedAmountsTest, AHalfTypedRateOrPaymentShowsNoAmountWorkedOutFromAnother)
{
    const struct
    {
        const char* name;
        int box;
        const char* keys;
        const char* shown;  // boxes 6, 12, 17, 16, 1, 22, 3, then the caption of 客户欠款
    } cases[] = {
        {"a service rate", 9, "1005", "|200.00||||||客户欠款"},
        {"the cash paid", 1, "290.005", "100.00|200.00|300.00|0.00|290.005|||客户欠款"},
    };
    qint64 id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settlement(++id);
        ScriptedDialogs dialogs;
        QString shown;
        collect(dialogs, id, [&](FrmChgJz& f) {
            QLineEdit* editor = f.textBox(c.box)->editor();
            editor->setFocus();
            editor->selectAll();
            QTest::keyClicks(editor, QString::fromLatin1(c.keys));
            QStringList texts;
            for (int box : {6, 12, 17, 16, 1, 22, 3})
                texts << f.textBox(box)->Text();
            shown = texts.join(u'|') + u'|' + f.option(3)->text();
            f.button(1)->click();
        });
        EXPECT_EQ(shown, QString::fromUtf8(c.shown));
        EXPECT_EQ(messages(dialogs), QStringList());
    }
}

// A voucher stored past what its rows now hold (by a build that took any voucher, or under
// another deduction mode than the one now set) is the settlement's: a later collection shows it
// as stored, locked and not judged again, and counts as discount only what came off the rows.
TEST_P(TypedAmountsTest, ALaterCollectionShowsNoDiscountBelowNothingForAVoucherPastItsRows)
{
    const struct
    {
        const char* name;
        std::function<void(qint64)> given;
        const char* voucher;
        const char* due;
        bool collects;  // the rest collected: the amount due shown is the one stored
    } cases[] = {
        {"1000.50 stored on a bill of 440",
         [this](qint64 id) {
             ASSERT_TRUE(exec(QStringLiteral("UPDATE qxjs SET sign = 5, 代金券 = 1000.5, 折后费用 = 320, 项目费用折扣 = 100,"
                                             " 配件费用折扣 = 100, 其它费用折扣 = 100, 管理费用折扣 = 100 WHERE 单据ID = %1")
                                  .arg(id)));
         },
         "1000.5", "320.00", true},
        {"400 over every row, the mode since set to the service row",
         [this](qint64 id) {
             setAttribute(QStringLiteral("代金券"), QStringLiteral("扣减方式"), QStringLiteral("2"));
             ScriptedDialogs first;
             collect(first, id, [](FrmChgJz& f) {
                 f.ChkD()->click();
                 typeInto(f.textBox(2), QStringLiteral("400"));
                 typeInto(f.textBox(1), QStringLiteral("10"));
                 confirm(f);
             });
             ASSERT_EQ(sign(id), 5) << messages(first).join(u'|').toStdString();
             setAttribute(QStringLiteral("代金券"), QStringLiteral("扣减方式"), QStringLiteral("0"));
         },
         "400", "320.00", false},
    };
    qint64 id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setAttribute(QStringLiteral("代金券"), QStringLiteral("扣减方式"), QStringLiteral("0"));
        settlement(++id);
        amounts(id, "120", "320");
        c.given(id);
        ScriptedDialogs dialogs;
        std::map<int, QString> shown;
        bool locked = false;
        collect(dialogs, id, [&](FrmChgJz& f) {
            for (int box : {2, 16, 17})
                shown[box] = f.textBox(box)->Text();
            locked = f.textBox(2)->Locked() && !f.ChkD()->isEnabled();
            if (c.collects)
                confirm(f);
        });
        EXPECT_EQ(shown, (std::map<int, QString>{{2, QString::fromLatin1(c.voucher)}, {16, QStringLiteral("0.00")},
                                                 {17, QString::fromLatin1(c.due)}}));
        EXPECT_TRUE(locked);
        EXPECT_EQ(messages(dialogs), QStringList());
        EXPECT_EQ(amount(id, QStringLiteral("代金券")), Money::parse(QString::fromLatin1(c.voucher)).value());
        EXPECT_EQ(sign(id), c.collects ? 13 : 5);
    }
}

} // namespace

GD_INSTANTIATE_DB_TEST(TypedAmountsTest);
