/*
 * Builds the same two-entry menu, with three sub-entries under the second, for each test and
 * checks what ShowAt answers, where it opens and how entries are looked up. A ScriptedMenu plays
 * the user: its constructor sets the hook that picks an action, so it has to exist before ShowAt
 * runs. Afterwards its shown and position fields hold what the hook was given.
 */
#include "ToolMenu.h"
#include "ToolMenuItem.h"

#include "MenuTestSupport.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The display-option menu of the document forms, as they build it on every call.
std::unique_ptr<ToolMenu> displayMenu(int option)
{
    auto menu = std::make_unique<ToolMenu>();
    menu->AddItem(QStringLiteral("产品条码扫描..."), QStringLiteral("sm"), 0, false, -1, 0, QString(), -1);
    ToolMenuItem* display =
        menu->AddItem(QStringLiteral("记录显示选项..."), QStringLiteral("display"), 0, false, -1, 0, QString(), -1);
    display->setChecked(false);
    const struct {
        const char* caption;
        const char* key;
    } subs[] = {{"显示全部记录", "displayall"}, {"只显示未审核记录", "display01"}, {"只显示已审核记录", "display02"}};
    // The fourth argument ticks the one sub-entry whose number equals option, so 2 ticks the
    // third; a value outside 0 to 2 ticks none.
    for (int i = 0; i < 3; ++i)
        display->SubItems()->AddItem(QString::fromUtf8(subs[i].caption), QString::fromLatin1(subs[i].key), -1,
                                     i == option, -1, 0, QString(), -1);
    return menu;
}

TEST(ToolMenu, ShowAtAnswersTheKeyOfTheChosenEntry)
{
    struct Case {
        const char* choice;
        const char* key;
    };
    const Case cases[] = {
        {"只显示未审核记录", "display01"},
        {"产品条码扫描...", "sm"},
        {"记录显示选项...", ""},  // opens its sub-menu only
        {"", ""},
    };
    for (const Case& c : cases) {
        auto menu = displayMenu(2);
        ScriptedMenu script(QString::fromUtf8(c.choice));
        EXPECT_EQ(menu->ShowAt(0, 0), QString::fromLatin1(c.key)) << c.choice;
        EXPECT_EQ(script.shown, (QStringList{"产品条码扫描...", "记录显示选项...", "  显示全部记录",
                                             "  只显示未审核记录", "  [x] 只显示已审核记录"}));
    }
}

TEST(ToolMenu, EntriesAreFoundByKeyAndPlacedByPosition)
{
    auto menu = displayMenu(0);
    EXPECT_EQ(menu->Count(), 2);
    // Item() counts from 1, so with two entries 3 is already past the end and answers null.
    EXPECT_EQ(menu->Item(2)->Key(), QStringLiteral("display"));
    EXPECT_EQ(menu->Item(3), nullptr);
    EXPECT_EQ(menu->Item(QStringLiteral("displayall")), nullptr);  // one level only
    ToolMenuItem* all = menu->Find(QStringLiteral("displayall"));
    ASSERT_NE(all, nullptr);
    EXPECT_TRUE(all->Checked());
    EXPECT_FALSE(menu->Find(QStringLiteral("display02"))->Checked());

    // The last argument, 0, puts this entry in front of the other two. The lines below therefore
    // look entries up by key, as their positions have moved.
    menu->AddItem(QStringLiteral("收款记账..."), QStringLiteral("sk"), -1, false, 0);
    menu->Item(QStringLiteral("sm"))->setVisible(false);
    menu->Item(QStringLiteral("display"))->setEnabled(false);
    ScriptedMenu script(QStringLiteral("显示全部记录"));
    // The script skips a disabled action before looking into its sub-menu, so the choice finds
    // nothing although describe() still lists it.
    EXPECT_EQ(menu->ShowAt(0, 0), QString());  // inside a disabled entry
    EXPECT_EQ(script.shown, (QStringList{"收款记账...", "记录显示选项... (off)", "  [x] 显示全部记录",
                                         "  只显示未审核记录", "  只显示已审核记录"}));
}

TEST(ToolMenu, ShowAtTakesTwipsInTheOwnersCoordinates)
{
    QWidget owner;
    owner.setGeometry(40, 50, 200, 100);
    auto menu = displayMenu(0);
    ScriptedMenu script;
    // At 15 twips to a pixel, 300 and 45 become 20 and 3.
    menu->ShowAt(300, 45, &owner);
    EXPECT_EQ(script.position, owner.mapToGlobal(QPoint(20, 3)));
}

}  // namespace
