#include "CollectionFixture.h"

#include "clsJS.h"

// Two cashiers on one settlement: a payment window opened before another collection, a
// cancellation or an un-audit of the same settlement is refused when it is confirmed, so that
// together they never collect more than the settlement's discounted amount; the refusal says which
// of them it met (a cancellation is no collection by another). Each collection and
// each cancellation raises the settlement's row version.

namespace {

const QString kStale = QStringLiteral("当前结算单已被其他用户收款，请重新打开收款窗口！");
const QString kChanged = QStringLiteral("当前结算单已被其他窗口或其他用户修改，本次收款没有保存，请重新打开收款窗口。");

class OverCollectionTest : public CollectionFixture
{
protected:
    // The other cashier's collection, through a window of its own.
    void collectCash(ScriptedDialogs& dialogs, qint64 id, const QString& cash)
    {
        dialogs.onModal([cash](QWidget* window) {
            auto* form = qobject_cast<FrmChgJz*>(window);
            ASSERT_NE(form, nullptr);
            form->textBox(1)->setText(cash);
            form->button(0)->click();
        });
        ClsChgJz().Ux_Init(&system(), id, true);
    }

    // 100 of the 300 collected: partly collected (sign 5).
    void partlyCollected(qint64 id)
    {
        settlement(id);
        ScriptedDialogs dialogs;
        collectCash(dialogs, id, QStringLiteral("100"));
        ASSERT_EQ(messages(dialogs), QStringList());
        ASSERT_EQ(sign(id), 5);
    }

    qint64 version(qint64 id) { return ValueConverter::ToLong(field(id, QStringLiteral("rowver"))); }
};

TEST_P(OverCollectionTest, AWindowOpenWhileTheSettlementChangesIsRefused)
{
    using Meanwhile = std::function<void(ScriptedDialogs&, qint64)>;
    const auto collects = [this](const char* cash) -> Meanwhile {
        return [this, cash](ScriptedDialogs& dialogs, qint64 id) { collectCash(dialogs, id, QString::fromLatin1(cash)); };
    };
    const struct
    {
        const char* name;
        bool partly;  // 100 of 300 collected before both windows open
        Meanwhile meanwhile;
        const char* mine;
        QString text;
        const char* collected;
        int sign;
        int rows;
    } cases[] = {
        {"another collects 150, this one 150", true, collects("150"), "150", kStale, "250", 5, 5},
        {"another collects 50, this one 200", true, collects("50"), "200", kStale, "150", 5, 5},
        {"another collects the rest", true, collects("200"), "50", QStringLiteral("当前结算单已收款完成，不用再次收款！"), "300", 13, 5},
        {"the collections are cancelled", true,
         [this](ScriptedDialogs& dialogs, qint64 id) {
             dialogs.answer(DialogService::Yes);
             ClsChgJz().Ux_Init(&system(), id, false);
         },
         "200", kChanged, "0", 1, 0},
        {"the settlement is un-audited", false,
         [this](ScriptedDialogs&, qint64 id) {
             clsJS auditor;
             auditor.Init(&system(), nullptr);
             ASSERT_TRUE(auditor.FHDj(int(id), SettlementProgram, adminName(), 1));
         },
         "300", QStringLiteral("该单据未审核！"), "0", 0, 0},
    };
    qint64 id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++id;
        if (c.partly)
            partlyCollected(id);
        else
            settlement(id);
        ScriptedDialogs dialogs;
        QStringList refused;
        collect(dialogs, id, [&](FrmChgJz& mine) {
            c.meanwhile(dialogs, id);
            const qsizetype before = messages(dialogs).size();
            type(mine, 1, QString::fromLatin1(c.mine));
            confirm(mine);
            refused = messages(dialogs).mid(before);
        });
        EXPECT_EQ(refused, QStringList{c.text});
        EXPECT_EQ(amount(id, QStringLiteral("收款合计")), Money::parse(QString::fromLatin1(c.collected)).value());
        EXPECT_EQ(sign(id), c.sign);
        EXPECT_EQ(rowCount(id), c.rows) << "nothing of the refused collection is posted";
    }
}

TEST_P(OverCollectionTest, CollectingAndCancellingRaiseTheRowVersion)
{
    settlement(1);
    const qint64 loaded = version(1);
    ScriptedDialogs dialogs;
    collectCash(dialogs, 1, QStringLiteral("100"));
    EXPECT_EQ(version(1), loaded + 1);
    collectCash(dialogs, 1, QStringLiteral("50"));
    EXPECT_EQ(version(1), loaded + 2);
    dialogs.answer(DialogService::Yes);
    ClsChgJz().Ux_Init(&system(), 1, false);
    EXPECT_EQ(version(1), loaded + 3);
    EXPECT_EQ(messages(dialogs), (QStringList{QStringLiteral("是否取消所有的收款记账？"), QStringLiteral("取消收款记账成功！")}));
}

// On the server: the other workstation holds the settlement's lock with its collection of 150
// written; this window's 确定 waits for it, then reads what is collected and refuses its own 150,
// whether or not the other one raised the row version.
TEST_P(OverCollectionTest, TheSecondCashierWaitsAndIsRefusedWhatWouldPassTheAmount)
{
    if (!isPg())
        GTEST_SKIP() << "the file database's write lock serialises the writers";
    const struct
    {
        const char* name;
        const char* raise;
    } cases[] = {
        {"the other raised the version", ", rowver = rowver + 1"},
        {"the other left the version", ""},
    };
    qint64 id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        partlyCollected(++id);
        ScriptedDialogs dialogs;
        EXPECT_EQ(confirmWhileAnotherHolds(dialogs, id,
                                           QStringLiteral("UPDATE qxjs SET 收款合计 = 收款合计 + 150%1 WHERE 单据ID = %2")
                                               .arg(QString::fromLatin1(c.raise))
                                               .arg(id),
                                           [](FrmChgJz& f) {
                                               type(f, 1, QStringLiteral("150"));
                                               confirm(f);
                                           }),
                  QString());
        EXPECT_EQ(messages(dialogs), QStringList{kStale});
        EXPECT_EQ(rowCount(id), 3) << "only the first collection is posted";
        EXPECT_EQ(amount(id, QStringLiteral("收款合计")), Money::parse(u"250").value());
        EXPECT_EQ(sign(id), 5);
    }
}

// On the server: the other workstation un-audits the settlement and holds its lock; this window's
// 确定 waits for it and then finds the settlement not audited. Nothing is posted.
TEST_P(OverCollectionTest, AnUnauditWhileTheWindowWaitsIsRefusedAsNotAudited)
{
    if (!isPg())
        GTEST_SKIP() << "the file database's write lock serialises the writers";
    settlement(1);
    ScriptedDialogs dialogs;
    EXPECT_EQ(confirmWhileAnotherHolds(dialogs, 1,
                                       QStringLiteral("UPDATE qxjs SET smark = '01', sign = 0, status = '填单', 审核人 = ''"
                                                      " WHERE 单据ID = 1"),
                                       [](FrmChgJz& f) {
                                           type(f, 1, QStringLiteral("300"));
                                           confirm(f);
                                       }),
              QString());
    EXPECT_EQ(messages(dialogs), QStringList{QStringLiteral("该单据未审核！")});
    EXPECT_EQ(rowCount(1), 0);
    EXPECT_EQ(sign(1), 0);
    EXPECT_TRUE(amount(1, QStringLiteral("收款合计")).isZero());
}

// On the server: another workstation holds a row the collection reads before it posts, with its
// change written and not yet committed; this window's 确定 waits for it and then reads what it
// left. Spent from the member card meanwhile: the card payment is refused with what is left.
// The member cancelled meanwhile: the cash is collected, and no points are earned.
TEST_P(OverCollectionTest, TheMemberAndItsCardAreReadUnderTheirLocks)
{
    if (!isPg())
        GTEST_SKIP() << "the file database's write lock serialises the writers";
    member(5, 10, 20);
    balance(QStringLiteral("1920"), QStringLiteral("300"));
    const auto postWhileAnotherHolds = [&](qint64 id, const QStringList& other, bool byCard, ScriptedDialogs& dialogs) {
        QString problem;
        collect(dialogs, id, [&](FrmChgJz& f) {
            OtherWorkstation workstation(testDb().settings(), other);
            problem = workstation.holding();
            if (!problem.isEmpty())
                return;
            if (byCard)
                f.option(5)->click();
            type(f, 1, QStringLiteral("100"));
            confirm(f);
            bool waited = false;
            problem = workstation.finish(&waited);
            if (problem.isEmpty() && !waited)
                problem = QStringLiteral("the window's confirmation did not wait for the other workstation");
        });
        return problem;
    };

    settlement(1, 1, QStringLiteral("02"), 5);
    ScriptedDialogs spent;
    EXPECT_EQ(postWhileAnotherHolds(1,
                                    {QStringLiteral("SELECT me FROM gl_accass WHERE ccode = '1920' AND icus_id = 7 AND iperiod = 202412"
                                                    " FOR UPDATE"),
                                     QStringLiteral("UPDATE gl_accass SET me = me - 250 WHERE ccode = '1920' AND icus_id = 7"
                                                    " AND iperiod = 202412")},
                                    true, spent),
              QString());
    EXPECT_EQ(messages(spent), QStringList{QStringLiteral("会员卡付款金额大于卡内金额（50.00）！")});
    EXPECT_EQ(rowCount(1), 0);
    EXPECT_EQ(sign(1), 1);

    settlement(2, 1, QStringLiteral("02"), 5);
    ScriptedDialogs cancelled;
    EXPECT_EQ(postWhileAnotherHolds(2,
                                    {QStringLiteral("SELECT 会员ID FROM pdmhy WHERE 会员ID = 5 FOR UPDATE"),
                                     QStringLiteral("UPDATE pdmhy SET inactive = 0 WHERE 会员ID = 5")},
                                    false, cancelled),
              QString());
    EXPECT_EQ(messages(cancelled), QStringList());
    EXPECT_EQ(lines(2), (std::vector<Line>{{QStringLiteral("1122"), QStringLiteral("借"), QStringLiteral("300.00")},
                                           {QStringLiteral("1001"), QStringLiteral("借"), QStringLiteral("100.00")},
                                           {QStringLiteral("1122"), QStringLiteral("贷"), QStringLiteral("100.00")}}))
        << "no points line for a member cancelled before the collection posted";
}

// On the server: another workstation holds the settlement's row in a transaction that does not
// end (its network died while its own collection waited). This window's 确定 waits the session's
// bound on a lock (here the shop's own short one, where the program's is ten seconds) and is then
// told that another workstation works on the document, with nothing posted; once that transaction
// has ended, the same 确定 goes through.
TEST_P(OverCollectionTest, ASettlementHeldByATransactionThatDoesNotEndIsToldAfterTheWait)
{
    if (!isPg())
        GTEST_SKIP() << "the file database's busy timeout bounds its waits";
    ConnectionSettings shop = testDb().settings();
    shop.options += QStringLiteral(" options='-c lock_timeout=200'");
    ASSERT_TRUE(db().openWith(shop)) << db().Errors().Description().toStdString();
    settlement(1);
    std::promise<void> linkBack;
    {
        OtherWorkstation stuck(
            testDb().settings(),
            [](Database& other) {
                return other.Command(QStringLiteral("SELECT 单据ID FROM qxjs WHERE 单据ID = 1 FOR UPDATE")).Scalar().toInt() == 1
                           ? QString()
                           : other.Errors().Description();
            },
            [back = linkBack.get_future().share()](Database&) {
                back.wait();
                return QString();
            });
        const QString held = stuck.holding();
        ASSERT_TRUE(held.isEmpty()) << held.toStdString();
        ScriptedDialogs waited;
        collect(waited, 1, [](FrmChgJz& f) { confirm(f); });
        linkBack.set_value();
        EXPECT_EQ(messages(waited),
                  QStringList{QStringLiteral("FileSave:其他工作站正在处理同一张单据或同一条资料：本次的修改没有保存，请稍后再试。")});
        EXPECT_EQ(rowCount(1), 0);
        EXPECT_EQ(sign(1), 1);
        EXPECT_FALSE(db().InTransaction());
        bool sawWaiter = false;
        EXPECT_EQ(stuck.finish(&sawWaiter), QString());
        EXPECT_TRUE(sawWaiter);
    }
    ScriptedDialogs again;
    collect(again, 1, [](FrmChgJz& f) { confirm(f); });
    EXPECT_EQ(messages(again), QStringList());
    EXPECT_EQ(sign(1), 9);
}

// What the collection finds changed under its locks is told once it has rolled back: while the
// cashier reads the box, a third workstation writes the settlement and the balances the collection
// had locked without waiting (on the file database, without the file being held).
TEST_P(OverCollectionTest, ARefusalFoundUnderTheLocksHoldsNothingWhileItIsRead)
{
    member(5, 10, 20);
    balance(QStringLiteral("1920"), QStringLiteral("300"));
    const struct
    {
        const char* name;
        QString meanwhile;  // after the window loaded
        bool byCard;
        QString text;
    } cases[] = {
        {"the settlement is un-audited", QStringLiteral("UPDATE qxjs SET smark = '01', sign = 0 WHERE 单据ID = %1"), false,
         QStringLiteral("该单据未审核！")},
        {"the card is spent elsewhere",
         QStringLiteral("UPDATE gl_accass SET me = me - 250 WHERE ccode = '1920' AND icus_id = 7 AND iperiod = 202412"), true,
         QStringLiteral("会员卡付款金额大于卡内金额（50.00）！")},
    };
    ConnectionSettings settings = testDb().settings();
    settings.busyTimeoutMs = 200;
    Database third;
    ASSERT_TRUE(third.openWith(settings)) << third.Errors().Description().toStdString();
    if (isPg()) {
        ASSERT_GE(third.Command(QStringLiteral("SET lock_timeout = '500ms'")).Execute(), 0);
    }
    qint64 id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settlement(++id, 1, QStringLiteral("02"), 5);
        ScriptedDialogs dialogs;
        QStringList written;
        dialogs.whileShown([&](const ShownDialog&) {
            const QString statements[] = {
                QStringLiteral("UPDATE qxjs SET 备注 = '第三个工作站' WHERE 单据ID = %1").arg(id),
                QStringLiteral("UPDATE gl_accass SET me = me WHERE ccode = '1920' AND icus_id = 7"),
            };
            for (const QString& sql : statements) {
                if (third.Command(sql).Execute() >= 0)
                    written << sql;
                else
                    ADD_FAILURE() << "kept waiting by the box: " << third.Errors().Description().toStdString();
            }
        });
        collect(dialogs, id, [&](FrmChgJz& mine) {
            ASSERT_TRUE(exec(c.meanwhile.contains(QLatin1String("%1")) ? c.meanwhile.arg(id) : c.meanwhile));
            if (c.byCard)
                mine.option(5)->click();
            type(mine, 1, QStringLiteral("100"));
            confirm(mine);
        });
        EXPECT_EQ(messages(dialogs), QStringList{c.text});
        EXPECT_EQ(written.size(), 2);
        EXPECT_EQ(rowCount(id), 0) << "nothing of the refused collection is posted";
        ASSERT_TRUE(exec(QStringLiteral("UPDATE gl_accass SET me = 300 WHERE ccode = '1920' AND icus_id = 7")));
    }
}

} // namespace

GD_INSTANTIATE_DB_TEST(OverCollectionTest);
