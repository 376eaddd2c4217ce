/*
 * Checks the dialog service in two modes: scripted, where answers are queued beforehand and what
 * was shown is recorded, and real, where timers press keys on live Qt widgets or close them. In
 * scripted tests a ScriptedDialogs object mostly supplies the answers and gives back the records,
 * oldest first. The application title and the transaction count outlive a single test, so the
 * tests that change them put them back. The modal tests share two visible windows, one used as the
 * owner and one as a bystander.
 */
#include "DialogService.h"
#include "HeldLocks.h"
#include "ScriptedDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

using DS = DialogService;

TEST(DialogServiceScripted, MessageBoxTakesQueuedAnswerOrItsDefaultButton)
{
    // A row's flags can be added up and split again because the parts do not overlap: buttons take
    // 0 to 5, icons 16 to 64 and the default button 0, 256 or 512.
    const struct {
        int flags;
        int queued;  // 0: nothing queued
        int result;
    } rows[] = {
        {DS::OKOnly, 0, DS::OK},
        {DS::YesNo + DS::Question, DS::No, DS::No},
        {DS::YesNo + DS::Question, 0, DS::Yes},
        {DS::YesNo + DS::DefaultButton2, 0, DS::No},
        {DS::YesNoCancel + DS::DefaultButton3, 0, DS::Cancel},
        {DS::AbortRetryIgnore + DS::DefaultButton2, 0, DS::Retry},
        {DS::RetryCancel + DS::Critical, DS::Cancel, DS::Cancel},
        // A default button the box does not have falls back to its first button.
        {DS::YesNo + DS::DefaultButton3, 0, DS::Yes},
        {DS::OKCancel + DS::DefaultButton3, 0, DS::OK},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.flags);
        // A fresh script for each row starts with no records, which the count of exactly one below
        // relies on.
        ScriptedDialogs dialogs;
        if (row.queued)
            dialogs.answer(row.queued);
        EXPECT_EQ(DS::MsgBox(QStringLiteral("问"), row.flags, QStringLiteral("提示：")), row.result);
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.last().result, row.result);
    }
}

TEST(DialogServiceScripted, RecordsWhatWasShownInOrder)
{
    ScriptedDialogs dialogs;
    DS::setApplicationTitle(QStringLiteral("修理厂"));
    dialogs.answer(DS::OK).answer(DS::Yes);

    DS::MsgBox(QStringLiteral("当前菜单功能不存在！"), DS::Information, QStringLiteral("提示："));
    DS::MsgBox(QStringLiteral("是否删除当前记录:"), DS::YesNo + DS::Question + DS::DefaultButton2);
    DS::MsgBox(QStringLiteral("plain"));
    // Cleared before the assertions, since a failing ASSERT leaves the test at once and the title
    // would reach later tests. The records already hold the titles as they were shown.
    DS::setApplicationTitle({});

    ASSERT_EQ(dialogs.shown().size(), 3);
    const ShownDialog& info = dialogs.shown().at(0);
    EXPECT_EQ(info.kind, ShownDialog::MessageBox);
    EXPECT_EQ(info.title, QStringLiteral("提示："));
    EXPECT_EQ(info.icon, DS::Information);
    EXPECT_EQ(info.buttons, DS::OKOnly);
    const ShownDialog& question = dialogs.shown().at(1);
    EXPECT_EQ(question.title, QStringLiteral("修理厂"));  // no title given: the application title
    EXPECT_EQ(question.icon, DS::Question);
    EXPECT_EQ(question.buttons, DS::YesNo);
    EXPECT_EQ(question.defaultButton, DS::DefaultButton2);
    EXPECT_EQ(question.result, DS::Yes);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("plain"));
    EXPECT_EQ(dialogs.texts(),
              QStringList({QStringLiteral("当前菜单功能不存在！"), QStringLiteral("是否删除当前记录:"),
                           QStringLiteral("plain")}));
}

// A clerk reads Chinese over every box and window: a title that is a code name of the program's
// pieces (a library, a form's class), or none, shows the program's title; before the
// configuration names the program, its own Chinese name.
TEST(DialogServiceScripted, TitlesAreTheProgramsWordsNeverItsCodeNames)
{
    const struct
    {
        const char* given;
        bool own;  // shown as given
    } titles[] = {{"提示：", true}, {"操作提示", true}, {"错误:", true}, {"", false},  {"masterforms", false},
                  {"Qx_Add", false}, {"Js_S", false},   {"CPMLAdd_S", false}, {"XML Parse Error", false}};
    for (const char* program : {"修理厂", ""}) {
        DS::setApplicationTitle(QString::fromUtf8(program));
        const QString programTitle = *program ? QString::fromUtf8(program) : QStringLiteral("汽修管理系统");
        for (const auto& t : titles) {
            SCOPED_TRACE(std::string(program) + " / " + t.given);
            const QString given = QString::fromUtf8(t.given);
            // With Qx_Add this expects 修理厂 in the first pass and 汽修管理系统 in the second, where no
            // program title is set; 提示： is expected unchanged in both.
            const QString expected = t.own ? given : programTitle;
            ScriptedDialogs dialogs;
            DS::MsgBox(QStringLiteral("问"), DS::OKOnly, given);
            DS::InputBox(QStringLiteral("输入"), given);
            QDialog window;
            window.setWindowTitle(given);
            // The handler closes the window as accepted; the two boxes before it have nothing
            // queued and answer by themselves.
            dialogs.onModal([](QWidget* shown) { static_cast<QDialog*>(shown)->accept(); });
            DS::showModal(&window);
            ASSERT_EQ(dialogs.shown().size(), 3);
            for (const ShownDialog& shown : dialogs.shown())
                EXPECT_EQ(shown.title, expected) << shown.kind;
            // The widget itself must carry the replaced title, not just the record, because the
            // widget's title is what Qt puts on the screen.
            EXPECT_EQ(window.windowTitle(), expected);
        }
    }
    DS::setApplicationTitle({});
}

TEST(DialogServiceScripted, AnswerThatDoesNotFitTheButtonsIsAProblem)
{
    // Driving the service's script by hand lets the test look at it again after switching it off.
    DialogScript& script = DS::script();
    script.setEnabled(true);
    script.answer(DS::Yes);
    // An OK-only box has no Yes button, so the queued Yes is used up, the box gives its own OK and
    // the misfit is kept as one problem.
    EXPECT_EQ(DS::MsgBox(QStringLiteral("只有确定"), DS::OKOnly), DS::OK);
    EXPECT_EQ(script.problems().size(), 1);
    // Queued to be left over: the count of 1 shows that the earlier Yes is gone from the queue,
    // and switching the script off must then drop this answer together with the problem.
    script.answer(DS::No);
    EXPECT_EQ(script.pendingAnswers(), 1);
    script.setEnabled(false);
    EXPECT_TRUE(script.problems().isEmpty());
    EXPECT_EQ(script.pendingAnswers(), 0);
}

TEST(DialogServiceScripted, InputBoxAnswersCancelAndDefault)
{
    ScriptedDialogs dialogs;
    // Two answers for three boxes: the first box gets the text, the second is cancelled, and the
    // third finds the queue empty and returns its default text as accepted.
    dialogs.answerInput(QStringLiteral("列1;列2")).cancelInput();
    bool ok = false;

    EXPECT_EQ(DS::InputBox(QStringLiteral("请输入欲查询的列"), QStringLiteral("查找"), QStringLiteral("旧"), &ok),
              QStringLiteral("列1;列2"));
    EXPECT_TRUE(ok);
    // The empty text alone does not tell a cancelled box from one answered with nothing; ok and
    // the record's accepted flag do.
    EXPECT_EQ(DS::InputBox(QStringLiteral("输入要查找的节点名称:"), QStringLiteral("查找记录"), {}, &ok), QString());
    EXPECT_FALSE(ok);
    EXPECT_FALSE(dialogs.last().accepted);
    // ok is still false from the cancelled box, so the check after this call proves that it was
    // written again.
    EXPECT_EQ(DS::InputBox(QStringLiteral("p"), {}, QStringLiteral("预设"), &ok), QStringLiteral("预设"));
    EXPECT_TRUE(ok);

    ASSERT_EQ(dialogs.shown().size(), 3);
    EXPECT_EQ(dialogs.shown().at(0).kind, ShownDialog::InputBox);
    EXPECT_EQ(dialogs.shown().at(0).title, QStringLiteral("查找"));
    EXPECT_EQ(dialogs.shown().at(1).text, QStringLiteral("输入要查找的节点名称:"));
}

// Holds two shown windows: owner is handed to showModal and must be disabled while the window is
// up, other is not involved and must stay enabled. Both are shown so that they have native window
// handles, which the transient parent check needs.
class ModalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        owner.setObjectName(QStringLiteral("frmMain"));
        owner.show();
        other.show();
    }

    QMainWindow owner;
    QWidget other;
};

TEST_F(ModalTest, ScriptedWindowIsUpOverADisabledOwnerUntilTheHandlerCloses)
{
    ScriptedDialogs dialogs;
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("frmPluginManager"));
    auto* edit = new QLineEdit(&dialog);
    bool checked = false;
    // The handler runs inside showModal while the window is up, the one time at which the disabled
    // owner and the active modal widget can be seen.
    dialogs.onModal([&](QWidget* window) {
        EXPECT_EQ(window, &dialog);
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(owner.isEnabled());
        EXPECT_TRUE(other.isEnabled());
        EXPECT_EQ(QApplication::activeModalWidget(), window);
        ASSERT_NE(window->windowHandle(), nullptr);
        // The transient parent tells the window system which window the dialog belongs to, so that
        // it can keep the dialog above its owner.
        EXPECT_EQ(window->windowHandle()->transientParent(), owner.windowHandle());
        edit->setText(QStringLiteral("filled"));
        dialog.accept();
        // Set last, so it stays false both when the handler is not called and when the ASSERT
        // above leaves it early.
        checked = true;
    });

    EXPECT_EQ(DS::showModal(&dialog, &owner), QDialog::Accepted);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(owner.isEnabled());
    // The window was modal just for the display; its former modality must come back afterwards.
    EXPECT_EQ(dialog.windowModality(), Qt::NonModal);
    EXPECT_EQ(dialogs.last().kind, ShownDialog::ModalWindow);
    EXPECT_EQ(dialogs.last().windowName, QStringLiteral("frmPluginManager"));
    EXPECT_EQ(dialogs.last().result, QDialog::Accepted);
}

TEST_F(ModalTest, ScriptedWindowLeftOpenIsCancelledAndOwnerStateIsRestored)
{
    ScriptedDialogs dialogs;
    QDialog dialog;
    // No handler is set, so nobody would close this window; scripted mode must cancel it rather
    // than wait.
    EXPECT_EQ(DS::showModal(&dialog, &owner), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());

    // An owner that was already disabled (by an outer display) stays disabled.
    owner.setEnabled(false);
    QWidget plain;
    // A plain QWidget has no result code of its own, so the display gives 0.
    EXPECT_EQ(DS::showModal(&plain, &owner), 0);
    EXPECT_FALSE(plain.isVisible());
    EXPECT_FALSE(owner.isEnabled());
    owner.setEnabled(true);

    // A window parented to its owner must not be disabled along with it.
    auto* child = new QDialog(&owner);
    // This handler looks but closes nothing, so the display again ends by cancelling. The child
    // needs no delete because its owner destroys it.
    dialogs.onModal([&](QWidget* window) {
        EXPECT_TRUE(window->isEnabled());
        EXPECT_EQ(QApplication::activeModalWidget(), window);
    });
    DS::showModal(child, &owner);
    EXPECT_TRUE(owner.isEnabled());
}

TEST_F(ModalTest, WindowDestroyedWhileUpEndsTheDisplay)
{
    ScriptedDialogs dialogs;
    QPointer<QDialog> dialog = new QDialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The value 5 is neither Accepted nor Rejected, so it shows that the window's own code is
    // passed through.
    dialogs.onModal([](QWidget* window) { static_cast<QDialog*>(window)->done(5); });

    EXPECT_EQ(DS::showModal(dialog, &owner), 5);
    // With WA_DeleteOnClose the dialog goes by a deferred delete event. Sending it here, without
    // an event loop, lets the QPointer turn null before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_TRUE(owner.isEnabled());
}

// The real loop: it must end when the window is hidden or destroyed by events of the program.
TEST_F(ModalTest, RealDisplayWaitsUntilHiddenOrDestroyed)
{
    // Hidden without an answer: a result left from an earlier display must not come back.
    QDialog hidden;
    hidden.setResult(QDialog::Accepted);
    // The timer cannot fire until showModal runs an event loop, so its checks meet the window
    // while it is up. No script is active in this test.
    QTimer::singleShot(0, &hidden, [&] {
        EXPECT_FALSE(owner.isEnabled());
        hidden.hide();
    });
    EXPECT_EQ(DS::showModal(&hidden, &owner), 0);
    EXPECT_TRUE(owner.isEnabled());

    auto* destroyed = new QWidget;
    // The window is deleted from within its own display, so showModal must return without touching
    // it, and the pointer is dead after that call.
    QTimer::singleShot(0, destroyed, [destroyed] { delete destroyed; });
    EXPECT_EQ(DS::showModal(destroyed, &owner), 0);
    EXPECT_TRUE(owner.isEnabled());
}

// Presses a key on the message box that the service puts up, once it is up.
void pressOnMessageBox(int key)
{
    // Call this before MsgBox, which blocks its caller: the queued step then runs inside the box's
    // own event loop.
    QTimer::singleShot(0, [key] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, Qt::Key(key));
    });
}

TEST(DialogServiceReal, KeysOnTheRealBoxGiveTheClassicResults)
{
    // Return takes the default button, so YesNo with DefaultButton2 gives No. Escape gives Cancel
    // where the box has that button, and OK where OK is the only one.
    const struct {
        int flags;
        int key;
        int result;
    } rows[] = {
        {DS::OKOnly, Qt::Key_Return, DS::OK},
        {DS::OKOnly, Qt::Key_Escape, DS::OK},
        {DS::YesNo + DS::DefaultButton2, Qt::Key_Return, DS::No},
        {DS::YesNoCancel + DS::DefaultButton3, Qt::Key_Return, DS::Cancel},
        {DS::YesNoCancel, Qt::Key_Escape, DS::Cancel},
        {DS::AbortRetryIgnore + DS::DefaultButton3, Qt::Key_Return, DS::Ignore},
        {DS::RetryCancel, Qt::Key_Return, DS::Retry},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.flags);
        pressOnMessageBox(row.key);
        EXPECT_EQ(DS::MsgBox(QStringLiteral("真"), row.flags, QStringLiteral("提示：")), row.result);
        // The script keeps records of real displays too, so the last one can be read without
        // scripted mode.
        EXPECT_EQ(DS::script().lastShown().result, row.result);
    }
}

TEST(DialogServiceReal, InputBoxGivesTypedTextOrNothingWhenCancelled)
{
    const struct {
        int key;
        QString result;
        bool ok;
    } rows[] = {
        {Qt::Key_Return, QStringLiteral("默认x"), true},
        {Qt::Key_Escape, QString(), false},
    };
    for (const auto& row : rows) {
        QTimer::singleShot(0, [key = row.key] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            auto* edit = box->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            // End drops any selection on the default text, so the typed x is added to it: 默认
            // becomes 默认x instead of being replaced.
            QTest::keyClick(edit, Qt::Key_End);
            QTest::keyClick(edit, Qt::Key_X);
            QTest::keyClick(edit, Qt::Key(key));
        });
        // Starts as the opposite of what the row expects, so the row fails if InputBox does not
        // write it.
        bool ok = !row.ok;
        EXPECT_EQ(DS::InputBox(QStringLiteral("p"), QStringLiteral("t"), QStringLiteral("默认"), &ok), row.result);
        EXPECT_EQ(ok, row.ok);
    }
}

// While this thread holds a write transaction a box would keep other workstations waiting: every
// kind of box is marked and told of, but for the question an audit asks on purpose in its run. A
// message put off comes once the last transaction ended, in the order it was put off.
TEST(DialogServiceScripted, ABoxWhileATransactionHoldsLocksIsToldOfAndAMessagePutOffWaitsForItsEnd)
{
    QStringList reported;
    // The handler refers to the local list, so the one it replaces is kept and put back before the
    // list goes out of scope.
    const HeldLocks::Handler before = HeldLocks::setHandler([&](const QString& text) { reported << text; });
    ScriptedDialogs dialogs;
    HeldLocks::transactionBegan();
    HeldLocks::transactionBegan();  // another connection of this thread
    DS::MsgBox(QStringLiteral("该单据未审核！"), DS::Exclamation);
    DS::InputBox(QStringLiteral("请输入"));
    QDialog window;
    window.setObjectName(QStringLiteral("frmHF"));
    DS::showModal(&window);
    {
        // Marks boxes as an audit's question for this scope alone: the box inside is recorded, but
        // neither reported nor marked as holding locks.
        HeldLocks::AuditQuestion asked;
        DS::MsgBox(QStringLiteral("此次维修算作保养的提前吗？"), DS::YesNo);
    }
    DS::tellAfterTransactions(QStringLiteral("审核数据失败"), DS::Critical, QStringLiteral("错误:"));
    DS::tellAfterTransactions(QStringLiteral("第二条"));
    // The count falls from 2 to 1, so the two messages put off must still wait: four records are
    // the message, the input box, the window and the audit's question.
    HeldLocks::transactionEnded();
    EXPECT_EQ(dialogs.shown().size(), 4) << "one transaction is still open";
    HeldLocks::transactionEnded();
    HeldLocks::setHandler(before);

    EXPECT_EQ(reported, (QStringList{QStringLiteral("该单据未审核！"), QStringLiteral("请输入"), QStringLiteral("frmHF")}));
    ASSERT_EQ(dialogs.shown().size(), 6);
    // The first three boxes came up under a transaction, the fourth is the audit's question, and
    // the last two were put off and appeared after the count reached 0.
    const bool held[] = {true, true, true, false, false, false};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(dialogs.shown().at(i).heldLocks, held[i]) << i;
    EXPECT_EQ(dialogs.shown().at(4).text, QStringLiteral("审核数据失败"));
    EXPECT_EQ(dialogs.shown().at(4).icon, int(DS::Critical));
    EXPECT_EQ(dialogs.shown().at(4).title, QStringLiteral("错误:"));
    EXPECT_EQ(dialogs.shown().at(4).buttons, int(DS::OKOnly));
    EXPECT_EQ(dialogs.shown().at(5).text, QStringLiteral("第二条"));
    EXPECT_EQ(HeldLocks::openTransactions(), 0);
}

} // namespace
