#include "JsAddFixture.h"

#include "OtherWorkstation.h"

// A settlement is saved only on a repair order that is audited and not settled. The form was
// filled from such an order; by the time it is saved the order may have changed, in another window
// or on another workstation: the save locks the order's row and tests its state under that lock.

namespace {

const QString Refusal = QStringLiteral("维修委托单未审核或已经结算，不能保存结算单!");

class Js_AddOrderStateTest : public JsAddFixture
{
protected:
    void settleTheAuditedOrder()
    {
        open(0, AuditedOrder);
        ASSERT_TRUE(form->FileNew());
        show();
    }

    int settlementsOfTheOrder() { return count(QStringLiteral("SELECT COUNT(*) FROM qxjs WHERE 汽修ID=2")); }
};

// The order as another session leaves it between the fill and the save.
TEST_P(Js_AddOrderStateTest, TheSaveTestsTheOrdersStateAsItIsStoredThen)
{
    const struct {
        const char* what;
        const char* change;  // empty: the order stays audited and unsettled
        bool saved;
    } table[] = {
        {"still audited", "", true},
        {"its audit cancelled", "smark='01', sign=0, status='填单'", false},
        {"settled", "sign=18, status='已结算'", false},
        {"released without a settlement", "sign=130", false},
        {"voided", "smark='20', status='作废'", false},
    };
    const int before = settlementsOfTheOrder();
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(exec(QStringLiteral("UPDATE qxdj SET smark='02', sign=2, status='已审核' WHERE 单据ID=2")));
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM qxjsmx WHERE 单据ID IN (SELECT 单据ID FROM qxjs WHERE 单据ID > 5)")));
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM qxjs WHERE 单据ID > 5")));
        settleTheAuditedOrder();
        if (*row.change) {
            ASSERT_TRUE(exec(QStringLiteral("UPDATE qxdj SET %1 WHERE 单据ID=2").arg(QString::fromUtf8(row.change))));
        }
        EXPECT_EQ(form->FileSave(), row.saved) << messages().toStdString();
        EXPECT_EQ(settlementsOfTheOrder(), before + (row.saved ? 1 : 0));
        if (!row.saved) {
            EXPECT_EQ(dialogs.last().text, Refusal);
            EXPECT_EQ(form->state(), CardForm::State::Adding) << "what was typed stays to be saved later";
        }
    }
}

// On the server: the other workstation cancels the order's audit and holds the order's row; the
// save waits for it, then finds the order no longer audited and writes nothing.
TEST_P(Js_AddOrderStateTest, ASaveWaitsForTheOrdersCancelAndIsRefused)
{
    if (!isPg())
        GTEST_SKIP() << "the file database's write lock serialises the writers";
    const int before = settlementsOfTheOrder();
    settleTheAuditedOrder();
    OtherWorkstation cancelling(testDb().settings(),
                                {QStringLiteral("SELECT 单据ID FROM qxdj WHERE 单据ID = 2 FOR UPDATE"),
                                 QStringLiteral("UPDATE qxdj SET smark='01', sign=0, status='填单' WHERE 单据ID = 2")});
    ASSERT_EQ(cancelling.holding(), QString());
    EXPECT_FALSE(form->FileSave());
    bool waited = false;
    EXPECT_EQ(cancelling.finish(&waited), QString());
    EXPECT_TRUE(waited) << "the save never waited on the order's lock";
    EXPECT_EQ(dialogs.last().text, Refusal);
    EXPECT_EQ(settlementsOfTheOrder(), before);
    EXPECT_EQ(counter(), 0) << "no number taken";
}

} // namespace

GD_INSTANTIATE_DB_TEST(Js_AddOrderStateTest);
