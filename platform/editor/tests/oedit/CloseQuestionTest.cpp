#include "OeditFixture.h"

#include "DialogService.h"
#include "OpenMode.h"

#include <QAction>

namespace {

// The question a page with unsaved changes asks before it goes, whichever way it is left: its
// toolbar's 关闭 or its host (the window's close box, the end of the program) through queryClose.
class CloseQuestionTest : public OeditTest
{
};

TEST_P(CloseQuestionTest, EveryWayOutAsksTheSameQuestionAndHonoursTheAnswer)
{
    struct Case
    {
        const char* name;
        bool dirty;
        int answer;  // 0: no question expected
        bool saveSucceeds;
        bool leaves;
        bool saves;
    };
    const Case cases[] = {
        {"clean page", false, 0, true, true, false},
        {"是, the save succeeds", true, DialogService::Yes, true, true, true},
        {"是, the save fails", true, DialogService::Yes, false, false, true},
        {"否", true, DialogService::No, true, true, false},
        {"取消", true, DialogService::Cancel, true, false, false},
    };
    for (const bool byToolbar : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(byToolbar ? "关闭: " : "queryClose: ") + c.name);
            ASSERT_TRUE(open(EntryProgram, 5, OpenModeEdit));
            ASSERT_TRUE(editor->isEditing());
            TestForm::script().dirty = c.dirty;
            TestForm::script().saveSucceeds = c.saveSucceeds;
            TestJournal::calls().clear();
            host.clear();
            const qsizetype shownBefore = dialogs.shown().size();
            if (c.answer)
                dialogs.answer(c.answer);

            const bool left = byToolbar ? editor->runCommand(QStringLiteral("close")) : editor->queryClose();

            EXPECT_EQ(left, c.leaves);
            ASSERT_EQ(dialogs.shown().size(), shownBefore + (c.answer ? 1 : 0));
            if (c.answer) {
                const ShownDialog& box = dialogs.last();
                EXPECT_EQ(box.text, QStringLiteral("单据已经修改，是否保存？"));
                EXPECT_EQ(box.title, QStringLiteral("提示："));
                EXPECT_EQ(box.buttons, int(DialogService::YesNoCancel));
                EXPECT_EQ(box.icon, int(DialogService::Question));
            }
            EXPECT_EQ(TestJournal::calls().contains(QStringLiteral("FileSave")), c.saves);
            // Only the page's own 关闭 asks its host to remove it; a host that asked removes it itself.
            EXPECT_EQ(host.count("unload"), byToolbar && c.leaves ? 1 : 0);
            // A page that stays keeps what was typed, still being edited, unless it was saved.
            EXPECT_NE(editor->extendcontrol(), nullptr);
            EXPECT_EQ(editor->isEditing(), !(c.saves && c.saveSucceeds));
            EXPECT_EQ(editor->action(QStringLiteral("save"))->isEnabled(), editor->isEditing());
        }
    }
}

GD_INSTANTIATE_DB_TEST(CloseQuestionTest);

} // namespace
