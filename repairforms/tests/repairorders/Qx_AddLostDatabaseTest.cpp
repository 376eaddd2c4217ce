#include "QxAddFixture.h"

#include "DatabaseError.h"
#include "EndedSession.h"
#include "FullDisk.h"
#include "LostAtStatement.h"
#include "QxLines.h"

namespace {

using Work = DatabaseError::Work;

// A repair order when the database goes away under it: on the server its session ends (a
// restart, a failover, an administrator), on the file database the disk under the file fails.
class Qx_AddLostDatabaseTest : public OverFullDisk<QxAddFixture>
{
protected:
    // The server ends the session from a second connection; a statement of the form's own runs a
    // trigger that ends it, before the order's row is written (in the save's transaction) or at
    // the commit.
    enum class Moment { BeforeTheSave, InTheSave, AtTheCommit };
    void endSession(Moment moment)
    {
        if (moment == Moment::BeforeTheSave) {
            ASSERT_TRUE(endServerSession(db(), testDb().settings()));
            return;
        }
        m_trigger = true;
        ASSERT_TRUE(exec(QStringLiteral("CREATE FUNCTION gd_end_session() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                                        " PERFORM pg_terminate_backend(pg_backend_pid()); PERFORM pg_sleep(5); RETURN NEW; END $$")));
        ASSERT_TRUE(exec(moment == Moment::InTheSave
                             ? QStringLiteral("CREATE TRIGGER qxdj_end_session BEFORE UPDATE ON qxdj FOR EACH ROW"
                                              " EXECUTE FUNCTION gd_end_session()")
                             : QStringLiteral("CREATE CONSTRAINT TRIGGER qxdj_end_session AFTER UPDATE ON qxdj DEFERRABLE"
                                              " INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION gd_end_session()")));
    }
    void sessionAllowed()
    {
        if (std::exchange(m_trigger, false)) {
            ASSERT_TRUE(exec(QStringLiteral("DROP TRIGGER qxdj_end_session ON qxdj")));
            ASSERT_TRUE(exec(QStringLiteral("DROP FUNCTION gd_end_session()")));
        }
    }

    bool m_trigger = false;
};

// The clerk is told once, in Chinese inside the save's own words, what happened and that the change
// was not saved (or, where the server went away during the commit, that it may have been), where a
// bare "错误:" box or the driver's English was shown; the order keeps what it had, the form what
// was typed, and the next save goes through.
TEST_P(Qx_AddLostDatabaseTest, ASaveSaysInChineseThatTheDatabaseWentAwayAndTheNextSaveWorks)
{
    struct Case
    {
        Moment moment;          // the server
        FullDisk::Fault fault;  // the file database
        Work work;
    };
    const Case cases[] = {
        {Moment::BeforeTheSave, FullDisk::Fault::WriteError, Work::Writing},
        {Moment::InTheSave, FullDisk::Fault::SyncRefused, Work::Writing},
        {Moment::AtTheCommit, FullDisk::Fault::SyncRefused, Work::Committing},
    };
    open(1);
    show();
    int tried = 0;
    for (const Case& c : cases) {
        if (!isPg() && c.work == Work::Committing)
            continue;
        SCOPED_TRACE(tried);
        const QString stored = text(QStringLiteral("SELECT 备注 FROM qxdj WHERE 单据ID=1"));
        const QString typed = QStringLiteral("第%1次保存").arg(++tried);
        ASSERT_TRUE(form->FileEdit());
        type(QxBox::Remark, typed);
        host.clear();
        const qsizetype before = dialogs.shown().size();
        if (m_disk)
            m_disk->failAfter(1, c.fault);
        else
            endSession(c.moment);
        const bool saved = form->FileSave();
        if (m_disk)
            m_disk->failAfter(0, c.fault);
        else
            sessionAllowed();
        EXPECT_FALSE(saved);
        const QString words = isPg() ? DatabaseError::connectionLostText(c.work) : DatabaseError::ioErrorText(c.work);
        EXPECT_EQ(dialogs.texts().mid(before), QStringList());
        EXPECT_EQ(events("ErrMessage"), QStringList{QStringLiteral("保存时出错：") + words + QStringLiteral("|8|Qx_Add")});
        EXPECT_EQ(text(QStringLiteral("SELECT 备注 FROM qxdj WHERE 单据ID=1")), stored);
        EXPECT_EQ(box(QxBox::Remark)->Text(), typed);
        ASSERT_TRUE(form->FileSave()) << messages().toStdString() << events("ErrMessage").join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(text(QStringLiteral("SELECT 备注 FROM qxdj WHERE 单据ID=1")), typed);
    }
}

// A refresh saved nothing: the clerk reads what happened and to do it again, and it works then.
TEST_P(Qx_AddLostDatabaseTest, ARefreshSaysInChineseThatTheDatabaseWentAwayAndTheNextOneWorks)
{
    open(1);
    show();
    ASSERT_EQ(box(QxBox::Remark)->Text(), text(QStringLiteral("SELECT 备注 FROM qxdj WHERE 单据ID=1")));
    // Another workstation's change: the file database's connection reads the file anew.
    ASSERT_TRUE(testDb().openAnother()->Command(QStringLiteral("UPDATE qxdj SET 备注='另一台电脑改的' WHERE 单据ID=1")).Execute() == 1);
    host.clear();
    if (m_disk)
        m_disk->failAfter(1, FullDisk::Fault::ReadError);
    else
        endSession(Moment::BeforeTheSave);
    form->Refresh();
    if (m_disk)
        m_disk->failAfter(0, FullDisk::Fault::ReadError);
    const QString words = LostAtStatement::words(isPg(), Work::Reading);
    EXPECT_EQ(events("ErrMessage"), QStringList{words + QStringLiteral("|8|Qx_Add")});
    EXPECT_EQ(dialogs.texts(), QStringList());
    host.clear();
    form->Refresh();
    EXPECT_EQ(events("ErrMessage"), QStringList());
    EXPECT_EQ(box(QxBox::Remark)->Text(), QStringLiteral("另一台电脑改的"));
}

// A plate typed into a new order while the database is away is told as the database's trouble,
// once, and stands for no vehicle to add, where the order took it for a new vehicle without a word
// and its save would have added the plate a second time; typed again, it is the stored vehicle.
TEST_P(Qx_AddLostDatabaseTest, APlateTypedWhileTheDatabaseIsAwayIsToldAndTypedAgainIsTheStoredVehicle)
{
    open(0);
    show();
    ASSERT_TRUE(form->FileNew());
    const qsizetype before = dialogs.messageTexts().size();
    // Another workstation's change: the file database's connection reads the file anew.
    ASSERT_TRUE(testDb().openAnother()->Command(QStringLiteral("UPDATE qxdj SET 备注='另一台电脑改的' WHERE 单据ID=1")).Execute() == 1);
    if (m_disk)
        m_disk->failAfter(1, FullDisk::Fault::ReadError);
    else
        endSession(Moment::BeforeTheSave);
    type(QxBox::Plate, QStringLiteral("浙A12345"));
    if (m_disk)
        m_disk->failAfter(0, FullDisk::Fault::ReadError);
    EXPECT_EQ(dialogs.messageTexts().mid(before), QStringList{LostAtStatement::words(isPg(), Work::Reading)});
    EXPECT_FALSE(box(QxBox::Plate)->Value().isValid());
    type(QxBox::Plate, QStringLiteral("浙A12345"));
    EXPECT_EQ(dialogs.messageTexts().size(), before + 1);
    EXPECT_EQ(box(QxBox::Plate)->Value().toString(), text(QStringLiteral("SELECT ID FROM pdmcar WHERE 车牌号='浙A12345'")));
}

// A save the database stored, an audit the editor ran or a delete, whose reading back of the order
// (or of the next one) then fails, at its row or at its lines, is not told as failed: the clerk reads
// that the change was stored and that reading it again failed, where the words of the failed read
// alone said that what was just done was not done.
TEST_P(Qx_AddLostDatabaseTest, AStoredChangeWhoseReadingBackFailsIsToldAsStored)
{
    enum class Work { Save, Audit, Delete };
    // A second order to be saved and deleted, as the demonstration's only order in its first state is.
    const QString copied = QStringLiteral("progid, sign, status, smark, 车牌ID, 客户ID, 会员ID, 送修日期, 公里数, 维修类型, 送修人,"
                                          " 联系电话, 性质, 备注, 制单人, 制单日期, 审核人, 审核日期, 是否回访, 费用合计");
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxdj (单据ID, 维修单号, %1) SELECT 900, 'WX900', %1 FROM qxdj WHERE 单据ID=1").arg(copied)));
    // The statement that fails: the order's row, or its lines once the row was read.
    for (const char* read : {"SELECT * FROM (select qxdj.*", "select qxdjmx.单据明细ID"}) {
        SCOPED_TRACE(read);
        const qint64 id = scalar(QStringLiteral("SELECT MIN(单据ID) FROM qxdj WHERE progid=500005 AND smark='01'")).toLongLong();
        const QString remarkOf = QStringLiteral("SELECT 备注 FROM qxdj WHERE 单据ID=%1").arg(id);
        open(id);
        show();
        for (const Work work : {Work::Save, Work::Audit, Work::Delete}) {
            SCOPED_TRACE(int(work));
            const QString remark = work == Work::Save ? QStringLiteral("保存后读不回来") : text(remarkOf);
            if (work == Work::Save) {
                ASSERT_TRUE(form->FileEdit());
                type(QxBox::Remark, remark);
            }
            if (work == Work::Delete)
                dialogs.answer(DialogService::Yes);
            host.clear();
            const qsizetype shown = dialogs.shown().size();
            bool done = false;
            {
                LostAtStatement lost(db(), testDb().settings(), m_disk.get(), QString::fromUtf8(read));
                switch (work) {
                case Work::Save: done = form->FileSave(); break;
                // After an audit the editor has the form show the document as it now stands.
                case Work::Audit: done = (form->DoSetStatus(QStringLiteral("change"), true), true); break;
                case Work::Delete: done = form->FileDelete(); break;
                }
                EXPECT_EQ(lost.problem(), QString());
            }
            EXPECT_TRUE(done);
            if (work == Work::Delete)
                EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdj WHERE 单据ID=%1").arg(id)), 0);
            else
                EXPECT_EQ(text(remarkOf), remark);
            QStringList told = events("ErrMessage").filter(QStringLiteral("|4|"));
            told += events("ErrMessage").filter(QStringLiteral("|8|"));
            EXPECT_EQ(told, QStringList{CardForm::savedUnreadText() + QStringLiteral("|4|Qx_Add")});
            EXPECT_EQ(dialogs.texts().mid(shown), work == Work::Delete ? QStringList{QStringLiteral("是否删除当前记录")} : QStringList());
        }
    }
}

// After a save stored but not read back, 修改 reads the order again before the clerk types: the
// next save goes through, where it was refused as a change of "其他窗口或其他用户" (the form held the
// order's version from before its own save). A 修改 whose reading fails again is told in the
// reader's words and leaves the order as shown; the one after it works.
TEST_P(Qx_AddLostDatabaseTest, AnEditAfterASaveStoredButNotReadBackReadsTheOrderFirst)
{
    const QString remarkOf = QStringLiteral("SELECT 备注 FROM qxdj WHERE 单据ID=1");
    const QString orderRead = QStringLiteral("SELECT * FROM (select qxdj.*");
    open(1);
    show();
    ASSERT_TRUE(form->FileEdit());
    type(QxBox::Remark, QStringLiteral("保存后读不回来"));
    {
        LostAtStatement lost(db(), testDb().settings(), m_disk.get(), orderRead);
        ASSERT_TRUE(form->FileSave());
        EXPECT_EQ(lost.problem(), QString());
    }
    ASSERT_EQ(events("ErrMessage").filter(QStringLiteral("|4|")), QStringList{CardForm::savedUnreadText() + QStringLiteral("|4|Qx_Add")});
    // Another workstation's change since: what 修改 shows is the order as stored now.
    ASSERT_EQ(testDb().openAnother()->Command(QStringLiteral("UPDATE qxdj SET 送修人='李四', rowver=rowver+1 WHERE 单据ID=1")).Execute(), 1);
    host.clear();
    {
        LostAtStatement lost(db(), testDb().settings(), m_disk.get(), orderRead);
        EXPECT_FALSE(form->FileEdit());
        EXPECT_EQ(lost.problem(), QString());
    }
    EXPECT_EQ(events("ErrMessage"), QStringList{LostAtStatement::words(isPg(), Work::Reading) + QStringLiteral("|8|Qx_Add")});
    host.clear();
    const qsizetype shown = dialogs.shown().size();
    ASSERT_TRUE(form->FileEdit()) << messages().toStdString();
    EXPECT_EQ(box(QxBox::Remark)->Text(), QStringLiteral("保存后读不回来"));
    EXPECT_EQ(box(QxBox::Sender)->Text(), QStringLiteral("李四"));
    type(QxBox::Remark, QStringLiteral("再次保存"));
    EXPECT_TRUE(form->FileSave()) << messages().toStdString();
    EXPECT_EQ(dialogs.texts().mid(shown), QStringList());
    EXPECT_EQ(events("ErrMessage"), QStringList());
    EXPECT_EQ(text(remarkOf), QStringLiteral("再次保存"));
    EXPECT_EQ(text(QStringLiteral("SELECT 送修人 FROM qxdj WHERE 单据ID=1")), QStringLiteral("李四"));
}

// 修改 whose read of the vehicle fails leaves what the order showed as the clerk's starting point:
// the save reads the vehicle's row as it stands and writes the 车架号 the clerk typed, keeping what
// another workstation changed of another field, or refuses it naming 车架号 and what the other
// stored there where the other changed that too (the owner by name), where the save wrote no
// vehicle field and said "保存数据成功!".
TEST_P(Qx_AddLostDatabaseTest, AVehicleChangeBegunWhileTheVehicleCouldNotBeReadIsWrittenOrRefused)
{
    struct Case
    {
        const char* name;
        int box;                // what the clerk changes
        const char* typed;
        const char* elsewhere;  // another workstation's change after 修改
        const char* stored;     // 车架号|车型|往来ID after the save
        const char* refusal;    // none: saved
    };
    const Case cases[] = {
        {"no change elsewhere", QxBox::Frame, "VIN-ORDER", nullptr, "VIN-ORDER|帕萨特|1", nullptr},
        {"车型 changed elsewhere", QxBox::Frame, "VIN-ORDER", "UPDATE pdmcar SET 车型='途观' WHERE ID=1", "VIN-ORDER|途观|1",
         nullptr},
        {"车架号 changed elsewhere", QxBox::Frame, "VIN-ORDER", "UPDATE pdmcar SET 车架号='VIN-OTHER' WHERE ID=1",
         "VIN-OTHER|帕萨特|1",
         "车辆「浙A12345」的车架号已被其他窗口或其他用户修改为「VIN-OTHER」，本次修改没有保存。\n"
         "是否重新读取该车辆的资料？您修改过的车架号保留不变，再次保存时写入。"},
        {"the owner changed elsewhere", QxBox::Owner, "李娜", "UPDATE pdmcar SET 往来ID=3 WHERE ID=1",
         "LSVAA4182E2100001|帕萨特|3",
         "车辆「浙A12345」的车主已被其他窗口或其他用户修改为「城东物流有限公司」，本次修改没有保存。\n"
         "是否重新读取该车辆的资料？您修改过的车主保留不变，再次保存时写入。"},
    };
    const QString vehicleRead = QStringLiteral("select ID,车牌号,发动机号,车架号,车名,车型,往来ID from pdmcar");
    const QString remarkOf = QStringLiteral("SELECT 备注 FROM qxdj WHERE 单据ID=1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(exec(QStringLiteral("UPDATE pdmcar SET 车架号='LSVAA4182E2100001', 车型='帕萨特', 往来ID=1 WHERE ID=1")));
        const QString remark = text(remarkOf);
        open(1);
        show();
        {
            LostAtStatement lost(db(), testDb().settings(), m_disk.get(), vehicleRead);
            ASSERT_TRUE(form->FileEdit());
            EXPECT_EQ(lost.problem(), QString());
        }
        ASSERT_EQ(box(QxBox::Frame)->Text(), QStringLiteral("LSVAA4182E2100001"));
        type(c.box, QString::fromUtf8(c.typed));
        type(QxBox::Remark, QStringLiteral("改了车辆"));
        if (c.elsewhere) {
            ASSERT_EQ(testDb().openAnother()->Command(QString::fromUtf8(c.elsewhere)).Execute(), 1);
        }
        if (c.refusal)
            dialogs.answer(DialogService::No);
        host.clear();
        const qsizetype before = dialogs.shown().size();
        EXPECT_EQ(form->FileSave(), !c.refusal) << messages().toStdString();
        EXPECT_EQ(text(QStringLiteral("SELECT 车架号 || '|' || 车型 || '|' || 往来ID FROM pdmcar WHERE ID=1")),
                  QString::fromUtf8(c.stored));
        if (c.refusal) {
            EXPECT_EQ(dialogs.texts().mid(before), QStringList{QString::fromUtf8(c.refusal)});
            EXPECT_EQ(text(remarkOf), remark);
            EXPECT_EQ(box(c.box)->Text(), QString::fromUtf8(c.typed));
        } else {
            EXPECT_EQ(text(remarkOf), QStringLiteral("改了车辆"));
        }
        form.reset();
    }
}

// 审核 and 弃审 whose read of the order's state fails: the clerk reads why, once, and the form
// allows neither, where 审核 went on to the audit run and 弃审 added that the order was not
// audited. The next try is allowed.
TEST_P(Qx_AddLostDatabaseTest, AnAuditWhoseStateCannotBeReadIsNotAllowed)
{
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel);
        open(cancel ? 2 : 1);  // filled, audited
        const qsizetype before = dialogs.shown().size();
        bool allowed = true;
        {
            LostAtStatement lost(db(), testDb().settings(), m_disk.get(), QStringLiteral("SELECT smark, sign FROM qxdj"));
            allowed = cancel ? form->UnCheck(nullptr) : form->Check(nullptr);
            EXPECT_EQ(lost.problem(), QString());
        }
        EXPECT_FALSE(allowed);
        EXPECT_EQ(dialogs.texts().mid(before), QStringList{QStringLiteral("IsCheck::") + LostAtStatement::words(isPg(), Work::Reading)});
        EXPECT_TRUE(cancel ? form->UnCheck(nullptr) : form->Check(nullptr)) << messages().toStdString();
    }
}

// A repair item typed while the first look-up of the product picker on the workstation meets the
// database gone: the clerk reads why, once, where the picker stayed without its class for the rest
// of the session and every code typed was refused as a wrong one. The code typed again fills the line.
TEST_P(Qx_AddLostDatabaseTest, AnItemTypedWhileThePickerCannotBeFoundIsToldOnceAndTheNextTryWorks)
{
    open(0);
    show();
    ASSERT_TRUE(form->FileNew());
    type(QxBox::Plate, QStringLiteral("浙A12345"));
    // Message boxes alone: the vehicle's maintenance reminders come up as a window.
    const qsizetype before = dialogs.messageTexts().size();
    {
        LostAtStatement lost(db(), testDb().settings(), m_disk.get(), QStringLiteral("xt_pickers"));
        typeCell(QxLines::Items, 1, 1, QStringLiteral("JX001"));
        EXPECT_EQ(lost.problem(), QString());
    }
    EXPECT_EQ(dialogs.messageTexts().mid(before), QStringList{LostAtStatement::words(isPg(), Work::Reading)});
    EXPECT_EQ(grid(QxLines::Items)->CellValue(1, 1, false).toString(), QString());
    const qsizetype told = dialogs.messageTexts().size();
    typeCell(QxLines::Items, 1, 1, QStringLiteral("JX001"));
    EXPECT_EQ(dialogs.messageTexts().mid(told), QStringList());
    EXPECT_EQ(cell(QxLines::Items, 1, 2), QStringLiteral("四轮定位"));
}

} // namespace

GD_INSTANTIATE_DB_TEST(Qx_AddLostDatabaseTest);
