/*
 * Opens the plug-in windows through their menu items and checks what they list, save and report.
 * Each handler given to onModal works its window while the click that opened it is still running,
 * and copies titles, row counts or prompts into locals of the test, which are checked once the
 * click has returned. The run window hook and the program folder are state shared beyond a single
 * test, so both are put back after use.
 */
#include "ClickThroughFixture.h"

#include "Button2.h"
#include "ClassRegistry.h"
#include "MainWindowStartup.h"
#include "MenuPrograms.h"
#include "PopupMenu.h"
#include "MainControls.h"
#include "dLinkLabel.h"
#include "frmMain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString RunnerMenu = QStringLiteral("990101");  // 外接程序

// The plug-in management as a clerk of the demonstration set reaches it: the window menu's plug-in
// manager, text-message channel manager (the set sends text messages) and options, and the add-on
// runner of the 系统工具 menu.
class PluginClickThroughTest : public ClickThroughFixture
{
protected:
    void SetUp() override
    {
        ClickThroughFixture::SetUp();
        installPluginRunWindow();
    }
    void TearDown() override
    {
        // The hook is static on frmMain and would stay installed for tests of other fixtures.
        frmMain::setPluginRunWindow({});
        ClickThroughFixture::TearDown();
    }

    // Gives the item only when it can be clicked, otherwise null with a failure recorded. It uses
    // EXPECT because ASSERT cannot be used in a function that returns a value, so callers have to
    // check for null themselves.
    QAction* windowItem(const QString& key)
    {
        PopupMenu* menu = window().menu();
        QAction* item = menu ? findItem(menu->menu(), key) : nullptr;
        EXPECT_TRUE(item && item->isVisible() && item->isEnabled()) << key.toStdString() << " is not offered";
        return item && item->isVisible() && item->isEnabled() ? item : nullptr;
    }
};

TEST_P(PluginClickThroughTest, WindowMenuOpensTheManagers)
{
    for (const char* name : {"frmPluginManager", "frmPluginSMS"}) {
        SCOPED_TRACE(name);
        const bool channels = QLatin1String(name) == QLatin1String("frmPluginSMS");
        QAction* item = windowItem(channels ? QStringLiteral("mnuWindowsSmsManager") : QStringLiteral("mnuWindowsPluginManager"));
        ASSERT_TRUE(item);
        QString title;
        // Starting at -1 tells an empty list from a handler that never ran: 0 rows passes the
        // check below, -1 does not.
        int rows = -1;
        dialogs().onModal([&](QWidget* manager) {
            title = manager->windowTitle();
            rows = manager->findChild<QTreeWidget*>(QStringLiteral("lvPlugin"))->topLevelItemCount();
            manager->findChild<Button2*>(QStringLiteral("CmdCancel"))->click();
        });
        const Outcome opened = click(item->text(), [&] { item->trigger(); });
        EXPECT_EQ(opened.modals, QStringList{QString::fromLatin1(name)});
        EXPECT_EQ(title, channels ? QStringLiteral("短信发送服务管理器") : QStringLiteral("外接插件管理器"));
        EXPECT_GE(rows, 0);
    }
    QAction* options = windowItem(QStringLiteral("mnuWindowsOptional"));
    ASSERT_TRUE(options);
    const Outcome shown = click(options->text(), [&] { options->trigger(); });
    // Either a window or a message box is enough here; the check fails only when the click
    // produced neither.
    EXPECT_FALSE(shown.modals.isEmpty() && shown.boxes.isEmpty()) << "选项 showed nothing";
}

// A plug-in folder holding a file that is no library after a plug-in: the list stops there, the
// log writer shows why, and a save is refused in words instead of writing a list cut short.
TEST_P(PluginClickThroughTest, AnUnreadablePluginIsShownAndItsListNotSaved)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("plugin")));
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("classes.d")));
    // By name this library comes before libzzz_broken.so, so a reading in name order has listed
    // the probes before it meets the broken file.
    ASSERT_TRUE(QFile::copy(QStringLiteral(GD_TEST_PLUGINPROBES), folder.filePath(QStringLiteral("plugin/libaaa_probes.so"))));
    QFile fragment(folder.filePath(QStringLiteral("classes.d/pluginprobes.reg")));
    ASSERT_TRUE(fragment.open(QIODevice::WriteOnly));
    fragment.write("REGEDIT4\n\n");
    // Four classes are registered for the one library, which is where the four rows expected below
    // come from.
    for (const char* probe : {"RunPointPlugin", "SilentPlugin", "PrintFunction", "PluginAndFunction"})
        fragment.write("[HKEY_CLASSES_ROOT\\pluginprobes." + QByteArray(probe) + "]\n\"Library\"=\"plugin/libaaa_probes.so\"\n\n");
    // Closing flushes what was written, so the whole fragment is on disk before the manager is
    // opened.
    fragment.close();
    QFile broken(folder.filePath(QStringLiteral("plugin/libzzz_broken.so")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a library");
    broken.close();

    // The registry is a single shared instance, so its folder is remembered here and restored
    // after the click.
    const QString programFolder = ClassRegistry::instance().programFolder();
    ClassRegistry::instance().setProgramFolder(folder.path());
    QAction* item = windowItem(QStringLiteral("mnuWindowsPluginManager"));
    int rows = -1;
    dialogs().onModal([&](QWidget* manager) {
        rows = manager->findChild<QTreeWidget*>(QStringLiteral("lvPlugin"))->topLevelItemCount();
        manager->findChild<Button2*>(QStringLiteral("CmdOK"))->click();
    });
    // A missing item gives an empty outcome instead of ending the test here. The ASSERT on it
    // waits until the folder is restored, since returning earlier would leave the registry
    // pointing at a temporary folder that is deleted with the test.
    const Outcome opened = item ? click(item->text(), [&] { item->trigger(); }) : Outcome{};
    ClassRegistry::instance().setProgramFolder(programFolder);
    ASSERT_TRUE(item);
    EXPECT_EQ(rows, 4);
    EXPECT_FALSE(opened.logged.isEmpty()) << "the unreadable file was not logged";
    const QString refusal = QStringLiteral("读取插件文件libzzz_broken.so时出错，列表不完整，保存会丢掉其后的插件，未保存！\n原因：");
    EXPECT_EQ(opened.boxes.filter(refusal).size(), 1) << joined(opened);
    // value(0) yields an empty string when no box matched, so the check then fails without reading
    // past the list.
    EXPECT_TRUE(opened.boxes.filter(refusal).value(0).endsWith(QStringLiteral("libzzz_broken.so：它不是共享库")))
        << joined(opened);
}

// A channel's settings window answers the same whether the clerk saved in it or closed it: the
// channel manager says "配置完成" only when the channel's settings were saved.
TEST_P(PluginClickThroughTest, AChannelIsConfiguredOnlyWhenItsSettingsWereSaved)
{
    QAction* item = windowItem(QStringLiteral("mnuWindowsSmsManager"));
    ASSERT_TRUE(item);
    QString channel;
    QStringList prompts;  // the status line after each configuring
    dialogs().onModal([&](QWidget* manager) {
        auto* list = manager->findChild<QTreeWidget*>(QStringLiteral("lvPlugin"));
        // With no channel to configure the manager is just closed. The channel name then stays
        // empty, and the ASSERT after the click reports it.
        if (!list || list->topLevelItemCount() == 0)
            return manager->findChild<Button2*>(QStringLiteral("CmdCancel"))->click();
        list->setCurrentItem(list->topLevelItem(0));
        channel = list->topLevelItem(0)->text(0);
        // Registers a second handler from inside the manager's own, because the settings window
        // opens on top of the manager. Both passes end with cmdClose, so the only difference
        // between them is what inSettings does before it.
        auto configure = [&](const std::function<void(QWidget*)>& inSettings) {
            dialogs().onModal([&](QWidget* settings) {
                inSettings(settings);
                settings->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
            });
            manager->findChild<Button2*>(QStringLiteral("CmdConfig"))->click();
            // Read after each pass, before the next one can change the line.
            prompts.append(window().controls().lnkMessage->Caption());
        };
        // The pass without a save comes first, so a 配置完成 left over from the saving pass cannot be
        // mistaken for its answer.
        configure([](QWidget*) {});
        configure([](QWidget* settings) {
            const std::pair<const char*, const char*> boxes[] = {{"txt(0)", "sn001"}, {"txt(1)", "secret"}, {"txt(3)", "修理厂"}};
            for (const auto& [name, text] : boxes)
                settings->findChild<QLineEdit*>(QLatin1String(name))->setText(QString::fromUtf8(text));
            settings->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
        });
        manager->findChild<Button2*>(QStringLiteral("CmdCancel"))->click();
    });
    const Outcome opened = click(item->text(), [&] { item->trigger(); });
    ASSERT_FALSE(channel.isEmpty()) << "no channel is listed";
    // Two prompts show that both passes ran; the at() calls below rely on that size.
    ASSERT_EQ(prompts.size(), 2);
    EXPECT_FALSE(prompts.at(0).contains(QStringLiteral("配置完成"))) << prompts.at(0).toStdString();
    EXPECT_TRUE(prompts.at(1).endsWith(channel + QStringLiteral("配置完成"))) << prompts.at(1).toStdString();
    EXPECT_TRUE(opened.boxes.contains(QStringLiteral("保存参数成功！"))) << joined(opened);
}

TEST_P(PluginClickThroughTest, TheAddOnRunnerOpensFromItsMenuItem)
{
    PopupMenu* menu = window().menu();
    QAction* item = menu ? findItem(menu->menu(), RunnerMenu) : nullptr;
    ASSERT_TRUE(item && item->isEnabled()) << "外接程序 is not offered in the menu bar";
    int rows = -1;
    dialogs().onModal([&](QWidget* runner) {
        rows = runner->findChild<QTreeWidget*>(QStringLiteral("LV"))->topLevelItemCount();
        // Configure and run the first add-on if there is one; without a row both do nothing.
        runner->findChild<Button2*>(QStringLiteral("Cmd(0)"))->click();
        runner->findChild<Button2*>(QStringLiteral("Cmd(2)"))->click();
    });
    const Outcome opened = click(item->text(), [&] { item->trigger(); });
    // Only the first window is compared, so windows opened by configuring or running an add-on do
    // not fail the test.
    EXPECT_EQ(opened.modals.value(0), QStringLiteral("frmPluginRun"));
    // The shop-settings add-on the build lays into the plugin folder is listed.
    const bool addon = QFile::exists(ClassRegistry::instance().pluginFolder() + QStringLiteral("/libaddonconfig.so"));
    // With the library present at least one row is required. Without it 0 is enough, and the
    // initial -1 still fails if the runner never opened.
    EXPECT_GE(rows, addon ? 1 : 0);
}

// The parameters are those of the runner's menu item, and all four tests run with them, including
// the three that go through the window menu.
GD_INSTANTIATE_CLICKTHROUGH(Plugins, PluginClickThroughTest, MenuPrograms::parameters(RunnerMenu));

} // namespace
