#include "NavFixture.h"

#include "AccountSet.h"
#include "AppSettings.h"
#include "LogBoxes.h"
#include "LogSettings.h"
#include "LogWriter.h"
#include "ScriptedDialogs.h"
#include "Logging.h"
#include "MenuExec.h"
#include "NavTreeView.h"
#include "Pilot_S.h"
#include "SetMemory.h"
#include "UserSettings.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QStringEncoder>
#include <QTemporaryDir>

// The recent-documents and favourites roots of the tree and their files.
class RecentFavouritesTest : public NavFixture
{
protected:
    void SetUp() override
    {
        NavFixture::SetUp();
        if (HasFatalFailure())
            return;
        openAs(true);
        host().activate(QStringLiteral("维修管理"));
    }
    void TearDown() override
    {
        MenuExec::setHook({});
        NavFixture::TearDown();
    }
    NavTreeView& tree() { return *static_cast<NavTreeView*>(nav().tvTreeView()); }
    QStringList children(const QString& rootKey)
    {
        QStringList keys;
        QTreeWidgetItem* root = tree().node(rootKey);
        for (int i = 0; root && i < root->childCount(); ++i)
            keys << NavTreeView::keyOf(root->child(i)).mid(4) + QLatin1Char('=') + root->child(i)->text(0);
        return keys;
    }
    void open(const QString& code)
    {
        bool inWindow = false;
        host().OpenMenu(code, inWindow, true);
    }
    QString modeFile(const QString& name) { return QDir(tempPath()).filePath(QStringLiteral("mode/") + name); }
    // The recent lists of the open account set.
    QString setFile(const QString& name) { return modeFile(system().AccountSet()->LocalKey() + u'/' + name); }
    QByteArray fileBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The next popup chooses the entry with this text; records whether it was enabled.
    void choose(const QString& text, bool* enabled = nullptr)
    {
        MenuExec::setHook([text, enabled](QMenu& menu, const QPoint&) -> QAction* {
            for (QAction* action : menu.actions()) {
                if (action->text() == text) {
                    if (enabled)
                        *enabled = action->isEnabled();
                    return action->isEnabled() ? action : nullptr;
                }
            }
            return nullptr;
        });
    }
    void dropPilot(const QString& code, const QString& caption)
    {
        Pilot_S pilot;
        pilot.setObjectName(QStringLiteral("jqPilot(1)"));
        pilot.setTag(code);
        pilot.setCaption(caption);
        emit tree().ControlDropped(&pilot);
    }
    void rightClick(const QString& key)
    {
        tree().setCurrentItem(tree().node(key));
        emit tree().RightButtonUp(QPoint(5, 5));
    }
};

TEST_P(RecentFavouritesTest, RecentListKeepsTheLastFiveOfEachGroup)
{
    for (const char* code : {"100101", "100102", "100201", "100401", "100402", "100404"})
        open(QLatin1String(code));
    EXPECT_EQ(children("TRec"), (QStringList{"100404=外部命令", "100402=结算报表", "100401=维修报表",
                                             "100201=车辆档案", "100102=车辆结算"}));
    open("100201");  // opened again: to the top
    EXPECT_EQ(children("TRec").first(), QStringLiteral("100201=车辆档案"));

    // Opening from the recent root leaves its order alone.
    tree().setCurrentItem(tree().node("TRec100102"));
    emit tree().itemDoubleClicked(tree().currentItem(), 0);
    EXPECT_EQ(host().opened.back().code, QStringLiteral("100102"));
    EXPECT_FALSE(host().opened.back().refreshRecent);
    EXPECT_EQ(children("TRec").first(), QStringLiteral("100201=车辆档案"));
    // A single click on an entry opens nothing.
    const size_t before = host().opened.size();
    emit tree().itemClicked(tree().node("TRec100102"), 0);
    EXPECT_EQ(host().opened.size(), before);

    host().recent.RemoveItem(1);
    nav().ResetRecent();
    const QStringList kept = children("TRec");
    EXPECT_EQ(kept.size(), 4);

    // Another group has its own, empty list; the first group's list went to its file.
    host().activate(QStringLiteral("工具管理"));
    EXPECT_TRUE(children("TRec").isEmpty());
    EXPECT_TRUE(tree().node("TRec")->isExpanded());
    EXPECT_TRUE(QFile::exists(setFile(QStringLiteral("维修管理.mod"))));
    EXPECT_FALSE(QFile::exists(setFile(QStringLiteral("工具管理.mod"))));
    host().activate(QStringLiteral("维修管理"));
    EXPECT_EQ(children("TRec"), kept);
}

// The documents opened in one account set are not offered in another that the workstation opens
// (the demonstration's, then a shop's), and each set finds its own list again.
TEST_P(RecentFavouritesTest, EachSetKeepsItsOwnRecentDocuments)
{
    open("100101");
    open("100201");
    const QStringList opened = children("TRec");
    ASSERT_EQ(opened.size(), 2);

    TestDatabase shop(backend(), contents());
    ASSERT_TRUE(shop.isReady()) << shop.error().toStdString();
    ASSERT_TRUE(giveOwnIdentity(shop.db()));
    system().AccountSet()->setDatabase(&shop.db());
    host().activate(QStringLiteral("工具管理"));
    host().activate(QStringLiteral("维修管理"));
    EXPECT_TRUE(children("TRec").isEmpty());
    open("100102");
    host().activate(QStringLiteral("工具管理"));

    system().AccountSet()->setDatabase(&db());
    host().activate(QStringLiteral("维修管理"));
    EXPECT_EQ(children("TRec"), opened);
}

// The lists earlier builds kept are carried to the set at the start: one kept beside the
// favourites (in the old code page) by a build that knew no set, for the set ZT named, and one kept
// under the set's place. A group whose list the set has already keeps it; the favourites stay.
TEST_P(RecentFavouritesTest, RecentListsOfEarlierBuildsAreOfferedByTheirSet)
{
    ASSERT_TRUE(madeBeforeItsIdentity(db()));
    const QString app = QStringLiteral("nav-test");
    system().AppSettings()->setItem(QStringLiteral("application.appname"), app);
    ASSERT_TRUE(system().AccountSet()->Load(QStringLiteral("001")));
    UserSettings::SaveSetting(app, QStringLiteral("main"), QStringLiteral("ZT"), QStringLiteral("001"));
    QStringEncoder gbk("GB18030");
    writeFile(modeFile(QStringLiteral("工具管理.mod")), gbk.encode(QStringLiteral("// 最近\r\nnam=工具借用\r\ndat=200101\r\n")));
    writeFile(modeFile(QStringLiteral("维修管理.mod")), "nam=older\r\ndat=100102\r\n");
    writeFile(modeFile(system().AccountSet()->PlaceKey() + QStringLiteral("/维修管理.mod")),
              "nam=维修委托\r\ndat=100101\r\n");
    writeFile(modeFile(QStringLiteral("Fav.fav")), "nam=维修委托\r\ndat=TFav100101\r\n");

    SetMemory::claimUnkeyed(system(), db(), QString(), 1);
    SetMemory::carryToSet(system());
    host().activate(QStringLiteral("工具管理"));
    EXPECT_EQ(children("TRec"), QStringList{QStringLiteral("200101=工具借用")});
    host().activate(QStringLiteral("维修管理"));
    EXPECT_EQ(children("TRec"), QStringList{QStringLiteral("100101=维修委托")});
    EXPECT_EQ(children("TFav"), QStringList{QStringLiteral("100101=维修委托")});
    QStringList left = QDir(modeFile(QString())).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    left.sort();
    QStringList kept{QStringLiteral("Fav.fav"), system().AccountSet()->LocalKey()};
    kept.sort();
    EXPECT_EQ(left, kept);
    // A group caption is reduced to a plain file name inside the set's folder.
    EXPECT_EQ(nav().RecentFileName(QStringLiteral("../../x")), setFile(QStringLiteral("x.mod")));
}

TEST_P(RecentFavouritesTest, FavouritesAreAddedRemovedAndKept)
{
    dropPilot("100101", "维修委托");
    dropPilot("100401", "报表, \"月\"");
    dropPilot("100101", "另一个名字");  // already a favourite: nothing changes
    dropPilot("", "没有代码");
    EXPECT_EQ(children("TFav"), (QStringList{"100101=维修委托", "100401=报表, \"月\""}));
    EXPECT_EQ(fileBytes(modeFile("Fav.fav")),
              QStringLiteral("nam=维修委托\r\ndat=TFav100101\r\nnam=报表, \"月\"\r\ndat=TFav100401\r\n").toUtf8());

    // A double click opens a favourite without touching the recent list.
    tree().setCurrentItem(tree().node("TFav100401"));
    emit tree().itemDoubleClicked(tree().currentItem(), 0);
    EXPECT_EQ(host().opened.back().code, QStringLiteral("100401"));
    EXPECT_FALSE(host().opened.back().refreshRecent);

    // On the root only clearing is offered.
    bool enabled = true;
    choose(QStringLiteral("删除收藏"), &enabled);
    rightClick("TFav");
    EXPECT_FALSE(enabled);
    EXPECT_EQ(children("TFav").size(), 2);

    // A removal is saved: the next build of the tree does not bring the entry back.
    choose(QStringLiteral("删除收藏"));
    rightClick("TFav100101");
    EXPECT_EQ(children("TFav"), QStringList{"100401=报表, \"月\""});
    host().activate(QStringLiteral("工具管理"));
    EXPECT_EQ(children("TFav"), QStringList{"100401=报表, \"月\""});

    choose(QStringLiteral("清空收藏夹"));
    rightClick("TFav");
    EXPECT_TRUE(children("TFav").isEmpty());
    host().activate(QStringLiteral("维修管理"));
    EXPECT_TRUE(children("TFav").isEmpty());
}

TEST_P(RecentFavouritesTest, FavouritesFileOfAnOlderInstallation)
{
    QStringEncoder gbk("GB18030");
    writeFile(modeFile("Fav.fav"), gbk.encode(QStringLiteral("nam=维修委托\r\ndat=TFav100101\r\n// x\r\n"
                                                             "dat=TFav100102\r\nnam=坏行\r\nbroken\r\ndat=TFav9\r\n")));
    host().activate(QStringLiteral("工具管理"));
    // A "dat=" line without its own "nam=" takes the pending name; a foreign line ends the reading.
    EXPECT_EQ(children("TFav"), (QStringList{"100101=维修委托", "100102=维修委托"}));
    EXPECT_FALSE(tree().node("TFav")->isExpanded());
}

TEST_P(RecentFavouritesTest, RootsThatCannotLoadAreLogged)
{
    QTemporaryDir logs;
    LogSettings settings;
    settings.setApplication(QStringLiteral("nav"));
    LogWriter writer;
    ASSERT_TRUE(writer.Init(logs.path(), settings));
    Logging::install(&writer);
    LogBoxes::install();  // as the program does: the writer shows the errors too
    ScriptedDialogs dialogs;

    // A favourites file that cannot be read leaves the root empty.
    QDir().mkpath(modeFile(QStringLiteral("Fav.fav")));
    host().activate(QStringLiteral("工具管理"));
    const bool favRoot = tree().node(QStringLiteral("TFav")) != nullptr;
    const QStringList favourites = children(QStringLiteral("TFav"));

    // A menu group bearing the recent root's key ends the build before the favourites.
    exec(QStringLiteral("INSERT INTO xt_menu (menucode, menuname, parent, menuorder, menulevel, systemcode, menuIsmx,"
                        " progID) VALUES ('TRec', '怪组', '20', 9, 2, 'EQ', 0, 0),"
                        " ('TRec01', '工具归还', 'TRec', 1, 3, 'EQ', 1, 300001)"));
    host().activate(QStringLiteral("工具管理"));
    const bool favAfterClash = tree().node(QStringLiteral("TFav")) != nullptr;
    LogBoxes::uninstall();
    Logging::uninstall();

    EXPECT_TRUE(favRoot);
    EXPECT_TRUE(favourites.isEmpty());
    EXPECT_FALSE(favAfterClash);
    QFile file(writer.fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(log.contains(QStringLiteral("加载时出错:"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("调试:")));
    EXPECT_TRUE(log.contains(QStringLiteral("加载菜单树时出错，原因：")));
    EXPECT_EQ(dialogs.texts().filter(QStringLiteral("加载菜单树时出错，原因：")).size(), 1) << dialogs.texts().join(u'|').toStdString();
}

GD_INSTANTIATE_DB_TEST(RecentFavouritesTest);
