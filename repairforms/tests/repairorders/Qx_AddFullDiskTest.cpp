#include "QxAddFixture.h"

#include "DatabaseError.h"
#include "FullDisk.h"

namespace {

// A repair order saved onto a full disk: on the file database a journal write refused for want of
// space, at each of the writes the save makes; on the server its disk full at the commit (raised
// as the server raises it, by a trigger put off to the commit).
class Qx_AddFullDiskTest : public OverFullDisk<QxAddFixture>
{
protected:
    // From the k-th write of the file database's journal on, or at the server's next commit.
    void fill(int k)
    {
        if (m_disk) {
            m_disk->fillAfter(k);
            return;
        }
        ASSERT_TRUE(exec(QStringLiteral("CREATE FUNCTION gd_disk_full() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                                        " RAISE EXCEPTION 'could not extend file, No space left on device'"
                                        " USING ERRCODE = 'disk_full'; END $$")));
        ASSERT_TRUE(exec(QStringLiteral("CREATE CONSTRAINT TRIGGER qxdj_disk_full AFTER UPDATE ON qxdj DEFERRABLE INITIALLY"
                                        " DEFERRED FOR EACH ROW EXECUTE FUNCTION gd_disk_full()")));
    }
    void room()
    {
        if (m_disk) {
            m_disk->fillAfter(0);
            return;
        }
        ASSERT_TRUE(exec(QStringLiteral("DROP TRIGGER qxdj_disk_full ON qxdj")));
        ASSERT_TRUE(exec(QStringLiteral("DROP FUNCTION gd_disk_full()")));
    }

};

// The clerk is told once, in Chinese inside the save's own words, that nothing was saved and why,
// where the driver's "database or disk is full" was shown; the order keeps what it had, the form
// what was typed, and the save goes through once there is room.
TEST_P(Qx_AddFullDiskTest, ASaveOnAFullDiskSaysSoInChineseAndKeepsWhatWasTyped)
{
    open(1);
    show();
    const QString told = QStringLiteral("保存时出错：") + DatabaseError::diskFullText();
    int refused = 0;
    for (int k = 1; k < 1000; ++k) {
        SCOPED_TRACE(k);
        const QString stored = text(QStringLiteral("SELECT 备注 FROM qxdj WHERE 单据ID=1"));
        const QString typed = QStringLiteral("第%1次保存").arg(k);
        ASSERT_TRUE(form->FileEdit());
        type(QxBox::Remark, typed);
        host.clear();
        const qsizetype before = dialogs.shown().size();
        fill(k);
        const bool saved = form->FileSave();
        room();
        if (saved)
            break;
        ++refused;
        EXPECT_EQ(dialogs.texts().mid(before), QStringList());
        EXPECT_EQ(events("ErrMessage"), QStringList{told + QStringLiteral("|8|Qx_Add")});
        EXPECT_EQ(text(QStringLiteral("SELECT 备注 FROM qxdj WHERE 单据ID=1")), stored);
        EXPECT_EQ(box(QxBox::Remark)->Text(), typed);
        ASSERT_TRUE(form->FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(text(QStringLiteral("SELECT 备注 FROM qxdj WHERE 单据ID=1")), typed);
        if (isPg())
            break;
    }
    EXPECT_GT(refused, 0);
}

} // namespace

GD_INSTANTIATE_DB_TEST(Qx_AddFullDiskTest);
