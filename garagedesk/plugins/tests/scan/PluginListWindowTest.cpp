#include "PluginFolderFixture.h"

#include "Button2.h"
#include "DialogService.h"
#include "FileWriteCap.h"
#include "LogLevel.h"
#include "ProbeJournal.h"
#include "XmlHelper.h"
#include "frmPluginManager.h"
#include "frmPluginSMS.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

#include <optional>

namespace {


// The entries of one list of the configuration file: "active|friendlyname|style|filename|classname".
QStringList configEntries(const QString& configFile, const QString& list, const QString& entry)
{
    XmlHelper xml;
    EXPECT_TRUE(xml.OpenFromFile(configFile));
    QStringList rows;
    const QString path = QStringLiteral("/configuration/system/%1/%2").arg(list, entry);
    for (int i = 1; i <= xml.NodeCount(path); ++i) {
        const QString at = path + QStringLiteral("[%1]").arg(i);
        QStringList cells{xml.ReadAttribute(at, QStringLiteral("active")).toString()};
        for (const char* child : {"friendlyname", "style", "filename", "classname"})
            cells.append(xml.ReadNode(at + QLatin1Char('/') + QLatin1String(child)).toString());
        rows.append(cells.join(QLatin1Char('|')));
    }
    return rows;
}

// What a row shows: "text|类型名称|加载行为|文件名|类名|类型|功能".
QStringList rowsOf(QTreeWidget* list)
{
    QStringList rows;
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < PluginListWindow::ColumnCount; ++c)
            cells.append(list->topLevelItem(r)->text(c));
        rows.append(cells.join(QLatin1Char('|')));
    }
    return rows;
}

const QByteArray markedConfig =
    "<settings><sms>x</sms></settings>"
    "<plugins><plugin active=\"加载\"><friendlyname>时间校对</friendlyname></plugin>"
    "<plugin active=\"true\"><friendlyname>无此插件</friendlyname></plugin></plugins>"
    "<functions><function active=\"TRUE\"><friendlyname>打印函数</friendlyname></function></functions>"
    "<messages><message active=\"加载\"><friendlyname>测试通道</friendlyname><style>sms</style>"
    "<filename>plugin/old.so</filename><classname>old.Channel</classname></message></messages>";

class PluginManagerTest : public PluginFolderFixture
{
protected:
    template <class Window>
    std::unique_ptr<Window> open()
    {
        auto window = std::make_unique<Window>(&m_system);
        window->setPrompt([this](const QString& text, int) { prompts.append(text); });
        return window;
    }

    void select(PluginListWindow& window, const QString& text)
    {
        const QList<QTreeWidgetItem*> found = window.list()->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        window.list()->setCurrentItem(found.first());
    }

    void clickCheck(PluginListWindow& window)
    {
        window.findChild<QCheckBox*>(QStringLiteral("Chk"))->click();
    }

    // A scan that stopped at an unreadable file after the probes lists only the `listed` rows that
    // came before, without load texts. A save would rewrite the lists from those rows alone,
    // dropping every later plug-in and switching the rest off: it is refused, and the file is left
    // as it was.
    // The unreadable file may also come first ("libaaa_…"): the list is then empty though the folder
    // is not, and a save says that the list is incomplete, not that there is nothing to save.
    template <class Window>
    void expectSaveRefusedAfterIncompleteScan(int listed, bool cutShort = false,
                                              const QString& broken = QStringLiteral("libccc_broken.so"))
    {
        placeProbes(probesFile);
        if (cutShort)
            placeCutShort(broken);
        else
            placeBroken(broken);
        writeConfig(markedConfig);
        const QByteArray before = configBytes();
        auto opened = open<Window>();
        PluginListWindow& window = *opened;
        EXPECT_FALSE(window.scanComplete());
        ASSERT_EQ(window.list()->topLevelItemCount(), listed);
        if (listed > 0) {
            EXPECT_EQ(window.list()->topLevelItem(0)->text(PluginListWindow::ColLoad), QString());
        }
        // Why, in the program's words: the file is there, it is just no whole library.
        const QString reason = QStringLiteral("无法加载组件库 %1：%2")
                                   .arg(QFileInfo(m_folder->filePath(QStringLiteral("plugin/") + broken)).canonicalFilePath(),
                                        cutShort ? QStringLiteral("文件不完整（从位置") : QStringLiteral("它不是共享库"));
        const QStringList errors = loggedAt(LogLevelError);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors.first().startsWith(QStringLiteral("LoadPlugin%1文件%2").arg(broken, reason))) << errors.first().toStdString();

        window.findChild<Button2*>(QStringLiteral("CmdOK"))->click();
        ASSERT_EQ(m_dialogs->texts().size(), 1);
        EXPECT_TRUE(m_dialogs->texts().first().startsWith(
            QStringLiteral("读取插件文件%1时出错，列表不完整，保存会丢掉其后的插件，未保存！\n原因：%2").arg(broken, reason)))
            << m_dialogs->texts().first().toStdString();
        EXPECT_EQ(m_dialogs->last().title, QStringLiteral("提示:"));
        EXPECT_TRUE(prompts.isEmpty());
        EXPECT_EQ(configBytes(), before);
    }
};

// Every class of either interface is a row; the configuration file gives only the load texts, by
// friendly name, and a plug-in of style 0 is neither listed nor handed the system.
TEST_F(PluginManagerTest, ListsTheFolderWithTheLoadTextsOfTheConfiguration)
{
    placePlain(QStringLiteral("libaaa_plain.so"));
    placeProbes(probesFile);
    writeConfig(markedConfig);
    auto window = open<frmPluginManager>();
    const QString path = QStringLiteral("plugin/") + probesFile;
    EXPECT_EQ(rowsOf(window->list()),
              (QStringList{QStringLiteral("时间校对|启动插件|加载|%1|pluginprobes.RunPointPlugin|101|_IPlugUI").arg(path),
                           QStringLiteral("打印函数|自定义打印函数|TRUE|%1|pluginprobes.PrintFunction|1001|_IUserFuncUI").arg(path),
                           QStringLiteral("双重插件|登录插件||%1|pluginprobes.PluginAndFunction|302|_IPlugUI").arg(path),
                           QStringLiteral("双重插件|自定义函数||%1|pluginprobes.PluginAndFunction|7|_IUserFuncUI").arg(path)}));
    EXPECT_FALSE(ProbeJournal::lines().contains(QStringLiteral("SilentPlugin.System")));
    EXPECT_TRUE(ProbeJournal::lines().contains(QStringLiteral("PrintFunction.Init(0,0)")));
    EXPECT_TRUE(window->scanComplete());
    EXPECT_TRUE(logged.isEmpty()) << logged.join(QLatin1Char('\n')).toStdString();
    // The first row is selected and shown.
    EXPECT_EQ(window->findChild<QPlainTextEdit*>(QStringLiteral("TxtDescription"))->toPlainText(),
              QStringLiteral("时间校对的说明"));
    EXPECT_TRUE(window->findChild<QCheckBox*>(QStringLiteral("Chk"))->isChecked());
}

// A save rewrites both lists whole from the rows: a loaded plug-in is written "true" (the only text
// the run-point reader starts), a loaded function keeps its text, an entry without a row is gone,
// and the text-message list is left as it was.
TEST_F(PluginManagerTest, SaveWritesEveryRowIntoItsList)
{
    placeProbes(probesFile);
    writeConfig(markedConfig);
    auto window = open<frmPluginManager>();
    select(*window, QStringLiteral("双重插件"));  // the plug-in row of the class: switched on
    clickCheck(*window);
    EXPECT_EQ(window->list()->currentItem()->text(PluginListWindow::ColLoad), QStringLiteral("true"));
    window->list()->setCurrentItem(window->list()->topLevelItem(3));  // its function row: on, off, on
    for (int i = 0; i < 3; ++i)
        clickCheck(*window);
    EXPECT_EQ(window->list()->currentItem()->text(PluginListWindow::ColLoad), QStringLiteral("加载"));
    EXPECT_TRUE(window->findChild<QCheckBox*>(QStringLiteral("Chk"))->isChecked());
    select(*window, QStringLiteral("打印函数"));  // read as "TRUE": one click switches it off
    clickCheck(*window);
    EXPECT_FALSE(window->findChild<QCheckBox*>(QStringLiteral("Chk"))->isChecked());

    window->findChild<Button2*>(QStringLiteral("CmdOK"))->click();
    EXPECT_EQ(prompts, QStringList{QStringLiteral("保存成功！")});
    const QString file = m_folder->configFile();
    const QString path = QStringLiteral("plugin/") + probesFile;
    EXPECT_EQ(configEntries(file, QStringLiteral("plugins"), QStringLiteral("plugin")),
              (QStringList{QStringLiteral("true|时间校对|101|%1|pluginprobes.RunPointPlugin").arg(path),
                           QStringLiteral("true|双重插件|302|%1|pluginprobes.PluginAndFunction").arg(path)}));
    EXPECT_EQ(configEntries(file, QStringLiteral("functions"), QStringLiteral("function")),
              (QStringList{QStringLiteral("|打印函数|1001|%1|pluginprobes.PrintFunction").arg(path),
                           QStringLiteral("加载|双重插件|7|%1|pluginprobes.PluginAndFunction").arg(path)}));
    EXPECT_EQ(configEntries(file, QStringLiteral("messages"), QStringLiteral("message")),
              QStringList{QStringLiteral("加载|测试通道|sms|plugin/old.so|old.Channel")});

    // Read back as the next opening does.
    auto again = open<frmPluginManager>();
    EXPECT_EQ(again->list()->topLevelItem(0)->text(PluginListWindow::ColLoad), QStringLiteral("true"));
    EXPECT_EQ(again->list()->topLevelItem(1)->text(PluginListWindow::ColLoad), QString());
}

TEST_F(PluginManagerTest, ASaveAfterAnIncompleteScanIsRefused)
{
    // A file that is no library, and a library cut short, which the loader would map past its end.
    for (const bool cutShort : {false, true}) {
        SCOPED_TRACE(cutShort ? "cut short" : "no library");
        TearDown();
        SetUp();
        expectSaveRefusedAfterIncompleteScan<frmPluginManager>(4, cutShort);
    }
    TearDown();
    SetUp();
    expectSaveRefusedAfterIncompleteScan<frmPluginManager>(0, false, QStringLiteral("libaaa_broken.so"));
}

// A save that could not be written is reported, never shown as done.
TEST_F(PluginManagerTest, AFailedSaveIsReportedNotShownAsDone)
{
    struct Case
    {
        const char* name;
        QByteArray config;  // empty: the file is taken away before the save
        bool capWrites;
    };
    const QList<Case> cases = {
        {"the file cannot be written", "<plugins/>", true},
        {"the file has no system element", "<configuration/>", false},
        {"the file is gone", QByteArray(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        placeProbes(probesFile);
        if (c.config.startsWith("<configuration")) {
            ASSERT_TRUE(m_folder->writeConfigText(c.config));
        } else {
            writeConfig(c.config);
        }
        auto window = open<frmPluginManager>();
        if (c.config.isEmpty()) {
            ASSERT_TRUE(QFile::remove(m_folder->configFile()));
        }
        std::optional<FileWriteCap> cap;
        if (c.capWrites) {
            cap.emplace(16);
            ASSERT_TRUE(cap->active());
        }
        window->findChild<Button2*>(QStringLiteral("CmdOK"))->click();
        cap.reset();
        ASSERT_EQ(m_dialogs->texts().size(), 1);
        EXPECT_TRUE(m_dialogs->texts().first().startsWith(QStringLiteral("配置文件保存失败："))) << m_dialogs->texts().first().toStdString();
        EXPECT_FALSE(prompts.contains(QStringLiteral("保存成功！")));
    }
}

TEST_F(PluginManagerTest, AnEmptyFolderSavesNothing)
{
    writeConfig(markedConfig);
    const QByteArray before = configBytes();
    auto window = open<frmPluginManager>();
    window->findChild<Button2*>(QStringLiteral("CmdOK"))->click();
    // Said in the window, not in the main window's status line behind it.
    EXPECT_EQ(m_dialogs->texts(), QStringList{QStringLiteral("无可以保存的插件信息！")});
    EXPECT_EQ(m_dialogs->last().title, QStringLiteral("提示:"));
    EXPECT_TRUE(prompts.isEmpty());
    EXPECT_EQ(configBytes(), before);
}

// Configuring: a plug-in's own error text is a notice in the log, a fault of the plug-in a warning,
// and only a configuration without either says "配置完成"; a custom function has nothing to configure.
TEST_F(PluginManagerTest, ConfiguringReportsWhatThePluginSaid)
{
    struct Case
    {
        const char* name;
        QString row;
        QString error;
        QString fault;
        QStringList prompts;
        QStringList logged;
    };
    const QList<Case> cases = {
        {"plug-in", QStringLiteral("时间校对"), {}, {}, {QStringLiteral("时间校对配置完成")}, {}},
        {"plug-in with an error text", QStringLiteral("时间校对"), QStringLiteral("缺少参数"), {}, {},
         {QStringLiteral("2:缺少参数")}},
        {"plug-in that faults", QStringLiteral("时间校对"), {}, QStringLiteral("RunPointPlugin.Configure"), {},
         {QStringLiteral("4:配置时间校对时发生错误，probe fault")}},
        {"custom function", QStringLiteral("打印函数"), {}, {}, {QStringLiteral("打印函数无配置信息!")}, {}},
    };
    placeProbes(probesFile);
    writeConfig("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeJournal::clear();
        auto window = open<frmPluginManager>();
        prompts.clear();
        logged.clear();
        ProbeJournal::clear();
        ProbeJournal::set(ProbeJournal::errorSwitch, c.error);
        ProbeJournal::set(ProbeJournal::throwSwitch, c.fault);
        select(*window, c.row);
        window->findChild<Button2*>(QStringLiteral("CmdConfig"))->click();
        EXPECT_EQ(prompts, c.prompts);
        EXPECT_EQ(logged, c.logged);
        // A plug-in is given the system before it configures and is cleared after, unless it faulted.
        if (c.row == QStringLiteral("时间校对")) {
            QStringList expected{QStringLiteral("RunPointPlugin.System"), QStringLiteral("RunPointPlugin.Configure")};
            if (c.fault.isEmpty())
                expected.append(QStringLiteral("RunPointPlugin.Clear"));
            EXPECT_EQ(ProbeJournal::lines(), expected);
        }
    }
}

class ChannelManagerTest : public PluginManagerTest
{
};

// The channel manager lists the channels only, writes the text-message list alone with "加载" for
// the marked channels, and leaves the plug-in and function lists alone.
TEST_F(ChannelManagerTest, ListsAndSavesTheChannels)
{
    placeProbes(probesFile);
    writeConfig("<plugins><plugin active=\"true\"><friendlyname>时间校对</friendlyname></plugin></plugins>");
    auto window = open<frmPluginSMS>();
    const QString path = QStringLiteral("plugin/") + probesFile;
    EXPECT_EQ(rowsOf(window->list()),
              QStringList{QStringLiteral("测试通道|短信服务||%1|pluginprobes.ProbeChannel|sms|_ISmsUI").arg(path)});
    EXPECT_EQ(ProbeJournal::lines(),
              (QStringList{QStringLiteral("ProbeChannel.Init(100048)"), QStringLiteral("ProbeChannel.Clear")}));
    EXPECT_EQ(window->findChild<QCheckBox*>(QStringLiteral("Chk"))->text(), QStringLiteral("默认发送通道"));
    clickCheck(*window);
    window->findChild<Button2*>(QStringLiteral("CmdOK"))->click();
    EXPECT_EQ(prompts, QStringList{QStringLiteral("保存成功！")});
    const QString file = m_folder->configFile();
    EXPECT_EQ(configEntries(file, QStringLiteral("messages"), QStringLiteral("message")),
              QStringList{QStringLiteral("加载|测试通道|sms|%1|pluginprobes.ProbeChannel").arg(path)});
    EXPECT_EQ(configEntries(file, QStringLiteral("plugins"), QStringLiteral("plugin")),
              QStringList{QStringLiteral("true|时间校对|||")});

    // Configuring: the channel's settings window returns False without an error text.
    prompts.clear();
    ProbeJournal::clear();
    window->findChild<Button2*>(QStringLiteral("CmdConfig"))->click();
    EXPECT_EQ(prompts, QStringList{QStringLiteral("测试通道配置完成")});
    EXPECT_EQ(ProbeJournal::lines(), (QStringList{QStringLiteral("ProbeChannel.Init(100048)"),
                                                  QStringLiteral("ProbeChannel.Setting"), QStringLiteral("ProbeChannel.Clear")}));
}

TEST_F(ChannelManagerTest, ASaveAfterAnIncompleteScanIsRefused)
{
    expectSaveRefusedAfterIncompleteScan<frmPluginSMS>(1);
}

} // namespace
