#include "CollectionFixture.h"

#include "FullDisk.h"
#include "LostAtEachMoment.h"

namespace {

// The database goes away at one statement of a collection or of its cancellation, after the
// posting has begun writing, and is back at the next: the server's session ended (a restart, an
// administrator), the file database's disk failed the read.
class PostingOverLostDatabaseTest : public OverFullDisk<CollectionFixture>
{
};

// Whether the posting has just begun, is half done or is about to commit, nothing of it is left
// and the cashier reads that it was not saved. On the server the ledger rows went in on a new
// session while the settlement stayed unpaid: the ids of the voucher's rows were asked for once
// more in a transaction of their own, which reconnected, and every statement after it was saved
// on its own; the rollbacks that followed told "no transaction is open".
TEST_P(PostingOverLostDatabaseTest, NothingOfAPostingStaysWhereverTheDatabaseWentAway)
{
    settlement(1);
    settlement(2);
    {
        ScriptedDialogs dialogs;
        collect(dialogs, 2, [](FrmChgJz& f) { confirm(f); });
        ASSERT_EQ(messages(dialogs), QStringList());
    }
    const struct
    {
        const char* name;
        qint64 id;
        std::function<void(ScriptedDialogs&)> act;
        int sign;  // once it went through
    } postings[] = {
        {"收款", 1, [&](ScriptedDialogs& d) { collect(d, 1, [](FrmChgJz& f) { confirm(f); }); }, 9},
        {"取消收款", 2,
         [&](ScriptedDialogs& d) {
             d.answer(DialogService::Yes);
             ClsChgJz().Ux_Init(&system(), 2, false);
         },
         1},
    };
    for (const auto& posting : postings) {
        SCOPED_TRACE(posting.name);
        std::unique_ptr<ScriptedDialogs> dialogs;
        expectNothingStaysAtEachMoment(
            db(), testDb().settings(), m_disk.get(),
            [&] {
                dialogs.reset();
                dialogs = std::make_unique<ScriptedDialogs>();
                posting.act(*dialogs);
            },
            [&] { return messages(*dialogs); });
        ScriptedDialogs done;
        posting.act(done);
        EXPECT_EQ(sign(posting.id), posting.sign) << messages(done).join(QLatin1Char('|')).toStdString();
    }
}

} // namespace

GD_INSTANTIATE_DB_TEST(PostingOverLostDatabaseTest);
