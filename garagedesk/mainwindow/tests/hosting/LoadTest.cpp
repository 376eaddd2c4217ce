#include "HostingFixture.h"

#include "AppInfo.h"
#include "AppSettings.h"
#include "Button2.h"
#include "NavContainer.h"
#include "NavGroup.h"
#include "NavGroups.h"
#include "NavPanel.h"
#include "PaneLayout.h"
#include "Panel.h"
#include "Twips.h"
#include "PopupMenu.h"
#include "ShadowLabel.h"
#include "Shell.h"
#include "UserSettings.h"
#include "ValueConverter.h"
#include "bMain.h"
#include "XmlHelper.h"
#include "dLinkLabel.h"
#include "frmMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QUrl>

#include <cstdlib>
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
    // The work date in the machine's short form, and on a machine that is not Chinese in the
    // shop's digits (never "14 Dec 2026").
    const QDate workDate = system().AppInfo()->LoginDate();
    EXPECT_EQ(c.lbl[0]->Caption(), QStringLiteral("登录用户：admin  登录日期：") + ValueConverter::ShortDate(workDate));
    if (QLocale::system().language() != QLocale::Chinese) {
        EXPECT_TRUE(c.lbl[0]->Caption().endsWith(workDate.toString(Qt::ISODate)));
    }
    EXPECT_TRUE(c.lbl[2]->isVisible());
    EXPECT_TRUE(c.lbl[2]->Caption().startsWith(QStringLiteral("会计期间：")));
    EXPECT_EQ(c.lblCaption[204]->text(), QStringLiteral("网址：http://www.example.cn"));
    EXPECT_EQ(c.lnklbl[2]->Caption(), QStringLiteral("意见与建议"));
    EXPECT_FALSE(c.picMenuHolder->isVisible());

    // The standard menu's module groups with programs; the first is selected and kept at close.
    ASSERT_EQ(c.navPanel->Groups()->Count(), 5);  // 基础资料, 维修管理, 会员管理, 工具设备, 系统管理
    EXPECT_EQ(c.navPanel->SelectedGroup()->Caption(), QStringLiteral("基础资料"));
    EXPECT_EQ(c.navPanel->SelectedGroup()->Key(), QStringLiteral("pdm"));
    main->close();
    const QString app = UserSettings::applicationName(&system());
    EXPECT_EQ(UserSettings::GetSetting(app, QStringLiteral("main"), QStringLiteral("NavPaneActiveItem")), QStringLiteral("pdm"));
    EXPECT_FALSE(UserSettings::GetSetting(app, QStringLiteral("main"), QStringLiteral("navpanel_width")).isEmpty());
}

// A hotline or a web address the configuration does not give is none in the header, not the
// captions without a number or an address; the ones it gives are shown.
TEST_P(LoadTest, TheHeaderShowsTheHotlineAndAddressTheConfigurationGivesOrNone)
{
    auto none = load({{QStringLiteral("application.phone"), QString()}, {QStringLiteral("application.webhome"), QString()}});
    EXPECT_EQ(none->controls().lblCaption[203]->text(), QString());
    EXPECT_EQ(none->controls().lblCaption[204]->text(), QString());
    none->close();
    auto given = load({{QStringLiteral("application.phone"), QStringLiteral("服务热线：0571-12345678")},
                       {QStringLiteral("application.webhome"), QStringLiteral("www.shop.example")}});
    EXPECT_EQ(given->controls().lblCaption[203]->text(), QStringLiteral("服务热线：0571-12345678"));
    EXPECT_EQ(given->controls().lblCaption[204]->text(), QStringLiteral("网址：http://www.shop.example"));
    given->close();
}

TEST_P(LoadTest, ShownMaximizedWithTheBandsFittingTheWindow)
{
    auto main = load({});
    QCoreApplication::processEvents();
    EXPECT_TRUE(main->isMaximized());
    // Restored, the window stays on the screen.
    EXPECT_FALSE(main->normalGeometry().isEmpty());
    EXPECT_TRUE(main->screen()->availableGeometry().contains(main->normalGeometry()));
    const MainControls& c = main->controls();
    EXPECT_EQ(c.panel[2]->geometry().bottom(), main->height() - 1);
    EXPECT_EQ(c.panel[1]->width(), main->width());

    // The wait panel stands centred over the work panel with the text it is given.
    main->showWait(QStringLiteral("正在加载表单，请等候..."));
    ASSERT_NE(c.picWait, nullptr);
    EXPECT_TRUE(c.picWait->isVisible());
    EXPECT_EQ(c.ShadowLabel1->Caption(), QStringLiteral("正在加载表单，请等候..."));
    EXPECT_LE(std::abs(c.picWait->geometry().center().x() - c.pnlMain->width() / 2), 1);
    EXPECT_LE(std::abs(c.picWait->geometry().center().y() - c.pnlMain->height() / 2), 1);
    main->hideWait();
    EXPECT_FALSE(c.picWait->isVisible());
}

TEST_P(LoadTest, GroupsFromTheLayoutFile)
{
    QFile layout(programFolder().filePath(QStringLiteral("nav.xml")));
    ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
    layout.write(QStringLiteral("<site><menus><group caption=\"维修业务\" icon=\"none.gif\"/><group caption=\"配件管理\"/>"
                                "<group icon=\"x.gif\"/><group caption=\"不读\"/></menus></site>")
                     .toUtf8());
    layout.close();
    UserSettings::SaveSetting(UserSettings::applicationName(&system()), QStringLiteral("main"),
                              QStringLiteral("NavPaneActiveItem"), QStringLiteral("2k"));
    auto main = load({{QStringLiteral("settings.layout"), QStringLiteral("nav.xml")}});
    NavPanel* panel = main->controls().navPanel;
    ASSERT_EQ(panel->Groups()->Count(), 2);  // up to the first group without a caption
    EXPECT_EQ(panel->Groups()->Item(1)->Key(), QStringLiteral("1k"));
    EXPECT_EQ(panel->Groups()->Item(2)->Caption(), QStringLiteral("配件管理"));
    EXPECT_EQ(panel->SelectedGroup()->Key(), QStringLiteral("2k"));

    // A name written with "\\" as older files have it names the same file in a folder.
    ASSERT_TRUE(QDir(programFolder().path()).mkpath(QStringLiteral("layouts")));
    ASSERT_TRUE(QFile::copy(layout.fileName(), programFolder().filePath(QStringLiteral("layouts/nav.xml"))));
    auto inFolder = load({{QStringLiteral("settings.layout"), QStringLiteral("layouts\\nav.xml")}});
    EXPECT_EQ(inFolder->controls().navPanel->Groups()->Count(), 2);
}

TEST_P(LoadTest, GroupButtonsStayCentredInTheSideBar)
{
    auto main = load({{QStringLiteral("settings.navcontainer"), QStringLiteral("button")}});
    MainControls& c = main->controls();
    main->layout().ArrangePanes(4000);
    QList<Button2*> buttons;
    for (Button2* button : c.navContainer->findChildren<Button2*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (button->objectName().startsWith(QLatin1String("But(")))
            buttons.append(button);
    }
    ASSERT_GT(buttons.size(), 1);  // the template and the group's buttons
    for (Button2* button : buttons) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_NEAR(Twips::left(button), (Twips::width(c.navPanel) - Twips::width(button)) / 2, Twips::perPixel);
    }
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

    // The plug-in manager and the options are offered; the text-message channel manager only where
    // the shop sends text messages. The managers open over the window, their coming and going in the
    // action records.
    EXPECT_TRUE(menu.ItemVisible(item(*main, "mnuWindowsPluginManager")));
    EXPECT_TRUE(menu.ItemVisible(item(*main, "mnuWindowsOptional")));
    EXPECT_FALSE(menu.ItemVisible(item(*main, "mnuWindowsSmsManager")));
    actions.clear();
    main->m_cMenu_Click(item(*main, "mnuWindowsPluginManager"));
    EXPECT_EQ(dialogs().last().windowName, QStringLiteral("frmPluginManager"));
    EXPECT_EQ(actions, (QStringList{QStringLiteral("0:进入系统插件管理"), QStringLiteral("0:退出系统插件管理")}));
    {
        ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_accinformation SET item_value = '1' WHERE system_code = 'msg'"
                                        " AND item_code = 'smsactive'")));
        auto sending = load({});
        const int channels = item(*sending, "mnuWindowsSmsManager");
        EXPECT_TRUE(sending->menu()->ItemVisible(channels));
        actions.clear();
        sending->m_cMenu_Click(channels);
        EXPECT_EQ(dialogs().last().windowName, QStringLiteral("frmPluginSMS"));
        EXPECT_EQ(actions, (QStringList{QStringLiteral("0:进入短信发送服务通道管理"),
                                        QStringLiteral("0:退出短信发送服务通道管理")}));
    }

    // Help opens the help file with the desktop's viewer; the calculator is the program a setting names.
    QStringList opened;
    Shell::setHandler([&opened](const QUrl& url) {
        opened.append(url.fileName());
        return true;
    });
    QFile help(programFolder().filePath(QStringLiteral("help.pdf")));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();
    gHelpFile = help.fileName();
    main->m_cMenu_Click(item(*main, "mnuHelpContent"));
    main->ImgBtn_Click(2);
    gHelpFile.clear();
    Shell::setHandler({});
    EXPECT_EQ(opened, (QStringList{QStringLiteral("help.pdf"), QStringLiteral("help.pdf")}));

    // A theme choice is written to the configuration file.
    const int theme = item(*main, "mnuWindowsThemeItem1");
    ASSERT_GT(theme, 0);
    main->m_cMenu_Click(theme);
    EXPECT_TRUE(menu.Checked(theme));
    XmlHelper xml;
    ASSERT_TRUE(xml.OpenFromFile(programFolder().configFile()));
    EXPECT_EQ(xml.ReadNode(QStringLiteral("/configuration/system/settings/theme")).toString(), QStringLiteral("蓝色"));
}

TEST_P(LoadTest, LoadThatFailsIsReportedAndShowsNothing)
{
    ASSERT_TRUE(exec(QStringLiteral("DROP TABLE xt_mode")));
    auto failed = std::make_unique<frmMain>(&system(), &security());
    failed->setShutDown([] {});
    EXPECT_FALSE(failed->Form_Load());
    EXPECT_FALSE(failed->isVisible());
    EXPECT_FALSE(failed->loadFailure().isEmpty());
    EXPECT_TRUE(logged.contains(QStringLiteral("8:加载主窗体时发生错误,原因:") + failed->loadFailure()));
}

TEST_P(LoadTest, SplittersKeepTheirLimits)
{
    PaneLayout& layout = window().layout();
    MainControls& c = window().controls();
    layout.setScreenWidth(24000);
    // Positions are kept in whole pixels, so a twips value reads back within one pixel.
    window().showNormal();
    window().resize(1200, 800);
    window().Form_Resize();

    layout.imgSplitter_MouseDown();
    layout.imgSplitter_MouseMove(-100000);
    EXPECT_NEAR(Twips::left(c.picSplitter), 800, Twips::perPixel);
    layout.imgSplitter_MouseUp();
    EXPECT_NEAR(Twips::left(c.imgSplitter), 3000, Twips::perPixel);  // one eighth of the screen
    layout.imgSplitter_MouseDown();
    layout.imgSplitter_MouseMove(100000);
    layout.imgSplitter_MouseUp();
    EXPECT_NEAR(Twips::left(c.imgSplitter), 5120, Twips::perPixel);
    EXPECT_FALSE(c.picSplitter->isVisible());

    layout.imgSplitter_c_MouseDown();
    layout.imgSplitter_c_MouseMove(1500 - Twips::left(c.imgSplitter_c));
    EXPECT_NEAR(Twips::left(c.picSplitter_c), 1500, Twips::perPixel);
    layout.imgSplitter_c_MouseUp();
    EXPECT_NEAR(Twips::left(c.imgSplitter_c), 2000, Twips::perPixel);
    EXPECT_NEAR(Twips::left(c.PicRpt), 2000 + Twips::width(c.imgSplitter_c), Twips::perPixel);

    // Without the side bar the work panel starts where the side bar did.
    window().Button21_Click();
    EXPECT_FALSE(c.navPanel->isVisible());
    EXPECT_EQ(c.pnlMain->x(), c.navPanel->x());
    window().Button21_Click();
    EXPECT_TRUE(c.navPanel->isVisible());
    EXPECT_GT(c.pnlMain->x(), c.navPanel->x() + c.navPanel->width());
}

GD_INSTANTIATE_DB_TEST(LoadTest);

} // namespace
