#include "QxAddFixture.h"

#include "DialogService.h"
#include "QxLines.h"

// Two windows on one repair order: the one that saves second holds what it loaded before the
// first saved, so its save is refused with nothing written, and it offers to read the order again.
// Both windows on one account set's connection (two pages of one program) and on two connections
// (two workstations).

namespace {

const QString StaleSaveChangedText =
    QStringLiteral("该单据在打开后已被其他窗口或其他用户修改，本次修改没有保存。\n是否重新读取该单据？");

class Qx_AddStaleSaveTest : public QxAddFixture
{
protected:
    void TearDown() override
    {
        closeWindows();
        QxAddFixture::TearDown();
    }

    void closeWindows()
    {
        form.reset();
        other.reset();
        otherSystem.reset();
        otherDb.reset();
    }

    // The second window: on the test's own SystemObject, or on one of its own over a second
    // connection.
    Qx_Add& openOther(qint64 id, bool ownConnection)
    {
        SystemObject* run = &system();
        if (ownConnection) {
            otherDb = testDb().openAnother();
            otherSystem = std::make_unique<SystemObject>();
            EXPECT_TRUE(otherSystem->Init(otherDb.get(), programFolder().configFile(), programFolder().path()));
            otherSystem->AppInfo()->setUserName(adminName());
            otherSystem->AppInfo()->setLoginDate(workDate());
            run = otherSystem.get();
        }
        other = std::make_unique<Qx_Add>();
        EXPECT_TRUE(other->Init(run, Program, int(id)));
        other->Refresh();
        return *other;
    }

    static jqTxt_S* remarkOf(Qx_Add& window)
    {
        return window.findChild<jqTxt_S*>(QStringLiteral("jqTxt(%1)").arg(QxBox::Remark));
    }

    QString storedRemark() { return text(QStringLiteral("SELECT 备注 FROM qxdj WHERE 单据ID=1")); }
    int storedLines() { return count(QStringLiteral("SELECT COUNT(*) FROM qxdjmx WHERE 单据ID=1")); }

    std::unique_ptr<Database> otherDb;
    std::unique_ptr<SystemObject> otherSystem;
    std::unique_ptr<Qx_Add> other;
};

TEST_P(Qx_AddStaleSaveTest, TheOlderWindowsSaveIsRefusedAndOffersToReload)
{
    for (const bool ownConnection : {false, true}) {
        SCOPED_TRACE(ownConnection ? "two connections" : "one connection");
        open(1);
        show();
        Qx_Add& newer = openOther(1, ownConnection);
        ASSERT_EQ(newer.GetID(), 1);

        // The newer window changes the remark and saves.
        const QString newerRemark = ownConnection ? QStringLiteral("另一台电脑改的") : QStringLiteral("另一个窗口改的");
        ASSERT_TRUE(newer.FileEdit());
        remarkOf(newer)->setText(newerRemark);
        ASSERT_TRUE(newer.FileSave());
        ASSERT_EQ(storedRemark(), newerRemark);
        const int lines = storedLines();

        // The older one, still showing what it loaded, adds a part and changes the remark.
        ASSERT_TRUE(form->FileEdit());
        type(QxBox::Remark, QStringLiteral("旧窗口改的"));
        typeCell(QxLines::Parts, grid(QxLines::Parts)->Rows() - 1, 1, QStringLiteral("FD001"));
        dialogs.answer(DialogService::No);
        EXPECT_FALSE(form->FileSave());
        EXPECT_EQ(dialogs.last().text, StaleSaveChangedText);
        EXPECT_EQ(dialogs.last().title, QStringLiteral("操作提示"));
        EXPECT_EQ(storedRemark(), newerRemark);
        EXPECT_EQ(storedLines(), lines);
        // No: what was typed stays, and stays unsaved.
        EXPECT_EQ(form->state(), CardForm::State::Editing);
        EXPECT_EQ(box(QxBox::Remark)->Text(), QStringLiteral("旧窗口改的"));

        // Yes: the order as it is stored now, still being edited as the editor's toolbar shows.
        dialogs.answer(DialogService::Yes);
        EXPECT_FALSE(form->FileSave());
        EXPECT_EQ(form->state(), CardForm::State::Editing);
        EXPECT_FALSE(form->IsDirty());
        EXPECT_EQ(box(QxBox::Remark)->Text(), newerRemark);
        EXPECT_EQ(storedLines(), lines);

        // Read again, it saves; now the newer window is the older one.
        type(QxBox::Remark, QStringLiteral("重新读取后改的"));
        ASSERT_TRUE(form->FileSave());
        EXPECT_EQ(storedRemark(), QStringLiteral("重新读取后改的"));
        ASSERT_TRUE(newer.FileEdit());
        remarkOf(newer)->setText(QStringLiteral("过时的"));
        dialogs.answer(DialogService::No);
        EXPECT_FALSE(newer.FileSave());
        EXPECT_EQ(dialogs.last().text, StaleSaveChangedText);
        EXPECT_EQ(storedRemark(), QStringLiteral("重新读取后改的"));
        closeWindows();
    }
}

// A window saving twice in a row is not refused by its own first save, nor is a new order.
TEST_P(Qx_AddStaleSaveTest, AWindowsOwnSavesFollowOneAnother)
{
    open(1);
    show();
    for (const char* remark : {"第一次", "第二次", "第三次"}) {
        ASSERT_TRUE(form->FileEdit());
        type(QxBox::Remark, QString::fromUtf8(remark));
        ASSERT_TRUE(form->FileSave()) << remark;
        EXPECT_EQ(storedRemark(), QString::fromUtf8(remark));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT rowver FROM qxdj WHERE 单据ID=1")), 3);
}

// An order deleted in another window since it was shown is not written back.
TEST_P(Qx_AddStaleSaveTest, AnOrderDeletedElsewhereIsNotWrittenBack)
{
    open(1);
    show();
    ASSERT_TRUE(form->FileEdit());
    type(QxBox::Remark, QStringLiteral("改过"));
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM qxdjmx WHERE 单据ID=1")));
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM qxdj WHERE 单据ID=1")));
    EXPECT_FALSE(form->FileSave());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("该单据已经不存在，请刷新单据"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdj WHERE 单据ID=1")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdjmx WHERE 单据ID=1")), 0);
}

} // namespace

GD_INSTANTIATE_DB_TEST(Qx_AddStaleSaveTest);
