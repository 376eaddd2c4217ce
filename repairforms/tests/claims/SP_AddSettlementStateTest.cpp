#include "ClaimFormFixture.h"

#include "OtherWorkstation.h"

// A claim is saved only against audited settlements: the save locks the settlements of the lines
// it claims and tests their state under those locks, so a settlement's audit cancelled since the
// claim list offered its lines (in another window or on another workstation) refuses the save.

namespace {

const QString Refusal = QStringLiteral("结算单未审核，不能保存索赔单!");

class SP_AddSettlementStateTest : public ClaimFormFixture
{
protected:
    void fillClaimOf15And16()
    {
        open(0, QStringLiteral("15,16"));
        show();
        type(SPBox::Supplier, supplierName());
    }
    qint64 claims() { return number(QStringLiteral("SELECT COUNT(*) FROM qxsp")); }
};

// The settlements as another session leaves them between the fill and the save.
TEST_P(SP_AddSettlementStateTest, TheSaveTestsTheClaimedSettlementsAsTheyAreStoredThen)
{
    const struct {
        const char* what;
        const char* change;  // empty: both stay audited
        const char* undo;
        bool saved;
    } table[] = {
        {"both audited", "", "", true},
        {"one's audit cancelled", "UPDATE qxjs SET smark='01', sign=0 WHERE 单据ID=901",
         "UPDATE qxjs SET smark='02', sign=1 WHERE 单据ID=901", false},
        {"a claimed line gone", "DELETE FROM qxjsmx WHERE 单据明细ID=16", "", false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM qxspmx")));
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM qxsp")));
        fillClaimOf15And16();
        if (*row.change) {
            ASSERT_TRUE(exec(QString::fromUtf8(row.change)));
        }
        EXPECT_EQ(form->FileSave(), row.saved) << messages().toStdString();
        EXPECT_EQ(claims(), row.saved ? 1 : 0);
        if (!row.saved) {
            EXPECT_EQ(dialogs.last().text, Refusal);
            EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM qxspmx")), 0);
        }
        if (*row.undo) {
            ASSERT_TRUE(exec(QString::fromUtf8(row.undo)));
        }
    }
}

// On the server: the other workstation cancels the audit of settlement 900 and holds its row; the
// claim's save waits for it, then finds the settlement no longer audited and writes nothing.
TEST_P(SP_AddSettlementStateTest, ASaveWaitsForTheSettlementsCancelAndIsRefused)
{
    if (!isPg())
        GTEST_SKIP() << "the file database's write lock serialises the writers";
    fillClaimOf15And16();
    OtherWorkstation cancelling(testDb().settings(),
                                {QStringLiteral("SELECT 单据ID FROM qxjs WHERE 单据ID = 900 FOR UPDATE"),
                                 QStringLiteral("UPDATE qxjs SET smark='01', sign=0, status='填单' WHERE 单据ID = 900")});
    ASSERT_EQ(cancelling.holding(), QString());
    EXPECT_FALSE(form->FileSave());
    bool waited = false;
    EXPECT_EQ(cancelling.finish(&waited), QString());
    EXPECT_TRUE(waited) << "the save never waited on the settlement's lock";
    EXPECT_EQ(dialogs.last().text, Refusal);
    EXPECT_EQ(claims(), 0);
    EXPECT_EQ(counter(), 0) << "no number taken";
}

} // namespace

GD_INSTANTIATE_DB_TEST(SP_AddSettlementStateTest);
