/*
 * Prepares the menu rows, program types and user rights that navigation tests run against, and
 * turns the popup menu and the tree into string lists that tests can compare. SetUp fills the
 * tables on top of the base fixture but makes no window; openAs does that once the chosen user is
 * signed in. Until then m_host is empty, so host(), nav() and treeNodes() may be used only after
 * openAs. TearDown gives things up in the reverse order.
 */
#include "NavFixture.h"

#include "AppSettings.h"
#include "NavTreeView.h"
#include "PopupMenu.h"
#include "Registry.h"
#include "UserAccounts.h"

#include <QDir>

void NavFixture::SetUp()
{
    AccountSetFixture::SetUp();
    // An ASSERT in the base SetUp leaves only that function, so the failure has to be asked for
    // here before the tables are touched.
    if (HasFatalFailure())
        return;
    // The registry folder is set through static calls and outlives the test, so the old one is
    // kept for TearDown to put back.
    m_oldRegistry = Registry::userFolder();
    Registry::setUserFolder(m_registry.path());

    // The fixture's menu takes the place of the standard module groups.
    exec(QStringLiteral("DELETE FROM xt_menu WHERE menucode IN ('01', '02', '03', '04', '05')"));
    exec(QStringLiteral("DELETE FROM xt_mode WHERE systemcode <> 'system'"));
    // The third value is the side-bar group: QX and JC share 维修管理, EQ stands alone under 工具管理.
    for (const char* mode : {"('QX', '维修业务', '维修管理')", "('JC', '基础资料', '维修管理')", "('EQ', '工具', '工具管理')"})
        exec(QStringLiteral("INSERT INTO xt_mode (systemcode, systemname, systemcatalog) VALUES %1").arg(QString::fromUtf8(mode)));
    // Each program number used in the menu rows below has its type here; 500200 alone has type
    // 200.
    for (const char* prog : {"(500005, 100)", "(500013, 100)", "(200021, 100)", "(300001, 105)", "(500099, 101)",
                             "(500200, 200)"})
        exec(QStringLiteral("INSERT INTO xt_objects (ProgID, ProgType) VALUES %1").arg(QLatin1String(prog)));
    // code, name, parent, order, level, module, is a program, hidden, switched off, program, type, tag
    const char* menus[] = {
        "('10', '维修管理', '', 1, 1, 'QX', 0, 0, 0, 0, '', '')",
        "('1001', '维修业务', '10', 1, 2, 'QX', 0, 0, 0, 0, '', '')",
        "('100101', '维修委托', '1001', 1, 3, 'QX', 1, 0, 0, 500005, '', '')",
        "('100102', '车辆结算', '1001', 2, 3, 'QX', 1, 0, 0, 500013, '', '')",
        "('100103', '-', '1001', 3, 3, 'QX', 0, 0, 0, 0, '', '')",
        "('1002', '基础资料', '10', 2, 2, 'JC', 0, 0, 0, 0, '', '')",
        "('100201', '车辆档案', '1002', 1, 3, 'JC', 1, 0, 0, 200021, '', '')",
        "('1003', '停用组', '10', 3, 2, 'QX', 0, 0, 0, 0, '', '')",
        "('100301', '停用程序', '1003', 1, 3, 'QX', 1, 0, 1, 500099, '', '')",
        "('1004', '报表', '10', 4, 2, 'QX', 0, 0, 0, 0, '', '')",
        "('100401', '维修报表', '1004', 1, 3, 'QX', 1, 0, 0, 500099, '报表', '')",
        "('100402', '结算报表', '1004', 2, 3, 'QX', 1, 0, 0, 500013, '报表', '')",
        "('100403', '隐藏报表', '1004', 3, 3, 'QX', 1, 1, 0, 500013, '报表', '')",
        "('100404', '外部命令', '1004', 4, 3, 'QX', 1, 0, 0, 500200, '', 'rm -rf /')",
        "('15', '-', '', 2, 1, 'QX', 0, 0, 0, 0, '', '')",
        "('16', '车间看板', '', 3, 1, 'QX', 0, 0, 0, 0, '', '')",
        "('1601', '看板组', '16', 1, 2, 'QX', 0, 0, 0, 0, '', '')",
        "('17', '快速委托', '', 4, 1, 'QX', 1, 0, 0, 500005, '', '')",
        "('20', '工具管理', '', 5, 1, 'EQ', 0, 0, 0, 0, '', '')",
        "('2001', '工具单据', '20', 1, 2, 'EQ', 0, 0, 0, 0, '', '')",
        "('200101', '工具借用', '2001', 1, 3, 'EQ', 1, 0, 0, 300001, '', '')",
    };
    for (const char* menu : menus)
        exec(QStringLiteral("INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode,"
                            " menuIsmx, menuishide, inActive, progID, menutype, menuHelpIndex) VALUES %1")
                 .arg(QString::fromUtf8(menu)));
    // The two users' programs do not overlap, so what a test sees tells whose rights were applied.
    for (int prog : {500005, 500099, 300001, 500200})
        ASSERT_TRUE(UserAccounts::setRights(db(), adminId(), prog, {1}));
    for (int prog : {200021, 500013})
        ASSERT_TRUE(UserAccounts::setRights(db(), clerkId(), prog, {1}));
    system().AppSettings()->setItem(QStringLiteral("application.appname"), QStringLiteral("garagedesk"));
    system().AppInfo()->setTempPath(programFolder().filePath(QStringLiteral("temp")));
}

void NavFixture::TearDown()
{
    // The window goes first, while the registry folder and the database it worked with are still
    // in place.
    m_host.reset();
    Registry::setUserFolder(m_oldRegistry);
    AccountSetFixture::TearDown();
}

void NavFixture::openAs(bool admin)
{
    ASSERT_TRUE(admin ? signIn(adminName(), adminPassword()) : signIn(clerkName(), clerkPassword()));
    m_host = std::make_unique<TestNavigationHost>(system());
    // These captions must equal the systemcatalog values written in SetUp.
    m_host->addGroups({QStringLiteral("维修管理"), QStringLiteral("工具管理")});
    m_host->window.show();
}

QStringList NavFixture::visibleItems(const PopupMenu& menu)
{
    QStringList items;
    // Items count from 1, and a parent of 0 marks the top level.
    for (int i = 1; i <= menu.Count(); ++i) {
        if (!menu.ItemVisible(i))
            continue;
        // An item can be visible itself under a hidden parent; it is then left out. Only the
        // direct parent is asked.
        const int parent = menu.ItemParent(i);
        if (parent > 0 && !menu.ItemVisible(parent))
            continue;
        // An item without a key is listed by its caption. Key 1001 under 10 gives "10/1001".
        const QString key = menu.ItemKey(i).isEmpty() ? menu.ItemCaption(i) : menu.ItemKey(i);
        items << (parent == 0 ? key : menu.ItemKey(parent) + QLatin1Char('/') + key);
    }
    return items;
}

QStringList NavFixture::treeNodes()
{
    auto* tree = static_cast<NavTreeView*>(nav().tvTreeView());
    QStringList nodes;
    for (QTreeWidgetItem* node : tree->nodes())
        nodes << tree->parentKeyOf(node) + QLatin1Char('/') + NavTreeView::keyOf(node);
    return nodes;
}
