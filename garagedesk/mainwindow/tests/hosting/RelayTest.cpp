/*
 * Checks how events raised by an editor reach its host, whether that is a tab of the main window
 * or a separate frmEdit window. A test opens a sender, raises an event on it and then looks at the
 * windows, tabs, dialogs, log or captions that result. Opening events are also followed into the
 * new window's editor, through the Start it recorded and the parameters it saw. The last test
 * makes the database fail during the rights read and repeats the same event once the failure is
 * over.
 */
#include "HostingFixture.h"

#include "Database.h"
#include "DatabaseError.h"
#include "DialogService.h"
#include "EditorPages.h"
#include "FullDisk.h"
#include "LostAtStatement.h"
#include "MainControls.h"
#include "Panel.h"
#include "ParameterCollection.h"
#include "UserAccounts.h"
#include "ShadowLabel.h"
#include "VsTab.h"
#include "VsTabCollection.h"
#include "WindowInput.h"
#include "dLinkLabel.h"
#include "frmEdit.h"
#include "frmMain.h"
#include "jqVSTabCtl.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QPointer>

#include <functional>

namespace {

// Says where the sending editor lives, since the two hosts handle some events differently.
enum class Host { Tab, Window };

// Supplies the programs the relay tests use: 5001 opens as a tab and 5002 in a window, both as
// senders, while 5010 is the target the events ask for. The helpers open a sender and clear away
// separate windows between rows.
class RelayTest : public HostingFixture
{
protected:
    void SetUp() override
    {
        HostingFixture::SetUp();
        if (HasFatalFailure())
            return;
        addProgram(500001, 100, QStringLiteral("5001"), QStringLiteral("维修单"));
        addProgram(500002, 100, QStringLiteral("5002"), QStringLiteral("维修单窗口"), QStringLiteral("s"));
        addProgram(500010, 100, QStringLiteral("5010"), QStringLiteral("明细"));
        // A menu entry with no program behind it. The right to open it is granted below, so a
        // refusal is about the missing program and not about rights.
        addMenu(QStringLiteral("5011"), QStringLiteral("无程序"), 500011, true);
        ASSERT_TRUE(UserAccounts::setRights(db(), adminId(), 500011, {UserRights::Open}));
        m_extra = new ParameterCollection(&window());
        m_extra->Add(QStringLiteral("k"), QStringLiteral("v"), 7);
    }

    // Opens the sender and answers its editor.
    RecordingEditor* sender(Host host)
    {
        // EXPECT is used because ASSERT needs a function returning void; callers check the pointer
        // for null themselves.
        bool inWindow = false;
        EXPECT_TRUE(open(host == Host::Tab ? QStringLiteral("5001") : QStringLiteral("5002"), &inWindow));
        return RecordingEditor::instances.isEmpty() ? nullptr : RecordingEditor::instances.last().data();
    }

    void closeWindows()
    {
        for (frmEdit* host : hostWindows())
            host->close();
        // Delivers the pending deletes, so closed windows are destroyed before the next row
        // counts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

public:
    // Public because the row lambdas reach it through a RelayTest reference from inside a derived
    // test class, which protected access does not allow.
    ParameterCollection* m_extra = nullptr;
};

QVariant collection(ParameterCollection* parameters)
{
    // Wrapped as a QObject pointer because RecordingEditor::raise takes it out as one and casts it
    // back.
    return QVariant::fromValue<QObject*>(parameters);
}

TEST_P(RelayTest, OpeningEventsOpenSeparateWindows)
{
    struct Row
    {
        const char* event;
        Host host;
        std::function<QVariantList(RelayTest&)> arguments;
        QVariant vID;        // null: no window is expected
        // Expected both on the window and in the recorded start: detaile gives 3, detailes 0,
        // filenew 1 and fileedit 2, while editform passes on its own fourth argument.
        int openMode;
        QVariant startId;    // what the editor's Ux_Init received
        QStringList sParameters;
        QString dialog;      // the message shown, if any
    };
    // detaile turns its id into a number, so "1024" arrives as 1024.0 and "X-1" as 0.0. detailes
    // keeps the text: "001024" retains its zeros as vID and as the sID parameter, while Ux_Init
    // itself receives 0.
    const Row rows[] = {
        {"detaile", Host::Tab, [](RelayTest&) { return QVariantList{500010, QStringLiteral("1024"), QVariant()}; },
         1024.0, 3, 1024.0, {}, {}},
        {"DETAILE", Host::Window, [](RelayTest&) { return QVariantList{500010, QStringLiteral("X-1"), QVariant()}; },
         0.0, 3, 0.0, {}, {}},
        {"detailes", Host::Window, [](RelayTest&) { return QVariantList{500010, QStringLiteral("A-1024")}; },
         QStringLiteral("A-1024"), 0, 0, {QStringLiteral("sID=A-1024")}, {}},
        {"detailes", Host::Tab, [](RelayTest&) { return QVariantList{500010, QStringLiteral("001024")}; },
         QStringLiteral("001024"), 0, 0, {QStringLiteral("sID=001024")}, {}},
        {"filenew", Host::Tab, [](RelayTest& t) { return QVariantList{500010, collection(t.m_extra)}; },
         0, 1, 0, {}, {}},
        {"fileedit", Host::Window, [](RelayTest& t) { return QVariantList{500010, 77, collection(t.m_extra)}; },
         77.0, 2, 77.0, {}, {}},
        {"editform", Host::Tab, [](RelayTest& t) { return QVariantList{500010, 5, collection(t.m_extra), 3}; },
         5.0, 3, 5.0, {}, {}},
        {"editform", Host::Tab, [](RelayTest&) { return QVariantList{500011, 5, QVariant(), 2}; },
         QVariant(), 0, {}, {}, QStringLiteral("该菜单功能未完成！")},
        {"detaile", Host::Tab, [](RelayTest&) { return QVariantList{599999, 1, QVariant()}; },
         QVariant(), 0, {}, {}, QStringLiteral("当前菜单没有操作权限！")},
        {"detaile", Host::Window, [](RelayTest&) { return QVariantList{599999, 1, QVariant()}; },
         QVariant(), 0, {}, {}, QStringLiteral("当前菜单不存在！")},
        {"fileedit", Host::Window, [](RelayTest&) { return QVariantList{599999, 1, QVariant()}; },
         QVariant(), 0, {}, {}, QStringLiteral("当前菜单没有操作权限！")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.event << (row.host == Host::Tab ? " from a tab" : " from a window"));
        RecordingEditor* editor = sender(row.host);
        ASSERT_NE(editor, nullptr);
        // Counted after the sender is open, since a sender in a window is a host window itself.
        const int windowsBefore = int(hostWindows().size());
        const int shownBefore = int(dialogs().shown().size());
        const QVariantList arguments = row.arguments(*this);
        bool withExtra = false;
        // Finds out from the arguments whether the row passed m_extra, so the table needs no
        // separate column for it; a null variant yields a null pointer and does not match.
        for (const QVariant& argument : arguments)
            withExtra = withExtra || argument.value<QObject*>() == m_extra;
        // Lowered because raise knows only lower-case names; the DETAILE row would otherwise raise
        // nothing.
        editor->raise(QString::fromLatin1(row.event).toLower(), arguments);
        // The wording of a refusal depends on the event and the host. For the unknown program
        // 599999, detaile from a tab and fileedit from a window report a missing right, while
        // detaile from a window reports a missing menu.
        if (row.vID.isNull()) {
            EXPECT_EQ(hostWindows().size(), windowsBefore);
            // Fatal on failure, because last() below needs a dialog to be there.
            ASSERT_GT(dialogs().shown().size(), shownBefore);
            EXPECT_EQ(dialogs().last().text, row.dialog);
        } else {
            ASSERT_EQ(hostWindows().size(), windowsBefore + 1);
            frmEdit* opened = hostWindows().last();
            EXPECT_EQ(opened->vID(), row.vID);
            EXPECT_EQ(opened->OpenMode(), row.openMode);
            EXPECT_EQ(opened->ProgID(), 500010);
            EXPECT_EQ(opened->windowTitle(), QStringLiteral("明细"));
            // The opened window's editor is the latest to start, so its record is at the end of
            // the list.
            const RecordingEditor::Start start = RecordingEditor::starts.last();
            EXPECT_EQ(start.id, row.startId);
            EXPECT_EQ(start.openMode, row.openMode);
            auto* started = qobject_cast<RecordingEditor*>(opened->moControl());
            ASSERT_NE(started, nullptr);
            EXPECT_EQ(started->sParametersSeen, row.sParameters);
            // The caller's parameters follow the window's own, with their own numbers.
            EXPECT_EQ(start.parameters.contains(QStringLiteral("k=v")), withExtra);
        }
        // Only separate windows are closed; tabs opened as senders stay through the remaining
        // rows, which is why no row counts tabs.
        closeWindows();
    }
}

TEST_P(RelayTest, StatusLogAndUnknownEvents)
{
    RecordingEditor* tabEditor = sender(Host::Tab);
    RecordingEditor* windowEditor = sender(Host::Window);
    ASSERT_TRUE(tabEditor && windowEditor);
    frmEdit* host = hostWindows().last();

    tabEditor->raise(QStringLiteral("message"), {QStringLiteral("已保存")});
    // Only the end is compared, which leaves room for other text in front of the message.
    EXPECT_TRUE(window().controls().lnkMessage->Caption().endsWith(QStringLiteral("已保存")));
    windowEditor->raise(QStringLiteral("message"), {QStringLiteral("正在打印")});
    EXPECT_EQ(host->statusText(QStringLiteral("msg")), QStringLiteral("正在打印"));

    const int boxesBefore = int(dialogs().shown().size());
    tabEditor->raise(QStringLiteral("errmessage"), {QStringLiteral("库存不足"), 4, QStringLiteral("提示：")});
    // The log writer shows warnings itself: the relay adds no box of its own.
    EXPECT_EQ(int(dialogs().shown().size()), boxesBefore);
    windowEditor->raise(QStringLiteral("errmessage"), {QStringLiteral("单据已审核"), 2, QString()});
    // The recorded log lines read number, colon, text, with the number taken from the event's
    // second argument.
    EXPECT_TRUE(logged.contains(QStringLiteral("4:库存不足")));
    EXPECT_TRUE(logged.contains(QStringLiteral("2:单据已审核")));
    // A form's notice refuses what the clerk just did: it is shown, not only logged.
    ASSERT_EQ(int(dialogs().shown().size()), boxesBefore + 1);
    EXPECT_EQ(dialogs().shown().back().text, QStringLiteral("单据已审核"));
    EXPECT_EQ(dialogs().shown().back().title, QStringLiteral("提示："));

    const QStringList keys = tabKeys();
    const int shown = int(dialogs().shown().size());
    // An unload carrying false must change nothing: the same tabs, the same window and no further
    // dialog.
    tabEditor->raise(QStringLiteral("unload"), {false});
    windowEditor->raise(QStringLiteral("unload"), {false});
    EXPECT_EQ(tabKeys(), keys);
    EXPECT_EQ(hostWindows().size(), 1);
    EXPECT_EQ(dialogs().shown().size(), shown);

    windowEditor->raise(QStringLiteral("unload"), {true});
    EXPECT_TRUE(hostWindows().isEmpty());
    // The raw pointer is still read after the window has closed, so no flush of deferred deletes
    // may come before this line.
    EXPECT_EQ(windowEditor->clears, 1);
}

TEST_P(RelayTest, UnloadClosesTheSendersOwnTab)
{
    RecordingEditor* first = sender(Host::Tab);
    RecordingEditor* second = sender(Host::Tab);
    ASSERT_TRUE(first && second);
    // One program opened twice gets two tabs, told apart by the running number after the menu
    // code.
    ASSERT_EQ(tabKeys(), (QStringList{QStringLiteral("start"), QStringLiteral("5001-1"), QStringLiteral("5001-2")}));

    // The editor of the tab in the back still reaches the host, and only its own tab goes.
    first->raise(QStringLiteral("unload"), {true});
    EXPECT_EQ(tabKeys(), (QStringList{QStringLiteral("start"), QStringLiteral("5001-2")}));
    // Read while deferred deletes are still pending; flushing them first could leave this pointer
    // dangling.
    EXPECT_EQ(first->clears, 1);
    EXPECT_EQ(second->clears, 0);
    // Closing the tab behind must not move the selection or change the editor the pages report as
    // current.
    EXPECT_EQ(window().controls().jqVSTab->SelectedTab()->Key(), QStringLiteral("5001-2"));
    EXPECT_EQ(window().pages().moControl(), second);
    EXPECT_FALSE(window().controls().picWait->isVisible());

    second->raise(QStringLiteral("unload"), {true});
    EXPECT_EQ(tabKeys(), QStringList{QStringLiteral("start")});
    EXPECT_TRUE(window().controls().picTable->isVisible());
    // With the last editor tab gone, the start page at index 0 is in front again.
    EXPECT_EQ(window().pages().activeHolderIndex(), 0);
}

// The status line and the location show the page in front: a page's status text waits while
// another page is in front (a list behind refreshes after a save elsewhere) and shows again when
// its page comes back; a new page starts with the idle prompt.
TEST_P(RelayTest, StatusAndLocationFollowThePageInFront)
{
    addProgram(500003, 100, QStringLiteral("5003"), QStringLiteral("结算单"));
    MainControls& c = window().controls();
    auto status = [&c] { return c.lnkMessage->Caption(); };
    RecordingEditor* first = sender(Host::Tab);
    ASSERT_TRUE(first);
    const QString firstLocation = c.lbl[1]->Caption();
    EXPECT_TRUE(firstLocation.endsWith(QStringLiteral("维修单"))) << firstLocation.toStdString();
    // Read before any message is raised, this is the idle text that the new page and the start
    // page are compared with later.
    const QString idle = status();
    first->raise(QStringLiteral("message"), {QStringLiteral("共5条记录")});
    EXPECT_TRUE(status().endsWith(QStringLiteral("共5条记录")));

    ASSERT_TRUE(open(QStringLiteral("5003")));
    RecordingEditor* second = RecordingEditor::instances.last().data();
    EXPECT_EQ(status(), idle) << "the new page shows the first one's text";
    EXPECT_TRUE(c.lbl[1]->Caption().endsWith(QStringLiteral("结算单")));
    // Nothing shows yet, but the text replaces the record count kept for this page and appears
    // once its tab is selected below.
    first->raise(QStringLiteral("message"), {QStringLiteral("后台消息")});
    EXPECT_EQ(status(), idle) << "a page behind wrote over the one in front";
    second->raise(QStringLiteral("message"), {QStringLiteral("正在新建单据中...")});

    VsTabCollection* tabs = c.jqVSTab->Tabs();
    // Tabs count from 1: the start page is 1, the first editor 2 and the second 3.
    tabs->Item(2)->setSelected(true);
    EXPECT_TRUE(status().endsWith(QStringLiteral("后台消息")));
    EXPECT_EQ(c.lbl[1]->Caption(), firstLocation);
    tabs->Item(3)->setSelected(true);
    EXPECT_TRUE(status().endsWith(QStringLiteral("正在新建单据中...")));
    EXPECT_TRUE(c.lbl[1]->Caption().endsWith(QStringLiteral("结算单")));
    tabs->Item(1)->setSelected(true);
    EXPECT_EQ(status(), idle);
    EXPECT_TRUE(c.lbl[1]->Caption().startsWith(QStringLiteral("当前位置：")));
    // The start page must not keep the name of the program that was in front before it.
    EXPECT_FALSE(c.lbl[1]->Caption().contains(QStringLiteral("结算单"))) << c.lbl[1]->Caption().toStdString();
}

// A picker is a modal window: the record it asks for comes up in front of it, from a tab as from
// a separate window, takes the clicks while the picker takes none, and gives the input back to
// the picker when it closes.
TEST_P(RelayTest, AWindowOpenedFromAModalWindowComesInFrontAndHoldsTheInput)
{
    const struct
    {
        const char* event;
        Host host;
        QVariantList arguments;
    } rows[] = {
        {"editform", Host::Tab, {500010, 0, QVariant(), 1}},
        {"editform", Host::Window, {500010, 5, QVariant(), 2}},
        {"filenew", Host::Tab, {500010, QVariant()}},
        {"fileedit", Host::Window, {500010, 77, QVariant()}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.event << (row.host == Host::Tab ? " from a tab" : " from a window"));
        RecordingEditor* editor = sender(row.host);
        ASSERT_NE(editor, nullptr);
        QWidget* hostWindow = row.host == Host::Tab ? static_cast<QWidget*>(&window()) : hostWindows().last();
        // Declared outside the picker's block so it can still be checked after the picker is gone;
        // it turns null if the window is destroyed.
        QPointer<frmEdit> opened;
        {
            QDialog picker(hostWindow);
            picker.setObjectName(QStringLiteral("PickerDialog"));
            picker.resize(300, 200);
            // The steps that need an open picker go into this hook, which must be set before
            // showModal. It captures locals by reference, and they live until that call has
            // returned.
            dialogs().onModal([&](QWidget*) {
                const int before = int(hostWindows().size());
                editor->raise(QString::fromLatin1(row.event), row.arguments);
                // Lets the showing and activation of the new window take effect before its state
                // is read.
                QCoreApplication::processEvents();
                // A failure here leaves only the lambda, not the test; the picker's block then
                // still runs to its end.
                ASSERT_EQ(hostWindows().size(), before + 1);
                opened = hostWindows().last();
                EXPECT_TRUE(opened->isVisible());
                // The new window has to be the active modal one, otherwise the picker would go on
                // blocking it and it could take no clicks.
                EXPECT_EQ(QApplication::activeModalWidget(), opened.data());
                EXPECT_TRUE(opened->isActiveWindow());
                EXPECT_TRUE(takesClicks(opened));
                EXPECT_FALSE(takesClicks(&picker));
                opened->close();
                QCoreApplication::processEvents();
                // Once the window is closed, the modal state must fall back to the picker and not
                // to the main window.
                EXPECT_EQ(QApplication::activeModalWidget(), &picker);
                EXPECT_TRUE(takesClicks(&picker));
            });
            DialogService::showModal(&picker, hostWindow);
        }
        // Either outcome is fine here: closed and destroyed, or closed with its deletion still
        // pending.
        EXPECT_TRUE(opened.isNull() || !opened->isVisible());
        closeWindows();
    }
}

TEST_P(RelayTest, UnloadDuringStartLeavesNothing)
{
    // The hook fires inside Ux_Init, before the host has its result. startResult is still true, so
    // it is the unload alone that must make both openings fail.
    RecordingEditor::duringStart = [](RecordingEditor* editor) { editor->raise(QStringLiteral("unload"), {true}); };
    bool inWindow = false;
    EXPECT_FALSE(open(QStringLiteral("5001"), &inWindow));
    EXPECT_FALSE(open(QStringLiteral("5002"), &inWindow));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tabKeys(), QStringList{QStringLiteral("start")});
    EXPECT_TRUE(hostWindows().isEmpty());
    // The editor withdrew by itself, so the clerk is shown no error.
    EXPECT_TRUE(dialogs().shown().isEmpty());

    // The next opening starts cleanly and gets the next page number.
    RecordingEditor::duringStart = {};
    EXPECT_TRUE(open(QStringLiteral("5001")));
    // The abandoned start has used up number 1, so this tab becomes 5001-2.
    EXPECT_EQ(tabKeys().last(), QStringLiteral("5001-2"));
}

GD_INSTANTIATE_DB_TEST(RelayTest);

// The relay when the database goes away under it: on the server its session ends (a restart, an
// administrator), on the file database a read of the file fails.
class RelayLostDatabaseTest : public OverFullDisk<RelayTest>
{
};

// A record opened from a list reads the clerk's right on its program first. A read that fails is
// told in the database's words and opens nothing, where the clerk read that the menu was not theirs
// to open; the next opening goes through.
TEST_P(RelayLostDatabaseTest, ARightsReadThatFailsIsToldAsWhatItIs)
{
    RecordingEditor* editor = sender(Host::Tab);
    ASSERT_NE(editor, nullptr);
    const qsizetype windowsBefore = hostWindows().size();
    const qsizetype shownBefore = dialogs().shown().size();
    // The same arguments are raised twice, so the two attempts differ only in the state of the
    // database.
    const QVariantList record{500010, QStringLiteral("1024"), QVariant()};
    {
        // The failure is tied to the statement naming su_rights and lasts until the end of this
        // block; the retry below must stay outside it.
        LostAtStatement lost(*system().Database(), testDb().settings(), m_disk.get(), QStringLiteral("su_rights"));
        editor->raise(QStringLiteral("detaile"), record);
        ASSERT_EQ(lost.problem(), QString());
    }
    EXPECT_EQ(hostWindows().size(), windowsBefore);
    ASSERT_EQ(dialogs().shown().size(), shownBefore + 1);
    // The expected words depend on which database the test runs on and on the failed work being a
    // read.
    EXPECT_EQ(dialogs().last().text, LostAtStatement::words(isPg(), DatabaseError::Work::Reading));

    editor->raise(QStringLiteral("detaile"), record);
    ASSERT_EQ(hostWindows().size(), windowsBefore + 1);
    EXPECT_EQ(hostWindows().last()->vID(), 1024.0);
    // The count is the one reached after the failure, so the second attempt succeeded without any
    // further dialog.
    EXPECT_EQ(dialogs().shown().size(), shownBefore + 1);
    closeWindows();
}

GD_INSTANTIATE_DB_TEST(RelayLostDatabaseTest);

} // namespace
