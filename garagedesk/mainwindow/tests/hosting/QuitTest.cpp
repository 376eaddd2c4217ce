/*
 * Checks what happens to unsaved work when frmMain or a separate frmEdit window closes, with
 * recording editors as the pages. The first test builds a new frmMain for each row, opens three
 * tabs and a window, marks pages as modified or refusing, closes the program and compares the
 * questions asked with what is left open. The second closes one separate window, either from
 * outside or by its editor's unload event. Both read the static lists of RecordingEditor, so a row
 * resets them before it opens anything, and both flush deferred deletes before they look at which
 * widgets survive.
 */
#include "HostingFixture.h"

#include "EditorPages.h"
#include "frmEdit.h"
#include "frmMain.h"

#include <QCoreApplication>
#include <QPointer>

#include <memory>

namespace {

// Leaving the program or closing a separate window with unsaved work: each page that holds
// changes is brought to the front and asked; one that has to stay keeps the program (or the
// window) open, in front.
class QuitTest : public HostingFixture
{
protected:
    void SetUp() override
    {
        HostingFixture::SetUp();
        // A failed ASSERT in the base set-up only returns from that function, so it has to be
        // checked here before programs are added.
        if (HasFatalFailure())
            return;
        addProgram(500001, 100, QStringLiteral("5001"), QStringLiteral("维修单"));
        addProgram(500002, 100, QStringLiteral("5002"), QStringLiteral("报价单"));
        addProgram(500010, 100, QStringLiteral("5010"), QStringLiteral("结算单"));
        // The last argument makes 5003 open in a window of its own; the three programs above open
        // as tabs.
        addProgram(500003, 100, QStringLiteral("5003"), QStringLiteral("维修单窗口"), QStringLiteral("s"));
    }

    static RecordingEditor* lastEditor()
    {
        // The list holds QPointers, so the answer is also null when the newest editor has already
        // been destroyed.
        return RecordingEditor::instances.isEmpty() ? nullptr : RecordingEditor::instances.last().data();
    }
};

TEST_P(QuitTest, EachPageWithChangesAsksBeforeTheProgramEnds)
{
    // Pages 0 to 2 are tabs (the last opened in front), 3 is a separate window.
    struct Row
    {
        const char* name;
        // Both lists index the pages in opening order: 0 is 5001, 1 is 5002, 2 is 5010 and 3 is
        // 5003.
        QList<int> modified;
        QList<int> staying;
        bool ends;
        QStringList asked;
        int front;  // the page in front afterwards; -1 when the program ended
    };
    const QString window = QStringLiteral("edit");
    // In the row with pages 0 and 2 modified and 2 staying, edit1 is asked and agrees, edit3
    // refuses, and the unmodified edit2 is skipped; edit1 must still be open. When the separate
    // window refuses, the front tab is 1, because edit2 was brought forward for its own question.
    const Row rows[] = {
        {"nothing unsaved", {}, {}, true, {}, -1},
        {"one of several, settled", {1}, {}, true, {QStringLiteral("edit2")}, -1},
        {"one of several, stays", {1}, {1}, false, {QStringLiteral("edit2")}, 1},
        {"first settled, last stays", {0, 2}, {2}, false, {QStringLiteral("edit1"), QStringLiteral("edit3")}, 2},
        {"first stays, the later one not asked", {0, 2}, {0}, false, {QStringLiteral("edit1")}, 0},
        {"separate window settled, asked once", {3}, {}, true, {window}, -1},
        {"separate window stays", {1, 3}, {3}, false, {QStringLiteral("edit2"), window}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingEditor::reset();
        int ended = 0;
        auto main = std::make_unique<frmMain>(&system(), &security());
        // The shutdown is replaced by a counter. It refers to ended, which is declared before main
        // and so outlives it.
        main->setShutDown([&ended] { ++ended; });
        ASSERT_TRUE(main->Form_Load());
        QList<QPointer<RecordingEditor>> editors;
        for (const char* code : {"5001", "5002", "5010", "5003"}) {
            bool inWindow = false;
            ASSERT_TRUE(main->OpenMenu(QString::fromLatin1(code), inWindow, false));
            editors.append(lastEditor());
        }
        for (int i : row.modified)
            editors[i]->modified = true;
        for (int i : row.staying)
            editors[i]->mayClose = false;
        // Taken before the close, since editors[3] may be gone afterwards.
        QPointer<frmEdit> separate = qobject_cast<frmEdit*>(editors[3]->window());
        ASSERT_TRUE(separate);

        const bool closed = main->close();
        // Objects given to deleteLater live until their event is delivered; without this flush a
        // closed window would still look alive below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_EQ(closed, row.ends);
        EXPECT_EQ(ended, row.ends ? 1 : 0);
        // Every page asked while on show; a window closed with the program asks no second time.
        EXPECT_EQ(RecordingEditor::questions, row.asked);
        EXPECT_EQ(bool(separate), !row.ends);
        if (!row.ends) {
            EXPECT_TRUE(main->isVisible());
            EXPECT_EQ(main->pages().pageCount(), 3) << "no page may go while the program stays";
            ASSERT_TRUE(editors[row.front]);
            // The index is looked up through the editor, since row.front counts in opening order
            // only.
            EXPECT_EQ(main->pages().activeHolderIndex(), main->pages().pageOf(editors[row.front]));
            EXPECT_TRUE(separate && separate->isVisible());
        }
        // Whatever a refusing row left open goes here, before the next row builds its own main
        // window.
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_P(QuitTest, CloseBoxOfASeparateWindowAsksAsItsCloseDoes)
{
    struct Row
    {
        const char* name;
        bool modified;
        bool mayClose;
        // With unload the modified flag stays set, yet no question may be recorded.
        bool byOwnClose;  // the editor's own 关闭 asked and raised unload
        bool closes;
        int questions;
    };
    const Row rows[] = {
        {"nothing unsaved", false, true, false, true, 0},
        {"settled", true, true, false, true, 1},
        {"stays", true, false, false, false, 1},
        {"its own 关闭 asked already", true, true, true, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingEditor::reset();
        bool inWindow = false;
        ASSERT_TRUE(open(QStringLiteral("5003"), &inWindow));
        ASSERT_TRUE(inWindow);
        RecordingEditor* editor = lastEditor();
        ASSERT_TRUE(editor);
        QPointer<frmEdit> host = qobject_cast<frmEdit*>(editor->window());
        ASSERT_TRUE(host);
        editor->modified = row.modified;
        editor->mayClose = row.mayClose;

        if (row.byOwnClose)
            editor->raise(QStringLiteral("unload"), {true});
        else
            host->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_EQ(RecordingEditor::questions.size(), row.questions);
        EXPECT_EQ(host.isNull(), row.closes);
        // Closing would be refused again while mayClose is false, so the window is deleted
        // directly to keep it out of the next row.
        if (host) {
            EXPECT_TRUE(host->isVisible());
            EXPECT_EQ(host->moControl(), editor) << "the window that stays keeps its editor";
            delete host.data();
        }
    }
    EXPECT_TRUE(window().isVisible()) << "a separate window's question never ends the program";
}

GD_INSTANTIATE_DB_TEST(QuitTest);

} // namespace
