#include "ClaimListFixture.h"
#include "ClaimPeriodCases.h"

#include <QDir>
#include <QFile>
#include <QFrame>

#include "DialogService.h"
#include "FormMessage.h"
#include "LayoutFile.h"

namespace {

class SP_STest : public ClaimListFixture
{
protected:
    // "filenew <program> sMxID=<text>" for every claim form the list asked for.
    QStringList followNew()
    {
        QObject::connect(&list(), &SP_S::filenew, &list(), [this](int program, ParameterCollection* parameters) {
            const QString lines = parameters && parameters->Exists(QStringLiteral("sMxID"))
                                      ? parameters->value(QStringLiteral("sMxID")).toString()
                                      : QStringLiteral("none");
            m_opened << QStringLiteral("filenew %1 sMxID=%2").arg(program).arg(lines);
        });
        return {};
    }

    QStringList m_opened;
};

// The pending view: the lines of kind 索赔 of every audited settlement of any settlement program
// that no audited claim covers, by the day the car came in and the product code; a kind outside
// the three keeps its number. GetID names the settlement line.
TEST_P(SP_STest, ThePendingViewShowsTheAuditedUnclaimedLinesOfKindClaim)
{
    SP_S& form = loadedList();
    VSFlexGrid* grid = form.pendingGrid();
    const QList<qint64> shown = ids(grid, SP_S::PendLine);
    for (qint64 hidden : {9101, 9112, 9113})
        EXPECT_FALSE(shown.contains(hidden)) << hidden;
    ASSERT_GE(shown.size(), 4);
    EXPECT_EQ(shown.mid(0, 2), (QList<qint64>{9111, 9114})) << "the earliest settlement first, by product code";
    EXPECT_LT(shown.indexOf(9114), shown.indexOf(9002));
    EXPECT_LT(shown.indexOf(9002), shown.indexOf(9001)) << "DP001 before DP002";

    const int demo = rowOf(grid, SP_S::PendLine, 9002);
    EXPECT_EQ(cells(grid, demo, {1, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15}),
              QStringLiteral("|WX202503050001|浙A88001|城东物流有限公司|DP001|前刹车片|1|索赔|配件|前刹车片异响，厂家三包|500013|1"));
    EXPECT_EQ(grid->TextMatrix(rowOf(grid, SP_S::PendLine, 9114), SP_S::PendKind), QStringLiteral("3"));
    EXPECT_EQ(grid->TextMatrix(grid->FixedRows(), SP_S::PendRow), QStringLiteral("1"));
    for (int col : {SP_S::PendProgram, SP_S::PendSettlement, SP_S::PendLine})
        EXPECT_TRUE(grid->ColHidden(col)) << col;

    grid->setRow(demo);
    EXPECT_EQ(form.GetID(), 9002);
    EXPECT_TRUE(form.findChild<QFrame*>(QStringLiteral("fra(0)"))->isVisible());
    EXPECT_FALSE(form.findChild<QFrame*>(QStringLiteral("fra(1)"))->isVisible());
    EXPECT_TRUE(form.toolbar()->Button(QStringLiteral("new"))->isEnabled());
    EXPECT_FALSE(form.toolbar()->Button(QStringLiteral("check"))->isEnabled());
}

// The claim view: the claims of every program, latest date first, an audit date of 1900 shown
// empty; 审核 becomes the button of this view and GetID names the claim.
TEST_P(SP_STest, TheClaimViewShowsTheClaimsAndTakesOverTheAuditButton)
{
    SP_S& form = loadedList();
    choose(1);
    EXPECT_EQ(form.shownView(), 1);
    EXPECT_FALSE(form.findChild<QFrame*>(QStringLiteral("fra(0)"))->isVisible());
    EXPECT_TRUE(form.findChild<QFrame*>(QStringLiteral("fra(1)"))->isVisible());
    EXPECT_FALSE(form.toolbar()->Button(QStringLiteral("new"))->isEnabled());
    EXPECT_TRUE(form.toolbar()->Button(QStringLiteral("check"))->isEnabled());

    VSFlexGrid* grid = form.claimGrid();
    EXPECT_EQ(ids(grid, SP_S::ClaimId), (QList<qint64>{AuditedClaim, DemoClaim}));
    EXPECT_EQ(cells(grid, rowOf(grid, SP_S::ClaimId, DemoClaim), {0, 2, 3, 4, 5, 8, 9, 10, 11}),
              QStringLiteral("2|SP202503100001|华南汽配有限公司|320|前刹车片三包索赔|填单|||500058"));
    EXPECT_EQ(cells(grid, rowOf(grid, SP_S::ClaimId, AuditedClaim), {3, 4, 8, 9}),
              QStringLiteral("东风配件经营部|45|已审核|admin"));
    EXPECT_EQ(cells(grid, rowOf(grid, SP_S::ClaimId, AuditedClaim), {1, 7, 10}), QStringLiteral("2025-03-12|2025-03-12|2025-03-12"));
    EXPECT_EQ(host.last("Property"), (QVariantList{QStringLiteral("isp_id"), AuditedClaim, true}));

    selectClaim(DemoClaim);
    EXPECT_EQ(form.GetID(), DemoClaim);
    EXPECT_EQ(form.property("listGrid").toString(), QStringLiteral("Vs(1)")) << "find works on the view shown";
}

// Ticked lines go to the claim form as whole numbers in row order; a line ticked twice is not
// ticked; nothing ticked is refused. The list keeps its layout in a file of its own name.
TEST_P(SP_STest, TickedLinesOpenANewClaimWithTheirIds)
{
    loadedList();
    followNew();
    press("new");
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("请选择要索赔的配件或项目!")});
    EXPECT_TRUE(m_opened.isEmpty());

    for (qint64 line : {9002, 9001, 9111, 9001})
        tick(line);
    EXPECT_EQ(list().pendingGrid()->TextMatrix(rowOf(list().pendingGrid(), SP_S::PendLine, 9002), SP_S::PendTick),
              QStringLiteral("√"));
    EXPECT_EQ(list().tickedLines(), (QList<qint64>{9111, 9002}));
    press("new");
    EXPECT_EQ(m_opened, QStringList{QStringLiteral("filenew 500058 sMxID=9111,9002")});

    // A click elsewhere ticks nothing.
    clickCell(list().pendingGrid(), rowOf(list().pendingGrid(), SP_S::PendLine, 9114), SP_S::PendKind);
    EXPECT_EQ(list().tickedLines(), (QList<qint64>{9111, 9002}));

    list().DoSaveFormStatus();
    EXPECT_TRUE(QFile::exists(GetLayoutFileName(QStringLiteral("SP_S500059"), &system())));
    EXPECT_FALSE(QFile::exists(GetLayoutFileName(QStringLiteral("oEdit500059"), &system())));
}

// The claim form's messages: a claim added from the pending view takes the ticked rows out at once
// (they come back with the next full load while the claim is unaudited); any claim message
// reloads the claim view; 513 reloads both.
TEST_P(SP_STest, ClaimMessagesTakeTheTickedRowsOutAndReloadTheClaims)
{
    const struct {
        int view;
        int wMsg;
        int action;
        bool ticksGone;   // the ticked rows were taken out
        bool linesKept;   // the other pending rows stand as they were (no reload)
    } cases[] = {
        {0, FormMessageDocument, DocumentActionNew, true, true},
        {0, FormMessageDocument, DocumentActionSaved, false, true},
        {1, FormMessageDocument, DocumentActionNew, false, true},
        {0, FormMessageDocumentCompat, DocumentActionNew, false, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::to_string(row.view) + " " + std::to_string(row.wMsg) + " " + std::to_string(row.action));
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM qxsp WHERE 单据ID = 9300")));
        SP_S& form = loadedList();
        tick(9111);
        tick(9001);
        form.showView(row.view);
        // Another workstation meanwhile: a new claim, and a settlement line claimed.
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxsp (单据ID, progid, 单据编号, 单据日期, 供应商ID) VALUES"
                                        " (9300, 500058, 'SP9300', '2025-03-20 00:00:00', 11)")));
        ASSERT_TRUE(exec(QStringLiteral("UPDATE qxjsmx SET 是否索赔 = 1 WHERE 单据明细ID = 9114")));

        EXPECT_EQ(form.PostMessage(ClaimProgram, row.wMsg, QStringLiteral("9300"), row.action), 0);
        const QList<qint64> pending = ids(form.pendingGrid(), SP_S::PendLine);
        EXPECT_EQ(!pending.contains(9111) && !pending.contains(9001), row.ticksGone);
        EXPECT_EQ(pending.contains(9114), row.linesKept);
        EXPECT_TRUE(pending.contains(9002));
        EXPECT_EQ(ids(form.claimGrid(), SP_S::ClaimId).value(0), 9300) << "the claim view is read again";
        ASSERT_TRUE(exec(QStringLiteral("UPDATE qxjsmx SET 是否索赔 = 0 WHERE 单据明细ID = 9114")));
    }

    // Messages of other programs are not the list's.
    SP_S& form = loadedList();
    tick(9111);
    form.PostMessage(500013, FormMessageDocument, QStringLiteral("1"), DocumentActionNew);
    EXPECT_EQ(form.tickedLines(), QList<qint64>{9111});
    // The list's own program reloads on 513 too.
    form.PostMessage(ListProgram, FormMessageDocumentCompat, QString(), 0);
    EXPECT_TRUE(form.tickedLines().isEmpty());
}

// The list's audit test is the claim form's: the claim's date must lie in an open period not
// after the current one, an earlier open period is asked for, and the period found is stamped on
// the claim and its lines before the audit run. A claim audited meanwhile is left to the run.
TEST_P(SP_STest, CheckRunsTheClaimsPeriodTestAndStampsThePeriod)
{
    for (const ClaimPeriodCase& row : claimPeriodCases()) {
        SCOPED_TRACE(std::string(row.date) + " " + row.jzperiod + " " + std::to_string(row.answer));
        const int period = row.stamped ? row.stamped : 202412;  // as the claims were stored
        ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_accinformation SET item_value = '%1' WHERE system_code = 'system'"
                                        " AND item_code = 'jzperiod'")
                             .arg(QLatin1String(row.jzperiod))));
        ASSERT_TRUE(exec(QStringLiteral("UPDATE qxsp SET 单据日期 = '%1 00:00:00', 会计期间 = 202412").arg(QLatin1String(row.date))));
        ASSERT_TRUE(exec(QStringLiteral("UPDATE qxspmx SET 会计期间 = 202412")));
        SP_S& form = loadedList();
        choose(1);
        selectClaim(DemoClaim);
        const qsizetype before = dialogs.texts().size();
        if (row.answer)
            dialogs.answer(row.answer);
        EXPECT_EQ(form.Check(nullptr), row.passes);
        EXPECT_EQ(dialogs.texts().mid(before), row.shown.isEmpty() ? QStringList() : QStringList{row.shown});
        EXPECT_EQ(number(QStringLiteral("SELECT 会计期间 FROM qxsp WHERE 单据ID = 1")), period);
        EXPECT_EQ(number(QStringLiteral("SELECT 会计期间 FROM qxspmx WHERE 单据ID = 1")), period);
        EXPECT_EQ(number(QStringLiteral("SELECT 会计期间 FROM qxsp WHERE 单据ID = %1").arg(AuditedClaim)), 202412)
            << "only the claim audited is stamped";
    }

    SP_S& form = loadedList();
    choose(1);
    selectClaim(AuditedClaim);
    const qsizetype before = dialogs.texts().size();
    EXPECT_TRUE(form.Check(nullptr));
    EXPECT_EQ(dialogs.texts().size(), before);
    EXPECT_EQ(number(QStringLiteral("SELECT 会计期间 FROM qxsp WHERE 单据ID = %1").arg(AuditedClaim)), 202412);
}

GD_INSTANTIATE_DB_TEST(SP_STest);

} // namespace
