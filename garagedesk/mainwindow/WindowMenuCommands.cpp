/*
 * Carries out a click on an item of the main window's menu. click() logs the item and splits by
 * its group number: help, programs opened through the shell, window commands, and otherwise an
 * entry handed to OpenMenu. windowCommand() then picks by key, and changeTheme() stores, loads and
 * announces a theme. The password, options and manager dialogs first pass windowCommandAllowed().
 * Exceptions derived from std::exception end in click() as a message box.
 */
#include "WindowMenuCommands.h"

#include "AppInfo.h"
#include "AppSettings.h"
#include "DialogService.h"
#include "ErrorInfo.h"
#include "HelpShell.h"
#include "MessageBroadcast.h"
#include "OptionsWindow.h"
#include "Panel.h"
#include "PopupMenu.h"
#include "SecurityObject.h"
#include "StartupHooks.h"
#include "SystemObject.h"
#include "TempFiles.h"
#include "TextNumber.h"
#include "ThemeManager.h"
#include "UserSettings.h"
#include "XmlHelper.h"
#include "clsShowModal.h"
#include "frmAbout.h"
#include "frmMain.h"
#include "frmPass.h"
#include "frmPluginManager.h"
#include "frmPluginSMS.h"
#include "frmTips.h"

#include <QDir>

#include <exception>

namespace {

constexpr int windowGroup = 80;
constexpr int helpGroup = 90;
constexpr int shellGroup = 200;
constexpr int themeChanged = 288;  // FormMessageThemeChanged

void showModal(QDialog& dialog, QWidget* owner)
{
    DialogService::showModal(&dialog, owner);
}

// The window-menu commands run only for a valid sign-in; a refusal is a notice in the log.
bool windowCommandAllowed(frmMain& window)
{
    SecurityObject* security = window.security();
    if (security && security->LoginValid())
        return true;
    // With no security object the refusal is still logged, but with an empty text.
    StartupHooks::Log(security ? security->LastError()->Description() : QString(), LogLevelNotice);
    return false;
}

// The plug-in and channel managers: shown over the main window, released when they close.
template <class Manager>
void showManager(frmMain& window, int progId, const QString& enter, const QString& leave)
{
    if (!windowCommandAllowed(window))
        return;
    StartupHooks::LogAction(enter, progId);
    {
        // The inner block ends the manager's life before the leave entry is written, so that entry
        // comes after the window is gone.
        Manager manager(window.system(), &window);
        clsShowModal modal;
        modal.ShowModal(&manager, &window);
    }
    StartupHooks::LogAction(leave, progId);
}

void saveCheck(frmMain& window, const QString& key, bool checked)
{
    // The state is stored as the word True or False, under the key the caller passes, which is the
    // menu's own spelling.
    UserSettings::SaveSetting(UserSettings::applicationName(window.system()), QStringLiteral("settings"), key,
                              checked ? QStringLiteral("True") : QStringLiteral("False"));
}

} // namespace

void WindowMenuCommands::click(frmMain& window, PopupMenu& menu, int itemNumber)
{
    try {
        StartupHooks::Log(QStringLiteral("菜单点击：") + QString::number(itemNumber) + QLatin1Char(' ')
                              + menu.ItemCaption(itemNumber),
                          LogLevelInformation);
        // Trimmed and lower-cased for comparing, so the literals it is compared with must be lower
        // case. Calls that need the menu's own spelling, such as OpenMenu, ask for ItemKey again.
        const QString key = menu.ItemKey(itemNumber).trimmed().toLower();
        const int group = menu.ItemData(itemNumber);
        if (group == helpGroup) {
            if (key == QLatin1String("mnuhelpcontent")) {
                ShowHelp();
            } else if (key == QLatin1String("mnuhelpabout")) {
                frmAbout about(window.system(), &window);
                showModal(about, &window);
            } else if (key == QLatin1String("mnuhelptips")) {
                frmTips tips(window.system(), &window);
                showModal(tips, &window);
            }
        } else if (group == shellGroup) {
            QString verb = QStringLiteral("open");
            qintptr owner = 0;
            // The calculator's program comes from the main window; other shell items carry theirs
            // in the tag. An empty one ends the click quietly.
            const QString program = key == QLatin1String("mnuwindowscalc") ? window.calculatorProgram()
                                                                            : menu.ItemTag(itemNumber);
            if (program.isEmpty())
                return;
            // The result is the failure text, empty when there was none; a failure goes to the log
            // without a message box.
            const QString failure = ShellOpen(program, 1, QString(), QString(), verb, owner);
            if (!failure.isEmpty())
                StartupHooks::Log(failure, LogLevelWarning);
        } else if (group != windowGroup) {
            // Groups other than 80, 90 and 200 hold ordinary menu entries; one tagged windows
            // opens nothing.
            if (menu.ItemTag(itemNumber) != QLatin1String("windows")) {
                bool inWindow = false;
                window.OpenMenu(menu.ItemKey(itemNumber), inWindow, true);
            }
        } else {
            windowCommand(window, menu, itemNumber, key);
        }
    } catch (const std::exception& e) {
        DialogService::MsgBox(QStringLiteral("点击时发生错误，原因:") + QString::fromUtf8(e.what()),
                              DialogService::Exclamation, QStringLiteral("错误:"));
    }
}

void WindowMenuCommands::windowCommand(frmMain& window, PopupMenu& menu, int itemNumber, const QString& key)
{
    // Info text without a leading number gives program number 0.
    const int progId = TextNumber::int32Of(menu.ItemInfo(itemNumber));
    if (key == QLatin1String("mnuwindowstoolbar")) {
        // The item still shows the old state, so its opposite is the new one. It is set in the
        // menu, saved and applied to the window; Form_Resize comes last so that the layout runs
        // with the new visibility.
        const bool checked = !menu.Checked(itemNumber);
        menu.setChecked(itemNumber, checked);
        saveCheck(window, menu.ItemKey(itemNumber), checked);
        window.setToolbarVisible(checked);
        window.controls().picMenuHolder->raise();
        window.Form_Resize();
    } else if (key == QLatin1String("mnuwindowsstatus")) {
        const bool checked = !menu.Checked(itemNumber);
        menu.setChecked(itemNumber, checked);
        saveCheck(window, menu.ItemKey(itemNumber), checked);
        window.controls().panel[2]->setVisible(checked);
        window.controls().panel[2]->raise();
        window.Form_Resize();
    } else if (key == QLatin1String("mnuwindowschgpassword")) {
        // This branch and the options branch check the sign-in themselves; for the two managers
        // showManager does it.
        if (!windowCommandAllowed(window))
            return;
        StartupHooks::LogAction(QStringLiteral("点击进入[") + QStringLiteral("修改口令") + QStringLiteral("]"), progId);
        frmPass password(window.system(), window.security(), &window);
        password.Ux_Init(progId, QStringLiteral("修改口令"));
        showModal(password, &window);
    } else if (key == QLatin1String("mnuwindowsdesign") || key == QLatin1String("mnuwindowsselvscol")) {
    } else if (key == QLatin1String("mnuwindowsoptional")) {
        if (!windowCommandAllowed(window))
            return;
        showOptionsWindow(&window, window.system(), progId, QStringLiteral("系统选项"));
        StartupHooks::LogAction(QStringLiteral("退出[系统选项]设置"), progId);
    } else if (key == QLatin1String("mnuwindowspluginmanager")) {
        showManager<frmPluginManager>(window, progId, QStringLiteral("进入系统插件管理"), QStringLiteral("退出系统插件管理"));
    } else if (key == QLatin1String("mnuwindowssmsmanager")) {
        showManager<frmPluginSMS>(window, progId, QStringLiteral("进入短信发送服务通道管理"),
                                  QStringLiteral("退出短信发送服务通道管理"));
    } else if (key == QLatin1String("mnuwindowsalert")) {
        window.ImgBtn_Click(5);
    } else if (key.left(19) == QLatin1String("mnuwindowsthemeitem")) {
        // The prefix is 19 characters long and what follows it is not compared, so
        // mnuwindowsthemeitem2 arrives here as well.
        changeTheme(window, menu, itemNumber);
    } else {
        // A key that no branch knows is shown to the user, so a menu entry added without a branch
        // here gets noticed.
        SystemObject* system = window.system();
        DialogService::MsgBox(system->GetText(QStringLiteral("/error/emptymenu"), QStringLiteral("未处理的菜单功能,Key="))
                                  + menu.ItemKey(itemNumber),
                              DialogService::Information, system->GetText(QStringLiteral("/main/hint"), QStringLiteral("提示：")));
    }
}

void WindowMenuCommands::changeTheme(frmMain& window, PopupMenu& menu, int itemNumber)
{
    const QString name = menu.ItemCaption(itemNumber);
    // The caption names a folder under themes/; a language file could make it anything.
    if (name.isEmpty() || TempFiles::PlainFileName(name) != name) {
        // Refused before a tick, the configuration or the loaded theme changes, so the current
        // theme stays in force.
        StartupHooks::Log(QStringLiteral("主题名称无效：") + name, LogLevelWarning);
        return;
    }
    menu.setChecked(itemNumber, true);
    const int parent = menu.IndexOf(QString::number(menu.ItemParent(itemNumber)));
    for (int i = 1; i <= menu.Count(); ++i) {
        if (i != itemNumber && menu.ItemParent(i) == parent)
            menu.setChecked(i, false);
    }
    SystemObject* system = window.system();
    const QString configFile = system->AppInfo()->ConfigFileName();
    XmlHelper xml;
    xml.OpenFromFile(configFile);
    // An existing theme node is rewritten; a configuration without one gets it inserted under
    // settings.
    if (xml.NodeCount(QStringLiteral("/configuration/system/settings/theme")) != 0)
        xml.WriteNode(QStringLiteral("/configuration/system/settings/theme"), name);
    else
        xml.InsertNode(QStringLiteral("/configuration/system/settings"), QStringLiteral("theme"), name);
    xml.Save(configFile);
    // The settings in memory get the name as well as the file, so the two agree for the rest of
    // the run.
    system->AppSettings()->setItem(QStringLiteral("settings.theme"), name);
    // Without a theme manager the name is still stored and the message still sent.
    if (ThemeManager* theme = system->Theme())
        theme->Load(name, QDir(system->AppInfo()->AppPath()).filePath(QStringLiteral("themes/") + name));
    // Comes after Load, so that windows reacting to the message do so once the new theme has been
    // loaded.
    MessageBroadcast::postToWindows(0, themeChanged, QString(), QString());
}
