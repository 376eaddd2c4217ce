#include "DispatchFixture.h"

#include <QCheckBox>

#include "ClassRegistry.h"
#include "DocumentLinesPane.h"
#include "FormMessage.h"
#include "ListFilterBoxes.h"
#include "PGD_S.h"
#include "VSFlexGrid.h"
#include "jqTxt_S.h"

namespace {

class PGD_STest : public DispatchFixture
{
protected:
    void SetUp() override
    {
        DispatchFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The settled order 3 dispatched too; the filled order 1 has dispatch rows but is not
        // audited, order 10 is audited without a dispatch.
        for (const char* sql : {
                 "INSERT INTO qxdjmxpg (派工ID, 汽修ID, 汽修明细ID, 产品ID, 金额, 员工ID, 提成比例, 提成金额)"
                 " VALUES (31, 3, 9, 3, 120, 1, 10, 12)",
                 "INSERT INTO qxdjmxpg (派工ID, 汽修ID, 汽修明细ID, 产品ID, 员工ID) VALUES (32, 1, 1, 1, 1)",
             })
            ASSERT_TRUE(exec(QString::fromUtf8(sql))) << sql;
        list = std::make_unique<PGD_S>();
        host.watch(list.get());
        ASSERT_TRUE(list->Init(&system(), ListProgram, 0));
        list->Refresh();
        ASSERT_TRUE(list->LoadData());
    }

    void TearDown() override
    {
        list.reset();
        DispatchFixture::TearDown();
    }

    QStringList numbers() const
    {
        QStringList shown;
        VSFlexGrid* g = list->grid();
        for (int row = g->FixedRows(); row < g->Rows(); ++row)
            shown << g->TextMatrix(row, 1);
        return shown;
    }

    std::unique_ptr<PGD_S> list;
};

// Audited orders of the order program with dispatch rows, newest first; 显示已结算 keeps those with
// an audited settlement. A commission total of 0 is an empty cell; the lines are the current
// order's dispatch rows, one each.
TEST_P(PGD_STest, ListsTheDispatchedAuditedOrders)
{
    EXPECT_EQ(numbers(), (QStringList{"WX202503050001", "WX202503010002"}));
    VSFlexGrid* g = list->grid();
    EXPECT_EQ(list->GetID(), 3);
    EXPECT_TRUE(g->TextMatrix(1, PGD_S::ColCommission).isEmpty());
    EXPECT_EQ(amount(g->TextMatrix(2, PGD_S::ColCommission)), QStringLiteral("18"));
    EXPECT_EQ(list->recordCount()->text(), QStringLiteral("符合条件共2条记录"));
    g->setRow(2);
    VSFlexGrid* lines = list->lines()->grid(0);
    ASSERT_EQ(lines->Rows() - lines->FixedRows(), 2);
    EXPECT_EQ(lines->TextMatrix(1, 9), QStringLiteral("王晓明"));
    EXPECT_EQ(lines->TextMatrix(2, 9), QStringLiteral("赵建国"));

    list->settledCheck()->setChecked(true);
    EXPECT_EQ(numbers(), QStringList{"WX202503050001"});
}

// The record count is read as a number: 0, a negative number or a text give 100; 1 loads one.
TEST_P(PGD_STest, TheRecordCountIsANumber)
{
    jqTxt_S* count = list->filters()->box(11);
    for (const char* typed : {"0", "-5", "abc", "1 or 1=1"}) {
        count->setText(QString::fromUtf8(typed));
        ASSERT_TRUE(list->LoadData()) << typed;
        const bool one = QByteArray(typed).startsWith('1');
        EXPECT_EQ(count->Text(), one ? QString::fromUtf8(typed) : QStringLiteral("100")) << typed;
        EXPECT_EQ(numbers().size(), one ? 1 : 2) << typed;
    }
}

// Messages of the dispatch program (1025 or 513, any action) reload the list; those of the repair
// order program or of the list itself do not.
TEST_P(PGD_STest, TheDispatchProgramsMessagesReloadTheList)
{
    struct Case
    {
        const char* name;
        int sender;
        int message;
        int action;
        bool reloads;
    };
    const Case cases[] = {
        {"dispatch saved", 500042, FormMessageDocument, DocumentActionNew, true},
        {"dispatch, 513", 500042, FormMessageDocumentCompat, DocumentActionDeleted, true},
        {"dispatch, refresh", 500042, FormMessageDocument, DocumentActionRefresh, true},
        {"repair order", 500005, FormMessageDocument, DocumentActionSaved, false},
        {"own program", ListProgram, FormMessageDocument, DocumentActionSaved, false},
        {"dispatch, other message", 500042, FormMessageRecordChanged, DocumentActionSaved, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM qxdjmxpg WHERE 汽修ID = 10")));
        ASSERT_TRUE(list->LoadData());
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxdjmxpg (派工ID, 汽修ID, 汽修明细ID, 产品ID, 员工ID)"
                                        " VALUES (40, 10, 101, 1, 1)")));
        EXPECT_EQ(list->PostMessage(c.sender, c.message, QStringLiteral("10"), c.action), 0);
        EXPECT_EQ(numbers().contains(QStringLiteral("WX202503090001")), c.reloads);
    }
}

// 新建 opens the dispatch entry program for a new dispatch, a double-click the current order's.
TEST_P(PGD_STest, OpensTheDispatchEntryProgram)
{
    // The entry program's class served here, as the installation's registry would.
    ClassRegistry::instance().add(QStringLiteral("pgdtest.Form"), [](QObject*) -> QObject* { return new QWidget; });
    ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_objects SET progClsID = 'pgdtest.Form' WHERE ProgID = 500042")));
    host.clear();
    list->grid()->setRow(2);
    emit list->grid()->DblClick();
    QStringList opened;
    for (const RecordingHost::Event& event : host.events()) {
        if (event.name == "Detaile" || event.name == "filenew")
            opened << QString::fromLatin1(event.name) + QLatin1Char(' ') + event.args.value(0).toString() + QLatin1Char(' ')
                          + (event.name == "Detaile" ? event.args.value(1).toString() : QString());
    }
    EXPECT_EQ(opened, QStringList{QStringLiteral("Detaile 500042 2")});
    ClassRegistry::instance().unregister(QStringLiteral("pgdtest.Form"));
}

GD_INSTANTIATE_DB_TEST(PGD_STest);

} // namespace
