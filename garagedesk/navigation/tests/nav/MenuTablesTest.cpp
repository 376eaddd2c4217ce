/*
 * Checks the whole navigation against the menu tables: the group tree, the group buttons, the menu
 * bar, the report pane and the side-bar groups. The tests change rows or settings first, then sign
 * in with openAs (true for the administrator, false for the clerk), build a part, and compare it
 * with lists of "parent/code" entries. What the navigation opens is read from the host's opened
 * list, which grows with each call, so tests look at its last entry or compare its size before and
 * after.
 */
#include "NavFixture.h"

#include "AppSettings.h"
#include "Button2.h"
#include "NavTreeView.h"
#include "PopupMenu.h"
#include "ScriptedDialogs.h"
#include "UserSettings.h"
#include "cReBar.h"
#include "cToolbar.h"

#include <QDir>
#include <QFile>
#include <QTreeWidget>

// The navigation built from one menu under two users with different rights; the same expectations
// hold on both backends (the server answers through its procedures, the file database through the
// statements of the program).
class MenuTablesTest : public NavFixture
{
protected:
    // Cuts the visible items at the built-in window menu, so that only the items from the menu
    // table are compared. Without that item indexOf gives -1, and mid then returns the full list.
    QStringList databaseItems()
    {
        QStringList items = visibleItems(*nav().menu());
        return items.mid(0, items.indexOf(QStringLiteral("mnuWindow")));
    }
    Button2* button(int i)
    {
        return host().container->findChild<Button2*>(QStringLiteral("But(%1)").arg(i));
    }
    // Collects caption=tag pairs from ImgRpt(1) upwards and stops at the first number without a
    // button, so a gap in the numbering would hide what follows.
    QStringList reportButtons()
    {
        QStringList shown;
        for (int i = 1;; ++i) {
            auto* b = host().report->findChild<Button2*>(QStringLiteral("ImgRpt(%1)").arg(i));
            if (!b)
                return shown;
            shown << b->Caption() + QLatin1Char('=') + b->Tag();
        }
    }
};

// The entries are in tree order, "/x" being a root. The two users differ in the third level: the
// clerk sees 1002 where the administrator does not, and has no 2001 under 20.
TEST_P(MenuTablesTest, TreeShowsTheGroupsEachUserMayReach)
{
    struct Case
    {
        bool admin;
        QString group;
        QStringList nodes;
    };
    const Case cases[] = {
        {true, QStringLiteral("维修管理"),
         {"/维修管理", "维修管理/10", "维修管理/16", "10/1001", "10/1004", "/TRec", "/TFav"}},
        {true, QStringLiteral("工具管理"), {"/工具管理", "工具管理/20", "20/2001", "/TRec", "/TFav"}},
        {false, QStringLiteral("维修管理"),
         {"/维修管理", "维修管理/10", "维修管理/16", "10/1001", "10/1002", "10/1004", "/TRec", "/TFav"}},
        {false, QStringLiteral("工具管理"), {"/工具管理", "工具管理/20", "/TRec", "/TFav"}},
    };
    for (const Case& c : cases) {
        openAs(c.admin);
        host().activate(c.group);
        EXPECT_TRUE(nav().tvTreeView()->isVisible());
        EXPECT_EQ(treeNodes(), c.nodes) << c.group.toStdString() << (c.admin ? " admin" : " clerk");
        // Nothing remembered yet: the root's first child is opened.
        ASSERT_FALSE(host().opened.empty());
        // The second expected entry is the root's first child; the part after the slash is its
        // code, so "维修管理/10" gives 10.
        EXPECT_EQ(host().opened.back().code, c.nodes.at(1).section(QLatin1Char('/'), 1));
    }
}

// Follows the remembered node through a click, a change of group and back, and finally a
// remembered text that fits no node.
TEST_P(MenuTablesTest, ClickedNodeIsSelectedAgainNextTime)
{
    openAs(true);
    host().activate(QStringLiteral("维修管理"));
    auto* tree = static_cast<NavTreeView*>(nav().tvTreeView());
    // A click on a root opens nothing and is not remembered.
    const size_t before = host().opened.size();
    // The signal is emitted directly, as a real click on the item would, so no mouse events are
    // needed.
    emit tree->itemClicked(tree->node(QStringLiteral("TRec")), 0);
    EXPECT_EQ(host().opened.size(), before);

    emit tree->itemClicked(tree->node(QStringLiteral("1004")), 0);
    EXPECT_EQ(host().opened.back().code, QStringLiteral("1004"));
    // What is stored is the node's caption, not its code, under a name made of the group caption
    // and _TvNode.
    EXPECT_EQ(UserSettings::GetSetting(UserSettings::applicationName(&system()), QStringLiteral("frmMain"),
                                       QStringLiteral("维修管理_TvNode")),
              QStringLiteral("报表"));

    // Going through another group forces the tree to be built anew, so the selection can only come
    // from the stored setting.
    host().activate(QStringLiteral("工具管理"));
    host().activate(QStringLiteral("维修管理"));
    EXPECT_EQ(NavTreeView::keyOf(tree->currentItem()), QStringLiteral("1004"));
    EXPECT_EQ(host().opened.back().code, QStringLiteral("1004"));

    // A remembered text that names no node selects nothing; the recent and favourite roots stay.
    UserSettings::SaveSetting(UserSettings::applicationName(&system()), QStringLiteral("frmMain"),
                              QStringLiteral("维修管理_TvNode"), QStringLiteral("没有这个组"));
    const size_t opened = host().opened.size();
    host().activate(QStringLiteral("维修管理"));
    // With no match there is no fallback to the first child: nothing is selected, and the size of
    // the opened list shows that nothing was opened.
    EXPECT_EQ(tree->currentItem(), nullptr);
    EXPECT_EQ(host().opened.size(), opened);
    EXPECT_TRUE(tree->node(QStringLiteral("TFav")));
}

// Covers an empty group in both forms of the navigation, first as a tree and then as buttons.
TEST_P(MenuTablesTest, GroupsWithNothingToShowOpenNothing)
{
    // The clerk holds no right in the tool group and its sub-group is switched off: the root
    // alone, selected, and nothing opened.
    exec(QStringLiteral("UPDATE xt_menu SET inActive = 1 WHERE menucode = '2001'"));
    openAs(false);
    host().activate(QStringLiteral("工具管理"));
    EXPECT_EQ(treeNodes(), (QStringList{"/工具管理", "/TRec", "/TFav"}));
    auto* tree = static_cast<NavTreeView*>(nav().tvTreeView());
    // The group's root is selected, yet selecting it opens no menu.
    EXPECT_EQ(tree->currentItem(), tree->node(QStringLiteral("工具管理")));
    EXPECT_TRUE(host().opened.empty());

    // A group without top-level rows gets no buttons and no click.
    system().AppSettings()->setItem(QStringLiteral("settings.navcontainer"), QStringLiteral("button"));
    host().addGroups({QStringLiteral("空组")});
    host().activate(QStringLiteral("空组"));
    EXPECT_FALSE(button(1));
    EXPECT_TRUE(host().opened.empty());
}

// With menuIsMajor at 0, group 1001 drops out of the rows while its sub-group 100104 stays in. The
// tree has to fetch the parent so that the child can be hung somewhere.
TEST_P(MenuTablesTest, ParentLeftOutByTheRowsIsFetched)
{
    exec(QStringLiteral("UPDATE xt_menu SET menuIsMajor = 0 WHERE menucode = '1001'"));
    exec(QStringLiteral("INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsmx,"
                        " progID) VALUES ('100104', '子组', '1001', 4, 3, 'QX', 0, 0),"
                        " ('10010401', '子程序', '100104', 1, 4, 'QX', 1, 500005)"));
    openAs(true);
    host().activate(QStringLiteral("维修管理"));
    // The fetched 1001 comes after 1004, as it is added when its child needs it, whereas it stands
    // before 1004 when the rows contain it. The program 10010401 is no tree node.
    EXPECT_EQ(treeNodes(), (QStringList{"/维修管理", "维修管理/10", "维修管理/16", "10/1004", "10/1001", "1001/100104",
                                        "/TRec", "/TFav"}));
}

// Put into a statement as text, the caption would close its literal after 维修管理 and add a condition
// that is true for all rows. Treated as a value it matches no group, so only the root with the
// full caption appears.
TEST_P(MenuTablesTest, GroupCaptionAndUserIdAreValuesNotSql)
{
    openAs(true);
    const QString crafted = QStringLiteral("维修管理' OR '1'='1");
    // Added to the panel by hand, because no row of the menu table has such a caption.
    host().panel->Groups()->Add(crafted, QStringLiteral("x"), QPixmap(), host().container);
    host().activate(crafted);
    EXPECT_EQ(treeNodes(), (QStringList{"/" + crafted, "/TRec", "/TFav"}));

    // A user id that is no number sees nothing rather than everything.
    system().AppInfo()->setUserID(QStringLiteral("0 OR 1=1"));
    host().activate(QStringLiteral("工具管理"));
    EXPECT_EQ(treeNodes(), (QStringList{"/工具管理", "工具管理/20", "/TRec", "/TFav"}));
}

// Runs the clerk and then the administrator through the same buttons, and finishes with the memory
// of the last button clicked.
TEST_P(MenuTablesTest, GroupButtonsFromTheMenuTable)
{
    system().AppSettings()->setItem(QStringLiteral("settings.navcontainer"), QStringLiteral("button"));
    // The buttons do not depend on rights; the remembered button is the computer user's, not the
    // signed-in user's.
    for (bool admin : {false, true}) {
        openAs(admin);
        host().activate(QStringLiteral("维修管理"));
        EXPECT_FALSE(nav().tvTreeView()->isVisible());
        ASSERT_TRUE(button(3));
        EXPECT_FALSE(button(4));
        EXPECT_EQ(button(1)->Caption(), QStringLiteral("  维修管理"));
        EXPECT_EQ(button(2)->Caption(), QStringLiteral("  车间看板"));
        EXPECT_EQ(button(3)->Tag(), QStringLiteral("17"));
        // Template at 60 twips, 450 high; 150 between buttons, 120 more after the separator row.
        EXPECT_EQ(button(1)->y(), 660 / 15);
        EXPECT_EQ(button(2)->y(), (660 + 450 + 120 + 150) / 15);
        EXPECT_EQ(host().container->LineCount(), 1);
        EXPECT_EQ(host().opened.back().code, QStringLiteral("10"));
        // The clerk's turn ends here, before a click is remembered. The memory is shared by both
        // users, so a click now would change the first button expected for the administrator.
        if (!admin)
            continue;

        emit button(2)->Click(2);
        // Button 3 is the later click, but it opens in its own window. On the way back code 16,
        // from button 2, must therefore be the one opened.
        host().opensInWindow = true;
        emit button(3)->Click(3);  // opened in a window of its own: not remembered
        host().activate(QStringLiteral("工具管理"));
        host().activate(QStringLiteral("维修管理"));
        EXPECT_EQ(host().opened.back().code, QStringLiteral("16"));
        EXPECT_EQ(host().container->LineCount(), 1);
    }
}

// The expected lists run level by level: top menus, then their groups, then the programs. The
// clerk has no top menu 20 at all, and other programs under 1001 and 1004.
TEST_P(MenuTablesTest, MenuBarUnderTwoUsers)
{
    openAs(true);
    ASSERT_TRUE(nav().BuildMenuBar(QString(), true));
    EXPECT_EQ(databaseItems(), (QStringList{"10", "20", "99", "10/1001", "10/1004", "20/2001", "99/9901",
                                            "1001/100101", "1004/100401", "1004/100404", "2001/200101",
                                            "9901/990101", "9901/990102"}));
    PopupMenu& menu = *nav().menu();
    // A row of program type 200 opens through its menu code; its tag is never a command to run.
    const int external = menu.IndexForKey(QStringLiteral("100404"));
    // The built-in calculator item carries 200 as its command. A table row with that program type
    // must not get the same item data, or choosing it would be taken for the calculator.
    EXPECT_TRUE(Navigation::isDatabaseItem(menu.ItemData(external)));
    EXPECT_NE(menu.ItemData(external), 200);
    EXPECT_EQ(menu.ItemData(menu.IndexForKey(QStringLiteral("mnuWindowsCalc"))), 200);
    EXPECT_EQ(menu.ItemData(menu.IndexForKey(QStringLiteral("mnuhelpabout"))), 90);
    EXPECT_FALSE(menu.ItemVisible(menu.IndexForKey(QStringLiteral("mnuWindowsSmsManager"))));
    EXPECT_FALSE(menu.Enabled(menu.IndexForKey(QStringLiteral("mnuWindowsTheme"))));
    EXPECT_TRUE(menu.ItemChecked(menu.IndexForKey(QStringLiteral("mnuWindowsToolbar"))));
    EXPECT_EQ(menu.ItemInfo3(menu.IndexForKey(QStringLiteral("100101"))), QStringLiteral("|1|1"));

    // With true as second argument BuildMenuBar also makes the rebar, the menu band ahead of the
    // toolbar band.
    ASSERT_TRUE(nav().reBar());
    EXPECT_EQ(nav().reBar()->BandIndex(QStringLiteral("MenuBar")), 0);
    EXPECT_EQ(nav().reBar()->BandIndex(QStringLiteral("Toolbar1")), 1);
    EXPECT_EQ(nav().toolbar()->ButtonKey(0), QStringLiteral("TBAlert"));
    EXPECT_EQ(nav().toolbar()->ButtonKey(2), QStringLiteral("TBExit"));
    // Toolbar and menu clicks must reach the host with their index unchanged.
    emit nav().toolbar()->ButtonClick(2);
    EXPECT_EQ(host().toolbarClicks, QList<int>{2});
    emit menu.Click(external);
    EXPECT_EQ(host().menuClicks, QList<int>{external});

    openAs(false);
    ASSERT_TRUE(nav().BuildMenuBar(QString(), true));
    EXPECT_EQ(databaseItems(), (QStringList{"10", "99", "10/1001", "10/1002", "10/1004", "99/9901", "1001/100102",
                                            "1002/100201", "1004/100402", "9901/990101"}));
}

// Naming 10 in menuBefore moves menu 20 ahead of it; 99 keeps its place at the end.
TEST_P(MenuTablesTest, TopMenusFollowTheirBeforeCodes)
{
    exec(QStringLiteral("UPDATE xt_menu SET menuBefore = '10' WHERE menucode = '20'"));
    openAs(true);
    ASSERT_TRUE(nav().BuildMenuBar(QString(), false));
    EXPECT_EQ(databaseItems().mid(0, 3), (QStringList{"20", "10", "99"}));
    // False as second argument builds the menu without a rebar.
    EXPECT_FALSE(nav().reBar());
}

// Changes rows, theme files and settings before one build and checks them together, as the parts
// do not influence one another.
TEST_P(MenuTablesTest, EmptyMenusHideAndSettingsShape)
{
    // 200101 hidden: its group has no entry left, and the top menu above it none visible.
    exec(QStringLiteral("UPDATE xt_menu SET menuishide = 1 WHERE menucode = '200101'"));
    exec(QStringLiteral("UPDATE xt_accinformation SET item_value = '1' WHERE system_code = 'msg' AND item_code = 'smsactive'"));
    // One theme is a folder and the other a plain file; both get a menu item. The temporary QFile
    // creates an empty file and closes it at the end of the statement.
    QDir(programFolder().path()).mkpath(QStringLiteral("themes/蓝色"));
    QFile(programFolder().filePath(QStringLiteral("themes/经典"))).open(QIODevice::WriteOnly);
    system().AppSettings()->setItem(QStringLiteral("settings.theme"), QStringLiteral("经典"));
    system().AppSettings()->setItem(QStringLiteral("settings.menuofficexpstyle"), QStringLiteral("true"));
    system().AppSettings()->setItem(QStringLiteral("settings.hideinfrequentlyused"), QStringLiteral("1"));
    openAs(true);
    ASSERT_TRUE(nav().BuildMenuBar(QString(), true));
    EXPECT_FALSE(databaseItems().contains(QStringLiteral("20")));
    PopupMenu& menu = *nav().menu();
    EXPECT_TRUE(menu.ItemVisible(menu.IndexForKey(QStringLiteral("mnuWindowsSmsManager"))));
    EXPECT_TRUE(menu.Enabled(menu.IndexForKey(QStringLiteral("mnuWindowsTheme"))));
    const int classic = menu.IndexForKey(QStringLiteral("mnuWindowsThemeItem1"));
    EXPECT_EQ(menu.ItemCaption(classic), QStringLiteral("经典"));
    // Only the theme named in the settings is ticked. With themes present the theme menu is
    // enabled, which it is not in a program folder without them.
    EXPECT_TRUE(menu.ItemChecked(classic));
    EXPECT_FALSE(menu.ItemChecked(menu.IndexForKey(QStringLiteral("mnuWindowsThemeItem2"))));
    // The text "true" does not switch this on, since it has no leading number; the "1" of the next
    // setting does.
    EXPECT_FALSE(menu.OfficeXPStyle());
    EXPECT_TRUE(menu.HideInfrequentlyUsed());
    // The holder keeps the rebar's height.
    EXPECT_EQ(host().menuHolder->height(), nav().reBar()->RebarSize());
}

// Two settings and one database value go through the same texts, so that the three switches stay
// in agreement. " 1abc" is on because its leading number is 1.
TEST_P(MenuTablesTest, SwitchesAreOnOnlyForTheNumberOne)
{
    // The leading number of the text, fraction and all: "1.5" is not 1.
    const struct
    {
        const char* value;
        bool on;
    } cases[] = {{"1", true}, {" 1abc", true}, {"1.0", true}, {"1.5", false}, {"true", false}, {"", false}, {"0", false}};
    for (const auto& c : cases) {
        const QString value = QString::fromLatin1(c.value);
        system().AppSettings()->setItem(QStringLiteral("settings.menuofficexpstyle"), value);
        system().AppSettings()->setItem(QStringLiteral("settings.hideinfrequentlyused"), value);
        exec(QStringLiteral("UPDATE xt_accinformation SET item_value = '%1' WHERE system_code = 'msg'"
                            " AND item_code = 'smsactive'")
                 .arg(value));
        // The menu is built again in each round, so a result cannot be left over from the value
        // before.
        openAs(true);
        ASSERT_TRUE(nav().BuildMenuBar(QString(), false));
        const PopupMenu& menu = *nav().menu();
        EXPECT_EQ(menu.OfficeXPStyle(), c.on) << c.value;
        EXPECT_EQ(menu.HideInfrequentlyUsed(), c.on) << c.value;
        EXPECT_EQ(menu.ItemVisible(menu.IndexForKey(QStringLiteral("mnuWindowsSmsManager"))), c.on) << c.value;
    }
}

// The resize comes after the tree was built, so it is the following of the pane that is tested and
// not the first layout. The tree keeps its top left corner and reaches to the pane's right and
// bottom edges.
TEST_P(MenuTablesTest, TreeFillsItsPane)
{
    openAs(true);
    host().activate(QStringLiteral("维修管理"));
    host().container->resize(260, 410);
    EXPECT_EQ(nav().tvTreeView()->size(), QSize(260 - nav().tvTreeView()->x(), 410 - nav().tvTreeView()->y()));
}

// Both users get the same two reports, 100401 and 100402, though their menu bars differ there:
// rights are not applied to this list.
TEST_P(MenuTablesTest, ReportPaneListsTheReportsBelowAGroup)
{
    for (bool admin : {true, false}) {
        openAs(admin);
        EXPECT_TRUE(nav().FillReportPane(QStringLiteral("10")));
        EXPECT_EQ(reportButtons(), (QStringList{"  维修报表=100401", "  结算报表=100402"}));
        auto* heading = host().report->findChild<Button2*>(QStringLiteral("ImgRpt(0)"));
        auto* first = host().report->findChild<Button2*>(QStringLiteral("ImgRpt(1)"));
        ASSERT_TRUE(heading && first);
        EXPECT_EQ(heading->Caption(), QStringLiteral("报表"));
        EXPECT_EQ(first->geometry().size(), heading->geometry().size());
        // The 50 is the gap in twips, added before the conversion to pixels.
        EXPECT_EQ(first->y(), MainWinControl::toPixels(MainWinControl::toTwips(heading->y() + heading->height()) + 50));

        // Opening another group replaces the column; a group without reports keeps the heading.
        EXPECT_FALSE(nav().FillReportPane(QStringLiteral("20")));
        EXPECT_TRUE(reportButtons().isEmpty());
        // The code is a value: its wildcard characters match only themselves.
        EXPECT_FALSE(nav().FillReportPane(QStringLiteral("1%")));
        EXPECT_FALSE(nav().FillReportPane(QStringLiteral("_0")));
    }
    // The loop ends with an empty column, so it is filled again, this time from group 1004, which
    // holds the reports directly.
    nav().FillReportPane(QStringLiteral("1004"));
    auto* second = host().report->findChild<Button2*>(QStringLiteral("ImgRpt(2)"));
    ASSERT_TRUE(second);
    // The second button must open its own code, which shows that the index leads to the right Tag.
    emit second->Click(2);
    EXPECT_EQ(host().opened.back().code, QStringLiteral("100402"));
    EXPECT_TRUE(host().opened.back().refreshRecent);
}

// The side bar needs caption, key and menu code per group; moduleGroups gives the same groups as a
// flat list in which each caption is followed by its code.
TEST_P(MenuTablesTest, ModuleGroupsForTheSideBar)
{
    openAs(true);
    const QList<Navigation::ModuleGroup> groups = nav().moduleGroupList();
    QStringList shown;
    for (const Navigation::ModuleGroup& g : groups)
        shown << g.caption + QLatin1Char(':') + g.key + QLatin1Char(':') + g.menuCode;
    EXPECT_EQ(shown, (QStringList{"维修管理:QX:10", "工具管理:EQ:20", "系统管理:system:99"}));
    EXPECT_EQ(nav().moduleGroups(), (QStringList{"维修管理", "10", "工具管理", "20", "系统管理", "99"}));
}

// Runs the suite on the test databases; without it the TEST_P bodies would not run.
GD_INSTANTIATE_DB_TEST(MenuTablesTest);
