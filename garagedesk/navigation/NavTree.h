#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class GroupButtons;
class NavTreeView;
class NavigationHost;
class QTreeWidgetItem;
class RecentFavourites;
class SystemObject;

// The navigation of one side-bar group from the menu tables: the tree of the menu groups that lead
// to something the user may use (root "业务操作" keyed by the group's caption), followed by the
// recent and favourite roots; or, with settings.navcontainer "button", the group buttons.
//
// A click on a group node opens it and remembers its text per group (registry section frmMain,
// <group>_TvNode); a double click on a recent entry or a favourite opens it without reordering the
// recent list.
class NavTree : public QObject
{
    Q_OBJECT

public:
    static constexpr int RootImage = 5;

    NavTree(NavigationHost& host, SystemObject& system, GroupButtons& buttons, QObject* parent = nullptr);
    ~NavTree() override;

    NavTreeView* tree();
    RecentFavourites& recent() { return *m_recent; }

    void BuildNavTree(const QString& group);
    void NodeClick(QTreeWidgetItem* node);
    void DblClick();
    // Fits the tree into the navigation pane.
    void containerResized();

private:
    void buildTree(const QString& group);
    void restoreSelection(const QString& group);
    // Opens a group node; remember: store its text as the group's node to restore.
    void openNode(QTreeWidgetItem* node, bool remember);
    QString activeGroup() const;

    NavigationHost& m_host;
    SystemObject& m_system;
    GroupButtons& m_buttons;
    QPointer<NavTreeView> m_tree;
    RecentFavourites* m_recent = nullptr;
};
