/*
 * Sets up settlements in the account database, drives the payment window over them and reads back
 * what was posted, for the collection tests that derive from it. A test first inserts its rows
 * through the writers, then runs ClsChgJz with scripted dialogs, and last compares the message
 * texts, the settlement's own columns, the ledger rows and the balances. The readers query the
 * database afresh on each call, so they show the state at that moment and a value needed for a
 * before-and-after comparison has to be taken first. Writers and readers share one customer, one
 * program and one period, which the SQL texts repeat as literals.
 */
#pragma once

#include <QCheckBox>
#include <QDate>
#include <QRadioButton>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "AccountSetFixture.h"
#include "Button2.h"
#include "ClsChgJz.h"
#include "Database.h"
#include "DatabaseError.h"
#include "DialogService.h"
#include "FrmChgJz.h"
#include "LostAtStatement.h"
#include "Money.h"
#include "OtherWorkstation.h"
#include "ScriptedDialogs.h"
#include "SqlCommand.h"
#include "ValueConverter.h"
#include "jqTxt_S.h"

// One ledger row of a settlement: account, side and amount ("##0.00").
struct Line
{
    QString ccode;
    QString side;  // "借" or "贷"
    QString amount;
    // Memberwise equality lets a test compare two whole lists from lines(), where the order of the
    // rows counts too.
    bool operator==(const Line&) const = default;
};

// GoogleTest finds this overload by the argument's type and prints a row readably when a
// comparison fails; it stays in the namespace of Line for that reason.
inline std::ostream& operator<<(std::ostream& out, const Line& line)
{
    return out << line.ccode.toStdString() << ' ' << line.side.toStdString() << ' ' << line.amount.toStdString();
}

// Settlements of customer 7 dated 2024-12-10 (period 202412, the current one), collected through
// the payment window and cancelled through ClsChgJz with every dialog scripted.
class CollectionFixture : public AccountSetFixture
{
protected:
    // These three values also stand as plain numbers in the SQL below, so a change here has to be
    // made there as well.
    static constexpr int SettlementProgram = 500013;
    static constexpr int Customer = 7;
    static constexpr int Period = 202412;

    void SetUp() override
    {
        AccountSetFixture::SetUp();
        // A fatal assertion in the base returns only from the base's own SetUp, so the failure has
        // to be asked for here before the database is used.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(signIn(adminName(), adminPassword()));
        // Makes the period of the settlements' date the current one, the same period that
        // balance() writes and accass() sums.
        ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_accinformation SET item_value = '202412' "
                                        "WHERE system_code = 'system' AND item_code = 'period'")));
    }

    // An audited settlement: service 100, parts 200, nothing else; the member, when given, has
    // level 1.
    void settlement(qint64 id, int sign = 1, const QString& smark = QStringLiteral("02"), int member = 0)
    {
        // The status text is 已审核 whatever sign is passed, so a settlement with sign 0 differs from
        // an audited one by its sign alone. The fees add up: 100 + 200 = 300, with the discounted
        // amount equal to the total.
        ASSERT_EQ(db().Command(QStringLiteral(
                                   "INSERT INTO qxjs (单据ID, progid, sign, status, smark, 结算单号, 结算日期, 客户ID, 会员ID, "
                                   "项目费用, 配件费用, 费用合计, 折后费用, 制单人, 审核人) VALUES (:id, 500013, :sign, '已审核', "
                                   ":smark, :number, :day, 7, :member, 100, 200, 300, 300, '张三', '李四')"))
                      .bind(QStringLiteral(":id"), id)
                      .bind(QStringLiteral(":sign"), sign)
                      .bind(QStringLiteral(":smark"), smark)
                      .bind(QStringLiteral(":number"), QStringLiteral("JS%1").arg(id))
                      .bind(QStringLiteral(":day"), QDateTime(QDate(2024, 12, 10), QTime(0, 0)))
                      .bind(QStringLiteral(":member"), member)
                      .Execute(),
                  1)
            << db().Errors().Description().toStdString();
    }

    void member(int id, int sales, int service)
    {
        // The two coefficients belong to the level, not to the member, and the level row is
        // inserted with each call under the fixed ID 1.
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmhyjb (会员级别ID, 级别编号, 级别名称, 销售积分系数, 服务积分系数) "
                                        "VALUES (1, '01', '金卡', %1, %2)")
                             .arg(sales)
                             .arg(service)));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmhy (会员ID, 往来ID, 会员编号, 会员级别ID, inactive) VALUES (%1, 7, 'H1', 1, 1)")
                             .arg(id)));
    }

    // A balance of customer 7 in the current period (member-card money as me, a prepayment as a
    // credit).
    void balance(const QString& ccode, const QString& me)
    {
        // The amount goes into the statement unquoted, so it must be number text. The side is
        // written as 借 throughout, which makes a prepayment of 100 the amount "-100".
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO gl_accass (iperiod, ccode, icus_id, cendd_c, me) VALUES (202412, '%1', 7, '借', %2)")
                             .arg(ccode, me)));
    }

    void setAttribute(const QString& attribute, const QString& caption, const QString& text)
    {
        // Exactly one row must match; a misspelt attribute or caption fails here instead of
        // leaving the setting as it was.
        ASSERT_EQ(db().Command(QStringLiteral("UPDATE xt_billattribute SET text = :text WHERE ProgID = 500013 AND attribute = :a "
                                              "AND caption = :c"))
                      .bind(QStringLiteral(":text"), text)
                      .bind(QStringLiteral(":a"), attribute)
                      .bind(QStringLiteral(":c"), caption)
                      .Execute(),
                  1);
    }

    // Opens the payment window through ClsChgJz and hands it to `act` while it is up.
    void collect(ScriptedDialogs& dialogs, qint64 id, const std::function<void(FrmChgJz&)>& act)
    {
        // The handler is registered before Ux_Init because the window is up only during that call.
        // When the settlement is refused without a window, `act` does not run and the messages
        // tell why.
        dialogs.onModal([&](QWidget* window) {
            auto* form = qobject_cast<FrmChgJz*>(window);
            ASSERT_NE(form, nullptr);
            act(*form);
        });
        ClsChgJz().Ux_Init(&system(), id, true);
    }

    // On the server: the window of `id` is confirmed by `act` while another workstation holds the
    // settlement's lock, with `change` (an update of qxjs) written and not yet committed. Empty
    // when the other workstation committed and the window's confirmation waited for it.
    QString confirmWhileAnotherHolds(ScriptedDialogs& dialogs, qint64 id, const QString& change,
                                     const std::function<void(FrmChgJz&)>& act)
    {
        QString problem;
        collect(dialogs, id, [&](FrmChgJz& form) {
            // Created only once the window is open, so the window has already loaded the
            // settlement as it was before `change`. The row lock comes first, then the update.
            OtherWorkstation other(testDb().settings(),
                                   {QStringLiteral("SELECT 单据ID FROM qxjs WHERE 单据ID = %1 FOR UPDATE").arg(id), change});
            problem = other.holding();
            // Without the lock held, confirming would prove nothing about waiting.
            if (!problem.isEmpty())
                return;
            act(form);
            bool waited = false;
            problem = other.finish(&waited);
            // A failure of the other workstation is reported ahead of a missing wait.
            if (problem.isEmpty() && !waited)
                problem = QStringLiteral("the window's confirmation did not wait for the other workstation's lock");
        });
        return problem;
    }

    // The message boxes shown, without the windows.
    static QStringList messages(const ScriptedDialogs& dialogs)
    {
        QStringList texts;
        for (const ShownDialog& shown : dialogs.shown()) {
            // An entry with a window name is a window; a message box has none.
            if (shown.windowName.isEmpty())
                texts << shown.text;
        }
        return texts;
    }
    static bool windowShown(const ScriptedDialogs& dialogs)
    {
        for (const ShownDialog& shown : dialogs.shown()) {
            if (!shown.windowName.isEmpty())
                return true;
        }
        return false;
    }

    // Types into a box as the cashier does.
    static void type(FrmChgJz& form, int box, const QString& text) { form.textBox(box)->setText(text); }
    static void confirm(FrmChgJz& form) { form.button(0)->click(); }

    std::vector<Line> lines(qint64 id)
    {
        std::vector<Line> result;
        Recordset rows = db().Command(QStringLiteral("SELECT ccode, md, mc, ibook FROM gl_accvouch WHERE ioutprogid = 500013 "
                                                     "AND iouti_id = :id ORDER BY i_id"))
                             .bind(QStringLiteral(":id"), id)
                             .Recordset();
        // Ordered by i_id, so the result can be compared with a fixed list.
        for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
            // A function that returns a value can't use a fatal assertion, so an unaudited row is
            // reported and reading goes on.
            EXPECT_EQ(ValueConverter::ToLong(rows.Fields(3)), 1) << "a collection's rows are audited";
            const Money md = rows.money(QStringLiteral("md"));
            // A row counts as credit only when md is zero and mc is not: md 0 with mc 300 gives 贷
            // 300.00, while a row with both zero gives 借 0.00.
            const bool debit = !md.isZero() || rows.money(QStringLiteral("mc")).isZero();
            result.push_back({ValueConverter::ToText(rows.Fields(0)), debit ? QStringLiteral("借") : QStringLiteral("贷"),
                              (debit ? md : rows.money(QStringLiteral("mc"))).fixed(2)});
        }
        return result;
    }

    Money accass(const QString& ccode)
    {
        return Money::fromVariant(db().Command(QStringLiteral("SELECT SUM(me) FROM gl_accass WHERE ccode = :c AND icus_id = 7 "
                                                              "AND iperiod = 202412"))
                                      .bind(QStringLiteral(":c"), ccode)
                                      .Scalar());
    }

    QVariant field(qint64 id, const QString& column)
    {
        // A column name can't be bound as a parameter, so it is placed into the text; pass only
        // fixed names.
        return db().Command(QStringLiteral("SELECT %1 FROM qxjs WHERE 单据ID = :id").arg(column)).bind(QStringLiteral(":id"), id).Scalar();
    }
    int sign(qint64 id) { return ValueConverter::ToLong(field(id, QStringLiteral("sign"))); }
    QString status(qint64 id) { return ValueConverter::ToText(field(id, QStringLiteral("status"))); }
    Money amount(qint64 id, const QString& column) { return Money::fromVariant(field(id, column)); }
    int receiptCount(qint64 id)
    {
        return ValueConverter::ToLong(db().Command(QStringLiteral("SELECT COUNT(*) FROM qxjssk WHERE 单据ID = :id"))
                                          .bind(QStringLiteral(":id"), id)
                                          .Scalar());
    }
    // What the clerk reads when the database went away under `work`: the server's session ended,
    // or the file database's disk failed.
    QString lostWords(DatabaseError::Work work) const
    {
        return LostAtStatement::words(isPg(), work);
    }
    int rowCount(qint64 id)
    {
        // Counts by settlement ID whatever the program, unlike lines(). A write-off posted under
        // another document's ID is not counted, even where it clears this settlement.
        return ValueConverter::ToLong(db().Command(QStringLiteral("SELECT COUNT(*) FROM gl_accvouch WHERE iouti_id = :id"))
                                          .bind(QStringLiteral(":id"), id)
                                          .Scalar());
    }
};

