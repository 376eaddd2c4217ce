#pragma once

#include <QString>

class frmMain;

// The road from a menu code to a running program: reads the menu row with its program row, tests
// the user's right, remembers the item in the recent list and opens what the program type asks
// for (a group's navigation page, an add-on, the add-on runner, an editor in a tab or a window).
class MenuOpener
{
public:
    // See frmMain::OpenMenu.
    static bool open(frmMain& window, const QString& menuCode, bool& inWindow, bool refreshRecent);
};
