#include "HostingFixture.h"

#include "Button2.h"
#include "EditorPages.h"
#include "ScreenLock.h"
#include "TextNumber.h"
#include "VsTab.h"
#include "VsTabCollection.h"
#include "frmEdit.h"
#include "MainWindowStartup.h"
#include "bMain.h"
#include "frmMain.h"
#include "jqVSTabCtl.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

TEST(TabKeyTest, PageNumberAndMenuCode)
{
    struct Row
    {
        const char* key;
        int page;
        const char* menuCode;
    };
    const Row rows[] = {{"5001-1", 1, "5001"}, {"0101-12", 12, "0101"}, {"x-3-7", 7, "x"}, {"start", 0, "start"},
                        {"5001-", 0, "5001"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(TextNumber::pageOfKey(QString::fromLatin1(row.key)), row.page);
        EXPECT_EQ(TextNumber::menuCodeOfKey(QString::fromLatin1(row.key)), QString::fromLatin1(row.menuCode));
    }
}

class PagesTest : public HostingFixture
{
protected:
    void SetUp() override
    {
        HostingFixture::SetUp();
        if (HasFatalFailure())
            return;
        addProgram(500001, 100, QStringLiteral("5001"), QStringLiteral("维修单"));
        addProgram(500002, 105, QStringLiteral("5002"), QStringLiteral("维修单列表"));
        addProgram(500003, 100, QStringLiteral("5003"), QStringLiteral("维修单窗口"), QStringLiteral("s"));
    }

    RecordingEditor* editorOf(int page) { return qobject_cast<RecordingEditor*>(window().pages().editor(page)); }
};

TEST_P(PagesTest, PagesAreNumberedOnceAndComeForward)
{
    ASSERT_TRUE(open(QStringLiteral("5001")));
    ASSERT_TRUE(open(QStringLiteral("5002")));
    EXPECT_EQ(window().pages().editor(1)->objectName(), QStringLiteral("edit1"));
    EXPECT_EQ(window().pages().holder(2)->objectName(), QStringLiteral("picHolder(2)"));
    EXPECT_EQ(window().pages().moControl(), window().pages().editor(2));

    // Picking the first page's tab connects its editor and hides the other page.
    window().controls().jqVSTab->Tabs()->Item(2)->setSelected(true);
    EXPECT_EQ(window().pages().activeHolderIndex(), 1);
    EXPECT_EQ(window().pages().moControl(), window().pages().editor(1));
    EXPECT_TRUE(window().pages().holder(1)->isVisible());
    EXPECT_FALSE(window().pages().holder(2)->isVisible());

    // The start page shows the navigation page and no holder.
    window().controls().jqVSTab->Tabs()->Item(1)->setSelected(true);
    EXPECT_EQ(window().pages().activeHolderIndex(), 0);
    EXPECT_TRUE(window().controls().picTable->isVisible());
    EXPECT_FALSE(window().pages().holder(1)->isVisible());

    // A closed page leaves its number unused.
    editorOf(1)->raise(QStringLiteral("unload"), {true});
    ASSERT_TRUE(open(QStringLiteral("5001")));
    EXPECT_EQ(tabKeys(), (QStringList{QStringLiteral("start"), QStringLiteral("5002-2"), QStringLiteral("5001-3")}));
}

TEST_P(PagesTest, ClosingAfterAPageWentTouchesNothingOfIt)
{
    // The options of a program opened in a tab live with its page; once the page is gone, the
    // window's closing must not reach for them.
    ASSERT_TRUE(open(QStringLiteral("5001")));
    editorOf(1)->raise(QStringLiteral("unload"), {true});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(window().EditorParameters(), nullptr);
    EXPECT_EQ(window().EditorParameters()->Count(), 0);
    window().close();
    EXPECT_EQ(window().EditorParameters()->Count(), 0);
}

TEST_P(PagesTest, BroadcastReachesTabsAndWindows)
{
    ASSERT_TRUE(open(QStringLiteral("5001")));
    ASSERT_TRUE(open(QStringLiteral("5002")));
    ASSERT_TRUE(open(QStringLiteral("5003")));
    ASSERT_TRUE(open(QStringLiteral("5003")));
    RecordingForm* first = editorOf(1)->recordingForm();
    RecordingForm* second = editorOf(2)->recordingForm();
    ASSERT_EQ(hostWindows().size(), 2);
    RecordingForm* inWindow = qobject_cast<RecordingEditor*>(hostWindows().at(0)->moControl())->recordingForm();
    RecordingForm* inWindow2 = qobject_cast<RecordingEditor*>(hostWindows().at(1)->moControl())->recordingForm();

    // Sent by a form in a tab: every form receives it, the sender's own included.
    editorOf(1)->raise(QStringLiteral("sendmessage"), {500001, 1025, QStringLiteral("88"), 2});
    const QString expected = QStringLiteral("500001|1025|88|2");
    for (RecordingForm* form : {first, second, inWindow, inWindow2})
        EXPECT_EQ(form->received, QStringList{expected});

    // A negative hWnd reaches the tabs only.
    window().PostMessage(-1, 1025, QStringLiteral("89"), 3);
    EXPECT_EQ(first->received.size(), 2);
    EXPECT_EQ(inWindow->received.size(), 1);

    // One receiver failing does not keep the message from those after it.
    inWindow->fail = true;
    first->fail = true;
    qobject_cast<RecordingEditor*>(hostWindows().at(1)->moControl())->raise(QStringLiteral("sendmessage"),
                                                                           {500003, 1025, QStringLiteral("90"), 1});
    EXPECT_EQ(inWindow2->received.size(), 2);
    EXPECT_EQ(second->received.size(), 3);
    EXPECT_TRUE(dialogs().texts().contains(QStringLiteral("IMessage Post Error:form fault")));
    EXPECT_EQ(dialogs().last().text, QStringLiteral("PostMessage Error:form fault"));
}

TEST_P(PagesTest, LockCoversEveryWindowUntilThePasswordIsTyped)
{
    ASSERT_TRUE(open(QStringLiteral("5001")));
    ASSERT_TRUE(open(QStringLiteral("5003")));
    frmEdit* host = hostWindows().first();
    ScreenLock& lock = window().screenLock();

    window().ImgBtn_Click(1);
    ASSERT_TRUE(lock.isLocked());
    EXPECT_TRUE(lock.pic(1)->isVisible());
    EXPECT_FALSE(window().controls().jqVSTab->isEnabled());
    EXPECT_FALSE(host->findChild<QWidget*>(QStringLiteral("picHolder"))->isEnabled());
    EXPECT_NE(host->findChild<QWidget*>(QStringLiteral("lockCover")), nullptr);

    // A wrong password keeps the lock, and the user stays signed in.
    lock.txtPassword()->setText(QStringLiteral("wrong"));
    lock.ImgBtn(3)->click();
    EXPECT_TRUE(lock.isLocked());
    EXPECT_EQ(dialogs().last().text, QStringLiteral("请录入正确的用户密码! "));
    EXPECT_EQ(lock.txtPassword()->text(), QStringLiteral("wrong"));
    EXPECT_TRUE(security().LoginValid());

    lock.txtPassword()->setText(adminPassword());
    lock.ImgBtn(3)->click();
    EXPECT_FALSE(lock.isLocked());
    EXPECT_TRUE(lock.txtPassword()->text().isEmpty());
    EXPECT_TRUE(window().controls().jqVSTab->isEnabled());
    EXPECT_TRUE(host->findChild<QWidget*>(QStringLiteral("picHolder"))->isEnabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(host->findChild<QWidget*>(QStringLiteral("lockCover")), nullptr);
}

TEST_P(PagesTest, AlertButtonOpensOneMoreWindowEachTime)
{
    window().ImgBtn_Click(5);
    window().ImgBtn_Click(5);
    ASSERT_EQ(hostWindows().size(), 2);
    EXPECT_EQ(hostWindows().at(0)->windowTitle(), QStringLiteral("预警"));
    EXPECT_EQ(RecordingEditor::starts.last().classId, QStringLiteral("vqEdit.oalert"));
    EXPECT_EQ(RecordingEditor::starts.last().arity, 2);

    // The link says there is nothing to alert while the start-up could not open the window.
    window().controls().ImgBtn[5]->setValue(false);
    window().lnklbl_Click(5);
    EXPECT_EQ(dialogs().last().text, QStringLiteral("当前系统无任何可预警的报表    "));
    EXPECT_EQ(hostWindows().size(), 2);
}

TEST_P(PagesTest, StartUpOpensTheMainWindowAndTheAlertWindow)
{
    installMainWindow();
    RecordingEditor::registerEverywhere();
    StartupWindows& windows = startupWindows();
    ASSERT_TRUE(windows.openAlertWindow);
    Button2* alertButton = window().controls().ImgBtn[5];

    // Nothing to alert (no report listed, as on most days and in a new account set): no window,
    // no message and no log record, since nothing failed; the button is switched off.
    logged.clear();
    windows.openAlertWindow(&window());
    EXPECT_TRUE(hostWindows().isEmpty());
    EXPECT_TRUE(dialogs().shown().isEmpty());
    EXPECT_TRUE(logged.isEmpty()) << logged.join(u'|').toStdString();
    EXPECT_FALSE(alertButton->Value());
    EXPECT_FALSE(alertButton->isEnabled());

    // A report to alert the user to opens the window.
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO xt_alert (autoid, ProgID, lOrder, inActive) VALUES (1, 500002, 1, 0)")));
    windows.openAlertWindow(&window());
    ASSERT_EQ(hostWindows().size(), 1);
    EXPECT_TRUE(alertButton->Value());
    EXPECT_TRUE(alertButton->isEnabled());

    // An alert editor that does not start: no window, no message, and the button is switched
    // off. Its reason is logged as information only, never as a warning or an error.
    RecordingEditor::startResult = false;
    RecordingEditor::duringStart = [](RecordingEditor* editor) {
        editor->raise(QStringLiteral("errmessage"), {QStringLiteral("当前系统无任何可预警的报表"), 8, QStringLiteral("错误：")});
    };
    logged.clear();
    windows.openAlertWindow(&window());
    EXPECT_EQ(hostWindows().size(), 1);
    EXPECT_TRUE(dialogs().shown().isEmpty());
    EXPECT_TRUE(logged.contains(QStringLiteral("1:当前系统无任何可预警的报表"))) << logged.join(u'|').toStdString();
    EXPECT_TRUE(logged.filter(QRegularExpression(QStringLiteral("^[48]:"))).isEmpty()) << logged.join(u'|').toStdString();
    EXPECT_FALSE(alertButton->Value());
    EXPECT_FALSE(alertButton->isEnabled());

    // A main window that cannot load is not handed to the start-up.
    ASSERT_TRUE(exec(QStringLiteral("DROP TABLE xt_mode")));
    gSecurity = &security();
    EXPECT_THROW(windows.openMainWindow(), std::runtime_error);
    gSecurity = nullptr;
}

GD_INSTANTIATE_DB_TEST(PagesTest);

} // namespace
