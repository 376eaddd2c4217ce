// The window's side of its navigation: the menu bar, the group icons, the recent list's node and
// the pilot and report panes. Until the navigation is part of the build, the window runs without a
// menu bar and with empty panes.
#include "frmMain.h"

#include "PopupMenu.h"

QRect frmMain::buttonTemplate() const
{
    return QRect(m_buttonTemplate[0], m_buttonTemplate[1], m_buttonTemplate[2], m_buttonTemplate[3]);
}

bool frmMain::buildMenuBar() { return true; }
void frmMain::releaseMenuBar() {}
QPixmap frmMain::menuIcon(const QString&) { return QPixmap(); }
QString frmMain::toolbarKey(int) const { return QString(); }
PopupMenu* frmMain::menu() const { return nullptr; }
QWidget* frmMain::reBar() const { return nullptr; }
bool frmMain::treeVisible() const { return false; }
void frmMain::ResetRecent() {}
bool frmMain::LoadPilotPage(const QString&) { return false; }
bool frmMain::FillReportPane(const QString&) { return false; }
void frmMain::setToolbarVisible(bool) {}
