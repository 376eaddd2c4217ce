#pragma once

#include "AccountSetFixture.h"
#include "TestNavigationHost.h"

#include <QTemporaryDir>

#include <memory>

class NavGroup;
class PopupMenu;

// An account set with one small menu and two users with different rights, a test main window
// with its navigation, its own registry hive and temporary folder.
//
// Side-bar groups: 维修管理 (modules QX, JC) and 工具管理 (EQ).
//   10 维修管理          1001 维修业务: 100101 维修委托 (500005), 100102 车辆结算 (500013), 100103 "-"
//                        1002 基础资料: 100201 车辆档案 (200021)
//                        1003 停用组:   100301 停用程序 (switched off)
//                        1004 报表:     100401 维修报表, 100402 结算报表, 100403 隐藏报表 (hidden),
//                                       100404 外部命令 (program type 200)
//   15 "-"   16 车间看板 (1601 看板组)   17 快速委托 (a program at the top)
//   20 工具管理          2001 工具单据: 200101 工具借用 (300001)
// The admin ("A") may use 500005, 500099, 300001, 500200; the clerk ("B") 200021 and 500013.
class NavFixture : public AccountSetFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Signs in as admin (A) or clerk (B) and makes the window with its navigation.
    void openAs(bool admin);
    TestNavigationHost& host() { return *m_host; }
    Navigation& nav() { return *m_host->nav; }
    QString tempPath() { return system().AppInfo()->TempPath(); }

    // The visible items of the popup menu as "parent key/key" (a top-level item as its key).
    static QStringList visibleItems(const PopupMenu& menu);
    // The tree's nodes in collection order as "parent key/key".
    QStringList treeNodes();

    std::unique_ptr<TestNavigationHost> m_host;
    QTemporaryDir m_registry;
    QString m_oldRegistry;
};
