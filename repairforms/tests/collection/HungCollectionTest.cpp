#include "CollectionFixture.h"

#include "RecordHelper.h"
#include "StoppedWorkstation.h"
#include "Voucher.h"

// On the server, a workstation stopped inside its posting of vouchers, until the server ends its
// session, while a cashier collects another settlement: the keys of the ledger's rows and receipts
// it took hold nobody; the voucher number of its program, which follows without a gap, is held
// until its session ends, and a collection that needs it is told so.

namespace {

class HungCollectionTest : public CollectionFixture
{
protected:
    void SetUp() override
    {
        CollectionFixture::SetUp();
        if (HasFatalFailure() || !isPg())
            return;
        // The shop's own short bound on a lock, where the program's is ten seconds.
        ASSERT_TRUE(db().openWith(testDb().settingsWith(QStringLiteral("-c lock_timeout=200"))))
            << db().Errors().Description().toStdString();
    }

    // What a posting of program `progId` takes once it has begun, through the program's own
    // calls: the program's next voucher number, the keys of the voucher's rows and of a receipt.
    static StoppedWorkstation::Take posting(int progId)
    {
        return [progId](Database& db) {
            qint64 number = 0;
            if (const QString refused = Voucher::NextNumber(db, progId, number); !refused.isEmpty())
                return refused;
            RecordHelper keys(&db);
            qint64 first = 0;
            if (const QString refused = keys.NewIDs(QStringLiteral("gl_accvouch"), QStringLiteral("i_id"), 4, first);
                !refused.isEmpty())
                return refused;
            return keys.NewIDs(QStringLiteral("qxjssk"), QStringLiteral("单据明细ID"), 1, first);
        };
    }
};

// Stopped inside a member's top-up (会员充值, a voucher program of its own): the collection goes
// through. Stopped inside a collection: the collection waits for the voucher number and is told
// that another workstation's posting holds it, with nothing posted; once the stopped session has
// ended, the same collection goes through.
TEST_P(HungCollectionTest, AWorkstationStoppedInsideAPostingHoldsOnlyItsProgramsVoucherNumber)
{
    if (!isPg())
        GTEST_SKIP() << "the file database has one writer at a time, which its busy timeout bounds";
    constexpr int TopUpProgram = 200061;
    constexpr int CollectionVouchers = 0;  // a collection's voucher names no program of its own
    const struct
    {
        const char* name;
        int stoppedProgram;
        QStringList told;
    } cases[] = {
        {"a top-up", TopUpProgram, {}},
        {"a collection", CollectionVouchers, {DatabaseError::numberingWaitText(DatabaseError::Numbering::Vouchers)}},
    };
    qint64 id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settlement(++id);
        StoppedWorkstation stopped(testDb().settings(), posting(c.stoppedProgram));
        ASSERT_EQ(stopped.holding(), QString());
        ScriptedDialogs dialogs;
        collect(dialogs, id, [](FrmChgJz& f) { confirm(f); });
        EXPECT_EQ(messages(dialogs), c.told);
        EXPECT_FALSE(db().InTransaction());
        if (c.told.isEmpty()) {
            EXPECT_EQ(sign(id), 9);
            continue;
        }
        EXPECT_EQ(rowCount(id), 0);
        EXPECT_EQ(sign(id), 1);
        ASSERT_EQ(stopped.end(), QString());
        ScriptedDialogs again;
        collect(again, id, [](FrmChgJz& f) { confirm(f); });
        EXPECT_EQ(messages(again), QStringList());
        EXPECT_EQ(sign(id), 9);
    }
}

} // namespace

GD_INSTANTIATE_DB_TEST(HungCollectionTest);
