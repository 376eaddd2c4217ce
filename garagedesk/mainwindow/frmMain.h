#pragma once

#include "SystemObject.h"
#include "SecurityObject.h"
#include "EditorEventHost.h"
#include "MainControls.h"
#include "NavigationHost.h"

#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

class AddonRunner;
class NavContainer;
class NavPanel;
class EditorPages;
class Navigation;
class PaneLayout;
class ParameterCollection;
class PopupMenu;
class ScreenLock;
class clsRecent;

// The program's one main window: header with the program buttons, information bar, side bar with
// the navigation, the work panel whose tabs host the programs' editors, and the status bar. It
// opens every menu item the user chooses (OpenMenu), relays its editors' events, broadcasts
// messages between open forms, runs the window and help menus and locks the screen.
class frmMain : public QWidget, public NavigationHost, public EditorEventHost
{
    Q_OBJECT

public:
    frmMain(SystemObject* system, SecurityObject* security, QWidget* parent = nullptr);
    ~frmMain() override;

    // Builds and shows the window. False when loading stopped; the reason has been shown or logged.
    bool Form_Load();
    QString loadFailure() const { return m_loadFailure; }
    // Whether the load showed its failure itself (a stop that only logged it has not).
    bool loadFailureShown() const { return m_loadFailureShown; }

    bool OpenMenu(const QString& MenuCode, bool& InWindow, bool RefreshRecent) override;
    void PostMessage(int hWnd, int wMsg, const QString& wParam, const QVariant& lParam);
    // A new collection for the options of the program being opened (see MenuOpener).
    ParameterCollection* newEditorParameters();
    void showPluginRunner(int progId, const QString& caption);
    void RunPluginMenu(int ProgID, const QString& ModeCode, const QString& Caption);
    void RunPluginMenuEx(const QString& ProgID);

    void ImgBtn_Click(int Index);
    void lnklbl_Click(int Index);
    void Button21_Click();
    void cToolbar1_ButtonClick(int index);
    void m_cMenu_Click(int ItemNumber);
    void Form_Resize();
    bool ClearControl();

    // What ends the program when the window unloads; the start-up's ShutDown by default.
    void setShutDown(std::function<void()> shutDown) { m_shutDown = std::move(shutDown); }
    // Where the add-on runner window is shown for the runner's menu items; the program installs
    // the plug-in management's runner (installMainWindow).
    using PluginRunWindow = std::function<void(int progId, const QString& caption, QWidget* owner)>;
    static void setPluginRunWindow(PluginRunWindow window);

    SystemObject* system() const { return m_system; }
    SecurityObject* security() const { return m_security; }
    MainControls& controls() { return c; }
    EditorPages& pages() { return *m_pages; }
    ScreenLock& screenLock() { return *m_lock; }
    PaneLayout& layout() { return *m_layout; }
    AddonRunner& addons() { return *m_addons; }
    // The options of the program opened last while its page lives, else the window's own collection.
    ParameterCollection* EditorParameters() const;
    Navigation& navigation() { return *m_nav; }

    // NavigationHost: what the navigation is given of the window.
    clsRecent& recentList() override { return *m_recent; }
    QWidget* hostWindow() override { return this; }
    NavPanel* navPanel() override { return c.navPanel; }
    NavContainer* navContainer() override { return c.navContainer; }
    QWidget* picMenuHolder() override { return c.picMenuHolder; }
    QWidget* pilotHolder() override { return c.picPilot; }
    QWidget* reportHolder() override { return c.PicRpt; }
    int buttonSep() const override { return m_buttonSep; }
    int buttonLineSep() const override { return m_buttonLineSep; }
    QRect buttonTemplate() const override;
    void menuItemClicked(int itemNumber) override { m_cMenu_Click(itemNumber); }
    void toolbarButtonClicked(int index) override { cToolbar1_ButtonClick(index); }
    QString menuDigits() const { return m_menuDigits; }

    // The navigation's parts that the window uses.
    PopupMenu* menu() const;
    QWidget* reBar() const;
    bool treeVisible() const;
    // Shows or hides the toolbar's band of the menu bar.
    void setToolbarVisible(bool visible);
    // The program the calculator item starts (the setting application.calculator); empty: none.
    QString calculatorProgram() const;
    void ResetRecent();
    bool LoadPilotPage(const QString& menuCode);
    bool FillReportPane(const QString& menuCode);

    // EditorEventHost
    SystemObject* hostSystem() override { return m_system; }
    bool isMainHost() const override { return true; }
    QWidget* ownerWindow() override { return this; }
    void showStatusText(QObject* sender, const QString& text) override;
    void editorUnload(QObject* sender, bool flag) override;
    void showWait(const QString& text) override;
    void hideWait() override;
    void afterFileNew() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A changed date format (QEvent::LocaleChange) shows in the header's sign-in line at once.
    void changeEvent(QEvent* event) override;

private:
    void showLoginLine();
    // The information and status lines follow the page in front.
    void showFrontPage(int page);
    bool buildMenuBar();
    void releaseMenuBar();
    QString toolbarKey(int index) const;
    void loadHeader();
    void loadStatusLinks();
    bool loadGroups();
    void restoreGroup();
    // Each open page and separate window with unsaved changes asks before the program ends;
    // false when one has to stay (it is left in front).
    bool queryCloseEditors();
    void Form_QueryUnload();
    void Form_Unload();
    QString picturePath(const QString& fileName) const;
    QString appName() const;

    QPointer<SystemObject> m_system;
    QPointer<SecurityObject> m_security;
    MainControls c;
    EditorPages* m_pages = nullptr;
    PaneLayout* m_layout = nullptr;
    Navigation* m_nav = nullptr;
    ScreenLock* m_lock = nullptr;
    std::unique_ptr<AddonRunner> m_addons;
    ParameterCollection* m_editorParameters = nullptr;
    // An opening's collection goes with its page.
    QPointer<ParameterCollection> m_openingParameters;
    std::unique_ptr<clsRecent> m_recent;
    QString m_menuDigits = QStringLiteral("22222");
    int m_buttonSep = 150;
    int m_buttonLineSep = 120;
    int m_buttonTemplate[4] = {0, 0, 1800, 900};  // But(0): left, top, width, height
    QString m_loadFailure;
    bool m_loadFailureShown = false;
    bool m_unloaded = false;
    std::function<void()> m_shutDown;
};
