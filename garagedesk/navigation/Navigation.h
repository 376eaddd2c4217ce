#pragma once

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class NavigationHost;
class PopupMenu;
class QTreeWidget;
class SystemObject;
class cReBar;
class cToolbar;

// The main window's navigation: the side bar's tree or group buttons, pilot pages, the report
// pane, the menu bar with its toolbar, and the recent and favourite nodes, all built from the
// menu tables under the signed-in user's rights. Every entry the user picks ends in the host's
// OpenMenu with its menu code.
//
// Owned by the main window, which calls the members below; the navigation calls the host only
// through NavigationHost.
class Navigation : public QObject
{
    Q_OBJECT

public:
    Navigation(NavigationHost& host, SystemObject& system, QObject* parent = nullptr);
    ~Navigation() override;

    // Builds the menu bar in the host's picMenuHolder: the rebar with the bands "MenuBar" and
    // "Toolbar1", the popup menu of the database menus and the fixed Window and Help menus, and
    // the toolbar with "TBAlert" and "TBExit". False when it stopped early or failed.
    bool BuildMenuBar(const QString& moduleCode, bool flag);
    PopupMenu* menu();        // m_cMenu; null before BuildMenuBar
    cReBar* reBar();          // cReBar1; null before BuildMenuBar
    cToolbar* toolbar();      // cToolbar1; null before BuildMenuBar
    // Keeps the menu holder as high as the rebar.
    void picMenuHolder_Resize();
    // What the main window's unload does to the menu bar: empties the popup menu and lets the
    // rebar and toolbars go.
    void ReleaseMenuBar();

    // The picture stored in xt_menuPilot for a menu code and icon type (1 = a group's icon); a
    // null pixmap when there is none.
    QPixmap FetchMenuIcon(const QString& menuCode, int iconType);
    // The same for several menu codes with one read of the table (the side bar's groups), in the
    // order of the codes.
    QList<QPixmap> FetchMenuIcons(const QStringList& menuCodes, int iconType);

    // The side bar's active group changed: saves the previous group's recent list, loads this
    // group's, and builds the group's tree or buttons.
    void ActiveItemChanged(const QString& groupCaption);
    // The navigation tree (objectName "tvTreeView"); the main window asks only isVisible().
    QTreeWidget* tvTreeView();
    // Refills the recent-documents node from the host's recent list.
    void ResetRecent();

    // Shows the group's pilot page in the host's pilot area.
    bool LoadPilotPage(const QString& menuCode);
    // Fills the report pane with the group's report programs.
    bool FillReportPane(const QString& menuCode);

    // The module groups of the menu tables for the side bar, as pairs: caption, menu code,
    // caption, menu code, ... in menu order (moduleGroupList gives the group keys too).
    QStringList moduleGroups();

    // One side-bar group of the menu tables: its caption (xt_mode.systemcatalog), its key (the
    // trimmed module code of its first row) and the trimmed menu code whose icon it shows
    // (FetchMenuIcon(menuCode, 1)). One entry per caption, in menu order.
    struct ModuleGroup
    {
        QString caption;
        QString key;
        QString menuCode;
    };
    QList<ModuleGroup> moduleGroupList();

    // Item data of the popup-menu items made from database rows: DatabaseItemData plus the
    // program type, so that no database row can carry the fixed values of the Window (80), Help
    // (90) and shell (200) entries. Every item whose data is at least DatabaseItemData opens its
    // key through OpenMenu.
    static constexpr int DatabaseItemData = 10000;
    static bool isDatabaseItem(int itemData) { return itemData >= DatabaseItemData; }

    // The recent file of a side-bar group in the open account set (RecentFavourites::recentFile);
    // the main window's closing writes the recent list there.
    QString RecentFileName(const QString& groupCaption) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
