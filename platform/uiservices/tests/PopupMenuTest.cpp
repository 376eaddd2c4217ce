#include "PopupMenu.h"

#include "MenuTestSupport.h"

#include <QAction>
#include <QMenu>
#include <QPixmap>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using Lines = QStringList;

// The grid menu of the list forms: caption and key, separators, one item disabled.
void fillGridMenu(PopupMenu& menu)
{
    menu.addItem(QStringLiteral("复制单元格"), QStringLiteral("mnu1"));
    menu.addItem(QStringLiteral("选择显示列"), QStringLiteral("mnu2"));
    menu.addItem(QStringLiteral("-"), QStringLiteral("mnu3"));
    menu.addItem(QStringLiteral("另存为Excel文件"), QStringLiteral("mnu4"));
    menu.addItem(QStringLiteral("-"), QStringLiteral("mnu5"));
    menu.addItem(QStringLiteral("表格着色器设置"), QStringLiteral("mnu6"));
    menu.setEnabled(menu.KeyIndex(QStringLiteral("mnu4")), false);
}

TEST(PopupMenu, ShowAtAnswersTheChosenPositionAndRaisesClickOnce)
{
    struct Case {
        const char* choice;
        int index;
    };
    const Case cases[] = {
        {"表格着色器设置", 6},
        {"复制单元格", 1},
        {"另存为Excel文件", 0},  // disabled: cannot be chosen
        {"", 0},                 // dismissed
    };
    for (const Case& c : cases) {
        PopupMenu menu;
        fillGridMenu(menu);
        QSignalSpy clicks(&menu, &PopupMenu::Click);
        ScriptedMenu script(QString::fromUtf8(c.choice));

        EXPECT_EQ(menu.ShowAt(0, 0), c.index) << c.choice;
        EXPECT_EQ(script.shown, (Lines{"复制单元格", "选择显示列", "-", "另存为Excel文件 (off)", "-", "表格着色器设置"}));
        ASSERT_EQ(clicks.size(), c.index ? 1 : 0) << c.choice;
        if (c.index) {
            EXPECT_EQ(clicks.at(0).at(0).toInt(), c.index);
        }
    }
}

TEST(PopupMenu, ShowAtTakesTwipsInTheOwnersCoordinates)
{
    QWidget owner;
    owner.setGeometry(100, 80, 300, 200);
    PopupMenu menu;
    menu.setOwnerWindow(&owner);
    menu.addItem(QStringLiteral("今天"), QStringLiteral("today"));
    ScriptedMenu script;

    menu.ShowAt(150, 300);
    EXPECT_EQ(script.position, owner.mapToGlobal(QPoint(10, 20)));
}

// The menu-bar build: database rows under their parents, a row inserted before a key, fields read
// back by index after the insert moved the later items.
TEST(PopupMenu, ItemsKeepTheirFieldsAndParentsWhenAnInsertMovesThem)
{
    PopupMenu menu;
    const int top = menu.AddItem(QStringLiteral("维修"), QStringLiteral("tag"), 0, 0, -1, false, true,
                                 QStringLiteral("01"), QStringLiteral("text"), QStringLiteral("QX"), QStringLiteral("菜单|0|0"));
    const int order = menu.AddItem(QStringLiteral("维修单"), QStringLiteral("help"), 100, top, 3, false, true,
                                   QStringLiteral("0101"), QStringLiteral("500005"), QStringLiteral("QX"),
                                   QStringLiteral("单据|1|1"));
    menu.AddItem(QStringLiteral("结算单"), QString(), 100, top, -1, false, true, QStringLiteral("0102"));
    const int help = menu.AddItem(QStringLiteral("帮助(&H)"), QString(), 0, 0, -1, false, true, QStringLiteral("mnuHelp"));
    EXPECT_EQ(help, 4);

    const int quote = menu.InsertItem(QStringLiteral("报价单"), QStringLiteral("0102"), QString(), 100, -1, false, true,
                                      QStringLiteral("0103"));
    EXPECT_EQ(quote, 3);
    EXPECT_EQ(menu.Count(), 5);
    EXPECT_EQ(menu.IndexForKey(QStringLiteral("mnuhelp")), 5);  // keys ignore case
    EXPECT_EQ(menu.ItemParent(quote), top);
    EXPECT_EQ(menu.ItemParent(menu.IndexForKey(QStringLiteral("0102"))), top);
    EXPECT_EQ(menu.ChildCount(top), 3);
    EXPECT_EQ(menu.ChildCount(QStringLiteral("01")), 3);
    EXPECT_EQ(menu.ChildCount(0), 2);

    EXPECT_EQ(menu.ItemCaption(order), QStringLiteral("维修单"));
    EXPECT_EQ(menu.ItemTag(order), QStringLiteral("help"));
    EXPECT_EQ(menu.ItemData(order), 100);
    EXPECT_EQ(menu.ItemIcon(order), 3);
    EXPECT_EQ(menu.ItemKey(order), QStringLiteral("0101"));
    EXPECT_EQ(menu.ItemInfo(order), QStringLiteral("500005"));
    EXPECT_EQ(menu.ItemInfo2(order), QStringLiteral("QX"));
    EXPECT_EQ(menu.ItemInfo3(order), QStringLiteral("单据|1|1"));

    // An index written as text answers itself; other texts are keys.
    EXPECT_EQ(menu.IndexOf(QStringLiteral("3")), 3);
    EXPECT_EQ(menu.IndexOf(QStringLiteral("0101")), order);
    EXPECT_EQ(menu.IndexOf(QStringLiteral("99")), 0);

    // A missing key to insert before, or a parent that is no item: the top level.
    EXPECT_EQ(menu.InsertItem(QStringLiteral("孤"), QStringLiteral("nope")), 6);
    EXPECT_EQ(menu.ItemParent(6), 0);
    EXPECT_EQ(menu.AddItem(QStringLiteral("浮"), QString(), 0, 42), 7);
    EXPECT_EQ(menu.ItemParent(7), 0);

    ScriptedMenu script(QStringLiteral("报价单"));
    EXPECT_EQ(menu.ShowAt(0, 0), quote);
    EXPECT_EQ(script.shown, (Lines{"维修", "  维修单", "  报价单", "  结算单", "帮助(&H)", "孤", "浮"}));

    menu.Clear();
    EXPECT_EQ(menu.Count(), 0);
    EXPECT_EQ(menu.IndexForKey(QStringLiteral("01")), 0);
}

// Of several items with one key the first in index order answers, whatever the case of the key.
TEST(PopupMenu, AKeyFindsItsFirstItem)
{
    PopupMenu menu;
    menu.addItem(QStringLiteral("a"), QStringLiteral("Dup"));
    menu.addItem(QStringLiteral("b"), QStringLiteral("维修Ä"));
    menu.InsertItem(QStringLiteral("c"), QStringLiteral("dup"), QString(), 0, -1, false, true, QStringLiteral("DUP"));
    EXPECT_EQ(menu.ItemCaption(menu.IndexForKey(QStringLiteral("dUp"))), QStringLiteral("c"));
    EXPECT_EQ(menu.IndexForKey(QStringLiteral("维修ä")), 3);
    EXPECT_EQ(menu.IndexForKey(QStringLiteral("Du")), 0);
}

// Several inserts in front of earlier items: the items behind them, their children and their
// clicks all answer by the new indices.
TEST(PopupMenu, RepeatedInsertsRenumberParentsAndClicks)
{
    PopupMenu menu;
    for (int i = 0; i < 5; ++i)
        menu.addItem(QStringLiteral("a%1").arg(i), QStringLiteral("k%1").arg(i));
    EXPECT_EQ(menu.AddItem(QStringLiteral("c"), QString(), 0, 4, -1, false, true, QStringLiteral("c")), 6);

    EXPECT_EQ(menu.InsertItem(QStringLiteral("x"), QStringLiteral("k1")), 2);
    EXPECT_EQ(menu.InsertItem(QStringLiteral("y"), QStringLiteral("k0")), 1);
    EXPECT_EQ(menu.IndexForKey(QStringLiteral("k3")), 6);
    EXPECT_EQ(menu.IndexForKey(QStringLiteral("c")), 8);
    EXPECT_EQ(menu.ItemParent(8), 6);
    EXPECT_EQ(menu.AddItem(QStringLiteral("g"), QString(), 0, 8), 9);
    EXPECT_EQ(menu.ItemParent(9), 8);
    EXPECT_EQ(menu.ChildCount(6), 1);

    QStringList shown;
    for (QAction* action : menu.menu()->actions())
        shown << action->text();
    EXPECT_EQ(shown, (QStringList{"y", "a0", "x", "a1", "a2", "a3", "a4"}));

    // The flat look: switched on (twice, as the menu bar does) and off again.
    menu.setOfficeXPStyle(true);
    const QString sheet = menu.menu()->styleSheet();
    menu.setOfficeXPStyle(true);
    EXPECT_TRUE(menu.OfficeXPStyle());
    EXPECT_FALSE(sheet.isEmpty());
    EXPECT_EQ(menu.menu()->styleSheet(), sheet);
    menu.setOfficeXPStyle(false);
    EXPECT_TRUE(menu.menu()->styleSheet().isEmpty());

    QSignalSpy clicks(&menu, &PopupMenu::Click);
    menu.menu()->actions().value(6)->trigger();
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), menu.IndexForKey(QStringLiteral("k4")));
}

TEST(PopupMenu, CheckMarksVisibilityAndInfrequentItemsShowAsSet)
{
    PopupMenu menu;
    const int window = menu.addItem(QStringLiteral("窗口(&W)"), QStringLiteral("mnuWindow"));
    const int toolbar = menu.AddItem(QStringLiteral("工具栏"), QString(), 80, window, -1, true, true,
                                     QStringLiteral("mnuWindowsToolbar"));
    const int sms = menu.AddItem(QStringLiteral("短信服务管理..."), QString(), 80, window, -1, false, true,
                                 QStringLiteral("mnuWindowsSmsManager"), QString(), QString(), QString(), false);
    menu.AddItem(QStringLiteral("插件管理..."), QString(), 80, window, -1, false, true,
                 QStringLiteral("mnuWindowsPluginManager"), QString(), QString(), QString(), true, 1);
    ScriptedMenu script;

    menu.ShowAt(0, 0);
    EXPECT_EQ(script.shown, (Lines{"窗口(&W)", "  [x] 工具栏", "  插件管理..."}));

    menu.setItemChecked(toolbar, false);
    menu.setItemVisible(sms, true);
    menu.setHideInfrequentlyUsed(true);
    menu.ShowAt(0, 0);
    EXPECT_EQ(script.shown, (Lines{"窗口(&W)", "  工具栏", "  短信服务管理..."}));
    EXPECT_FALSE(menu.ItemChecked(toolbar));
    EXPECT_TRUE(menu.ItemVisible(sms));
}

// An item's icon follows the image list: it appears when the list gets its number and goes when
// the list loses it.
TEST(PopupMenu, AnItemsIconFollowsTheImageList)
{
    PopupMenu menu;
    menu.AddItem(QStringLiteral("计算器"), QString(), 0, 0, 0);
    menu.addItem(QStringLiteral("帮助"), QStringLiteral("mnuHelp"));
    const QList<QAction*> actions = menu.menu()->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_TRUE(actions[0]->icon().isNull());

    QPixmap square(8, 8);
    square.fill(Qt::red);
    menu.setImageList({QIcon(square)});
    EXPECT_FALSE(actions[0]->icon().isNull());
    EXPECT_TRUE(actions[1]->icon().isNull());

    menu.setImageList({});
    EXPECT_TRUE(actions[0]->icon().isNull());
}

// The sub-menus below the top-level items' own are made as the menu holding them is about to show:
// they then hold their items in index order, inserts included; an item that gets its first child
// while its menu is on screen gets its sub-menu at once; ShowAt offers every level.
TEST(PopupMenu, DeeperSubMenusHoldTheirItemsWhenTheirMenuShows)
{
    PopupMenu menu;
    const int top = menu.addItem(QStringLiteral("维修"), QStringLiteral("01"));
    const int group = menu.addItem(QStringLiteral("单据"), QStringLiteral("0101"), top);
    menu.addItem(QStringLiteral("结算单"), QStringLiteral("010102"), group);
    menu.InsertItem(QStringLiteral("维修单"), QStringLiteral("010102"), QString(), 0, -1, false, true,
                    QStringLiteral("010101"));
    menu.addItem(QStringLiteral("明细"), QStringLiteral("01010201"), menu.IndexForKey(QStringLiteral("010102")));
    auto texts = [](const QMenu* shown) {
        QStringList list;
        for (QAction* action : shown ? shown->actions() : QList<QAction*>())
            list << action->text();
        return list;
    };

    QMenu* dropDown = menu.menu()->actions().value(0)->menu();
    ASSERT_NE(dropDown, nullptr);
    dropDown->popup(QPoint(0, 0));
    QMenu* groupMenu = dropDown->actions().value(0)->menu();
    EXPECT_EQ(texts(groupMenu), (Lines{"维修单", "结算单"}));
    const int reports = menu.addItem(QStringLiteral("报表"), QStringLiteral("0102"), top);
    menu.addItem(QStringLiteral("日报"), QStringLiteral("010201"), reports);
    EXPECT_EQ(texts(dropDown->actions().value(1)->menu()), Lines{"日报"});
    dropDown->hide();

    ScriptedMenu script;
    EXPECT_EQ(menu.ShowAt(0, 0), 0);
    EXPECT_EQ(script.shown, (Lines{"维修", "  单据", "    维修单", "    结算单", "      明细", "  报表", "    日报"}));
}

// A menu bar presents the live menu; its clicks arrive as Click, and a checkable entry does not
// change its mark on its own (the handler decides).
TEST(PopupMenu, TheLiveMenuRaisesClickAndKeepsTheItemsCheckMark)
{
    PopupMenu menu;
    const int window = menu.addItem(QStringLiteral("窗口(&W)"), QStringLiteral("mnuWindow"));
    const int status = menu.AddItem(QStringLiteral("状态栏"), QString(), 80, window, -1, true, true,
                                    QStringLiteral("mnuWindowsStatus"));
    QSignalSpy clicks(&menu, &PopupMenu::Click);

    QAction* top = menu.menu()->actions().value(0);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->objectName(), QStringLiteral("mnuWindow"));
    ASSERT_NE(top->menu(), nullptr);
    QAction* entry = top->menu()->actions().value(0);
    ASSERT_NE(entry, nullptr);
    entry->trigger();

    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), status);
    EXPECT_TRUE(entry->isChecked());

    menu.setItemCaption(status, QStringLiteral("状态条"));
    menu.setEnabled(status, false);
    EXPECT_EQ(entry->text(), QStringLiteral("状态条"));
    EXPECT_FALSE(entry->isEnabled());
}

}  // namespace
