#include "QxAddFixture.h"

#include "DatabaseError.h"
#include "DocumentNumbers.h"
#include "QxLines.h"
#include "RecordHelper.h"
#include "StoppedWorkstation.h"

#include <tuple>

// On the server, a workstation stopped inside its save of a new repair order, until the server
// ends its session: it holds up only what must wait for it. The keys of its rows were taken apart
// and hold nobody; the day's order number, which follows without a gap, is held until its session
// ends, and another workstation's new order is told so.

namespace {

class HungOrderSaveTest : public QxAddFixture
{
protected:
    void SetUp() override
    {
        QxAddFixture::SetUp();
        if (HasFatalFailure() || !isPg())
            return;
        // The shop's own short bound on a lock, where the program's is ten seconds.
        ASSERT_TRUE(db().openWith(testDb().settingsWith(QStringLiteral("-c lock_timeout=200"))))
            << db().Errors().Description().toStdString();
    }

    // What a new order's save takes once it has begun, through the program's own calls: the order's
    // key, a block of keys for its lines, and the day's next order number.
    static QString takeWhatANewOrderTakes(Database& db)
    {
        RecordHelper keys(&db);
        qint64 first = 0;
        for (const auto& [table, column, n] : {std::tuple{"qxdj", "单据ID", 1}, std::tuple{"qxdjmx", "单据明细ID", 3}}) {
            if (const QString refused = keys.NewIDs(QString::fromUtf8(table), QString::fromUtf8(column), n, first);
                !refused.isEmpty())
                return refused;
        }
        DocumentNumbers numbers(&db);
        QString number;
        return numbers.next(Program, workDate(), number, false) ? QString() : numbers.lastError();
    }
};

TEST_P(HungOrderSaveTest, AWorkstationStoppedInsideANewOrderHoldsOnlyTheDaysOrderNumber)
{
    if (!isPg())
        GTEST_SKIP() << "the file database has one writer at a time, which its busy timeout bounds";
    StoppedWorkstation stopped(testDb().settings(), takeWhatANewOrderTakes);
    ASSERT_EQ(stopped.holding(), QString());

    // A line added to a stored order takes a key of the lines, as the stopped save did.
    open(1);
    show();
    ASSERT_TRUE(form->FileEdit());
    jqGrid* parts = grid(QxLines::Parts);
    const int lines = count(QStringLiteral("SELECT COUNT(*) FROM qxdjmx WHERE 单据ID = 1"));
    typeCell(QxLines::Parts, parts->Rows(), 1, QStringLiteral("FD003"));
    EXPECT_TRUE(form->FileSave()) << messages().toStdString() << events("ErrMessage").join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdjmx WHERE 单据ID = 1")), lines + 1);

    // A new order for another vehicle needs the day's next number, which the stopped save holds.
    const int orders = demoOrders();
    open(0);
    show();
    ASSERT_TRUE(form->FileNew());
    type(QxBox::Plate, QStringLiteral("浙A67890"));
    typeCell(QxLines::Parts, 1, 1, QStringLiteral("FD001"));
    host.clear();
    EXPECT_FALSE(form->FileSave());
    EXPECT_EQ(events("ErrMessage"),
              QStringList{QStringLiteral("保存时出错：") + DatabaseError::numberingWaitText(DatabaseError::Numbering::Documents)
                          + QStringLiteral("|8|Qx_Add")});
    EXPECT_EQ(messages(), QString());
    EXPECT_EQ(demoOrders(), orders);
    EXPECT_EQ(form->state(), CardForm::State::Adding) << "what was typed stays for the clerk to save again";
    EXPECT_FALSE(db().InTransaction());

    // Once the server has ended the stopped session, the number it held is the next one's.
    ASSERT_EQ(stopped.end(), QString());
    ASSERT_TRUE(form->FileSave()) << messages().toStdString() << events("ErrMessage").join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(demoOrders(), orders + 1);
    EXPECT_EQ(text(QStringLiteral("SELECT 维修单号 FROM qxdj WHERE 单据ID = %1").arg(form->GetID())), firstNumber());
}

} // namespace

GD_INSTANTIATE_DB_TEST(HungOrderSaveTest);
