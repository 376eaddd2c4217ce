#include "ClickThroughFixture.h"

#include "DatabaseError.h"
#include "EndedSession.h"
#include "FullDisk.h"
#include "MenuPrograms.h"
#include "PopupMenu.h"
#include "SqlCommand.h"
#include "TestDatabase.h"
#include "dLinkLabel.h"
#include "frmMain.h"
#include "jqTxt_S.h"
#include "oedit.h"
#include "print/PrintPreview.h"

#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

const QString LostDatabaseEntryMenu = QStringLiteral("020102");  // 维修委托单录入
const QString LostDatabaseListMenu = QStringLiteral("020101");   // 维修委托单
constexpr int LostDatabaseRemarkBox = 9;

// A workstation when the database goes away under it: on the server its session ends (a restart,
// a failover, an administrator), on the file database the disk under the file fails. The clerk
// reads the program's own Chinese in the frame of what was clicked, the log keeps the driver's
// words, and the next click works.
class LostDatabaseClickThroughTest : public ClickThroughFixture
{
protected:
    void SetUp() override
    {
        // The file database's connections are opened over the failing disk from the start.
        if (backend() != QLatin1String("pgsql"))
            m_disk = std::make_unique<FullDisk>();
        ClickThroughFixture::SetUp();
    }
    void TearDown() override
    {
        ClickThroughFixture::TearDown();
        m_disk.reset();
    }

    bool onServer() const { return !m_disk; }
    // The server ends the session; the file database's disk fails from its next operation of
    // that kind on.
    void goAway(FullDisk::Fault fault)
    {
        m_fault = fault;
        if (m_disk)
            m_disk->failAfter(1, fault);
        else
            ASSERT_TRUE(endServerSession(db(), testDb().settings()));
    }
    void comeBack()
    {
        if (m_disk)
            m_disk->failAfter(0, FullDisk::Fault::ReadError);
    }
    // What the clerk reads of the last goAway: SQLite takes a read the disk refused for a damaged file.
    QString words(DatabaseError::Work work) const
    {
        if (onServer())
            return DatabaseError::connectionLostText(work);
        return m_fault == FullDisk::Fault::ReadError ? DatabaseError::unreadableText(work) : DatabaseError::ioErrorText(work);
    }
    // The driver's words the log keeps behind ours.
    void expectDriverWordsLogged(const Outcome& outcome)
    {
        const QString driver = onServer()                               ? QStringLiteral("terminating connection due to administrator command")
                               : m_fault == FullDisk::Fault::ReadError ? QStringLiteral("database disk image is malformed")
                                                                       : QStringLiteral("disk I/O error");
        const QStringList kept = outcome.notices.filter(driver);
        EXPECT_EQ(kept.size(), 1) << outcome.notices.join(QLatin1Char('|')).toStdString();
        for (const QString& box : outcome.boxes)
            EXPECT_FALSE(box.contains(driver)) << box.toStdString();
    }

    Outcome chooseInMenuBar(const QString& menuCode)
    {
        QAction* item = findItem(window().menu()->menu(), menuCode);
        EXPECT_TRUE(item && item->isEnabled()) << menuCode.toStdString();
        return click(QStringLiteral("菜单栏 ") + menuCode, [&] {
            if (item)
                item->trigger();
        });
    }

    QString storedRemark() { return db().Command(QStringLiteral("SELECT 备注 FROM qxdj WHERE 单据ID=1")).Scalar().toString(); }

    std::unique_ptr<FullDisk> m_disk;
    FullDisk::Fault m_fault = FullDisk::Fault::ReadError;
};

TEST_P(LostDatabaseClickThroughTest, ASaveAndAMenuChoiceSayWhatHappenedAndTheNextClickWorks)
{
    auto* entry = qobject_cast<oedit*>(openProgram(LostDatabaseEntryMenu));
    ASSERT_TRUE(entry);
    command(entry, QStringLiteral("first"));
    ASSERT_EQ(shownId(entry, "Qx_Add"), 1);
    command(entry, QStringLiteral("edit"));
    auto* box = entry->findChild<jqTxt_S*>(QStringLiteral("jqTxt(%1)").arg(LostDatabaseRemarkBox));
    ASSERT_TRUE(box);
    box->editor()->setFocus(Qt::MouseFocusReason);
    box->editor()->selectAll();
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("服务器重启后保存"));
    QApplication::sendEvent(box->editor(), &composed);
    const QString stored = storedRemark();

    // The save: in the frame of a failed save, never a bare "错误:" box or the driver's English.
    goAway(FullDisk::Fault::WriteError);
    const Outcome failed = command(entry, QStringLiteral("save"));
    comeBack();
    EXPECT_EQ(failed.boxes, QStringList{QStringLiteral("保存时出错：") + words(DatabaseError::Work::Writing)}) << joined(failed);
    expectDriverWordsLogged(failed);
    EXPECT_EQ(storedRemark(), stored);
    const Outcome saved = command(entry, QStringLiteral("save"));
    EXPECT_TRUE(saved.boxes.isEmpty()) << joined(saved);
    EXPECT_EQ(storedRemark(), QStringLiteral("服务器重启后保存"));

    // A menu choice saved nothing: it says what happened and to choose again, which works. Its
    // first read, the check that the user may still work, shows the database's words as they are.
    if (m_disk) {
        // Another workstation's change: the file database's connection reads the file anew.
        ASSERT_EQ(testDb().openAnother()->Command(QStringLiteral("UPDATE qxdj SET 备注='另一台电脑改的' WHERE 单据ID=1")).Execute(), 1);
    }
    goAway(FullDisk::Fault::ReadError);
    const Outcome refused = chooseInMenuBar(LostDatabaseListMenu);
    comeBack();
    EXPECT_EQ(refused.boxes, QStringList{words(DatabaseError::Work::Reading)}) << joined(refused);
    expectDriverWordsLogged(refused);
    const Outcome opened = chooseInMenuBar(LostDatabaseListMenu);
    EXPECT_TRUE(opened.boxes.isEmpty()) << joined(opened);
    EXPECT_EQ(pageCount(), 2);
}

// 预览 when the database went away while the order was shown: the print writer's box tells it in
// the database's words, and nothing more, where a second box said that the print file (named with
// its path) had not been made and the status line kept that. The next 预览 shows the preview.
TEST_P(LostDatabaseClickThroughTest, APreviewSaysWhatHappenedAndTheNextOneShows)
{
    auto* entry = qobject_cast<oedit*>(openProgram(LostDatabaseEntryMenu));
    ASSERT_TRUE(entry);
    command(entry, QStringLiteral("first"));
    ASSERT_EQ(shownId(entry, "Qx_Add"), 1);
    bool previewed = false;
    auto preview = [&] {
        previewed = false;
        QAction* action = entry->action(QStringLiteral("preview"));
        EXPECT_TRUE(action && action->isEnabled());
        return click(QStringLiteral("预览"), [&] {
            if (action)
                QTest::mouseClick(entry->toolBar()->widgetForAction(action), Qt::LeftButton);
            previewed = entry->findChild<PrintPreview*>() != nullptr;
        });
    };
    const QString words = this->words(DatabaseError::Work::Reading);
    auto statusLine = [this] { return window().controls().lnkMessage->Caption(); };
    if (m_disk) {
        // Another workstation's change: the file database's connection reads the file anew.
        ASSERT_EQ(testDb().openAnother()->Command(QStringLiteral("UPDATE qxdj SET 备注='另一台电脑改的' WHERE 单据ID=1")).Execute(), 1);
    }
    goAway(FullDisk::Fault::ReadError);
    const Outcome failed = preview();
    comeBack();
    EXPECT_EQ(failed.boxes, QStringList{QStringLiteral("sfSetToPrintFile:") + words}) << joined(failed);
    EXPECT_FALSE(previewed);
    expectDriverWordsLogged(failed);
    EXPECT_TRUE(statusLine().endsWith(words)) << statusLine().toStdString();

    const Outcome shown = preview();
    EXPECT_TRUE(shown.boxes.isEmpty()) << joined(shown);
    EXPECT_TRUE(previewed) << "the second 预览 showed no preview";
    EXPECT_FALSE(statusLine().contains(words)) << statusLine().toStdString();
}

GD_INSTANTIATE_CLICKTHROUGH(Orders, LostDatabaseClickThroughTest, MenuPrograms::parameters(LostDatabaseEntryMenu));

} // namespace
