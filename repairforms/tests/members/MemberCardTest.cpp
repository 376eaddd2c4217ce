/*
 * Drives the member dialogs and the member list the way a clerk would, then compares what was
 * stored with the expected ledger lines, balances and member record. A scripted handler is
 * installed before a dialog opens, because the dialog is modal and the clerk's typing has to
 * happen inside Ux_Init. The helpers read the ledger, the period balances and member 1 back as
 * short texts, so a whole state is compared in a few lines. Some tests bring in a second database
 * connection to place another workstation's writes in the middle of a save.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <functional>

#include "AccountSetFixture.h"
#include "AppInfo.h"
#include "BeforeStatement.h"
#include "Database.h"
#include "DialogService.h"
#include "HY_S.h"
#include "ModuleInfo.h"
#include "OtherWorkstation.h"
#include "PasswordHash.h"
#include "ScriptedDialogs.h"
#include "SqlCommand.h"
#include "TestPickers.h"
#include "VSFlexGrid.h"
#include "Voucher.h"
#include "clsKjType.h"
#include "frmAddHy.h"
#include "frmEditHy.h"
#include "jqTxt_S.h"

namespace {

// Also the last number of each ledger line the dialogs post, by which such lines differ from those
// topUp makes.
constexpr int MemberProgram = 200063;

// Clears the box and sends one key event per character, so the editor receives input as from a
// keyboard. The key code is left unknown and the text carries the character, which works for
// Chinese as well.
void typeText(jqTxt_S* box, const QString& text)
{
    box->editor()->selectAll();
    box->editor()->del();
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, box->editor(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
    // Leaving the box judges what was typed (a lookup box resolves it).
    box->IsValid();
}

// The member dialogs on an account set with two customers and two levels (金卡 opens a card with a
// stored value of 500 and 100 points), driven as a clerk would through the member list's program.
class MemberCardTest : public AccountSetFixture
{
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(signIn(adminName(), adminPassword()));
        // The cancellations below are expected to carry this date as 退会时间.
        system().AppInfo()->setLoginDate(QDate(2025, 3, 15));
        // 金卡 has opening amounts and 普通卡 has zeros, so a test picks through the level whether an
        // enrolment starts with 500/100 or with nothing.
        for (const char* sql : {
                 "INSERT INTO pdmwldw (往来ID, 联系类型ID, 公司编号, 公司名称) VALUES (1, 2, 'C001', '张伟')",
                 "INSERT INTO pdmwldw (往来ID, 联系类型ID, 公司编号, 公司名称) VALUES (2, 2, 'C002', '李娜')",
                 "INSERT INTO PDMHyjb (会员级别ID, 级别编号, 级别名称, 初始储值, 初始积分) VALUES (1, '01', '普通卡', 0, 0)",
                 "INSERT INTO PDMHyjb (会员级别ID, 级别编号, 级别名称, 初始储值, 初始积分) VALUES (2, '02', '金卡', 500, 100)"})
            ASSERT_TRUE(exec(QString::fromUtf8(sql)));
        // Both dialogs receive a pointer to this object, so it is initialised before any of them
        // opens.
        ASSERT_TRUE(accounts.Ux_Init(MemberProgram, &system()));
        // The query accepts a level's number or its name: typing 02 or 金卡 finds level 2, while 铂金卡
        // finds no row and stays unresolved.
        addPicker(QStringLiteral("gy_hyjb"), {QStringLiteral("SELECT 会员级别ID, 级别名称 FROM PDMHyjb WHERE :t IN (级别编号, 级别名称)"),
                                              QStringLiteral("l会员级别ID"), QStringLiteral("s级别名称"),
                                              {{"l会员级别ID", "会员级别ID"}, {"s级别名称", "级别名称"}}, false});
        addPicker(QStringLiteral("pdmwldw"), TestPickers::partners());
    }

    void TearDown() override
    {
        // The registry is shared by the whole process, so the classes registered for this test are
        // taken out again before the account set goes.
        for (const QString& classId : std::as_const(pickerClasses))
            ClassRegistry::instance().unregister(classId);
        AccountSetFixture::TearDown();
    }

    // Registers a test picker under a class id of its own and points the picker's row in
    // xt_pickers at it, so that a dialog looking up the name gets the test picker.
    void addPicker(const QString& name, const TestPickerKind& kind)
    {
        const QString classId = QStringLiteral("test.member.") + name;
        // The kind is captured by value because the factory runs later, when a dialog asks for the
        // picker and the argument may be gone.
        ClassRegistry::instance().add(classId, [kind](QObject*) -> QObject* { return new TestPicker(kind); });
        pickerClasses << classId;
        ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_pickers SET progClsID='%1' WHERE pickername='%2'").arg(classId, name)));
    }

    // Postings and balance queries both take the period from here, so they meet in the same one.
    int period() { return system().ModuleInfo(QStringLiteral("system")).CurrentPeriod(); }

    // Opens the enrolment dialog (member 0: new) and plays the user inside it.
    void enrol(qint64 memberId, const std::function<void(frmAddHy&)>& fill)
    {
        // The handler must be in place before Ux_Init, which shows the dialog and comes back when
        // it is over. The cast leaves windows of other types alone.
        dialogs.onModal([&](QWidget* window) {
            if (auto* dialog = qobject_cast<frmAddHy*>(window))
                fill(*dialog);
        });
        addDialog.Ux_Init(&system(), MemberProgram, memberId, &accounts);
    }
    // Works as enrol does, for the dialog that changes an existing member; the mode chooses card
    // change, upgrade or cancellation.
    void change(qint64 memberId, int mode, const std::function<void(frmEditHy&)>& fill)
    {
        dialogs.onModal([&](QWidget* window) {
            if (auto* dialog = qobject_cast<frmEditHy*>(window))
                fill(*dialog);
        });
        editDialog.Ux_Init(&system(), MemberProgram, memberId, &accounts, mode);
    }
    // Clicks the real button, so the dialog's own checks and save run.
    static void confirm(QDialog& dialog) { dialog.findChild<QPushButton*>(QStringLiteral("cmdDone"))->click(); }

    // Fills the form for customer 1 under the fixed number HY0001, with the password typed the
    // same in both boxes. The customer is set directly by id and name; the other boxes are typed
    // into and judged on leaving.
    void fillNew(frmAddHy& d, const QString& level, const QString& card, const QString& password)
    {
        d.box(frmAddHy::CustomerBox)->setValue(1);
        d.box(frmAddHy::CustomerBox)->setText(QStringLiteral("张伟"));
        typeText(d.box(frmAddHy::NumberBox), QStringLiteral("HY0001"));
        typeText(d.box(frmAddHy::NameBox), QStringLiteral("张伟"));
        typeText(d.box(frmAddHy::LevelBox), level);
        typeText(d.box(frmAddHy::CardBox), card);
        typeText(d.box(frmAddHy::PasswordBox), password);
        typeText(d.box(frmAddHy::ConfirmBox), password);
    }

    // The member's ledger rows, oldest first: "<ccode> <md> <mc> <digest> <audited> <iouti_id>/<icus_id>/<iperson_id>".
    QStringList lines()
    {
        // Reads the whole of gl_accvouch without a filter, so a line posted for anyone shows up in
        // the comparison. The ninth part of each text is ioutprogid. In a line such as 1920 500 0
        // 初始储值 1 1/1/1 200063 the debit is 500, the credit 0, and the last number before the
        // program is the member.
        QStringList rows;
        Recordset rs = db().Command(QStringLiteral("select ccode,md,mc,cdigest,ibook,iouti_id,icus_id,iperson_id,ioutprogid "
                                                   "from gl_accvouch order by i_id"))
                           .Recordset();
        for (; !rs.Eof(); rs.MoveNext()) {
            rows << QStringLiteral("%1 %2 %3 %4 %5 %6/%7/%8 %9")
                        .arg(rs.Fields(0).toString(), rs.money(QStringLiteral("md")).text(), rs.money(QStringLiteral("mc")).text(),
                             rs.Fields(3).toString(), rs.Fields(4).toString(), rs.Fields(5).toString(),
                             rs.Fields(6).toString(), rs.Fields(7).toString(), rs.Fields(8).toString());
        }
        return rows;
    }
    // Gives the stored value (1920) and the points (1921) as value/points, for customer 1 in the
    // current period. The sum goes by customer and not by member, so after a cancellation and a
    // new enrolment it shows the new card's amounts.
    QString balances()
    {
        auto sum = [&](const char* code) {
            return Money::fromVariant(db().Command(QStringLiteral("select sum(me) from gl_accass where ccode=:c and icus_id=1 and iperiod=:p"))
                                          .bind(QStringLiteral("c"), QString::fromLatin1(code))
                                          .bind(QStringLiteral("p"), period())
                                          .Scalar())
                .text();
        };
        return sum("1920") + QLatin1Char('/') + sum("1921");
    }
    // Gives card, level, inactive and leaving date of member 1, for example 8001 L2 1 1900-01-01.
    // Despite its name, inactive is 1 for a valid member and 0 for a cancelled one, and 1900-01-01
    // means the member has not left. A later member of the same customer doesn't appear here.
    QString member()
    {
        Recordset rs = db().Command(QStringLiteral("select 会员卡号,会员级别ID,inactive,退会时间 from pdmhy where 会员ID=1")).Recordset();
        if (rs.IsEmpty())
            return QStringLiteral("none");
        return QStringLiteral("%1 L%2 %3 %4")
            .arg(rs.Fields(0).toString(), rs.Fields(1).toString(), rs.Fields(2).toString(),
                 rs.Fields(3).toString().left(10));
    }
    QString storedPassword() { return db().Command(QStringLiteral("select 会员密码 from pdmhy where 会员ID=1")).Scalar().toString(); }
    // Posts a debit on account 1920 for customer 1 and member 1 and then audits it. Neither
    // iouti_id nor ioutprogid is set, so the line reads 0/1/1 0 at its end.
    void topUp(int amount)
    {
        Voucher voucher;
        voucher.Period = period();
        voucher.VoucherDate = QDate(2025, 3, 15);
        VoucherLine& line = voucher.Lines().Item(1);
        line.ccode = QStringLiteral("1920");
        line.md = Money(amount);
        line.icus_id = 1;
        line.iperson_id = 1;
        line.cdigest = QStringLiteral("充值");
        ASSERT_TRUE(voucher.Add(db(), QStringLiteral("admin")));
        // The audit needs the line's id, which is known once Add has stored the voucher.
        ASSERT_TRUE(voucher.Check(db(), line.i_id, QStringLiteral("admin")));
    }
    // Makes each insert into gl_accvouch fail inside the database, so a save breaks at its posting
    // and the test can see whether its other writes are undone. It must be followed by mendLedger
    // before anything is to be posted again.
    void breakLedger()
    {
        if (isPg()) {
            // PostgreSQL needs a separate trigger function. OR REPLACE lets this run a second
            // time, since mendLedger drops the trigger and leaves the function.
            ASSERT_TRUE(exec(QStringLiteral("CREATE OR REPLACE FUNCTION gl_refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION '记账失败'; END $$ LANGUAGE plpgsql")));
            ASSERT_TRUE(exec(QStringLiteral("CREATE TRIGGER gl_refuse BEFORE INSERT ON gl_accvouch FOR EACH ROW EXECUTE FUNCTION gl_refuse()")));
        } else {
            ASSERT_TRUE(exec(QStringLiteral("CREATE TRIGGER gl_refuse BEFORE INSERT ON gl_accvouch BEGIN SELECT RAISE(ABORT, '记账失败'); END")));
        }
    }
    // On the server the failed enrolment's member id was taken apart and stays taken (a gap): the
    // counter is set back, so that the member of the steps that follow is 1 on both backends.
    void keepMemberOne()
    {
        if (isPg()) {
            // The counter standing at 1 shows that the failed enrolment did take an id; set back
            // to 0, it gives 1 again to the next one.
            EXPECT_EQ(db().Command(QStringLiteral("select lastid from xt_ids where tablename='pdmhy'")).Scalar().toInt(), 1);
            ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_ids SET lastid = 0 WHERE tablename = 'pdmhy'")));
        }
    }
    // PostgreSQL names the table when dropping a trigger; the file database takes the trigger's
    // name alone.
    void mendLedger() { ASSERT_TRUE(exec(QStringLiteral("DROP TRIGGER gl_refuse") + (isPg() ? QStringLiteral(" ON gl_accvouch") : QString()))); }

    QStringList pickerClasses;
    ScriptedDialogs dialogs;
    // Declared before the two dialogs that hold its address, so it is destroyed after them.
    clsKjType accounts;
    frmAddHy addDialog;
    frmEditHy editDialog;
};

// One member's life, step by step, each step with the ledger lines, the balances and the card
// that follow it. A refused or failed step leaves all three as they were.
TEST_P(MemberCardTest, EnrolEditChangeUpgradeAndCancelPostTheirLinesOrNothing)
{
    // The lines the steps are expected to leave. Editing the opening value replaces the 500 line
    // by the 800 one, while a top-up adds a line of its own.
    const QString enrolValue = QStringLiteral("1920 500 0 初始储值 1 1/1/1 200063");
    const QString enrolPoints = QStringLiteral("1921 100 0 初始积分 1 1/1/1 200063");
    const QString editValue = QStringLiteral("1920 800 0 初始储值 1 1/1/1 200063");
    const QString toppedUp = QStringLiteral("1920 50 0 充值 1 0/1/1 0");
    // One action with the state expected after it. The steps share one database and run in order,
    // so each starts from what the step before it left.
    struct Step
    {
        const char* what;
        std::function<void()> act;
        const char* message;  // the last box shown
        QStringList lines;
        const char* balances;
        const char* member;
    };
    const QString failed = QStringLiteral("保存时出错：");
    // The first enrolment gives the level by number and the third by name, and both mean level 2.
    // In the first, the ledger is mended and the id counter set back before the state is compared,
    // so the next steps can post and get member 1.
    const Step steps[] = {
        {"enrolment whose ledger fails", [&] { breakLedger(); enrol(0, [&](frmAddHy& d) { fillNew(d, QStringLiteral("02"), QStringLiteral("8001"), QStringLiteral("s3cret")); confirm(d); }); mendLedger(); keepMemberOne(); },
         "保存时出错：", {}, "0/0", "none"},
        {"enrolment on an unresolved level", [&] { enrol(0, [&](frmAddHy& d) { fillNew(d, QStringLiteral("铂金卡"), QStringLiteral("8001"), QStringLiteral("s3cret")); confirm(d); }); },
         "会员级别输入有误,请重新输入！", {}, "0/0", "none"},
        {"enrolment", [&] { enrol(0, [&](frmAddHy& d) { fillNew(d, QStringLiteral("金卡"), QStringLiteral("8001"), QStringLiteral("s3cret")); confirm(d); }); },
         "会员保存成功！", {enrolValue, enrolPoints}, "500/100", "8001 L2 1 1900-01-01"},
        {"edit of the opening value", [&] {
             enrol(1, [&](frmAddHy& d) {
                 EXPECT_TRUE(d.box(frmAddHy::PasswordBox)->Text().isEmpty()) << "a stored password is never shown";
                 // The opening line is rewritten and not added to: 1920 goes from 500 to 800 in
                 // the same line, and the points line keeps its 100.
                 typeText(d.box(frmAddHy::OpeningValueBox), QStringLiteral("800"));
                 confirm(d);
             });
         },
         "会员保存成功！", {editValue, enrolPoints}, "800/100", "8001 L2 1 1900-01-01"},
        {"card change with a wrong old password", [&] {
             change(1, frmEditHy::CardChange, [&](frmEditHy& d) {
                 typeText(d.box(frmEditHy::NewCardBox), QStringLiteral("8002"));
                 // The wrong password must leave card 8001 in place.
                 typeText(d.box(frmEditHy::OldPasswordBox), QStringLiteral("guess"));
                 confirm(d);
             });
         },
         "旧卡密码不正确，不能换卡!", {editValue, enrolPoints}, "800/100", "8001 L2 1 1900-01-01"},
        {"card change", [&] {
             // Same input with the right password. The new-password boxes stay empty, so the card
             // has no password from here on.
             change(1, frmEditHy::CardChange, [&](frmEditHy& d) {
                 typeText(d.box(frmEditHy::NewCardBox), QStringLiteral("8002"));
                 typeText(d.box(frmEditHy::OldPasswordBox), QStringLiteral("s3cret"));
                 confirm(d);
             });
         },
         "换卡成功！", {editValue, enrolPoints}, "800/100", "8002 L2 1 1900-01-01"},
        {"upgrade to an unresolved level", [&] {
             change(1, frmEditHy::Upgrade, [&](frmEditHy& d) {
                 typeText(d.box(frmEditHy::NewLevelBox), QStringLiteral("钻石卡"));
                 confirm(d);
             });
         },
         "新会员等级:输入有误,请重新输入！", {editValue, enrolPoints}, "800/100", "8002 L2 1 1900-01-01"},
        {"upgrade", [&] {
             change(1, frmEditHy::Upgrade, [&](frmEditHy& d) {
                 // 01 is 普通卡, so the member goes from L2 to L1. The ledger stays at 800/100, as a
                 // change of level posts nothing here.
                 typeText(d.box(frmEditHy::NewLevelBox), QStringLiteral("01"));
                 confirm(d);
             });
         },
         "升级成功！", {editValue, enrolPoints}, "800/100", "8002 L1 1 1900-01-01"},
        {"cancellation whose ledger fails", [&] {
             // The order matters: the ledger is broken before the dialog saves, the Yes is ready
             // before the dialog asks, and the ledger is mended before the next step tops up. The
             // member must still read as valid afterwards.
             breakLedger();
             dialogs.answer(DialogService::Yes);
             change(1, frmEditHy::Cancellation, [&](frmEditHy& d) { confirm(d); });
             mendLedger();
         },
         "DoSaveData:", {editValue, enrolPoints}, "800/100", "8002 L1 1 1900-01-01"},
        {"cancellation after a top-up made while it was open", [&] {
             dialogs.answer(DialogService::Yes);
             change(1, frmEditHy::Cancellation, [&](frmEditHy& d) {
                 // The dialog was opened on 800 and the top-up makes it 850 behind its back. The
                 // write-off below is a credit of 850, so the save has to read the balance anew
                 // and not use the figure on display.
                 EXPECT_EQ(d.info(frmEditHy::BalanceInfo), QStringLiteral("800"));
                 topUp(50);
                 confirm(d);
             });
         },
         "退会成功！",
         {editValue, enrolPoints, toppedUp, QStringLiteral("1920 0 850 会员退会 1 1/1/1 200063"),
          QStringLiteral("1921 0 100 会员退会 1 1/1/1 200063")},
         "0/0", "8002 L1 0 2025-03-15"},
        {"second cancellation", [&] {
             // The membership ended in the step before, so this one must be refused without a
             // second pair of write-off lines.
             dialogs.answer(DialogService::Yes);
             change(1, frmEditHy::Cancellation, [&](frmEditHy& d) { confirm(d); });
         },
         "当前会员已失效，不用退会，请返回会员列表刷新查看！",
         {editValue, enrolPoints, toppedUp, QStringLiteral("1920 0 850 会员退会 1 1/1/1 200063"),
          QStringLiteral("1921 0 100 会员退会 1 1/1/1 200063")},
         "0/0", "8002 L1 0 2025-03-15"},
        // Cancelled memberships take part in no uniqueness test of the enrolment: the customer and
        // the member number come back as a new member.
        {"re-enrolment after the cancellation", [&] { enrol(0, [&](frmAddHy& d) { fillNew(d, QStringLiteral("金卡"), QStringLiteral("8003"), QStringLiteral("s3cret")); confirm(d); }); },
         "会员保存成功！",
         {editValue, enrolPoints, toppedUp, QStringLiteral("1920 0 850 会员退会 1 1/1/1 200063"),
          QStringLiteral("1921 0 100 会员退会 1 1/1/1 200063"), QStringLiteral("1920 500 0 初始储值 1 1/1/2 200063"),
          QStringLiteral("1921 100 0 初始积分 1 1/1/2 200063")},
         "500/100", "8002 L1 0 2025-03-15"},
        // The card change counts them: a card a cancelled membership held is not given again.
        {"card change to a cancelled member's card", [&] {
             // Member 2 is the one enrolled in the step before, on card 8003; 8002 was the last
             // card of the cancelled member 1.
             change(2, frmEditHy::CardChange, [&](frmEditHy& d) {
                 typeText(d.box(frmEditHy::NewCardBox), QStringLiteral("8002"));
                 typeText(d.box(frmEditHy::OldPasswordBox), QStringLiteral("s3cret"));
                 confirm(d);
             });
         },
         "新的会员卡号已存在,请检查!",
         {editValue, enrolPoints, toppedUp, QStringLiteral("1920 0 850 会员退会 1 1/1/1 200063"),
          QStringLiteral("1921 0 100 会员退会 1 1/1/1 200063"), QStringLiteral("1920 500 0 初始储值 1 1/1/2 200063"),
          QStringLiteral("1921 100 0 初始积分 1 1/1/2 200063")},
         "500/100", "8002 L1 0 2025-03-15"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The scripted dialogs keep the texts of all steps, so the count taken here cuts off what
        // earlier steps showed.
        const int shownBefore = int(dialogs.shown().size());
        step.act();
        QStringList said = dialogs.texts().mid(shownBefore);
        said.removeAll(QString());  // the dialog's own window
        // Compared by its beginning, because a failure message goes on with the reason. The
        // emptiness test comes first, as last() must not be called on an empty list.
        EXPECT_TRUE(!said.isEmpty() && said.last().startsWith(QString::fromUtf8(step.message)))
            << said.join(QLatin1Char('|')).toStdString();
        // Checked after refused steps too, where the three values must equal those of the step
        // before.
        EXPECT_EQ(lines(), step.lines);
        EXPECT_EQ(balances(), QString::fromUtf8(step.balances));
        EXPECT_EQ(member(), QString::fromUtf8(step.member));
    }
}

// Another workstation enrols a member of the number after this dialog's check of the number: the
// number is asked again under its lock inside the save, refused in words that name it, nothing
// stored (no member, no ledger line), and the dialog stays up with what its clerk typed.
TEST_P(MemberCardTest, ANumberAnotherWorkstationSavedMeanwhileIsNamed)
{
    // A second connection to the same database, which plays the other workstation.
    const std::unique_ptr<Database> other = testDb().openAnother();
    enrol(0, [&](frmAddHy& d) {
        fillNew(d, QStringLiteral("金卡"), QStringLiteral("8001"), QStringLiteral("s3cret"));
        // The card is checked after the number, before the save's transaction.
        BeforeStatement meanwhile(db(), QStringLiteral("and 会员卡号="), [&other] {
            // This member shares the number HY0001 but has another customer and another card, so
            // the number alone can cause the refusal. It is stored as valid (inactive 1), since
            // cancelled members don't count in this check.
            EXPECT_EQ(other->Command(QStringLiteral("INSERT INTO pdmhy (会员ID, 往来ID, 会员编号, 会员名称, 会员卡号, inactive)"
                                                    " VALUES (90, 2, 'HY0001', '李娜', '9001', 1)"))
                          .Execute(),
                      1);
        });
        confirm(d);
        // Without this the test could go through although the other member was never stored in
        // between.
        EXPECT_TRUE(meanwhile.ran());
        EXPECT_EQ(d.box(frmAddHy::NumberBox)->Text(), QStringLiteral("HY0001"));
        EXPECT_EQ(d.box(frmAddHy::CardBox)->Text(), QStringLiteral("8001"));
    });
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("会员编号[HY0001]已经被其他用户使用：本次的修改没有保存，请修改后再试。")});
    // The other workstation's member belongs to customer 2, so any row counted here would come
    // from the refused save.
    EXPECT_EQ(db().Command(QStringLiteral("select count(*) from pdmhy where 往来ID=1")).Scalar().toInt(), 0);
    EXPECT_EQ(lines(), QStringList());
}

// A number or card stored twice by an earlier build stops no edit that leaves it alone; one typed as
// another member's is still refused.
TEST_P(MemberCardTest, AStoredTwinStopsNoEditThatLeavesTheNumberAlone)
{
    // 普通卡 opens with zeros, which keeps the ledger out of this test.
    enrol(0, [&](frmAddHy& d) { fillNew(d, QStringLiteral("普通卡"), QStringLiteral("8001"), QStringLiteral("s3cret")); confirm(d); });
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmhy (会员ID, 往来ID, 会员编号, 会员名称, 会员卡号, inactive)"
                                    " VALUES (90, 2, 'HY0001', '李娜', '8001', 1)")));
    // The telephone is the sole box touched; number and card still equal those of member 90, and
    // the save goes through.
    enrol(1, [&](frmAddHy& d) { typeText(d.box(frmAddHy::PhoneBox), QStringLiteral("13900000001")); confirm(d); });
    EXPECT_EQ(dialogs.messageTexts().last(), QStringLiteral("会员保存成功！"));
    EXPECT_EQ(db().Command(QStringLiteral("select 手机号码 from pdmhy where 会员ID=1")).Scalar().toString(), QStringLiteral("13900000001"));
    // Gives member 90 a number of its own, so that typing HY0002 for member 1 is a real change to
    // a number already taken.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE pdmhy SET 会员编号='HY0002' WHERE 会员ID=90")));
    enrol(1, [&](frmAddHy& d) { typeText(d.box(frmAddHy::NumberBox), QStringLiteral("HY0002")); confirm(d); });
    EXPECT_EQ(dialogs.messageTexts().last(), QStringLiteral("会员编号重复,请检查!"));
}

// A posting onto the card that another workstation has not committed yet when the cancellation
// runs (a top-up being audited, a payment by card): the cancellation waits for it and writes it off
// with the rest, so the card is left with nothing.
TEST_P(MemberCardTest, ACancellationWritesOffAPostingInFlight)
{
    if (!isPg())
        GTEST_SKIP() << "the file database's write lock serialises the writers";
    enrol(0, [&](frmAddHy& d) { fillNew(d, QStringLiteral("金卡"), QStringLiteral("8001"), QStringLiteral("s3cret")); confirm(d); });
    ASSERT_EQ(balances(), QStringLiteral("500/100"));
    // The transaction does by hand what a top-up of 50 does: one audited voucher line and the
    // matching change of the period balance. It stays uncommitted while the cancellation starts.
    // The variable hides the fixture's method of the same name in this test.
    OtherWorkstation topUp(
        testDb().settings(),
        {QStringLiteral("INSERT INTO gl_accvouch (i_id, iperiod, ccode, md, icus_id, iperson_id, ibook, cdigest) "
                        "VALUES (900, %1, '1920', 50, 1, 1, 1, '充值')")
             .arg(period()),
         QStringLiteral("UPDATE gl_accass SET md = md + 50, me = me + 50 WHERE ccode = '1920' AND icus_id = 1 AND iperiod = %1")
             .arg(period())});
    // An empty text means that both statements ran and the transaction is now open; otherwise
    // there would be nothing to wait for.
    const QString held = topUp.holding();
    ASSERT_TRUE(held.isEmpty()) << held.toStdString();
    dialogs.answer(DialogService::Yes);
    change(1, frmEditHy::Cancellation, [&](frmEditHy& d) { confirm(d); });
    bool waited = false;
    const QString otherError = topUp.finish(&waited);
    EXPECT_TRUE(otherError.isEmpty()) << otherError.toStdString();
    // Shows that the two really overlapped. Had the cancellation not been held up, the result
    // below would say nothing about a posting in flight.
    EXPECT_TRUE(waited);

    QStringList said = dialogs.texts();
    said.removeAll(QString());  // the dialog's own window
    EXPECT_EQ(said.last(), QStringLiteral("退会成功！"));
    EXPECT_EQ(balances(), QStringLiteral("0/0"));
    // 500 from the enrolment and 50 from the other workstation make one credit of 550.
    EXPECT_TRUE(lines().contains(QStringLiteral("1920 0 550 会员退会 1 1/1/1 200063"))) << lines().join('|').toStdString();
    EXPECT_EQ(member(), QStringLiteral("8001 L2 0 2025-03-15"));
}

// An edit of the opening value saved while another workstation cancels the membership: the save
// waits for the cancellation and then finds the card's write-off, which keeps the opening line as
// any credit does, so nothing is posted onto the cancelled card.
TEST_P(MemberCardTest, AnEditSavedDuringACancellationPostsNothingOntoTheCancelledCard)
{
    if (!isPg())
        GTEST_SKIP() << "the file database's write lock serialises the writers";
    enrol(0, [&](frmAddHy& d) { fillNew(d, QStringLiteral("金卡"), QStringLiteral("8001"), QStringLiteral("s3cret")); confirm(d); });
    ASSERT_EQ(balances(), QStringLiteral("500/100"));
    // The markers are line id, period, account and credit, filled in that order by the calls
    // below.
    const QString writeOff = QStringLiteral("INSERT INTO gl_accvouch (i_id, iperiod, ccode, mc, icus_id, iouti_id, iperson_id, "
                                            "ioutprogid, ibook, cdigest) VALUES (%1, %2, '%3', %4, 1, 1, 1, 200063, 1, '会员退会')");
    // The amount marker stands twice, and a single arg call replaces both, so credit and balance
    // move by the same sum. Account and period follow.
    const QString balance = QStringLiteral("UPDATE gl_accass SET mc = mc + %1, me = me - %1 WHERE ccode = '%2' AND icus_id = 1 "
                                           "AND iperiod = %3");
    // Declared out here because they are set inside the dialog's handler and judged after it has
    // closed.
    bool waited = false;
    QString otherError;
    enrol(1, [&](frmAddHy& d) {
        // Typed while the membership is still valid, so the change of state falls between the
        // dialog's opening and its save.
        typeText(d.box(frmAddHy::OpeningValueBox), QStringLiteral("800"));
        // The first statement locks the member's row, and the save has to wait for it. The others
        // write off 500 and 100, lower the balances to match and mark the member as cancelled. The
        // ids 900 and 901 lie above those of the enrolment, so lines() lists the write-offs last.
        OtherWorkstation cancellation(testDb().settings(),
                                      {QStringLiteral("SELECT inactive FROM pdmhy WHERE 会员ID = 1 FOR UPDATE"),
                                       writeOff.arg(900).arg(period()).arg(QStringLiteral("1920")).arg(500),
                                       writeOff.arg(901).arg(period()).arg(QStringLiteral("1921")).arg(100),
                                       balance.arg(500).arg(QStringLiteral("1920")).arg(period()),
                                       balance.arg(100).arg(QStringLiteral("1921")).arg(period()),
                                       QStringLiteral("UPDATE pdmhy SET inactive = 0, 退会时间 = '2025-03-15' WHERE 会员ID = 1")});
        const QString held = cancellation.holding();
        ASSERT_TRUE(held.isEmpty()) << held.toStdString();
        confirm(d);
        // Called inside the handler, since the other workstation's object ends with it.
        otherError = cancellation.finish(&waited);
    });
    EXPECT_TRUE(otherError.isEmpty()) << otherError.toStdString();
    EXPECT_TRUE(waited);
    EXPECT_EQ(balances(), QStringLiteral("0/0"));
    // The opening line still reads 500: the 800 typed into the box was not posted.
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("1920 500 0 初始储值 1 1/1/1 200063"), QStringLiteral("1921 100 0 初始积分 1 1/1/1 200063"),
                                    QStringLiteral("1920 0 500 会员退会 1 1/1/1 200063"), QStringLiteral("1921 0 100 会员退会 1 1/1/1 200063")}));
    EXPECT_EQ(member(), QStringLiteral("8001 L2 0 2025-03-15"));
}

// Follows one card's password through enrolment, an edit and two card changes, comparing the
// stored text and not what a dialog shows.
TEST_P(MemberCardTest, TheCardPasswordIsKeptAsASaltedHashAndAnEmptyOneStaysEmpty)
{
    enrol(0, [&](frmAddHy& d) { fillNew(d, QStringLiteral("普通卡"), QStringLiteral("8001"), QStringLiteral("s3cret")); confirm(d); });
    const QString stored = storedPassword();
    EXPECT_NE(stored, QStringLiteral("s3cret"));
    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("s3cret"), stored));
    // An edit leaves it as it was.
    enrol(1, [&](frmAddHy& d) { typeText(d.box(frmAddHy::PhoneBox), QStringLiteral("13900000001")); confirm(d); });
    // The very same text is expected; hashing the password again with a new salt would change it.
    EXPECT_EQ(storedPassword(), stored);
    // Two empty new-password boxes: the card has no password, and an empty old one opens it.
    change(1, frmEditHy::CardChange, [&](frmEditHy& d) {
        typeText(d.box(frmEditHy::NewCardBox), QStringLiteral("8002"));
        typeText(d.box(frmEditHy::OldPasswordBox), QStringLiteral("s3cret"));
        confirm(d);
    });
    // The card change took the two untouched new-password boxes as an empty password, and an empty
    // one is stored as empty text and not as a hash.
    EXPECT_EQ(storedPassword(), QString());
    change(1, frmEditHy::CardChange, [&](frmEditHy& d) {
        typeText(d.box(frmEditHy::NewCardBox), QStringLiteral("8003"));
        confirm(d);
    });
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("换卡成功！")));
    // The success message above may stem from the first change; card 8003 proves that the second
    // one went through as well.
    EXPECT_EQ(member(), QStringLiteral("8003 L1 1 1900-01-01"));
}

// The list over a valid and a cancelled member: states, balances, filters, the row that follows a
// change, and 工具 asking the host.
TEST_P(MemberCardTest, TheListShowsValidMembersAndFollowsTheirChanges)
{
    // The members are stored directly, without a dialog, so no opening lines exist and the list's
    // balances come from the top-up alone.
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmhy (会员ID, 往来ID, 会员编号, 会员名称, 会员级别ID, 会员卡号, inactive, 退会时间) "
                                    "VALUES (1, 1, 'HY1', '张伟', 2, '8001', 1, '1900-01-01 00:00:00'), "
                                    "(2, 2, 'HY2', '李娜', 1, '8002', 0, '2025-03-01 00:00:00')")));
    topUp(120);
    HY_S list;
    ASSERT_TRUE(list.Init(&system(), MemberProgram));
    list.Refresh();
    VSFlexGrid* grid = list.grid();
    // Reads the listed rows as text. The first cell is the row's number on the screen, so HY2 is 2
    // beside HY1 and 1 when it stands alone.
    auto rows = [&] {
        QStringList shown;
        for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
            QStringList cells;
            for (int c : {HY_S::ColRow, HY_S::ColNumber, HY_S::ColLevel, HY_S::ColLeft, HY_S::ColState, HY_S::ColBalance, HY_S::ColPoints})
                cells << grid->TextMatrix(r, c);
            shown << cells.join(QLatin1Char('|'));
        }
        return shown;
    };
    // Member 1 has 120 from the top-up and nothing posted on points, which shows as an empty cell,
    // whereas the cancelled member below shows 0 in both.
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("1|HY1|金卡||有效|120|")}));
    list.showCancelled()->setChecked(true);
    list.Refresh();
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("1|HY1|金卡||有效|120|"), QStringLiteral("2|HY2|普通卡|2025-03-01|失效|0|0")}));
    // A cancelled member opens nothing.
    grid->setRow(2);
    list.runButton(QStringLiteral("hk"));
    EXPECT_EQ(dialogs.shown().last().text, QStringLiteral("已失效会员，不能换卡！"));

    // Choosing a level lists its members only.
    list.levelFilter()->setCurrentIndex(1);  // 普通卡
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("1|HY2|普通卡|2025-03-01|失效|0|0")}));
    list.levelFilter()->setCurrentIndex(2);  // 金卡
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("1|HY1|金卡||有效|120|")}));

    // An upgrade out of the chosen level takes the row away.
    grid->setRow(1);
    dialogs.onModal([&](QWidget* window) {
        if (auto* d = qobject_cast<frmEditHy*>(window)) {
            typeText(d->box(frmEditHy::NewLevelBox), QStringLiteral("普通卡"));
            confirm(*d);
        }
    });
    list.runButton(QStringLiteral("sj"));
    EXPECT_EQ(dialogs.texts().filter(QStringLiteral("升级成功！")).size(), 1);
    // No Refresh is called here; the list itself has to notice that HY1 is now 普通卡 while 金卡 is
    // chosen.
    EXPECT_EQ(rows(), QStringList());
    // 工具 asks the host for the tools below its button, in twips of the list.
    QVariantList asked;
    QObject::connect(&list, &HY_S::Command, [&](const QString& name, const QVariant& parameter, int prog, bool* cancel) {
        // The flag is read during the call, as the pointer need not be valid later.
        asked = {name, parameter, prog, *cancel};
    });
    list.runButton(QStringLiteral("tool"));
    ASSERT_EQ(asked.size(), 4);
    EXPECT_EQ(asked.at(0), QStringLiteral("popuptool"));
    // The parameter is a position written as two whole numbers with a comma between them.
    EXPECT_TRUE(asked.at(1).toString().contains(QRegularExpression(QStringLiteral("^\\d+,\\d+$")))) << asked.at(1).toString().toStdString();
    EXPECT_EQ(asked.at(2), MemberProgram);
    // The flag is already true when the host receives the request.
    EXPECT_EQ(asked.at(3), true);
    EXPECT_EQ(list.Attributes(QStringLiteral("99")), QStringLiteral("nomenu"));
    EXPECT_TRUE(list.Clear());
}

GD_INSTANTIATE_DB_TEST(MemberCardTest);

} // namespace
