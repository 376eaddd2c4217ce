#include "FollowUpFixture.h"

#include "AuditRun.h"
#include "Button2.h"
#include "HF_S.h"
#include "ListFilterBoxes.h"
#include "NavToolbar.h"
#include "NavToolbarButton.h"
#include "ParameterCollection.h"
#include "PrintData.h"
#include "ScriptedDialogs.h"
#include "VSFlexGrid.h"
#include "jqTxt_S.h"

#include <QRadioButton>
#include <QTest>

namespace {

// The fixture's visits with their completion, and two more that are done: 101, 102, 103 and 105
// pending (sign 0); 104 visited (32) on 2025-04-01, 106 refused (64) on 2025-04-05 at 15:30, 107
// visited (32) on 2025-04-08. A settlement shares the id 101 with the first visit.
class HF_STest : public FollowUpFixture
{
protected:
    void SetUp() override
    {
        FollowUpFixture::SetUp();
        if (HasFatalFailure())
            return;
        const QStringList statements{
            visit(106, "02", 64, "拒绝", "0, 1, 0, '1900-01-01 00:00:00', 0, 0"),
            visit(107, "02", 32, "已回访", "1, 0, 0, '1900-01-01 00:00:00', 0, 0"),
            "UPDATE qxhf SET 回访完成日期 = '2025-04-01 00:00:00' WHERE 回访ID = 104",
            "UPDATE qxhf SET 回访完成日期 = '2025-04-05 15:30:00' WHERE 回访ID = 106",
            "UPDATE qxhf SET 回访完成日期 = '2025-04-08 00:00:00' WHERE 回访ID = 107",
            "INSERT INTO qxjs (单据ID, progid, smark, sign, 结算单号, 维修单号) VALUES (101, 500013, '02', 1, 'JS101', 'WX999')",
            // The visit program opens a form the class registry serves.
            "UPDATE xt_objects SET progClsID = 'hflisttest.Form' WHERE ProgID = 500032",
        };
        ClassRegistry::instance().add(QStringLiteral("hflisttest.Form"), [](QObject* parent) { return new QObject(parent); });
        for (const QString& sql : statements)
            ASSERT_TRUE(exec(sql)) << sql.toStdString();
    }

    void TearDown() override
    {
        list.reset();
        ClassRegistry::instance().unregister(QStringLiteral("hflisttest.Form"));
        FollowUpFixture::TearDown();
    }

    // Opened and loaded as the editor does it: Init, the first Refresh, then the form state.
    HF_S& open()
    {
        list = std::make_unique<HF_S>();
        list->resize(1200, 700);
        list->show();
        EXPECT_TRUE(list->Init(&system(), ListProgram, 0));
        list->Refresh();
        list->DoGetFormStatus();
        raised.clear();
        QObject::connect(list.get(), &HF_S::Command, list.get(),
                         [this](const QString& name, const QVariant& parameter, int program, bool*) {
                             raised << QStringLiteral("Command %1 %2 %3").arg(name, parameter.toString()).arg(program);
                         });
        QObject::connect(list.get(), &HF_S::fileedit, list.get(), [this](int program, int id, ParameterCollection* p) {
            raised << QStringLiteral("fileedit %1 %2 %3").arg(program).arg(id).arg(p->value(QStringLiteral("lProgID")).toInt());
        });
        QObject::connect(list.get(), &HF_S::Detaile, list.get(), [this](int program, int id, ParameterCollection* p) {
            raised << QStringLiteral("Detaile %1 %2 %3").arg(program).arg(id).arg(p->value(QStringLiteral("lProgID")).toInt());
        });
        return *list;
    }

    void choose(int view)
    {
        QTest::mouseClick(list->viewOption(view), Qt::LeftButton);
    }

    jqTxt_S* filterBox(int index) { return list->filters()->box(index); }

    QStringList ids()
    {
        QStringList shown;
        VSFlexGrid* g = list->grid();
        for (int row = g->FixedRows(); row < g->Rows(); ++row)
            shown << g->TextMatrix(row, HF_S::ColId);
        return shown;
    }

    void select(const QString& id)
    {
        VSFlexGrid* g = list->grid();
        for (int row = g->FixedRows(); row < g->Rows(); ++row) {
            if (g->TextMatrix(row, HF_S::ColId) == id) {
                g->setRow(row);
                return;
            }
        }
        ADD_FAILURE() << "no row " << id.toStdString();
    }

    void click(const char* key)
    {
        NavToolbarButton* button = list->toolbar()->Button(QString::fromLatin1(key));
        ASSERT_TRUE(button && button->isVisible()) << key;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    std::unique_ptr<HF_S> list;
    QStringList raised;
};

// The pending view lists every visit not yet done, oldest number first, whatever the boxes hold;
// the done view lists the visited and refused ones newest first, narrowed by whole completion days
// from either side or both and by the row count, which goes back to 100 when it holds no number.
TEST_P(HF_STest, TheTwoViewsListTheirOwnVisits)
{
    struct Case
    {
        int view;
        const char* from;
        const char* to;
        const char* count;
        const char* rows;
        const char* countAfter;
    };
    const Case cases[] = {
        {HF_S::Pending, "", "", "100", "101,102,103,105", "100"},
        {HF_S::Pending, "2025-04-05", "2025-04-05", "1", "101,102,103,105", "1"},
        {HF_S::Done, "", "", "100", "107,106,104", "100"},
        {HF_S::Done, "2025-04-05", "", "100", "107,106", "100"},
        {HF_S::Done, "", "2025-04-05", "100", "106,104", "100"},
        {HF_S::Done, "2025-04-02", "2025-04-07", "100", "106", "100"},
        {HF_S::Done, "", "", "2", "107,106", "2"},
        {HF_S::Done, "", "", "0", "107,106,104", "100"},
        {HF_S::Done, "", "", "", "107,106,104", "100"},
        {HF_S::Done, "", "", "两条", "107,106,104", "100"},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2..%3 #%4").arg(c.view).arg(c.from, c.to, QString::fromUtf8(c.count)).toStdString());
        filterBox(3)->setText(QString::fromUtf8(c.from));
        filterBox(1)->setText(QString::fromUtf8(c.to));
        filterBox(0)->setText(QString::fromUtf8(c.count));
        choose(c.view);
        EXPECT_EQ(ids().join(QLatin1Char(',')), QString::fromUtf8(c.rows));
        EXPECT_EQ(filterBox(0)->Text(), QString::fromUtf8(c.countAfter));
        // The dates and the count show in the done view only.
        for (int index : {3, 1, 0})
            EXPECT_EQ(filterBox(index)->isVisible(), c.view == HF_S::Done) << index;
        EXPECT_EQ(list->filters()->dateMenuButton()->isVisible(), c.view == HF_S::Done);
    }
}

// No visit date shows empty, the planned date as stored; 需下次回访 reads 是 only for 1.
TEST_P(HF_STest, RowsShowNoDateEmptyAndTheWishAsYesOrNo)
{
    open();
    VSFlexGrid* g = list->grid();
    select(QStringLiteral("102"));
    EXPECT_EQ(g->TextMatrix(g->Row(), HF_S::ColNextWanted), QStringLiteral("是"));
    EXPECT_EQ(g->TextMatrix(g->Row(), HF_S::ColNextDate), QStringLiteral("2025-05-01"));
    EXPECT_EQ(g->TextMatrix(g->Row(), HF_S::ColDoneDate), QString());
    EXPECT_EQ(g->TextMatrix(g->Row(), HF_S::ColLastVisit), QString());
    EXPECT_FALSE(g->TextMatrix(g->Row(), HF_S::ColPlanDate).isEmpty());
    EXPECT_EQ(g->TextMatrix(g->Row(), 7), QStringLiteral("周涛"));
    EXPECT_EQ(g->TextMatrix(g->Row(), 6), QStringLiteral("客服部"));
    select(QStringLiteral("101"));
    EXPECT_EQ(g->TextMatrix(g->Row(), HF_S::ColNextWanted), QStringLiteral("否"));
    EXPECT_EQ(g->TextMatrix(g->Row(), HF_S::ColNextDate), QString());
    EXPECT_TRUE(g->ColHidden(HF_S::ColId));
    g->setRow(0);
    EXPECT_EQ(list->GetID(), 0);
}

// 回访 opens a pending visit for editing and a done one for viewing; 审核 audits or cancels under
// the list's own program, for which the visit auditor is registered; the audited visit then moves
// to the other view.
TEST_P(HF_STest, TheListOpensAndAuditsUnderItsOwnProgram)
{
    open();
    select(QStringLiteral("101"));
    const int row = list->grid()->Row();
    click("hf");
    click("check");
    EXPECT_EQ(raised, (QStringList{QStringLiteral("fileedit 500032 101 500031"),
                                   QStringLiteral("Command check %1 500031").arg(row)}));

    ScriptedDialogs dialogs;
    AuditRun run(&system());
    ASSERT_TRUE(run.run(ListProgram, list->GetID(), 0)) << run.lastError().toStdString();
    list->DoSetStatus(QStringLiteral("change"), true);
    EXPECT_EQ(state(101), QStringLiteral("02/32/已回访"));
    EXPECT_EQ(ids().join(QLatin1Char(',')), QStringLiteral("102,103,105"));

    choose(HF_S::Done);
    select(QStringLiteral("101"));
    raised.clear();
    click("hf");
    click("check");
    EXPECT_EQ(raised, (QStringList{QStringLiteral("Detaile 500032 101 500031"),
                                   QStringLiteral("Command uncheck %1 500031").arg(list->grid()->Row())}));
    ASSERT_TRUE(run.run(ListProgram, list->GetID(), 1)) << run.lastError().toStdString();
    EXPECT_EQ(state(101), QStringLiteral("01/0/未回访"));
}

// A visit prints as the settlement it follows, not as whichever settlement has the visit's id.
TEST_P(HF_STest, AVisitPrintsItsOwnSettlement)
{
    open();
    select(QStringLiteral("101"));
    EXPECT_FALSE(list->DoPrint(false));
    PrintData data;
    ASSERT_TRUE(data.LoadFromFile(list->ReturnPrintName())) << data.errorString().toStdString();
    ASSERT_NE(data.page(1), nullptr);
    EXPECT_EQ(data.page(1)->field(QStringLiteral("结算单号")), QStringLiteral("JS070"));
}

// A visit whose settlement cannot be read is told as a print that failed, with the database's
// words, where it passed for a visit without a settlement and the editor said no file was made.
TEST_P(HF_STest, AVisitWhoseSettlementCannotBeReadSaysWhy)
{
    ScriptedDialogs dialogs;
    open();
    select(QStringLiteral("101"));
    ASSERT_TRUE(exec(QStringLiteral("ALTER TABLE qxhf RENAME COLUMN 结算ID TO 旧结算ID")));
    EXPECT_FALSE(list->DoPrint(false));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("sfSetToPrintFile:"))) << dialogs.last().text.toStdString();
    EXPECT_GT(dialogs.last().text.size(), QStringLiteral("sfSetToPrintFile:").size()) << "with the reason";
}

GD_INSTANTIATE_DB_TEST(HF_STest);

} // namespace
