#include "DispatchFixture.h"

#include "DatabaseError.h"
#include "EndedSession.h"
#include "FullDisk.h"
#include "LostAtEachMoment.h"
#include "PGD_Add.h"

namespace {

// A dispatch saved when the database went away: on the server its session ended, on the file
// database the disk under the file refused the commit's write.
class PGD_AddLostDatabaseTest : public OverFullDisk<DispatchFixture>
{
protected:
    void TearDown() override
    {
        form.reset();
        OverFullDisk::TearDown();
    }

    // A new dispatch of order 10, as its list begins one.
    void beginDispatch()
    {
        form.reset();
        form = std::make_unique<PGD_Add>();
        host.watch(form.get());
        ParameterCollection parameters;
        parameters.Add(QStringLiteral("lProgID"), 500004);
        parameters.Add(QStringLiteral("lQxID"), 10.0);
        form->setDesignParameters(&parameters);
        ASSERT_TRUE(form->Init(&system(), DispatchProgram, 0));
        form->Refresh();
        ASSERT_TRUE(form->FileNew());
        host.clear();
    }
    std::unique_ptr<PGD_Add> form;
};

// Told as a failure of the save in the form's own frame, where the driver's English or a bare
// "错误:" box was shown; nothing of it is stored, and the next save goes through.
TEST_P(PGD_AddLostDatabaseTest, ASaveSaysInChineseThatTheDatabaseWentAwayAndTheNextSaveWorks)
{
    beginDispatch();
    if (m_disk)
        m_disk->failAfter(1, FullDisk::Fault::WriteError);
    else
        ASSERT_TRUE(endServerSession(db(), testDb().settings()));
    EXPECT_FALSE(form->FileSave());
    if (m_disk)
        m_disk->failAfter(0, FullDisk::Fault::WriteError);
    const QString words = isPg() ? DatabaseError::connectionLostText(DatabaseError::Work::Writing)
                                 : DatabaseError::ioErrorText(DatabaseError::Work::Writing);
    EXPECT_EQ(events("ErrMessage"), QStringList{QStringLiteral("save中出错，原因：") + words + QStringLiteral("|8|PGD_Add")});
    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdjmxpg WHERE 汽修ID = 10")), 0);
    ASSERT_TRUE(form->FileSave()) << events("ErrMessage").join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdjmxpg WHERE 汽修ID = 10")), 3);
}

// Wherever in the save the database went away, nothing of the dispatch stays, neither its rows
// nor the order's change, and the clerk reads that it was not saved. On the server the rows went
// in alone: their ids were asked for again in a transaction of their own, on a new session, and
// the statements after it were saved one by one.
TEST_P(PGD_AddLostDatabaseTest, NothingOfADispatchStaysWhereverTheDatabaseWentAway)
{
    expectNothingStaysAtEachMoment(
        db(), testDb().settings(), m_disk.get(), dialogs,
        [&] {
            beginDispatch();
            return form->FileSave();
        },
        &host);
    beginDispatch();
    ASSERT_TRUE(form->FileSave()) << events("ErrMessage").join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdjmxpg WHERE 汽修ID = 10")), 3);
}

} // namespace

GD_INSTANTIATE_DB_TEST(PGD_AddLostDatabaseTest);
