/*
 * Runs the main window from construction to program end. The constructor builds the controls and
 * connects them to helper objects for pages, pane layout, navigation, screen lock and add-ons;
 * Form_Load then reads the settings, fills the navigation groups, shows the window and restores
 * the last group. Clicks and editor events come in through the handlers and are passed on to those
 * helpers, with the page number as the link between an editor and its stored status text and
 * location. Closing goes through closeEvent, which asks the editors first, then saves the layout,
 * then unloads. The m_unloaded flag marks the point after which late callbacks and further close
 * events do no more work.
 */
#include "frmMain.h"

#include "AddonRunner.h"
#include "AppInfo.h"
#include "AppSettings.h"
#include "Button2.h"
#include "Database.h"
#include "DialogService.h"
#include "EditorEventRelay.h"
#include "EditorPages.h"
#include "MenuOpener.h"
#include "Navigation.h"
#include "MessageBroadcast.h"
#include "WindowMenuCommands.h"
#include "NavGroup.h"
#include "NavContainer.h"
#include "NavGroups.h"
#include "NavPanel.h"
#include "PaneLayout.h"
#include "Panel.h"
#include "ParameterCollection.h"
#include "PopupMenu.h"
#include "ScreenLock.h"
#include "SecurityObject.h"
#include "ShadowLabel.h"
#include "StartupHooks.h"
#include "SystemObject.h"
#include "TextNumber.h"
#include "ThemeManager.h"
#include "Twips.h"
#include "UserSettings.h"
#include "VsTab.h"
#include "VsTabCollection.h"
#include "XmlHelper.h"
#include "bCommon.h"
#include "bMain.h"
#include "clsRecent.h"
#include "dLinkLabel.h"
#include "HelpShell.h"
#include "frmAbout.h"
#include "frmEdit.h"
#include "frmPass.h"
#include "jqVSTabCtl.h"
#include "ValueConverter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QScreen>

#include <exception>
#include <optional>
#include <stdexcept>

namespace {

// A stop of loading that the load reports.
struct LoadStop : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Holds the one plug-in runner that all main windows share. It is empty until setPluginRunWindow
// stores a function, and showPluginRunner tests for that. As a static inside a function it is
// created at its first use, so it can be set during program start whatever the order in which
// other statics are built.
frmMain::PluginRunWindow& pluginRunWindow()
{
    static frmMain::PluginRunWindow window;
    return window;
}

} // namespace

// Only builds and connects; no setting is read and no group is loaded before Form_Load. The
// default m_shutDown ends the whole run and is called as the last step of Form_Unload.
frmMain::frmMain(SystemObject* system, SecurityObject* security, QWidget* parent)
    : QWidget(parent), m_system(system), m_security(security), m_shutDown([] {
          ShutDown();
          QCoreApplication::quit();
      })
{
    setObjectName(QStringLiteral("frmMain"));
    resize(1024, 720);
    // Has to come before everything below: the pages, the layout and the connections take the
    // controls in c as they are at that moment.
    c.build(this);
    m_pages = new EditorPages(c.pnlMain, c.jqVSTab, c.picTable, c.picHolder0, system, this);
    // The layout asks for the active holder each time through this function, since the holder in
    // front changes as pages open and close.
    m_layout = new PaneLayout(this, c, [this] { return m_pages->activeHolder(); });
    m_pages->setEventHandler([this](QObject* sender, const QString& name, const QVariantList& args) {
        EditorEventRelay::dispatch(*this, sender, name, args);
    });
    m_pages->setFrontChanged([this](int page) { showFrontPage(page); });
    m_pages->setHolderChanged([this] {
        if (!m_unloaded)
            m_layout->ArrangePanes(m_layout->currentSplitterX());
    });
    // The lock's way out is an ordinary close(), so leaving from the locked screen still asks
    // about unsaved work in closeEvent.
    m_lock = new ScreenLock(this, security, [this] { close(); });
    m_recent = std::make_unique<clsRecent>();
    m_recent->setMaxCount(5);
    m_nav = new Navigation(*this, *system, this);
    connect(c.navPanel, &NavPanel::ActiveItemChanged, this, [this](NavGroup* group) {
        if (group)
            m_nav->ActiveItemChanged(group->Caption());
    });
    m_addons = std::make_unique<AddonRunner>(system, security);
    // The broadcast keeps this function outside the window, so it watches the pages through a
    // QPointer: once they are deleted it returns an empty list instead of reaching into freed
    // memory.
    MessageBroadcast::setTabForms(this, [pages = QPointer<EditorPages>(m_pages)] {
        return pages ? pages->forms() : QList<QObject*>();
    });

    // The map key is copied into each handler and becomes the Index that ImgBtn_Click switches on,
    // so a button's key decides what it does.
    for (auto it = c.ImgBtn.cbegin(); it != c.ImgBtn.cend(); ++it)
        connect(it.value(), &Button2::Click, this, [this, index = it.key()] { ImgBtn_Click(index); });
    // Links 3 to 5 open something in lnklbl_Click. Links 0 to 2 have no handler here and get their
    // captions, and some their address, in loadStatusLinks.
    for (int i = 3; i <= 5; ++i)
        connect(c.lnklbl[i], &dLinkLabel::Click, this, [this, i] { lnklbl_Click(i); });
    connect(c.Button21, &Button2::Click, this, [this] { Button21_Click(); });
}

frmMain::~frmMain()
{
    // Takes back the registration made in the constructor, which would otherwise keep a pointer to
    // a deleted window.
    MessageBroadcast::removeTabForms(this);
}

void frmMain::setPluginRunWindow(PluginRunWindow window)
{
    pluginRunWindow() = std::move(window);
}

QString frmMain::appName() const
{
    return UserSettings::applicationName(m_system);
}

// Looks in the theme's folder first and in the program folder second, so a theme can replace a
// picture by bringing a file of the same name. An empty result means neither folder has it, and
// the callers then leave the picture or labels already there.
QString frmMain::picturePath(const QString& fileName) const
{
    const QString themeFolder = m_system->Theme() ? m_system->Theme()->Folder() : QString();
    for (const QString& folder : {themeFolder, m_system->AppInfo()->AppPath()}) {
        // An empty folder must be skipped: QDir takes an empty path as the working directory, and
        // a picture lying there by chance would be used.
        if (folder.isEmpty())
            continue;
        const QString path = QDir(folder).filePath(fileName);
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

void frmMain::showLoginLine()
{
    c.lbl[0]->setCaption(QStringLiteral("登录用户：") + (m_security ? m_security->UserName() : QString())
                         + QStringLiteral("  登录日期：") + ValueConverter::ShortDate(m_system->AppInfo()->LoginDate()));
}

void frmMain::changeEvent(QEvent* event)
{
    // The date in the login line follows the locale's format, so it is written again. The event
    // can also arrive before the label exists, hence the test.
    if (event->type() == QEvent::LocaleChange && m_system && c.lbl.value(0))
        showLoginLine();
    QWidget::changeEvent(event);
}

// Returns true once the window is shown and false when loading failed, with the reason in
// m_loadFailure. A LoadStop is only logged here and its text left for the caller; any other
// standard exception is also shown at once, and m_loadFailureShown records that so the user need
// not be told twice.
bool frmMain::Form_Load()
{
    try {
        // The window's own reads of the system settings share one read of them; it ends before
        // the restored group opens anything that might change a setting.
        std::optional<SystemSettings::Snapshot> settingsRead(std::in_place, m_system->systemSettings());
        m_editorParameters = new ParameterCollection(this);
        AppSettings* settings = m_system->AppSettings();
        setWindowTitle(TextNumber::text(settings->Item(QStringLiteral("application.appname"))));
        // Painting of the panel stays off while its surroundings are loaded and is turned on again
        // just before the window is shown.
        c.pnlMain->setRedraw(false);
        c.pnlMain->setMode(Panel::Framed);

        showLoginLine();
        const QVariant period = settings->Item(QStringLiteral("settings.displayperiod"));
        // The header is laid out from right to left, with gaps of 200 twips. With lbl[0] at 9000
        // and a button 600 wide, a hidden period puts the button at 9000 - 600 - 200 = 8200. With
        // a period label 1500 wide, the label goes to 7300 and the button to 6500, so the label
        // has to be moved before the button is measured against it.
        if (!ToBoolean(QString() + TextNumber::text(period))) {
            c.lbl[2]->hide();
            Twips::setLeft(c.ImgBtn[5], Twips::left(c.lbl[0]) - Twips::width(c.ImgBtn[5]) - 200);
        } else {
            c.lbl[2]->setCaption(QStringLiteral("会计期间：")
                                 + QString::number(m_system->ModuleInfo(QStringLiteral("System"), 0).CurrentPeriod()));
            c.lbl[2]->show();
            Twips::move(c.lbl[2], Twips::left(c.lbl[0]) - Twips::width(c.lbl[2]) - 200, 90);
            Twips::setLeft(c.ImgBtn[5], Twips::left(c.lbl[2]) - Twips::width(c.ImgBtn[5]) - 200);
        }

        // Compared as exact text, unlike the period setting above: a setting written "True" or "1"
        // leaves the menu bar hidden.
        if (TextNumber::text(settings->Item(QStringLiteral("settings.showmenu"))) == QLatin1String("true")) {
            if (!buildMenuBar())
                throw LoadStop("菜单栏创建失败");
        } else {
            c.picMenuHolder->hide();
        }

        m_menuDigits = m_system->Setting(QStringLiteral("menubm"), QStringLiteral("system")).Value();
        if (m_menuDigits.isEmpty())
            m_menuDigits = QStringLiteral("22222");
        auto systemValue = [this](const char* key) {
            return m_system->SettingValue(0, QString::fromLatin1(key), QStringLiteral("system")).Value();
        };
        m_buttonSep = TextNumber::int32Of(systemValue("buttonSep"));
        // Zero counts as not set, so a separation of 0 cannot be configured; it becomes 150. The
        // line separation below works the same way with 120.
        if (m_buttonSep == 0)
            m_buttonSep = 150;
        const char* templateKeys[] = {"buttonLeft", "buttonTop", "buttonWidth", "buttonHeight"};
        for (int i = 0; i < 4; ++i) {
            const QString value = systemValue(templateKeys[i]);
            // Here only an empty setting keeps the built-in value. A written 0 is taken over,
            // since 0 is a usable left or top position.
            if (!value.isEmpty())
                m_buttonTemplate[i] = TextNumber::int32Of(value);
        }
        m_buttonLineSep = TextNumber::int32Of(systemValue("buttonLineSep"));
        if (m_buttonLineSep == 0)
            m_buttonLineSep = 120;

        StartupHooks::Log(QStringLiteral("frmain 正在读取菜单记录集..."), LogLevelInformation);
        // loadGroups has filled m_loadFailure before it returns false. The text travels through
        // the exception as UTF-8, which is why the handler reads it back with fromUtf8.
        if (!loadGroups())
            throw LoadStop(m_loadFailure.toStdString());

        StartupHooks::Log(QStringLiteral("frmain 应用主题..."), LogLevelInformation);
        if (m_system->Theme())
            m_system->Theme()->ApplyToForm(this);
        StartupHooks::Log(QStringLiteral("frmain 加载图标..."), LogLevelInformation);
        loadHeader();
        loadStatusLinks();

        c.navPanel->move(Twips::px(30), c.navPanel->y());
        // The width is kept in twips, as Form_QueryUnload saves it; without a saved value the
        // panel keeps its present width.
        const double width = UserSettings::GetNumber(appName(), QStringLiteral("main"), QStringLiteral("navpanel_width"),
                                                     Twips::width(c.navPanel));
        Twips::setWidth(c.navPanel, width);
        // The splitter sits on the panel's right edge, so it is placed after the panel has its
        // final width: a left of 30 and a width of 3000 give 3030.
        Twips::setLeft(c.imgSplitter, Twips::width(c.navPanel) + Twips::left(c.navPanel));

        StartupHooks::Log(QStringLiteral("frmain 恢复默认的导航项目..."), LogLevelInformation);
        c.pnlMain->setRedraw(true);
        // Maximized; the geometry is set too for desktops without a window manager to do it.
        if (const QScreen* display = screen())
            setGeometry(display->availableGeometry());
        // Showing sends the pending resize, which lays the bands out. The group's navigation is
        // built before the events are processed, so the window is painted once, complete.
        settingsRead.reset();
        showMaximized();
        restoreGroup();
        return true;
    } catch (const LoadStop& stop) {
        // A load that stops leaves the program without a window to work in: say why.
        m_loadFailure = QString::fromUtf8(stop.what());
        // This handler stands before the one for std::exception because LoadStop derives from it;
        // the other way round, each stop would be caught by the general handler and shown in a
        // message box here.
        StartupHooks::Log(QStringLiteral("加载主窗体时发生错误,原因:") + m_loadFailure, LogLevelError);
    } catch (const std::exception& e) {
        m_loadFailure = QString::fromUtf8(e.what());
        m_loadFailureShown = true;
        DialogService::MsgBox(QStringLiteral("加载主窗体时发生错误,原因:") + m_loadFailure, DialogService::Exclamation,
                              QStringLiteral("错误:"));
    }
    // A failure in restoreGroup comes after the window was shown, so it is hidden again here; for
    // earlier failures this changes nothing.
    hide();
    return false;
}

// Fills the side bar from the layout file when the settings name one that exists, otherwise from
// the module groups of the database. A named file that is missing falls back to the database,
// while one that exists but cannot be read stops the load.
bool frmMain::loadGroups()
{
    NavPanel* panel = c.navPanel;
    const QString layoutFile = TextNumber::text(m_system->AppSettings()->Item(QStringLiteral("settings.layout")));
    // Taken inside the program folder as the navigation takes it: "\\" of older files is a separator.
    const QString layoutPath = QDir(m_system->AppInfo()->AppPath())
                                   .filePath(QString(layoutFile).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (!layoutFile.isEmpty() && QFileInfo(layoutPath).isFile()) {
        panel->setRedraw(false);
        XmlHelper xml;
        if (!xml.OpenFromFile(layoutPath)) {
            m_loadFailure = QStringLiteral("不能读取导航布局文件") + layoutFile;
            return false;
        }
        // The parser's version decides whether positions in a path count from 1 or from 0. A wrong
        // start would either skip the first group or find nothing at the first position and end
        // the loop with no groups.
        const int first = xml.ParserVersion() >= 4 ? 1 : 0;
        for (int i = first;; ++i) {
            const QString group = QStringLiteral("/site/menus/group[%1]").arg(i);
            const QVariant caption = xml.ReadAttribute(group, QStringLiteral("caption"));
            // The only normal end of the loop. A group without a caption attribute therefore hides
            // those after it, whereas an empty caption is not null and still gives a group.
            if (caption.isNull())
                break;
            const QString icon = StartupHooks::ExpandPath(QString() + TextNumber::text(xml.ReadAttribute(group, QStringLiteral("icon"))), false);
            QPixmap picture;
            if (!icon.isEmpty() && QFileInfo(icon).isFile())
                picture.load(icon);
            // The key is the position followed by k, such as "3k" for group[3]. Form_QueryUnload
            // saves this key and restoreGroup looks it up, so reordering the file changes which
            // group comes back at the next start. A missing icon leaves the picture empty and the
            // group is still added.
            panel->Groups()->Add(caption.toString(), QString::number(i) + QLatin1Char('k'), picture, c.navContainer, true);
        }
        panel->setRedraw(true);
        return true;
    }

    const QList<Navigation::ModuleGroup> groups = m_nav->moduleGroupList();
    Database* db = m_system->Database();
    // An empty list alone is no failure; the error description tells a failed read from an
    // installation without groups.
    if (db && !db->Errors().Description().isEmpty()) {
        // The navigation has logged the failure and released the connection.
        m_loadFailure = db->Errors().Description();
        return false;
    }
    panel->setRedraw(false);
    StartupHooks::Log(QStringLiteral("frmain 加载模块大类..."), LogLevelInformation);
    QStringList iconCodes;
    for (const Navigation::ModuleGroup& group : groups)
        iconCodes << group.menuCode;
    // All icons are fetched in one call. The result must hold one entry per code in the same
    // order, blank ones included, because the loop below pairs icons and groups by index.
    const QList<QPixmap> icons = m_nav->FetchMenuIcons(iconCodes, 1);
    for (qsizetype i = 0; i < groups.size(); ++i)
        panel->Groups()->Add(groups.at(i).caption, groups.at(i).key, icons.at(i), c.navContainer, true);
    panel->setRedraw(true);
    return true;
}

void frmMain::loadHeader()
{
    AppSettings* settings = m_system->AppSettings();
    const QString logo = picturePath(QStringLiteral("logo.gif"));
    if (!logo.isEmpty())
        c.ImgLogo->setPixmap(QPixmap(logo));
    const QString title = picturePath(QStringLiteral("title.gif"));
    if (!title.isEmpty()) {
        c.img[1]->setPixmap(QPixmap(title));
        // The title picture takes the place of the texts, so the captions are hidden and the
        // developer, phone and web settings are not read here.
        for (QLabel* label : c.lblCaption)
            label->hide();
    } else {
        const QVariant developer = settings->Item(QStringLiteral("application.developer"));
        if (!developer.isNull())
            c.lblCaption[202]->setText(developer.toString());
        // A hotline or an address the installation does not give is shown as none: the captions
        // alone would read as a number and an address left out.
        const QString phone = settings->Item(QStringLiteral("application.phone")).toString().trimmed();
        c.lblCaption[203]->setText(phone);
        const QString web = settings->Item(QStringLiteral("application.webhome")).toString().trimmed();
        c.lblCaption[204]->setText(web.isEmpty() ? QString()
                                                 : QStringLiteral("网址：")
                                                       + (web.contains(QLatin1String("://")) ? web : QStringLiteral("http://") + web));
    }
    const QString lockPicture = picturePath(QStringLiteral("piclogin.gif"));
    // The cast is not checked at run time, so picture 1 of the lock has to remain a QLabel.
    if (!lockPicture.isEmpty())
        static_cast<QLabel*>(m_lock->pic(1))->setPixmap(QPixmap(lockPicture));
}

void frmMain::loadStatusLinks()
{
    AppSettings* settings = m_system->AppSettings();
    auto value = [settings](const char* key) { return TextNumber::text(settings->Item(QString::fromLatin1(key))); };
    QString caption = value("application.caption");
    QString web = value("application.webhome");
    if (caption.isEmpty())
        caption = QStringLiteral("汽车维修管理系统");
    if (web.isEmpty())
        web = QStringLiteral("http://localhost/");
    c.lnklbl[0]->setCaption(caption + QLatin1Char('(') + web + QLatin1Char(')'));
    c.lnklbl[0]->setUrl(web);
    const QString phone = value("application.phone");
    c.lnklbl[1]->setCaption(phone.isEmpty() ? QStringLiteral("技术支持") : phone);
    const QString support = value("application.support");
    c.lnklbl[2]->setCaption(support.isEmpty() ? QStringLiteral("意见与建议") : support);
    const QString mail = value("application.mailto");
    // The mailto: prefix is added here, so the setting has to hold the bare mail address.
    c.lnklbl[2]->setUrl(mail.isEmpty() ? QStringLiteral("mailto:support@localhost") : QStringLiteral("mailto:") + mail);
    SetStatusPrompt(QString(), 0);
}

void frmMain::restoreGroup()
{
    NavPanel* panel = c.navPanel;
    if (panel->Groups()->Count() < 1)
        return;
    const QString saved = UserSettings::GetSetting(appName(), QStringLiteral("main"), QStringLiteral("NavPaneActiveItem"));
    // A saved key may no longer exist, for example after the layout changed; the lookup then gives
    // null and the first group is selected. Groups count from 1.
    NavGroup* group = saved.isEmpty() ? nullptr : panel->Groups()->Item(saved);
    panel->setSelectedGroup(group ? group : panel->Groups()->Item(1));
    panel->setVisibleItems(int(UserSettings::GetNumber(appName(), QStringLiteral("main"),
                                                       QStringLiteral("NavPaneVisibleItems"), 3)));
}

void frmMain::Form_Resize()
{
    m_layout->Form_Resize();
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // m_editorParameters is created at the start of Form_Load and serves as the sign that loading
    // has begun. Earlier resizes, such as the one in the constructor, are not laid out.
    if (m_editorParameters)
        Form_Resize();
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // Ending the run can send this window another close event. Once it is unloaded the event is
    // accepted at once, so saving and unloading happen a single time.
    if (m_unloaded) {
        event->accept();
        return;
    }
    // Work being edited is never dropped unasked, whichever way the program is left.
    if (!queryCloseEditors()) {
        event->ignore();
        return;
    }
    // The order matters: saving reads the side bar and the settings, which must happen before
    // unloading ends the run.
    Form_QueryUnload();
    Form_Unload();
    event->accept();
}

// Asks the pages first, then the separate windows, and stops at the first refusal. The separate
// windows are only asked here and closed later in Form_Unload, so a refusal leaves them open.
bool frmMain::queryCloseEditors()
{
    if (!m_pages->queryClose())
        return false;
    for (frmEdit* window : findChildren<frmEdit*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!window->queryClose())
            return false;
    }
    return true;
}

void frmMain::Form_QueryUnload()
{
    NavGroup* group = c.navPanel->SelectedGroup();
    // Without a selected group nothing is saved, neither the panel width nor the recent list, and
    // the values of the last run stay.
    if (!group)
        return;
    UserSettings::SaveSetting(appName(), QStringLiteral("main"), QStringLiteral("NavPaneActiveItem"), group->Key());
    UserSettings::SaveSetting(appName(), QStringLiteral("main"), QStringLiteral("NavPaneVisibleItems"),
                              QString::number(c.navPanel->VisibleItems()));
    UserSettings::SaveSetting(appName(), QStringLiteral("main"), QStringLiteral("navpanel_width"),
                              QString::number(Twips::width(c.navPanel)));
    // An empty recent list is not written, so the group's earlier file is kept. The folder is
    // created before the file is saved into it.
    if (m_recent && m_recent->ItemsCount() > 0) {
        const QString file = m_nav->RecentFileName(group->Caption());
        MakeDirs(QFileInfo(file).absolutePath());
        m_recent->SaveData(file);
    }
}

// Takes the window apart after the questions have been answered. The separate windows are closed
// with closeSettled, which skips their own question, so the user is not asked a second time.
void frmMain::Form_Unload()
{
    // Set before anything is removed: clearing the pages can report a new front page or holder,
    // and those callbacks check this flag to leave the panes and labels alone.
    m_unloaded = true;
    ClearControl();
    // The separate host windows go before the run's objects do.
    for (frmEdit* window : findChildren<frmEdit*>(QString(), Qt::FindDirectChildrenOnly))
        window->closeSettled();
    releaseMenuBar();
    if (m_openingParameters)
        m_openingParameters->Clear();
    if (m_editorParameters)
        m_editorParameters->Clear();
    // Comes last because the default function ends the run, and the steps above still work with
    // its objects.
    if (m_shutDown)
        m_shutDown();
}

bool frmMain::ClearControl()
{
    return m_pages->ClearControl();
}

void frmMain::Button21_Click()
{
    NavPanel* panel = c.navPanel;
    // isVisibleTo gives the panel's own state even while the main window itself is not on screen,
    // where isVisible would be false regardless.
    panel->setVisible(!panel->isVisibleTo(this));
    // The content panel is hidden while it moves, so its half-finished positions are not painted.
    c.pnlMain->hide();
    c.Button21->setRedraw(false);
    if (!panel->isVisibleTo(this)) {
        c.Button21->setPictureNormal(c.toggleImage(6)->pixmap());
        Twips::setLeft(c.pnlMain, Twips::left(panel));
    } else {
        c.Button21->setPictureNormal(c.toggleImage(7)->pixmap());
        // With the side bar at 30 and 3000 wide, the content starts at 30 + 3000 + 60 = 3090; with
        // the side bar hidden it starts at 30, the side bar's own left edge.
        Twips::setLeft(c.pnlMain, Twips::left(panel) + Twips::width(panel) + 60);
    }
    c.Button21->setRedraw(true);
    m_layout->ArrangePanes(m_layout->currentSplitterX());
    c.pnlMain->show();
    QCoreApplication::processEvents();
}

void frmMain::cToolbar1_ButtonClick(int index)
{
    // Lower case on both sides of the comparison, so a key such as tbExit matches however it is
    // written.
    const QString key = toolbarKey(index).toLower();
    if (key == QLatin1String("tbalert"))
        ImgBtn_Click(5);
    else if (key == QLatin1String("tbexit"))
        close();
    else
        SetStatusPrompt(QStringLiteral("未知的工具栏命令..."), 0);
}

void frmMain::ImgBtn_Click(int Index)
{
    switch (Index) {
    case 0:
    case 4:
        close();
        break;
    case 1:
        m_lock->lock();
        break;
    case 2:
        ShowHelp();
        break;
    case 3:
        m_lock->unlock();
        break;
    case 5: {
        // There is no delete here: frmEdit deletes itself when it closes. A failed Ux_Init has
        // already closed it, so the window must not be used after a false. The record number is a
        // real 0 because Ux_Init refuses a null one.
        auto* window = new frmEdit(m_system, this);
        if (window->Ux_Init(0, QStringLiteral("预警"), 220, QVariant::fromValue<short>(0), nullptr, 0))
            window->bringForward();
        break;
    }
    default:
        break;
    }
}

void frmMain::lnklbl_Click(int Index)
{
    dLinkLabel* link = c.lnklbl.value(Index);
    if (!link)
        return;
    // The link stays disabled while its modal window is open, so a second click cannot open
    // another. Exceptions are swallowed below so that the line enabling it again is reached in
    // each case.
    link->setEnabled(false);
    QCoreApplication::processEvents();
    try {
        if (Index == 3) {
            frmPass window(m_system, m_security, this);
            DialogService::showModal(&window, this);
        } else if (Index == 4) {
            frmAbout window(m_system, this);
            DialogService::showModal(&window, this);
        } else if (Index == 5) {
            // The alert button's Value tells whether there is anything to show; when it is off, a
            // message appears instead of an empty alert window.
            if (c.ImgBtn[5]->Value()) {
                ImgBtn_Click(5);
            } else {
                QCoreApplication::processEvents();
                DialogService::MsgBox(QStringLiteral("当前系统无任何可预警的报表    "), DialogService::Information,
                                      QStringLiteral("提示"));
            }
        }
    } catch (...) {
    }
    link->setEnabled(true);
}

bool frmMain::OpenMenu(const QString& MenuCode, bool& InWindow, bool RefreshRecent)
{
    return MenuOpener::open(*this, MenuCode, InWindow, RefreshRecent);
}

ParameterCollection* frmMain::EditorParameters() const
{
    // The parameters of the latest opening win. Once that set has been deleted the pointer turns
    // null and the window's shared set is used again.
    return m_openingParameters ? m_openingParameters.data() : m_editorParameters;
}

ParameterCollection* frmMain::newEditorParameters()
{
    // Each opening gets a fresh set. The previous one is not deleted here, as an editor may still
    // hold it; as a child of the window it goes with the window at the latest.
    m_openingParameters = new ParameterCollection(this);
    return m_openingParameters;
}

void frmMain::showPluginRunner(int progId, const QString& caption)
{
    // Without a runner installed, say so rather than do nothing.
    if (!pluginRunWindow()) {
        DialogService::MsgBox(QStringLiteral("该菜单功能未完成！"), DialogService::Exclamation, QStringLiteral("提示："));
        return;
    }
    pluginRunWindow()(progId, caption, this);
}

void frmMain::m_cMenu_Click(int ItemNumber)
{
    if (PopupMenu* popup = menu())
        WindowMenuCommands::click(*this, *popup, ItemNumber);
}

void frmMain::RunPluginMenu(int ProgID, const QString& ModeCode, const QString& Caption)
{
    m_addons->RunPluginMenu(ProgID, ModeCode, Caption);
}

void frmMain::RunPluginMenuEx(const QString& ProgID)
{
    m_addons->RunPluginMenuEx(ProgID);
}

void frmMain::PostMessage(int hWnd, int wMsg, const QString& wParam, const QVariant& lParam)
{
    MessageBroadcast::post(hWnd, wMsg, wParam, lParam);
}

// Every page's editor reports here, also while another page is in front (a list behind refreshes
// after a save elsewhere): a page's text is shown while that page is in front, and again when it
// comes back.
void frmMain::showStatusText(QObject* sender, const QString& text)
{
    const int page = m_pages->pageOf(sender);
    // Text from page 0 is shown at once, whichever page is in front, and is not stored.
    if (page != 0) {
        m_pages->setStatusText(page, text);
        if (page != m_pages->activeHolderIndex())
            return;
    }
    SetStatusPrompt(text, 0);
}

void frmMain::showFrontPage(int page)
{
    if (m_unloaded)
        return;
    QString location = m_pages->location(page);
    // The start page shows the navigation of the side bar's current item until a menu folder was
    // opened on it.
    if (location.isEmpty() && page == 0)
        location = QStringLiteral("当前位置：") + (c.navPanel->ActiveItem() ? c.navPanel->ActiveItem()->Caption() : QString());
    // An empty location, as a page without one gives, leaves the label's present text in place.
    if (!location.isEmpty() && c.lbl.value(1))
        c.lbl[1]->setCaption(location);
    SetStatusPrompt(m_pages->statusText(page), 0);
}

void frmMain::showWait(const QString& text)
{
    // Must run before the label and the panel are used. hideWait tests picWait because it can be
    // called when no wait panel was ever made.
    c.waitPanel();
    c.ShadowLabel1->setCaption(text);
    c.ShadowLabel1->Refresh();
    c.picWait->show();
    c.picWait->raise();
    // Lets the panel be painted now; the work that follows blocks the event loop, and the text
    // would otherwise appear too late.
    QCoreApplication::processEvents();
}

void frmMain::hideWait()
{
    if (c.picWait)
        c.picWait->hide();
}

// Takes an editor's wish to be removed or, with a false flag, withdraws it. Page 0 is never
// removed. For another page the wish is recorded first, and the page is then removed at once
// unless its editor is still starting.
void frmMain::editorUnload(QObject* sender, bool flag)
{
    const int page = m_pages->pageOf(sender);
    if (!flag) {
        m_pages->setEditorUnloaded(page, false);
        return;
    }
    if (page == 0)
        return;
    m_pages->setEditorUnloaded(page, true);
    // An editor that asks to go while it starts is removed by the opening once its start returned.
    if (m_pages->isStarting(page))
        return;
    showWait(QStringLiteral("正在删除组件，请等候..."));
    m_pages->removePage(page);
    hideWait();
}

void frmMain::afterFileNew()
{
    if (VsTab* tab = c.jqVSTab->SelectedTab())
        tab->setSelected(true);
}

#include "moc_frmMain.cpp"
