#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class NavigationHost;
class PopupMenu;
class Recordset;
class SystemObject;
class cReBar;
class cToolbar;
class cToolbarHost;
class cVBALImageList;

// The menu bar of the main window: the rebar cReBar1 in the host's picMenuHolder with the bands
// "MenuBar" (the menu toolbar tbrMenu in its host tbhMenu, presenting the popup menu m_cMenu) and
// "Toolbar1" (cToolbar1 with "TBAlert" and "TBExit"). m_cMenu holds the user's database menus
// followed by the fixed Window and Help menus; its clicks and the toolbar's go to the host.
class MenuBar : public QObject
{
    Q_OBJECT

public:
    MenuBar(NavigationHost& host, SystemObject& system, QObject* parent = nullptr);
    ~MenuBar() override;

    bool BuildMenuBar(const QString& module, bool flag);
    // The top-level menus; their codes go to topCodes, each in brackets, in menu-bar order.
    bool LoadTopMenus(const QString& module, QString& topCodes);
    // The rows below the top level, then the Window and Help menus.
    void LoadChildMenus(const QString& module);
    void picMenuHolder_Resize();
    void ReleaseMenuBar();

    PopupMenu* menu() const;
    cReBar* reBar() const;
    cToolbar* toolbar() const;
    cToolbar* menuToolbar() const;

private:
    void addFixedMenus();
    void hideEmptyEntries(const QString& topCodes);
    void chevronPushed(int bandId, float left, float top, float right, float bottom);
    QString caption(const QString& key, const QString& name) const;

    NavigationHost& m_host;
    SystemObject& m_system;
    QPointer<PopupMenu> m_menu;
    QPointer<cReBar> m_reBar;
    QPointer<cToolbarHost> m_menuHost;
    QPointer<cToolbar> m_menuToolbar;
    QPointer<cToolbar> m_toolbar;
    std::unique_ptr<cVBALImageList> m_images;
};
