#pragma once

#include <QString>

class PopupMenu;
class frmMain;

// The main window's menu clicks: database items open their program, the window menu switches the
// toolbar, the status bar and the theme, changes the password, opens the options window, the
// plug-in manager and the text-message channel manager and shows the alert window, the help menu
// shows the help, the tips and the about box, and shell items run their program.
class WindowMenuCommands
{
public:
    static void click(frmMain& window, PopupMenu& menu, int itemNumber);

private:
    static void windowCommand(frmMain& window, PopupMenu& menu, int itemNumber, const QString& key);
    static void changeTheme(frmMain& window, PopupMenu& menu, int itemNumber);
};
