#include "AccountSetFixture.h"
#include "NavTreeView.h"
#include "PopupMenu.h"
#include "Registry.h"
#include "TestNavigationHost.h"
#include "UserAccounts.h"

#include <QTemporaryDir>

// The standard menu of a new account set: every program row that the administrator may open is
// reachable from the side bar's tree of its module group and from the menu bar.
class StandardMenuTest : public AccountSetFixture
{
};

TEST_P(StandardMenuTest, EveryProgramIsReachable)
{
    QTemporaryDir registry;
    const QString oldRegistry = Registry::userFolder();
    Registry::setUserFolder(registry.path());
    // A program of a later step, hung under the master-data group.
    exec(QStringLiteral("INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode) VALUES (290001, 100, '试用', 'pdm')"));
    exec(QStringLiteral("INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsmx,"
                        " progID) VALUES ('0199', '试用组', '01', 99, 2, 'pdm', 0, 0),"
                        " ('019901', '试用程序', '0199', 1, 3, 'pdm', 1, 290001)"));
    ASSERT_TRUE(UserAccounts::setRights(db(), adminId(), 290001, {1}));
    ASSERT_TRUE(signIn(adminName(), adminPassword()));
    system().AppInfo()->setTempPath(programFolder().filePath(QStringLiteral("temp")));

    TestNavigationHost host(system());
    QStringList captions;
    for (const Navigation::ModuleGroup& group : host.nav->moduleGroupList())
        captions << group.caption;
    // Groups with nothing below them (repairs, tools, reports so far) stay out of the side bar.
    EXPECT_EQ(captions.first(), QStringLiteral("基础资料"));
    EXPECT_EQ(captions.last(), QStringLiteral("系统管理"));
    EXPECT_FALSE(captions.contains(QStringLiteral("报表中心")));
    host.addGroups(captions);
    host.window.show();
    ASSERT_TRUE(host.nav->BuildMenuBar(QString(), true));
    const PopupMenu& menu = *host.nav->menu();
    auto* tree = static_cast<NavTreeView*>(host.nav->tvTreeView());

    Recordset programs = db().Command(QStringLiteral(
                                          "SELECT m.menucode, m.parent, d.systemcatalog FROM xt_menu m"
                                          " INNER JOIN xt_mode d ON m.systemcode = d.systemcode"
                                          " WHERE m.menuIsmx = 1 AND m.menuIsMajor = 1 AND m.inActive <> 1"
                                          " AND m.menuishide <> 1 AND m.visible = 1 ORDER BY m.menucode"))
                               .Recordset();
    ASSERT_FALSE(programs.IsEmpty());
    for (programs.MoveFirst(); !programs.Eof(); programs.MoveNext()) {
        const QString code = programs.Fields("menucode").toString();
        host.activate(programs.Fields("systemcatalog").toString());
        EXPECT_TRUE(tree->node(programs.Fields("parent").toString())) << code.toStdString();
        const int item = menu.IndexForKey(code);
        EXPECT_TRUE(item > 0 && menu.ItemVisible(item)) << code.toStdString();
    }
    host.nav.reset();
    Registry::setUserFolder(oldRegistry);
}

// A sub-group of the tree shows only while the user holds a right to a program in it; the group
// above it, which needs none, shows either way.
TEST_P(StandardMenuTest, ASubGroupShowsOnlyWithARightToAProgramInIt)
{
    QTemporaryDir registry;
    const QString oldRegistry = Registry::userFolder();
    Registry::setUserFolder(registry.path());
    exec(QStringLiteral("INSERT INTO xt_objects (ProgID, ProgType, progName, systemcode) VALUES (290001, 100, '试用', 'pdm')"));
    exec(QStringLiteral("INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsmx,"
                        " progID) VALUES ('0199', '试用组', '01', 99, 2, 'pdm', 0, 0),"
                        " ('019901', '试用程序', '0199', 1, 3, 'pdm', 1, 290001)"));
    ASSERT_TRUE(signIn(adminName(), adminPassword()));
    system().AppInfo()->setTempPath(programFolder().filePath(QStringLiteral("temp")));
    const QString group =
        db().Command(QStringLiteral("SELECT systemcatalog FROM xt_mode WHERE systemcode = 'pdm'")).Recordset().Fields(0).toString();

    TestNavigationHost host(system());
    host.addGroups({group});
    host.window.show();
    auto* tree = static_cast<NavTreeView*>(host.nav->tvTreeView());
    host.activate(group);
    EXPECT_TRUE(tree->node(QStringLiteral("01")));
    EXPECT_FALSE(tree->node(QStringLiteral("0199")));

    ASSERT_TRUE(UserAccounts::setRights(db(), adminId(), 290001, {1}));
    host.activate(group);
    EXPECT_TRUE(tree->node(QStringLiteral("01")));
    EXPECT_TRUE(tree->node(QStringLiteral("0199")));

    exec(QStringLiteral("UPDATE xt_menu SET inActive = 1 WHERE menucode = '019901'"));
    host.activate(group);
    EXPECT_FALSE(tree->node(QStringLiteral("0199")));
    host.nav.reset();
    Registry::setUserFolder(oldRegistry);
}

GD_INSTANTIATE_DB_TEST(StandardMenuTest);
