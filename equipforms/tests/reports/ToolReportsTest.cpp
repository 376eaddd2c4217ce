#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QTest>
#include <QPushButton>

#include <QFile>
#include <QLabel>

#include <functional>
#include <memory>

#include "AccountSetFixture.h"
#include "AppInfo.h"
#include "Database.h"
#include "FrmSelCzLX.h"
#include "LayoutFile.h"
#include "ParameterCollection.h"
#include "RPT_EQ_CL.h"
#include "RPT_EQ_DZD.h"
#include "RPT_EQ_List.h"
#include "RPT_EQ_SUM.h"
#include "RecordingHost.h"
#include "ScriptedDialogs.h"
#include "VSFlexGrid.h"
#include "jqTxt_S.h"

// The four tool reports on one small ledger: the wrench (41) lent to 王工 in December twice (two
// batches, '' and 'A'), to an employee since removed from the master data (3), and one returned
// by 王工 in January; the current period is 202601.

namespace {

class ToolReportsTest : public AccountSetFixture
{
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(signIn(adminName(), adminPassword()));
        system().AppInfo()->setAppPath(programFolder().path());
        ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_accinformation SET item_value='202601' WHERE system_code='system' AND item_code='period'")));
        ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_accinformation SET item_value='31' WHERE system_code='system' AND item_code='jzdate'")));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名) VALUES (1, 'G01', '王工'), (2, 'G02', '李工')")));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmcplb (类别ID, 类别编码, 类别名称) VALUES (5, '03', '工具'), (6, '0301', '手动工具')")));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmcpml (产品ID, 产品类别ID, 物品编码, 物品名称, 规格, 库存单位) VALUES "
                                        "(41, 6, 'T001', '扳手', '12mm', '把'), (42, 5, 'T002', '千斤顶', '2T', '台')")));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmbm (部门ID, 部门名称) VALUES (8, '机修车间')")));
        const char* ledger[] = {
            "1, 202512, 1, 41, '', 0, 0, 2, 0, 0, 2", "2, 202512, 1, 41, 'A', 0, 0, 1, 0, 0, 1",
            "3, 202512, 3, 41, '', 0, 0, 1, 0, 0, 1", "4, 202601, 1, 41, '', 2, 2, 0, 1, 0, 1",
            "5, 202601, 1, 41, 'A', 1, 1, 0, 0, 0, 1", "6, 202601, 3, 41, '', 1, 1, 0, 0, 0, 1"};
        for (const char* row : ledger)
            ASSERT_TRUE(exec(QStringLiteral("INSERT INTO EQGoodsZzTz (AutoID, 会计期间, 员工ID, 产品ID, 产品批次, 上月数量, 期初数量, "
                                            "本月借用数, 本月归还数, 本月报损数, 库存数量) VALUES (%1)").arg(QLatin1String(row))));
        const char* journal[] = {
            "1, '2025-12-05 00:00:00', 202512, 1, 41, '', 2, 0, 'GJJY1', 320020, 11, '员工工具借用'",
            "2, '2025-12-06 00:00:00', 202512, 1, 41, 'A', 1, 0, 'GJJY2', 320020, 12, '员工工具借用'",
            "3, '2025-12-07 00:00:00', 202512, 3, 41, '', 1, 0, 'GJJY3', 320020, 13, '员工工具借用'",
            "4, '2026-01-08 00:00:00', 202601, 1, 41, '', 0, 1, 'GJGH1', 320021, 14, '员工工具归还'"};
        for (const char* row : journal)
            ASSERT_TRUE(exec(QStringLiteral("INSERT INTO EQGoodsMx (AutoID, 操作日期, 会计期间, 员工ID, 产品ID, 产品批次, 借用数, 归还数, "
                                            "单据编号, progid, 原单据ID, 摘要) VALUES (%1)").arg(QLatin1String(row))));
    }

    template <typename Report>
    std::unique_ptr<Report> open(int program)
    {
        auto report = std::make_unique<Report>();
        host.clear();
        host.watch(report.get());
        EXPECT_TRUE(report->Init(&system(), program));
        return report;
    }

    // Two audited lending documents of one line each: the wrench to 王工, the jack to 李工.
    void addTwoAuditedLendings()
    {
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO eqdj (单据ID, progID, 单据编号, 部门ID, 操作日期, smark, 系统) VALUES "
                                        "(1, 320020, 'GJJY1', 8, '2025-12-05 00:00:00', '02', '审核'), "
                                        "(2, 320020, 'GJJY2', 8, '2025-12-06 00:00:00', '02', '审核')")));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO eqdjmx (单据明细ID, 单据ID, 员工ID, 产品ID, 数量, 单价, 金额) VALUES "
                                        "(11, 1, 1, 41, 2, 12.5, 25), (12, 2, 2, 42, 3, 10, 30)")));
    }

    static QStringList column(const VSFlexGrid* g, int col)
    {
        QStringList values;
        for (int row = g->FixedRows(); row < g->Rows(); ++row)
            values << g->TextMatrix(row, col);
        return values;
    }

    RecordingHost host;
    ScriptedDialogs dialogs;
};

// The detail ledger: the opening balance, every movement (also of an employee no longer in the
// master data) with its running balance, the closing balance; the balances follow a sort.
TEST_P(ToolReportsTest, TheDetailLedgerRunsItsBalanceThroughEveryMovement)
{
    auto report = open<RPT_EQ_DZD>(320023);
    EXPECT_FALSE(report->Refresh()) << "the first refresh only arms the report";
    report->filterBox(RPT_EQ_DZD::BoxProduct)->setValue(41);
    report->filterBox(RPT_EQ_DZD::BoxProduct)->setText(QStringLiteral("T001 扳手 12mm"));
    ASSERT_TRUE(report->Refresh());
    const VSFlexGrid* g = report->grid();
    EXPECT_EQ(column(g, RPT_EQ_DZD::ColNumber), (QStringList{"期初结存", "GJJY1", "GJJY2", "GJJY3", "GJGH1", "期末结存"}));
    EXPECT_EQ(column(g, RPT_EQ_DZD::ColBalance), (QStringList{"0", "2", "3", "4", "3", "3"}));
    EXPECT_EQ(column(g, RPT_EQ_DZD::ColEmployee), (QStringList{"", "王工", "王工", "", "王工", ""}));

    // Sorted by 借用数, the return comes first; the balance rows stay and the balances follow.
    report->grid()->setCol(RPT_EQ_DZD::ColLent);
    report->grid()->setSort(VSFlexGrid::SortNumericAscending);
    const QStringList sorted = column(g, RPT_EQ_DZD::ColNumber);
    EXPECT_EQ(sorted.first(), QStringLiteral("期初结存"));
    EXPECT_EQ(sorted.value(1), QStringLiteral("GJGH1"));
    EXPECT_EQ(sorted.value(4), QStringLiteral("GJJY1"));
    EXPECT_EQ(sorted.last(), QStringLiteral("期末结存"));
    EXPECT_EQ(column(g, RPT_EQ_DZD::ColBalance), (QStringList{"0", "-1", "0", "1", "3", "3"}));

    // From the start of January: what was carried into 202601 opens it.
    report->filterBox(RPT_EQ_DZD::BoxStart)->setText(QStringLiteral("2026-01-01"));
    ASSERT_TRUE(report->Refresh());
    EXPECT_EQ(column(g, RPT_EQ_DZD::ColBalance), (QStringList{"4", "3", "3"}));

    // Handed over by the summary: its dates, tool and employee win over the boxes.
    ParameterCollection parameters;
    parameters.Add(QStringLiteral("起始日期"), QDate(1900, 1, 1));
    parameters.Add(QStringLiteral("结束日期"), QDate(2025, 12, 31));
    parameters.Add(QStringLiteral("产品信息"), QStringLiteral("T001 扳手 12mm"));
    parameters.Add(QStringLiteral("产品ID"), 41);
    parameters.Add(QStringLiteral("员工"), QStringLiteral("王工"));
    parameters.Add(QStringLiteral("员工ID"), 1);
    report->setParameters(&parameters);
    report->DoGetFormStatus(programFolder().path() + QStringLiteral("/selfbb/RPT_EQ_DZD320023.txt"));
    EXPECT_EQ(report->filterBox(RPT_EQ_DZD::BoxStart)->Text(), QString());
    ASSERT_TRUE(report->Refresh());
    EXPECT_EQ(column(g, RPT_EQ_DZD::ColBalance), (QStringList{"0", "2", "3", "3"}));
}

// One day's movements of an employee run in the order they were posted, not by their numbers: a
// return posted after the lending never takes the balance below what was lent.
TEST_P(ToolReportsTest, TheDetailLedgerRunsADaysMovementsInTheOrderPosted)
{
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO EQGoodsMx (AutoID, 操作日期, 会计期间, 员工ID, 产品ID, 产品批次, 借用数, 归还数, "
                                    "单据编号, progid, 原单据ID, 摘要) VALUES "
                                    "(5, '2026-01-10 00:00:00', 202601, 2, 41, '', 1, 0, 'GJJY9', 320020, 15, '李工-工具借用'), "
                                    "(6, '2026-01-10 00:00:00', 202601, 2, 41, '', 0, 1, 'GJGH9', 320021, 16, '李工-工具归还')")));
    auto report = open<RPT_EQ_DZD>(320023);
    report->filterBox(RPT_EQ_DZD::BoxProduct)->setValue(41);
    report->filterBox(RPT_EQ_DZD::BoxProduct)->setText(QStringLiteral("T001 扳手 12mm"));
    report->filterBox(RPT_EQ_DZD::BoxEmployee)->setValue(2);
    report->filterBox(RPT_EQ_DZD::BoxEmployee)->setText(QStringLiteral("李工"));
    report->DoGetFormStatus(programFolder().path() + QStringLiteral("/selfbb/RPT_EQ_DZD320023.txt"));
    ASSERT_TRUE(report->Refresh());
    EXPECT_EQ(column(report->grid(), RPT_EQ_DZD::ColNumber), (QStringList{"期初结存", "GJJY9", "GJGH9", "期末结存"}));
    EXPECT_EQ(column(report->grid(), RPT_EQ_DZD::ColBalance), (QStringList{"0", "1", "0", "0"}));
}

// Each report answers the host as its own: the detail ledger's Clear gives false; the journal and
// the summary leave printing to a host whose design parameters name a print file, and write
// nothing then; the stock report has no print set-up.
TEST_P(ToolReportsTest, EachReportAnswersTheHostAsItsOwn)
{
    struct Row
    {
        int program;
        std::function<ToolReport*()> make;
        bool cleared;
        bool printsForAHostThatPrints;
        bool setUp;
    };
    const Row rows[] = {
        {320025, [] { return new RPT_EQ_List; }, true, false, true},
        {320023, [] { return new RPT_EQ_DZD; }, false, true, true},
        {320026, [] { return new RPT_EQ_SUM; }, true, false, true},
        {320027, [] { return new RPT_EQ_CL; }, true, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.program);
        std::unique_ptr<ToolReport> report(row.make());
        ASSERT_TRUE(report->Init(&system(), row.program));
        const QString printFile = programFolder().path() + QStringLiteral("/selfPrn/Rpt%1.prn").arg(row.program);
        ParameterCollection design;
        design.Add(QStringLiteral("printfilename"), QStringLiteral("host.prn"));
        report->setDesignParameters(&design);
        EXPECT_EQ(report->DoPrint(false), row.printsForAHostThatPrints);
        EXPECT_EQ(QFile::exists(printFile), row.printsForAHostThatPrints);
        EXPECT_EQ(report->PrintSetup(), row.printsForAHostThatPrints && row.setUp);
        design.Add(QStringLiteral("printfilename"), QString());
        EXPECT_TRUE(report->DoPrint(false));
        EXPECT_EQ(report->PrintSetup(), row.setUp);
        EXPECT_TRUE(QFile::exists(printFile));
        EXPECT_EQ(report->Clear(), row.cleared);
    }
}

// A sort the user chose in a report is kept with its layout and comes back with the next opening;
// the totals the file asks for stay asked for.
TEST_P(ToolReportsTest, ASortChosenInAReportIsKept)
{
    addTwoAuditedLendings();
    if (HasFatalFailure())
        return;
    const QString status = programFolder().path() + QStringLiteral("/selfbb/RPT_EQ_List320025.txt");
    ASSERT_TRUE(WriteSetting(status, QStringLiteral("VsIsTotalOn"),
                             QStringLiteral("VsCol%1").arg(RPT_EQ_List::ColQuantity), QStringLiteral("1")));
    {
        auto report = open<RPT_EQ_List>(320025);
        report->DoGetFormStatus(status);
        ASSERT_TRUE(report->Refresh());
        ASSERT_EQ(column(report->grid(), RPT_EQ_List::ColNumber).mid(0, 2), (QStringList{"GJJY1", "GJJY2"}));
        report->grid()->setCol(RPT_EQ_List::ColNumber);
        report->grid()->setSort(VSFlexGrid::SortGenericDescending);
        report->DoSaveFormStatus(status);
    }
    auto reopened = open<RPT_EQ_List>(320025);
    reopened->DoGetFormStatus(status);
    ASSERT_TRUE(reopened->Refresh());
    EXPECT_EQ(column(reopened->grid(), RPT_EQ_List::ColNumber).mid(0, 2), (QStringList{"GJJY2", "GJJY1"}));
    EXPECT_TRUE(reopened->grid()->IsSubtotal(reopened->grid()->Rows() - 1)) << "the total row is still asked for";
}

// The summary: one row per ledger row of the end period (two batches, two rows with the same
// sums), the opening at the start date, the movements in the range, and the detail ledger opened
// on a row.
TEST_P(ToolReportsTest, TheSummaryShowsOneRowPerLedgerRow)
{
    auto report = open<RPT_EQ_SUM>(320026);
    ASSERT_TRUE(report->Refresh());
    const VSFlexGrid* g = report->grid();
    EXPECT_EQ(column(g, RPT_EQ_SUM::ColEmployee), (QStringList{"王工", "王工"}));
    EXPECT_EQ(column(g, RPT_EQ_SUM::ColLent), (QStringList{"3", "3"}));
    EXPECT_EQ(column(g, RPT_EQ_SUM::ColBalance), (QStringList{"2", "2"}));

    report->filterBox(RPT_EQ_SUM::BoxStart)->setText(QStringLiteral("2026-01-01"));
    ASSERT_TRUE(report->Refresh());
    EXPECT_EQ(column(g, RPT_EQ_SUM::ColOpening), (QStringList{"3", "3"}));
    EXPECT_EQ(column(g, RPT_EQ_SUM::ColReturned), (QStringList{"1", "1"}));
    EXPECT_EQ(column(g, RPT_EQ_SUM::ColLent), (QStringList{"", ""}));

    report->grid()->setRow(1);
    report->openCurrentRow();
    const QVariantList detail = host.last("Detaile");
    ASSERT_EQ(detail.size(), 3);
    EXPECT_EQ(detail.at(0).toInt(), 320023);
    auto* handed = detail.at(2).value<ParameterCollection*>();
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->value(QStringLiteral("产品ID")).toLongLong(), 41);
    EXPECT_EQ(handed->value(QStringLiteral("员工ID")).toLongLong(), 1);
    EXPECT_EQ(handed->value(QStringLiteral("产品信息")).toString(), QStringLiteral("T001 扳手 12mm"));
}

// The stock report: a total per tool over one row per ledger row whose employee is known.
TEST_P(ToolReportsTest, TheStockReportTotalsEachTool)
{
    auto report = open<RPT_EQ_CL>(320027);
    ASSERT_TRUE(report->Refresh());
    const VSFlexGrid* g = report->grid();
    EXPECT_EQ(column(g, RPT_EQ_CL::ColLevel), (QStringList{"－ 1", "2", "2"})) << "an open tool with its employees";
    EXPECT_EQ(column(g, RPT_EQ_CL::ColHeld), (QStringList{"3", "1", "1"}));
    EXPECT_EQ(g->RowOutlineLevel(2), 2);
}

// A click on a tool's 级次 folds its employee rows away and a second shows them again; folded, the
// tool still opens its detail ledger, and a refresh shows every tool open.
TEST_P(ToolReportsTest, TheStockReportFoldsEachTool)
{
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO EQGoodsZzTz (AutoID, 会计期间, 员工ID, 产品ID, 产品批次, 库存数量) VALUES "
                                    "(7, 202601, 2, 42, '', 4)")));
    auto report = open<RPT_EQ_CL>(320027);
    ASSERT_TRUE(report->Refresh());
    VSFlexGrid* g = report->grid();
    ASSERT_EQ(column(g, RPT_EQ_CL::ColCode), (QStringList{"T001", "T001", "T001", "T002", "T002"}));
    auto shown = [g] {
        QList<int> rows;
        for (int row = g->FixedRows(); row < g->Rows(); ++row) {
            if (!g->RowHidden(row))
                rows << row;
        }
        return rows;
    };
    // A real click on the first tool's 级次 cell.
    report->resize(900, 400);
    report->show();
    auto* area = g->findChild<QAbstractScrollArea*>();
    ASSERT_TRUE(area);
    const QPoint level(g->ColWidth(RPT_EQ_CL::ColLevel) / 30, (g->RowHeight(0) + g->RowHeight(1) / 2) / 15);
    QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, level);
    EXPECT_EQ(shown(), (QList<int>{1, 4, 5}));
    EXPECT_EQ(g->TextMatrix(1, RPT_EQ_CL::ColLevel), QStringLiteral("＋ 1"));
    g->setCol(RPT_EQ_CL::ColName);
    emit g->Click();
    EXPECT_EQ(shown(), (QList<int>{1, 4, 5})) << "a click elsewhere folds nothing";
    report->openCurrentRow();
    EXPECT_EQ(host.last("Detaile").value(0).toInt(), 320023);
    g->setCol(RPT_EQ_CL::ColLevel);
    g->setRow(5);
    emit g->Click();
    EXPECT_EQ(shown(), (QList<int>{1, 4, 5})) << "an employee row has nothing to fold";
    g->setRow(1);
    emit g->Click();
    EXPECT_EQ(shown(), (QList<int>{1, 2, 3, 4, 5}));
    g->setRow(4);
    emit g->Click();
    ASSERT_TRUE(report->Refresh());
    EXPECT_EQ(shown(), (QList<int>{1, 2, 3, 4, 5}));
}

// Total rows that the saved grid layout asks for come under the journal's rows; the record count
// counts the lines only, and a total row opens no document.
TEST_P(ToolReportsTest, TheJournalShowsTheTotalRowsOfItsSavedLayout)
{
    addTwoAuditedLendings();
    if (HasFatalFailure())
        return;
    const QString status = programFolder().path() + QStringLiteral("/selfbb/RPT_EQ_List320025.txt");
    ASSERT_TRUE(WriteSetting(status, QStringLiteral("Other"), QStringLiteral("CzID"), QStringLiteral("320020")));
    ASSERT_TRUE(WriteSetting(status, QStringLiteral("VsIsTotalOn"),
                             QStringLiteral("VsCol%1").arg(RPT_EQ_List::ColQuantity), QStringLiteral("1")));
    auto report = open<RPT_EQ_List>(320025);
    report->DoGetFormStatus(status);
    ASSERT_TRUE(report->Refresh());
    const VSFlexGrid* g = report->grid();
    ASSERT_EQ(g->Rows() - g->FixedRows(), 3) << "two lines and their total";
    const int total = g->Rows() - 1;
    EXPECT_TRUE(g->IsSubtotal(total));
    EXPECT_EQ(g->TextMatrix(total, RPT_EQ_List::ColQuantity).toDouble(), 5);
    EXPECT_EQ(host.last("Message").value(0).toString(), QStringLiteral("共2条记录"));
    report->grid()->setRow(total);
    report->openCurrentRow();
    EXPECT_TRUE(host.last("Detaile").isEmpty());
    report->grid()->setRow(1);
    report->openCurrentRow();
    EXPECT_EQ(host.last("Detaile").value(1).toInt(), 1);
}

// The journal: the operation types the chooser shows ticked, all of them until the user chooses,
// apply from the first refresh; only audited documents unless asked; an unknown category matches
// nothing; prices need the right.
TEST_P(ToolReportsTest, TheJournalListsTheChosenDocumentLines)
{
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO eqdj (单据ID, progID, 单据编号, 部门ID, 操作日期, smark, 系统) VALUES "
                                    "(1, 320020, 'GJJY1', 8, '2025-12-05 00:00:00', '02', '审核'), "
                                    "(2, 320021, 'GJGH1', 8, '2026-01-08 00:00:00', '01', '填单')")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO eqdjmx (单据明细ID, 单据ID, 员工ID, 产品ID, 数量, 单价, 金额) VALUES "
                                    "(11, 1, 1, 41, 2, 12.5, 25), (14, 2, 1, 41, 1, 12.5, 12.5)")));
    auto report = open<RPT_EQ_List>(320025);
    // A form-status file from before any choice holds an empty list: every type still counts.
    const QString fresh = programFolder().path() + QStringLiteral("/selfbb/RPT_EQ_List320025.txt");
    ASSERT_TRUE(WriteSetting(fresh, QStringLiteral("Other"), QStringLiteral("CzID"), QString()));
    report->DoGetFormStatus(fresh);
    ASSERT_TRUE(report->Refresh());
    const VSFlexGrid* g = report->grid();
    EXPECT_EQ(column(g, RPT_EQ_List::ColNumber), QStringList{"GJJY1"}) << "every tool program from the start";
    EXPECT_EQ(report->CzIDs().size(), 4);
    EXPECT_TRUE(report->typesLabel()->text().startsWith(QStringLiteral("工具借用单,"))) << report->typesLabel()->text().toStdString();

    dialogs.onModal([](QWidget* window) {
        auto* chooser = qobject_cast<FrmSelCzLX*>(window);
        ASSERT_TRUE(chooser);
        EXPECT_EQ(chooser->grid()->Rows() - 1, 4);
        EXPECT_EQ(chooser->grid()->TextMatrix(0, FrmSelCzLX::ColNo), QStringLiteral("No."));
        for (int row = 1; row < chooser->grid()->Rows(); ++row) {
            EXPECT_EQ(chooser->grid()->TextMatrix(row, FrmSelCzLX::ColMark), QStringLiteral("√"));
            EXPECT_EQ(chooser->grid()->TextMatrix(row, FrmSelCzLX::ColNo), QString()) << "the column receives nothing";
        }
        emit chooser->button(0)->clicked();
    });
    report->chooseTypes();
    EXPECT_EQ(report->CzIDs().size(), 4);
    ASSERT_TRUE(report->Refresh());
    EXPECT_EQ(column(g, RPT_EQ_List::ColNumber), QStringList{"GJJY1"});
    EXPECT_EQ(column(g, RPT_EQ_List::ColAmount), QStringList{"25"});
    report->uncheckedBox()->setChecked(true);
    ASSERT_TRUE(report->Refresh());
    EXPECT_EQ(column(g, RPT_EQ_List::ColNumber), (QStringList{"GJJY1", "GJGH1"}));
    report->filterBox(RPT_EQ_List::BoxCategory)->setText(QStringLiteral("工具"));
    ASSERT_TRUE(report->Refresh());
    EXPECT_EQ(g->Rows() - g->FixedRows(), 2) << "the category and those below it";
    report->filterBox(RPT_EQ_List::BoxCategory)->setText(QStringLiteral("没有的类别"));
    ASSERT_TRUE(report->Refresh());
    EXPECT_EQ(g->Rows(), g->FixedRows());

    // Marks added in a cancelled showing stay for the next.
    dialogs.onModal([](QWidget* window) {
        auto* chooser = qobject_cast<FrmSelCzLX*>(window);
        emit chooser->button(3)->clicked();
        chooser->toggleMark(1);
        emit chooser->button(0)->clicked();
    });
    report->chooseTypes();
    EXPECT_EQ(report->CzIDs(), QList<int>{320020});
    dialogs.onModal([](QWidget* window) {
        auto* chooser = qobject_cast<FrmSelCzLX*>(window);
        chooser->toggleMark(2);
        emit chooser->button(1)->clicked();
    });
    report->chooseTypes();
    EXPECT_EQ(report->CzIDs(), QList<int>{320020});
    dialogs.onModal([](QWidget* window) { emit qobject_cast<FrmSelCzLX*>(window)->button(0)->clicked(); });
    report->chooseTypes();
    EXPECT_EQ(report->CzIDs(), (QList<int>{320020, 320021}));

    // The chosen types are kept in the form-status file and read back as program numbers only.
    const QString status = programFolder().path() + QStringLiteral("/selfbb/RPT_EQ_List320025.txt");
    report->DoSaveFormStatus(status);
    ASSERT_TRUE(WriteSetting(status, QStringLiteral("Other"), QStringLiteral("CzID"), QStringLiteral("320021,0) OR (1=1")));
    auto reopened = open<RPT_EQ_List>(320025);
    reopened->DoGetFormStatus(status);
    EXPECT_EQ(reopened->CzIDs(), QList<int>{320021});
    EXPECT_EQ(reopened->filterBox(RPT_EQ_List::BoxCategory)->Text(), QStringLiteral("没有的类别")) << "the boxes are kept too";
    reopened->filterBox(RPT_EQ_List::BoxCategory)->setText(QString());
    reopened->uncheckedBox()->setChecked(true);
    ASSERT_TRUE(reopened->Refresh());
    EXPECT_EQ(column(reopened->grid(), RPT_EQ_List::ColNumber), QStringList{"GJGH1"});

    ASSERT_TRUE(signIn(clerkName(), clerkPassword()));
    auto clerk = open<RPT_EQ_List>(320025);
    EXPECT_TRUE(clerk->grid()->ColHidden(RPT_EQ_List::ColPrice));
    EXPECT_TRUE(clerk->grid()->ColHidden(RPT_EQ_List::ColAmount));
}

// The chosen types' names stand over the journal cut to 40 characters, between whole ones.
TEST_P(ToolReportsTest, TheChosenTypesAreShownCutBetweenWholeCharacters)
{
    auto report = open<RPT_EQ_List>(320025);
    const QString names = QString(39, QLatin1Char('a')) + QStringLiteral("𠮷,工具归还单");
    report->setTypes({320020, 320021}, names);
    EXPECT_EQ(report->typesLabel()->text(), QString(39, QLatin1Char('a')) + QStringLiteral("𠮷..."));
    report->setTypes({320020}, QStringLiteral("工具借用单"));
    EXPECT_EQ(report->typesLabel()->text(), QStringLiteral("工具借用单"));
}

// The wheel moves the grid by the scroll rate (5 for none): position 3 puts row 3 at the top,
// position 7 row 35, or the last row of a shorter grid.
TEST_P(ToolReportsTest, TheWheelMovesByTheScrollRate)
{
    const struct {
        const char* rate;
        int rows;
        int position;
        int top;
    } cases[] = {{"0", 100, 3, 3}, {"0", 100, 7, 35}, {"", 20, 7, 19}, {"2", 100, 7, 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM xt_accinformation WHERE system_code='system' AND item_code='mouseeventscrollrate'")));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO xt_accinformation (system_code, item_code, item_value) VALUES "
                                        "('system', 'mouseeventscrollrate', '%1')").arg(QLatin1String(c.rate))));
        auto report = open<RPT_EQ_CL>(320027);
        report->resize(600, 300);
        report->grid()->setRows(c.rows);
        report->wheelMoved(c.position);
        EXPECT_EQ(report->grid()->TopRow(), c.top);
    }
}

GD_INSTANTIATE_DB_TEST(ToolReportsTest);

} // namespace
