#include "QuotationListFixture.h"

#include "AppInfo.h"
#include "DatabaseError.h"
#include "DialogService.h"
#include "ColorLegend.h"
#include "DocumentLinesPane.h"
#include "FormMessage.h"
#include "FullDisk.h"
#include "ListSplitLimits.h"
#include "LostAtStatement.h"
#include "NavToolbar.h"
#include "NavToolbarButton.h"
#include "PrintData.h"
#include "ScriptedDialogs.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QSplitter>
#include <QTest>

namespace {

class BJ_STest : public QuotationListFixture
{
protected:
    void click(const char* key)
    {
        NavToolbarButton* button = list().toolbar()->Button(QString::fromLatin1(key));
        ASSERT_TRUE(button) << key;
        ASSERT_TRUE(button->isVisible()) << key << " is not offered";
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

// The list shows the quotations of its program newest first, the state code in 系统 (anything but
// 01 reads 已审核) beside the stored status, and the current quotation's lines by kind, a line
// whose product is gone among them.
TEST_P(BJ_STest, RowsShowTheStateCodeBesideTheStatus)
{
    loadedList();
    EXPECT_EQ(rows(), (QStringList{"204:已审核:填单", "203:已审核:转委托单", "202:已审核:已审核", "201:填单:填单"}));
    const int row = rowOf(QStringLiteral("201"));
    EXPECT_EQ(grid()->TextMatrix(row, BJ_S::ColNumber), QStringLiteral("BJ201"));
    EXPECT_EQ(grid()->TextMatrix(row, BJ_S::ColPlate), QStringLiteral("粤A1001"));
    EXPECT_EQ(grid()->TextMatrix(row, 4), QStringLiteral("张三"));
    for (int hidden : {6, 9, int(BJ_S::ColId)})
        EXPECT_TRUE(grid()->ColHidden(hidden)) << hidden;
    // The stored scheme: audited blue by 系统, converted green by 单据状态, with their legend.
    ASSERT_EQ(list().legend()->count(), 2);
    EXPECT_EQ(list().legend()->lblSign(1)->text(), QStringLiteral("已审核"));
    EXPECT_EQ(list().legend()->lblSign(2)->text(), QStringLiteral("转委托单"));
    QApplication::processEvents();
    EXPECT_TRUE(list().legend()->lblSign(2)->isVisible());
    EXPECT_GT(list().legend()->lblSign(2)->width(), 0) << "no room for the legend";
    EXPECT_EQ(grid()->Cell(VSFlexGrid::CellForeColor, rowOf(QStringLiteral("203")), 2).toUInt(), 0x008000u);

    selectRow(QStringLiteral("201"));
    const QList<VSFlexGrid*> lines = list().lines()->grids();
    ASSERT_EQ(lines.size(), 3);
    QStringList codes;
    for (VSFlexGrid* kind : lines) {
        QStringList ofKind;
        for (int r = kind->FixedRows(); r < kind->Rows(); ++r)
            ofKind << kind->TextMatrix(r, 1);
        codes << ofKind.join(QLatin1Char(','));
    }
    EXPECT_EQ(codes, (QStringList{"XM01", "PJ01,（已删除）", "QT01"}));
    EXPECT_TRUE(lines.at(0)->ColHidden(3)) << "工艺";
}

// 转为委托单 opens the repair-order entry on a new order taken from the current quotation; a
// quotation converted before is converted again only when the user says so.
TEST_P(BJ_STest, ConvertingOpensANewRepairOrderFromTheQuotation)
{
    struct Case
    {
        const char* name;
        const char* quotation;  // the row made current; "" none (empty list), "title" the title row
        int answer;             // the reply to the question, 0 when none is expected
        const char* raised;
    };
    const QString question = QStringLiteral("该[预约报价单]已经有过转为[维修委托单]的记录，还要再次转为委托单吗？");
    const QString opened = QStringLiteral("filenew 500005 BJCZID=500052,BJID=%1");
    const Case cases[] = {
        {"not converted", "201", 0, "201"},
        {"converted, No", "203", DialogService::No, ""},
        {"converted, Yes", "203", DialogService::Yes, "203"},
        {"title row", "title", 0, ""},
        {"no rows", "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString current = QString::fromLatin1(c.quotation);
        if (current.isEmpty()) {
            ASSERT_TRUE(exec(QStringLiteral("DELETE FROM qxbj")));
        }
        loadedList();
        if (current == QLatin1String("title"))
            grid()->setRow(0);
        else if (!current.isEmpty())
            selectRow(current);
        follow();
        ScriptedDialogs dialogs;
        if (c.answer)
            dialogs.answer(c.answer);
        click("zqx");
        const QString expected = QString::fromLatin1(c.raised);
        EXPECT_EQ(raised(), expected.isEmpty() ? QStringList() : QStringList{opened.arg(expected)});
        if (c.answer) {
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_EQ(dialogs.last().text, question);
            EXPECT_EQ(dialogs.last().title, QStringLiteral("操作问询"));
            EXPECT_EQ(dialogs.last().icon, int(DialogService::Information));
            EXPECT_EQ(dialogs.last().buttons, int(DialogService::YesNo));
        } else {
            EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        }
    }
}

// The options name the programs: the quotation program the list shows and audits, the repair-order
// program a conversion opens.
TEST_P(BJ_STest, ProgramsComeFromTheListsOptions)
{
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO xt_objects (ProgID, ProgType, progName, progClsID) VALUES"
                                    " (500077, 100, '外出委托单', 'bjlisttest.Form')")));
    ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_objects SET progCommandLine = 'wxprogid=500077' WHERE ProgID = 500051")));
    loadedList();
    selectRow(QStringLiteral("201"));
    follow();
    click("zqx");
    click("new");
    EXPECT_EQ(raised(), (QStringList{"filenew 500077 BJCZID=500052,BJID=201", "filenew 500052 lProgID=500051"}));
}

// 审核 goes by the stored state code, not by the row's text: an audited quotation has its audit
// cancelled; an empty list still asks the editor, with the row the grid reports.
TEST_P(BJ_STest, AuditAsksTheEditorByTheStoredStateCode)
{
    loadedList();
    follow();
    selectRow(QStringLiteral("201"));
    const int first = grid()->Row();
    click("check");
    selectRow(QStringLiteral("202"));
    const int second = grid()->Row();
    click("check");
    // Audited meanwhile on another workstation: the row still reads 填单.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE qxbj SET smark = '02' WHERE 单据ID = 201")));
    selectRow(QStringLiteral("201"));
    click("check");
    EXPECT_EQ(raised(), (QStringList{QStringLiteral("Command check %1 500052 false").arg(first),
                                     QStringLiteral("Command uncheck %1 500052 false").arg(second),
                                     QStringLiteral("Command uncheck %1 500052 false").arg(first)}));

    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM qxbj")));
    loadedList();
    follow();
    click("check");
    EXPECT_EQ(raised(), QStringList{QStringLiteral("Command check %1 500052 false").arg(grid()->Row())});
}

// The list follows the quotation program's deletes and audit runs; a new or saved quotation, and
// any message of another program, changes nothing until the next refresh.
TEST_P(BJ_STest, FollowsDeletesAndAuditsOfTheQuotationProgramOnly)
{
    struct Case
    {
        const char* name;
        int sender;
        int wMsg;
        int action;
        const char* id;
        QStringList rows;
    };
    const QStringList loaded{"204:已审核:填单", "203:已审核:转委托单", "202:已审核:已审核", "201:填单:填单"};
    const Case cases[] = {
        {"deleted", 500052, FormMessageDocument, DocumentActionDeleted, "202",
         {"204:已审核:填单", "203:已审核:转委托单", "201:填单:填单"}},
        {"audited (513)", 500052, FormMessageDocumentCompat, DocumentActionAudited, "201",
         {"204:已审核:填单", "203:已审核:转委托单", "202:已审核:已审核", "201:已审核:填单"}},
        {"audit cancelled", 500052, FormMessageDocument, DocumentActionAuditCancelled, "202",
         {"204:已审核:填单", "203:已审核:转委托单", "202:填单:已审核", "201:填单:填单"}},
        {"new", 500052, FormMessageDocument, DocumentActionNew, "206", loaded},
        {"saved", 500052, FormMessageDocument, DocumentActionSaved, "201", loaded},
        {"repair order deleted", 500005, FormMessageDocument, DocumentActionDeleted, "202", loaded},
        {"list's own number", 500051, FormMessageDocument, DocumentActionDeleted, "202", loaded},
        {"another message", 500052, 1024, DocumentActionDeleted, "202", loaded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadedList();
        // The stored rows have moved on: only a reaction would show it.
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxbj (单据ID, progid, 维修单号, smark) VALUES (206, 500052, 'BJ206', '01')")));
        ASSERT_TRUE(exec(QStringLiteral("UPDATE qxbj SET status = '改过' WHERE 单据ID = 201")));
        list().PostMessage(c.sender, c.wMsg, QString::fromLatin1(c.id), c.action);
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(list().recordCount()->text(), QStringLiteral("符合条件共4条记录")) << "the count is the last load's";
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM qxbj WHERE 单据ID = 206")));
        ASSERT_TRUE(exec(QStringLiteral("UPDATE qxbj SET status = '填单' WHERE 单据ID = 201")));
    }
}

// A double click on a line of any tab opens the current quotation, as one on the list does; on an
// empty list it opens nothing.
TEST_P(BJ_STest, ADoubleClickOnALineOpensTheCurrentQuotation)
{
    loadedList();
    selectRow(QStringLiteral("201"));
    follow();
    const QList<VSFlexGrid*> lines = list().lines()->grids();
    ASSERT_EQ(lines.size(), 3);
    for (VSFlexGrid* kind : lines)
        emit kind->DblClick();
    emit grid()->DblClick();
    EXPECT_EQ(raised(), QStringList(4, QStringLiteral("Detaile 500052 201 lProgID=500051")));

    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM qxbj")));
    loadedList();
    follow();
    emit list().lines()->grid(0)->DblClick();
    EXPECT_TRUE(raised().isEmpty());
}

// 新建 is offered to a user who may add documents of the list's program only.
TEST_P(BJ_STest, NewNeedsTheAddRight)
{
    for (bool clerk : {false, true}) {
        SCOPED_TRACE(clerk ? "clerk" : "admin");
        if (clerk) {
            ASSERT_TRUE(signIn(clerkName(), clerkPassword()));
        }
        loadedList();
        EXPECT_EQ(list().toolbar()->Button(QStringLiteral("new"))->isVisible(), !clerk);
        EXPECT_TRUE(list().toolbar()->Button(QStringLiteral("check"))->isVisible());
    }
}

// The print data is the quotation's, not that of the repair order that happens to share its id.
TEST_P(BJ_STest, PrintWritesTheQuotation)
{
    system().AppInfo()->setAppPath(programFolder().path());
    loadedList();
    selectRow(QStringLiteral("201"));
    list().DoPrint(false);
    const QString file = list().ReturnPrintName();
    ASSERT_TRUE(file.endsWith(QStringLiteral("/temp/selfPrint/n500051.txt"))) << file.toStdString();
    PrintData data;
    ASSERT_TRUE(data.LoadFromFile(file)) << data.errorString().toStdString();
    const PrintPage* page = data.page(1);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->field(QStringLiteral("维修单号")), QStringLiteral("BJ201"));
    EXPECT_EQ(page->field(QStringLiteral("车牌号码")), QStringLiteral("粤A1001"));
    EXPECT_EQ(page->field(QStringLiteral("合计")), QStringLiteral("180"));
    const PrintTable* parts = page->Table(QStringLiteral("jqGrid_1"));
    ASSERT_TRUE(parts);
    QStringList codes;
    for (int row = 1; row < parts->rows(); ++row)
        codes << parts->cell(1, row);
    EXPECT_EQ(codes, (QStringList{QStringLiteral("PJ01"), QStringLiteral("（已删除）")}))
        << "by code, as the list shows them: the line whose product is gone says so";
    EXPECT_EQ(page->field(QStringLiteral("jqGrid_0金额小计")), QStringLiteral("80"));
}

// SizeControls holds the list's left and the splitter's top inside their limits; a dragged
// splitter stops 1000 twips from either edge.
TEST_P(BJ_STest, SizeControlsAndTheSplitterKeepTheirLimits)
{
    loadedList();
    list().resize(1300, 800);
    QApplication::processEvents();
    // 1300 × 800 pixels: 19500 × 12000 twips.
    ASSERT_EQ(list().size(), QSize(1300, 800));
    struct Case
    {
        float x;
        float y;
        int left;       // twips
        int handleTop;  // twips
    };
    const Case cases[] = {
        {100, 100, 3030, 3000},       // both below their lower bounds
        {5000, 6000, 5030, 6000},     // inside
        {20000, 20000, 18130, 9900},  // both beyond their upper bounds
    };
    QWidget* holder = list().findChild<QFrame*>(QStringLiteral("picHolder"));
    ASSERT_TRUE(holder);
    QSplitter* splitter = list().splitter();
    auto handleTop = [&] { return splitter->handle(1)->mapTo(&list(), QPoint(0, 0)).y() * 15; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        list().SizeControls(c.x, c.y, false);
        QApplication::processEvents();
        EXPECT_NEAR(holder->mapTo(&list(), QPoint(0, 0)).x() * 15, c.left, 15);
        EXPECT_NEAR(handleTop(), c.handleTop, 15);
    }
    // With bReSize the lines keep their height.
    const int lines = splitter->sizes().at(1);
    list().SizeControls(5000, 9000, true);
    EXPECT_EQ(splitter->sizes().at(1), lines);

    const int height = list().height() * 15;
    splitter->setSizes({0, 10000});
    EXPECT_GE(handleTop(), int(ListSplitLimits::DragMargin) - 15);
    splitter->setSizes({10000, 0});
    EXPECT_LE(handleTop(), height - int(ListSplitLimits::DragMargin) + 15);
}

TEST(ListSplitLimitsTest, ClampsAsTheCallerAndTheDragAsk)
{
    struct Case
    {
        double value;
        double size;
        double left;
        double handleTop;
        double bar;
    };
    const Case cases[] = {
        {100, 15000, 3000, 3000, 1000},
        {5000, 15000, 5000, 5000, 5000},
        {14500, 15000, 13600, 12900, 14000},
        // A control too small for both bounds: the list's left takes the upper, the handle the
        // lower, the dragged bar the top margin.
        {2500, 1500, 100, 3000, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_DOUBLE_EQ(ListSplitLimits::clampLeft(c.value, c.size), c.left);
        EXPECT_DOUBLE_EQ(ListSplitLimits::clampHandleTop(c.value, c.size), c.handleTop);
        EXPECT_DOUBLE_EQ(ListSplitLimits::clampDraggedBar(c.value, c.size), c.bar);
    }
}

GD_INSTANTIATE_DB_TEST(BJ_STest);

class BJ_SLostDatabaseTest : public OverFullDisk<BJ_STest>
{
};

// A converted quotation whose mark cannot be read (the server restarted, the disk failed) is not
// taken for one never converted: the clerk is told and nothing opens, where the order entry opened
// without the question; the next 转为委托单 asks it.
TEST_P(BJ_SLostDatabaseTest, AConvertedQuotationWhoseMarkCannotBeReadOpensNothing)
{
    loadedList();
    selectRow(QStringLiteral("203"));
    follow();
    {
        ScriptedDialogs dialogs;
        LostAtStatement lost(db(), testDb().settings(), m_disk.get(), QStringLiteral("SELECT sign FROM qxbj"));
        click("zqx");
        EXPECT_EQ(lost.problem(), QString());
        EXPECT_EQ(raised(), QStringList());
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.last().text, LostAtStatement::words(isPg(), DatabaseError::Work::Reading));
    }
    ScriptedDialogs dialogs;
    dialogs.answer(DialogService::No);
    click("zqx");
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("该[预约报价单]已经有过转为[维修委托单]的记录，还要再次转为委托单吗？")});
    EXPECT_EQ(raised(), QStringList());
}

GD_INSTANTIATE_DB_TEST(BJ_SLostDatabaseTest);

} // namespace
