#include "HostingFixture.h"

#include "AppInfo.h"
#include "AppSettings.h"
#include "NavGroup.h"
#include "NavGroups.h"
#include "NavPanel.h"
#include "Panel.h"
#include "PopupMenu.h"
#include "ShadowLabel.h"
#include "UserSettings.h"
#include "XmlHelper.h"
#include "dLinkLabel.h"
#include "frmMain.h"

#include <QDir>
#include <QLabel>

#include <memory>

namespace {

class LoadTest : public HostingFixture
{
protected:
    // A second main window loaded with the settings given for this run.
    std::unique_ptr<frmMain> load(const QMap<QString, QString>& settings)
    {
        for (auto it = settings.cbegin(); it != settings.cend(); ++it)
            system().AppSettings()->setItem(it.key(), it.value());
        auto loaded = std::make_unique<frmMain>(&system(), &security());
        loaded->setShutDown([] {});
        EXPECT_TRUE(loaded->Form_Load()) << loaded->loadFailure().toStdString();
        return loaded;
    }

    int item(frmMain& main, const char* key) { return main.menu()->IndexForKey(QString::fromLatin1(key)); }
};

TEST_P(LoadTest, HeaderLabelsAndGroups)
{
    auto main = load({{QStringLiteral("settings.displayperiod"), QStringLiteral("true")},
                      {QStringLiteral("application.webhome"), QStringLiteral("www.example.cn")},
                      {QStringLiteral("application.support"), QString()}});
    MainControls& c = main->controls();
    EXPECT_TRUE(c.lbl[0]->Caption().startsWith(QStringLiteral("登录用户：admin  登录日期：")));
    EXPECT_TRUE(c.lbl[2]->isVisible());
    EXPECT_TRUE(c.lbl[2]->Caption().startsWith(QStringLiteral("会计期间：")));
    EXPECT_EQ(c.lblCaption[204]->text(), QStringLiteral("网址：http://www.example.cn"));
    EXPECT_EQ(c.lnklbl[2]->Caption(), QStringLiteral("意见与建议"));
    EXPECT_FALSE(c.picMenuHolder->isVisible());

    // The standard menu has one module group; it is selected and kept at close.
    ASSERT_EQ(c.navPanel->Groups()->Count(), 1);
    EXPECT_EQ(c.navPanel->SelectedGroup()->Caption(), QStringLiteral("系统管理"));
    EXPECT_EQ(c.navPanel->SelectedGroup()->Key(), QStringLiteral("system"));
    main->close();
    const QString app = UserSettings::applicationName(&system());
    EXPECT_EQ(UserSettings::GetSetting(app, QStringLiteral("main"), QStringLiteral("NavPaneActiveItem")), QStringLiteral("system"));
    EXPECT_FALSE(UserSettings::GetSetting(app, QStringLiteral("main"), QStringLiteral("navpanel_width")).isEmpty());
}

TEST_P(LoadTest, WindowMenuCommands)
{
    system().AppInfo()->setConfigFileName(programFolder().configFile());
    ASSERT_TRUE(QDir(programFolder().path()).mkpath(QStringLiteral("themes/蓝色")));
    auto main = load({{QStringLiteral("settings.showmenu"), QStringLiteral("true")}});
    ASSERT_NE(main->menu(), nullptr);
    PopupMenu& menu = *main->menu();
    EXPECT_FALSE(menu.ItemVisible(item(*main, "mnuWindowsCalc")));

    // The toolbar switch twice: back on, and the value stays "True".
    const int toolbar = item(*main, "mnuWindowsToolbar");
    main->m_cMenu_Click(toolbar);
    main->m_cMenu_Click(toolbar);
    EXPECT_TRUE(menu.Checked(toolbar));
    const QString app = UserSettings::applicationName(&system());
    EXPECT_EQ(UserSettings::GetSetting(app, QStringLiteral("settings"), QStringLiteral("mnuWindowsToolbar")), QStringLiteral("True"));
    EXPECT_TRUE(logged.contains(QStringLiteral("1:菜单点击：%1 工具栏").arg(toolbar)));

    const int status = item(*main, "mnuWindowsStatus");
    main->m_cMenu_Click(status);
    EXPECT_FALSE(main->controls().panel[2]->isVisible());
    EXPECT_EQ(UserSettings::GetSetting(app, QStringLiteral("settings"), QStringLiteral("mnuWindowsStatus")), QStringLiteral("False"));

    // Entries whose windows this build does not have yet say so.
    main->m_cMenu_Click(item(*main, "mnuWindowsPluginManager"));
    EXPECT_EQ(dialogs().last().text, QStringLiteral("未处理的菜单功能,Key=mnuWindowsPluginManager"));

    // A theme choice is written to the configuration file.
    const int theme = item(*main, "mnuWindowsThemeItem1");
    ASSERT_GT(theme, 0);
    main->m_cMenu_Click(theme);
    EXPECT_TRUE(menu.Checked(theme));
    XmlHelper xml;
    ASSERT_TRUE(xml.OpenFromFile(programFolder().configFile()));
    EXPECT_EQ(xml.ReadNode(QStringLiteral("/configuration/system/settings/theme")).toString(), QStringLiteral("蓝色"));
}

GD_INSTANTIATE_DB_TEST(LoadTest);

} // namespace
