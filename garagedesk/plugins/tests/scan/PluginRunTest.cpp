#include "PluginFolderFixture.h"

#include "AppSettings.h"
#include "Button2.h"
#include "LogLevel.h"
#include "ProbeJournal.h"
#include "frmPluginRun.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace {


class PluginRunTest : public PluginFolderFixture
{
protected:
    std::unique_ptr<frmPluginRun> open()
    {
        auto window = std::make_unique<frmPluginRun>(&m_system);
        window->setPrompt([this](const QString& text, int) { prompts.append(text); });
        window->Ux_Init(100027, QStringLiteral("外接程序"));
        return window;
    }

    void press(frmPluginRun& window, int index)
    {
        window.findChild<Button2*>(QStringLiteral("Cmd(%1)").arg(index))->click();
    }

    static QString cell(frmPluginRun& window, int column) { return window.list()->topLevelItem(0)->text(column); }
};

// An add-on is listed with its developer (the shop's caption when one is set), and with whether
// the registry knows it: one it does not know is made from its file.
TEST_F(PluginRunTest, ListsTheAddOnsWithTheirDeveloperAndRegistration)
{
    struct Case
    {
        const char* name;
        QString caption;
        bool registered;
        QString author;
    };
    const QList<Case> cases = {
        {"registered, no caption", {}, true, QStringLiteral("探针作者")},
        {"caption set", QStringLiteral("某某修理厂"), true, QStringLiteral("某某修理厂")},
        {"not registered", {}, false, QStringLiteral("探针作者")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        placePlain(QStringLiteral("libaaa_plain.so"));
        placeProbes(probesFile);
        if (!c.registered)
            unregister(QStringLiteral("pluginprobes.ProbeAddon"));
        m_system.AppSettings()->setItem(QStringLiteral("application.caption"), c.caption);
        auto window = open();
        ASSERT_EQ(window->list()->topLevelItemCount(), 1);
        EXPECT_EQ(cell(*window, frmPluginRun::ColText), QStringLiteral("测试外接程序"));
        EXPECT_EQ(cell(*window, frmPluginRun::ColAuthor), c.author);
        EXPECT_EQ(cell(*window, frmPluginRun::ColFileName), QStringLiteral("plugin/") + probesFile);
        EXPECT_EQ(cell(*window, frmPluginRun::ColClassName), QStringLiteral("pluginprobes.ProbeAddon"));
        EXPECT_EQ(cell(*window, frmPluginRun::ColPath), m_folder->filePath(QStringLiteral("plugin/") + probesFile));
        EXPECT_EQ(cell(*window, frmPluginRun::ColName), QStringLiteral("ProbeAddon"));
        EXPECT_EQ(cell(*window, frmPluginRun::ColReg), c.registered ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(window->findChild<QPlainTextEdit*>(QStringLiteral("txtDescription"))->toPlainText(),
                  QStringLiteral("测试外接程序的说明"));
        EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("lblAuthor"))->text(), c.author);
        EXPECT_EQ(ProbeJournal::lines(), (QStringList{QStringLiteral("ProbeAddon.Init"), QStringLiteral("ProbeAddon.Clear")}));

        // Configured and run from the file or by identifier alike.
        ProbeJournal::clear();
        press(*window, 0);
        press(*window, 1);
        EXPECT_EQ(ProbeJournal::lines(),
                  (QStringList{QStringLiteral("ProbeAddon.Init"), QStringLiteral("ProbeAddon.Configure"),
                               QStringLiteral("ProbeAddon.Clear"), QStringLiteral("ProbeAddon.Init"),
                               QStringLiteral("ProbeAddon.Action"), QStringLiteral("ProbeAddon.Clear")}));
        EXPECT_EQ(prompts, QStringList{QStringLiteral("测试外接程序配置完成")});
    }
}

// An add-on whose Init refuses is still configured and run; its own error text after Configure is a
// notice in the log instead of "配置完成".
TEST_F(PluginRunTest, InitRefusedStillConfiguresAndRuns)
{
    placeProbes(probesFile);
    auto window = open();
    ProbeJournal::clear();
    ProbeJournal::set(ProbeJournal::initSwitch, QStringLiteral("false"));
    ProbeJournal::set(ProbeJournal::errorSwitch, QStringLiteral("请先设置"));
    press(*window, 0);
    window->LV_DblClick();
    EXPECT_EQ(ProbeJournal::lines(),
              (QStringList{QStringLiteral("ProbeAddon.Init"), QStringLiteral("ProbeAddon.Configure"),
                           QStringLiteral("ProbeAddon.Clear"), QStringLiteral("ProbeAddon.Init"),
                           QStringLiteral("ProbeAddon.Action"), QStringLiteral("ProbeAddon.Clear")}));
    EXPECT_TRUE(prompts.isEmpty());
    EXPECT_EQ(logged, QStringList{QStringLiteral("2:请先设置")});
}

// An add-on that can no longer be made is a failure of the configuring or the run, logged under
// the name of what could not be made; "配置完成" is not shown for it.
TEST_F(PluginRunTest, AnAddOnThatCannotBeMadeIsAFailureNotConfigured)
{
    struct Case
    {
        const char* name;
        bool registered;
        QString failedName;  // column 3 (identifier) or 4 (path)
    };
    const QList<Case> cases = {
        {"registered", true, QStringLiteral("pluginprobes.ProbeAddon")},
        {"from its file", false, QStringLiteral("PATH")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        placeProbes(probesFile);
        if (!c.registered)
            unregister(QStringLiteral("pluginprobes.ProbeAddon"));
        auto window = open();
        ASSERT_EQ(window->list()->topLevelItemCount(), 1);
        const QString path = cell(*window, frmPluginRun::ColPath);
        // The row now names a class the registry withdrew and a file of no library.
        window->list()->topLevelItem(0)->setText(frmPluginRun::ColClassName, QStringLiteral("pluginprobes.Gone"));
        window->list()->topLevelItem(0)->setText(frmPluginRun::ColName, QStringLiteral("Gone"));
        logged.clear();
        press(*window, 0);
        press(*window, 1);
        const QString name = c.failedName == QLatin1String("PATH") ? path : QStringLiteral("pluginprobes.Gone");
        ASSERT_EQ(logged.size(), 2);
        EXPECT_TRUE(logged[0].startsWith(QStringLiteral("4:配置") + name + QStringLiteral("时发生错误，"))) << logged[0].toStdString();
        EXPECT_TRUE(logged[1].startsWith(QStringLiteral("4:运行") + name + QStringLiteral("时发生错误，"))) << logged[1].toStdString();
        EXPECT_TRUE(prompts.isEmpty()) << prompts.join(QLatin1Char(',')).toStdString();
    }
}

TEST_F(PluginRunTest, AnUnreadableFileStopsTheListAndClosingIsRecorded)
{
    placeBroken(QStringLiteral("libaaa_broken.so"));
    placeProbes(probesFile);
    auto window = open();
    EXPECT_EQ(window->list()->topLevelItemCount(), 0);
    ASSERT_EQ(loggedAt(LogLevelError).size(), 1);
    EXPECT_TRUE(loggedAt(LogLevelError).first().startsWith(QStringLiteral("LoadPlugin:libaaa_broken.so文件")));
    press(*window, 0);  // no row: nothing happens
    press(*window, 1);
    EXPECT_TRUE(ProbeJournal::lines().isEmpty());
    press(*window, 2);
    EXPECT_EQ(prompts, QStringList{QString()});
    EXPECT_EQ(actions, QStringList{QStringLiteral("100027:退出[外接程序]")});
}

} // namespace
