// The window's side of its navigation: the menu bar, the group icons, the recent list's node and
// the pilot and report panes.
#include "frmMain.h"

#include "AppSettings.h"
#include "Navigation.h"
#include "PopupMenu.h"
#include "SystemObject.h"
#include "cReBar.h"
#include "cToolbar.h"

#include <QTreeWidget>

QRect frmMain::buttonTemplate() const
{
    return QRect(m_buttonTemplate[0], m_buttonTemplate[1], m_buttonTemplate[2], m_buttonTemplate[3]);
}

bool frmMain::buildMenuBar()
{
    if (!m_nav->BuildMenuBar(QString(), true))
        return false;
    // The calculator is the program a setting names; without one the item is not offered.
    if (PopupMenu* popup = m_nav->menu()) {
        const int calculator = popup->IndexForKey(QStringLiteral("mnuWindowsCalc"));
        if (calculator > 0)
            popup->setItemVisible(calculator, !calculatorProgram().isEmpty());
    }
    m_nav->picMenuHolder_Resize();
    return true;
}

QString frmMain::calculatorProgram() const
{
    return m_system->AppSettings()->Item(QStringLiteral("application.calculator")).toString().trimmed();
}

void frmMain::releaseMenuBar()
{
    m_nav->ReleaseMenuBar();
}

QString frmMain::toolbarKey(int index) const
{
    cToolbar* toolbar = m_nav->toolbar();
    return toolbar ? toolbar->ButtonKey(index) : QString();
}

PopupMenu* frmMain::menu() const
{
    return m_nav->menu();
}

QWidget* frmMain::reBar() const
{
    return m_nav->reBar();
}

bool frmMain::treeVisible() const
{
    QTreeWidget* tree = m_nav->tvTreeView();
    return tree && tree->isVisible();
}

void frmMain::ResetRecent()
{
    m_nav->ResetRecent();
}

bool frmMain::LoadPilotPage(const QString& menuCode)
{
    return m_nav->LoadPilotPage(menuCode);
}

bool frmMain::FillReportPane(const QString& menuCode)
{
    return m_nav->FillReportPane(menuCode);
}

void frmMain::setToolbarVisible(bool visible)
{
    if (cReBar* bar = m_nav->reBar()) {
        const int band = bar->BandIndex(QStringLiteral("Toolbar1"));
        if (band >= 0)
            bar->SetBandVisible(band, visible);
    }
    m_nav->picMenuHolder_Resize();
}
