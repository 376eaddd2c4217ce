#pragma once

#include <QRect>
#include <QString>

class NavContainer;
class NavPanel;
class QWidget;
class clsRecent;

// What the navigation needs of the main window that owns it. The main window implements this
// and hands itself to Navigation; the navigation fills the controls it is given here and sends
// every menu code the user picks back through OpenMenu.
//
// Geometry is in twips (15 to the pixel), as the main window's layout arithmetic keeps it.
class NavigationHost
{
public:
    virtual ~NavigationHost() = default;

    // Opens a menu code: a program in a tab or window, a menu group as its pilot page and report
    // pane. inWindow comes back true when the program opened in a separate window; with
    // refreshRecent a program opened while the tree is shown is added to the recent list.
    virtual bool OpenMenu(const QString& menuCode, bool& inWindow, bool refreshRecent) = 0;

    // The main window itself (parent of message boxes, owner of the popup menu).
    virtual QWidget* hostWindow() = 0;
    // The side bar with one item per module group.
    virtual NavPanel* navPanel() = 0;
    // The pane in the side bar that holds the tree or the group buttons.
    virtual NavContainer* navContainer() = 0;
    // The holder at the top in which the menu bar's rebar is created.
    virtual QWidget* picMenuHolder() = 0;
    // The pilot area; the navigation puts its scrolling page (picPilotPage, holding jqArrow(i) and
    // jqPilot(i)) inside, filling it.
    virtual QWidget* pilotHolder() = 0;
    // The report pane (PicRpt); the navigation fills it with the report buttons ImgRpt(i).
    virtual QWidget* reportHolder() = 0;
    // The main window's recent list; the navigation loads and saves it per group.
    virtual clsRecent& recentList() = 0;

    // Group-button spacing read by the main window's load (150 and 120 when not set).
    virtual int buttonSep() const = 0;
    virtual int buttonLineSep() const = 0;
    // Left, top, width and height of the template button But(0).
    virtual QRect buttonTemplate() const = 0;

    // A click on a popup-menu item (Window and Help entries and database rows alike); the main
    // window acts by the item's data (80 window, 90 help, 200 shell, else a database menu code).
    virtual void menuItemClicked(int itemNumber) = 0;
    // A click on a button of the toolbar cToolbar1 (keys "TBAlert", "TBExit").
    virtual void toolbarButtonClicked(int index) = 0;
};
