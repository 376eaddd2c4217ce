#include "JsAddFixture.h"

#include "CardForm.h"
#include "FullDisk.h"
#include "LostAtEachMoment.h"

namespace {

// A settlement saved when the database went away in the middle of the save: on the server its
// session ended, on the file database the disk failed a read.
class Js_AddLostDatabaseTest : public OverFullDisk<JsAddFixture>
{
protected:
    // A new settlement of the audited demo order, as the list's 结算 begins it, saved.
    bool settle()
    {
        open(0, AuditedOrder);
        if (!form->FileNew())
            return false;
        host.clear();
        return form->FileSave();
    }
};

// Wherever in the save the database went away, nothing of the settlement stays and the clerk
// reads that it was not saved. On the server it was stored whole while the clerk read that the
// save had failed: its id was asked for again in a transaction of its own, on a new session, and
// the rest of the save went in statement by statement.
TEST_P(Js_AddLostDatabaseTest, NothingOfASettlementStaysWhereverTheDatabaseWentAway)
{
    const int settlements = count(QStringLiteral("SELECT COUNT(*) FROM qxjs WHERE 汽修ID = %1").arg(AuditedOrder));
    expectNothingStaysAtEachMoment(db(), testDb().settings(), m_disk.get(), dialogs, [&] { return settle(); }, &host);
    ASSERT_TRUE(settle()) << events("ErrMessage").join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxjs WHERE 汽修ID = %1").arg(AuditedOrder)), settlements + 1);
}

// The settlement is stored and the connection goes right after the commit, as the form reads the
// settlement back: the clerk reads that the change is saved and the window may not show it yet,
// where the read's own words said that what was just done had not been done.
TEST_P(Js_AddLostDatabaseTest, ASaveStoredBeforeTheDatabaseWentAwayIsNotToldAsFailed)
{
    const int settlements = count(QStringLiteral("SELECT COUNT(*) FROM qxjs WHERE 汽修ID = %1").arg(AuditedOrder));
    bool saved = false;
    loseRightAfterTheCommit(db(), testDb().settings(), m_disk.get(), [&] { saved = settle(); });
    EXPECT_TRUE(saved);
    EXPECT_EQ(events("ErrMessage"), QStringList{CardForm::savedUnreadText() + QStringLiteral("|4|Js_Add")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxjs WHERE 汽修ID = %1").arg(AuditedOrder)), settlements + 1);
}

} // namespace

GD_INSTANTIATE_DB_TEST(Js_AddLostDatabaseTest);
