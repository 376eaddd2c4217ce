#include "DispatchFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include "Button2.h"
#include "FrmCp.h"
#include "ListGridFetcher.h"
#include "PickedItems.h"
#include "SearchBox.h"
#include "VSFlexGrid.h"
#include "frmSelQxJs.h"
#include "frmSelQxLl.h"
#include "frmSelQxLlT.h"
#include "jqTxt_S.h"

namespace {

// The pickers on the dispatch fixture: order 2 audited and dispatched (part line 7), 3 settled,
// 10 audited without a dispatch (part line 104), 1 filled; one audited requisition of order 2 and
// one of the settled order 3.
class PickersTest : public DispatchFixture
{
protected:
    void SetUp() override
    {
        DispatchFixture::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* sql : {
                 "INSERT INTO jxcdj (单据ID, progID, 单据编号, smark, 前置单据ID) VALUES (50, 500012, 'LL0050', '02', 2)",
                 "INSERT INTO jxcdjmx (单据明细ID, 单据ID, 产品ID, 数量, 单价, 计划数量, 备注)"
                 " VALUES (501, 50, 14, 3, 320, 1, '左前')",
                 "INSERT INTO jxcdj (单据ID, progID, 单据编号, smark, 前置单据ID) VALUES (60, 500012, 'LL0060', '02', 3)",
                 "INSERT INTO jxcdjmx (单据明细ID, 单据ID, 产品ID, 数量, 单价) VALUES (601, 60, 15, 2, 650)",
                 "INSERT INTO jxcdj (单据ID, progID, 单据编号, smark, 前置单据ID) VALUES (70, 500012, 'LL0070', '01', 10)",
                 "INSERT INTO jxcdjmx (单据明细ID, 单据ID, 产品ID, 数量, 单价) VALUES (701, 70, 11, 1, 45)",
             })
            ASSERT_TRUE(exec(QString::fromUtf8(sql))) << sql;
        ResetPickedItems();
    }

    static QStringList column(const VSFlexGrid* grid, int col)
    {
        QStringList cells;
        for (int row = grid->FixedRows(); row < grid->Rows(); ++row)
            cells << grid->TextMatrix(row, col);
        return cells;
    }

    static void doubleClick(frmSelQx* picker, int row)
    {
        picker->grid()->setRow(row);
        emit picker->grid()->DblClick();
    }
};

// Audited, unsettled orders; for a dispatch only those without one. 确定 with the cursor on the
// titles takes the first row; one order at most.
TEST_P(PickersTest, TheRepairOrderPickerOffersOpenOrders)
{
    struct Case
    {
        int item;
        QStringList numbers;
    };
    const Case cases[] = {
        {frmSelQxJs::ForSettlement, {"WX202503090001", "WX202503080001", "WX202503010002"}},
        {frmSelQxJs::ForDispatch, {"WX202503090001", "WX202503080001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        ResetPickedItems();
        QStringList shown;
        dialogs.onModal([&shown](QWidget* window) {
            auto* picker = qobject_cast<frmSelQxJs*>(window);
            ASSERT_TRUE(picker);
            shown = column(picker->grid(), 1);
            EXPECT_EQ(column(picker->grid(), 0).value(0), QStringLiteral("1"));
            picker->grid()->setRow(0);
            emit picker->command(0)->Click(0);
        });
        frmSelQxJs picker;
        picker.ux_SubProgram(&system(), DispatchProgram, c.item);
        EXPECT_EQ(shown, c.numbers);
        ASSERT_EQ(PickedItems().Count(), 1);
        const clsQxJs* order = PickedItems().QxJs(1);
        ASSERT_TRUE(order);
        EXPECT_EQ(order->i维修单号, QStringLiteral("WX202503090001"));
        EXPECT_EQ(order->i车牌号码, QStringLiteral("浙A12345"));
        EXPECT_EQ(order->iProgID, 500005);
        EXPECT_EQ(order->i单据ID, 10);
        EXPECT_EQ(order->key(), QStringLiteral("k50000510"));
    }
}

// The filter boxes are compared as bound texts; the row limit is read as a number. Cancel leaves
// the collection empty.
TEST_P(PickersTest, FiltersAreBoundAndTheLimitIsANumber)
{
    struct Case
    {
        const char* number;
        const char* limit;
        int rows;
    };
    const Case cases[] = {
        {"WX202503010002", "100", 1},
        {"wx202503010002", "100", 1},  // letters whatever their case
        {"' OR '1'='1", "100", 0},
        {"", "1", 1},
        {"", "abc", 3},
        {"", "0", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number + std::string(" / ") + c.limit);
        ResetPickedItems();
        int shown = -1;
        dialogs.onModal([&shown, &c](QWidget* window) {
            auto* picker = qobject_cast<frmSelQxJs*>(window);
            picker->box(2)->setText(QString::fromUtf8(c.number));
            picker->box(6)->setText(QString::fromUtf8(c.limit));
            emit picker->command(2)->Click(2);
            shown = picker->grid()->Rows() - picker->grid()->FixedRows();
            emit picker->command(1)->Click(1);
        });
        frmSelQxJs picker;
        picker.ux_SubProgram(&system(), DispatchProgram, frmSelQxJs::ForSettlement);
        EXPECT_EQ(shown, c.rows);
        EXPECT_EQ(PickedItems().Count(), 0);
    }
}

// With no audited order waiting for its dispatch the picker says so; a list with rows, or a
// picker for settlements, says nothing of the kind.
TEST_P(PickersTest, AnEmptyDispatchPickerSaysWhy)
{
    struct Case
    {
        int item;
        bool dispatched;
        bool told;
    };
    const Case cases[] = {
        {frmSelQxJs::ForDispatch, false, false},
        {frmSelQxJs::ForDispatch, true, true},
        {frmSelQxJs::ForSettlement, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + (c.dispatched ? " dispatched" : ""));
        if (c.dispatched) {
            for (int order : {5, 10}) {
                ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxdjmxpg (派工ID, 汽修ID, 汽修明细ID, 产品ID, 员工ID)"
                                                " SELECT %1, %2, 0, 0, 0 WHERE NOT EXISTS (SELECT 1 FROM qxdjmxpg WHERE 派工ID = %1)")
                                     .arg(900 + order)
                                     .arg(order)));
            }
        }
        bool told = false;
        QString text;
        dialogs.onModal([&](QWidget* window) {
            auto* picker = qobject_cast<frmSelQxJs*>(window);
            ASSERT_TRUE(picker);
            told = picker->emptyNote()->isVisible();
            text = picker->emptyNote()->text();
            const QString folder = qEnvironmentVariable("GARAGEDESK_SCREENSHOT_DIR");
            if (told && !folder.isEmpty())
                picker->grab().save(folder + QStringLiteral("/dispatch-order-picker-empty.png"));
            emit picker->command(1)->Click(1);
        });
        frmSelQxJs picker;
        picker.ux_SubProgram(&system(), DispatchProgram, c.item);
        EXPECT_EQ(told, c.told);
        if (c.told) {
            EXPECT_EQ(text, QStringLiteral("没有等待派工的维修单：只有已审核、未结算且尚未派工的维修单才能派工。"));
        }
    }
}

// Enter in the search box picks the order the text just typed finds, before the search's pause
// has run out; Down goes into the list; Esc closes the picker from any control, picking nothing.
TEST_P(PickersTest, TheOrderPickersKeys)
{
    dialogs.onModal([](QWidget* window) {
        auto* picker = qobject_cast<frmSelQxJs*>(window);
        ASSERT_TRUE(picker);
        QApplication::setActiveWindow(window);
        picker->filterCheck()->setChecked(true);
        picker->grid()->setCol(1);
        QLineEdit* editor = picker->searchBox()->editor();
        editor->setFocus();
        editor->setText(QStringLiteral("0001"));
        picker->search(editor->text(), true);
        QTest::keyClick(editor, Qt::Key_Down);
        EXPECT_EQ(picker->grid()->TextMatrix(picker->grid()->Row(), 1), QStringLiteral("WX202503090001"));
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == picker->grid() || picker->grid()->isAncestorOf(focus));
        editor->setFocus();
        editor->setText(QStringLiteral("0002"));
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_FALSE(window->isVisible());
    });
    frmSelQxJs picker;
    picker.ux_SubProgram(&system(), DispatchProgram, frmSelQxJs::ForSettlement);
    ASSERT_EQ(PickedItems().Count(), 1);
    EXPECT_EQ(PickedItems().QxJs(1)->i维修单号, QStringLiteral("WX202503010002"));

    ResetPickedItems();
    bool openAfterEscape = true;
    dialogs.onModal([&openAfterEscape](QWidget* window) {
        auto* picker = qobject_cast<frmSelQxJs*>(window);
        ASSERT_TRUE(picker);
        QApplication::setActiveWindow(window);
        QLineEdit* editor = picker->searchBox()->editor();
        editor->setFocus();
        editor->setText(QStringLiteral("WX"));
        QTest::keyClick(editor, Qt::Key_Escape);
        openAfterEscape = window->isVisible();
    });
    frmSelQxJs again;
    again.ux_SubProgram(&system(), DispatchProgram, frmSelQxJs::ForSettlement);
    EXPECT_FALSE(openAfterEscape);
    EXPECT_EQ(PickedItems().Count(), 0);
}

// Part lines still to be drawn of audited, unsettled orders, and one row for an order without
// part lines; lines drawn in full only with 显示已领料. Marks keep to one order; 整单选中 marks it
// whole; a marked row the search hides is not returned.
TEST_P(PickersTest, ThePartLinePickerMarksLinesOfOneOrder)
{
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 已领用数, sign)"
                                    " VALUES (105, 10, 1, 12, 1, 1, 16)")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxdj (单据ID, progid, sign, smark, 维修单号) VALUES (11, 500005, 2, '02', 'WX202503090002')")));
    dialogs.onModal([](QWidget* window) {
        auto* picker = qobject_cast<frmSelQxLl*>(window);
        ASSERT_TRUE(picker);
        VSFlexGrid* g = picker->grid();
        EXPECT_EQ(column(g, 17), (QStringList{"0", "104", "0", "7"}));
        EXPECT_EQ(column(g, 2), (QStringList{"WX202503090002", "WX202503090001", "WX202503080001", "WX202503010002"}));
        picker->drawnCheck()->setChecked(true);
        emit picker->command(2)->Click(2);
        EXPECT_EQ(column(g, 17), (QStringList{"0", "104", "105", "0", "7"}));
        doubleClick(picker, 4);
        doubleClick(picker, 2);
        EXPECT_EQ(column(g, 1), (QStringList{"", "√", "", "", ""}));
        doubleClick(picker, 3);
        EXPECT_EQ(column(g, 1), (QStringList{"", "√", "√", "", ""}));
        doubleClick(picker, 2);
        EXPECT_EQ(column(g, 1), (QStringList{"", "", "√", "", ""}));
        picker->wholeOrderCheck()->setChecked(true);
        doubleClick(picker, 2);
        EXPECT_EQ(column(g, 1), (QStringList{"", "√", "√", "", ""}));
        // The search hides line 105: it is not returned.
        picker->filterCheck()->setChecked(true);
        picker->grid()->setCol(17);
        picker->search(QStringLiteral("104"), true);
        emit picker->command(0)->Click(0);
    });
    frmSelQxLl picker;
    picker.ux_SubProgram(&system(), QString(), DispatchProgram);
    ASSERT_EQ(PickedItems().Count(), 1);
    const clsQxLl* line = PickedItems().QxLl(1);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->i单据明细ID, 104);
    EXPECT_EQ(line->i单据ID, 10);
    EXPECT_EQ(line->iProgID, 500005);
    EXPECT_EQ(line->i未领用数, Quantity::whole(2));
    EXPECT_EQ(line->i单价, Money::fromUnits(45 * Money::unitsPerOne));
    EXPECT_TRUE(line->i领料单号.isEmpty());
    EXPECT_EQ(line->key(), QStringLiteral("k500005104"));
}

// A number given to the part-line picker filters its first load.
TEST_P(PickersTest, ThePartLinePickerStartsWithTheOrderGiven)
{
    QStringList shown;
    dialogs.onModal([&shown](QWidget* window) {
        shown = column(qobject_cast<frmSelQx*>(window)->grid(), 2);
    });
    frmSelQxLl picker;
    picker.ux_SubProgram(&system(), QStringLiteral("WX202503010002"), DispatchProgram);
    EXPECT_EQ(shown, QStringList{"WX202503010002"});
}

// Lines of audited requisitions of unsettled orders; the items carry the requisition's number and
// no repair order program.
TEST_P(PickersTest, TheRequisitionLinePickerOffersDrawnLines)
{
    dialogs.onModal([](QWidget* window) {
        auto* picker = qobject_cast<frmSelQxLlT*>(window);
        ASSERT_TRUE(picker);
        VSFlexGrid* g = picker->grid();
        // Among the demonstration set's own requisitioned lines.
        const int at = int(column(g, 16).indexOf(QStringLiteral("501")));
        ASSERT_GE(at, 0);
        const int row = g->FixedRows() + at;
        EXPECT_EQ(amount(g->TextMatrix(row, 12)), QStringLiteral("2"));
        doubleClick(picker, row);
        emit picker->command(0)->Click(0);
    });
    frmSelQxLlT picker;
    picker.ux_SubProgram(&system(), QString(), DispatchProgram);
    ASSERT_EQ(PickedItems().Count(), 1);
    const clsQxLl* line = PickedItems().QxLl(1);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->i领料单号, QStringLiteral("LL0050"));
    EXPECT_EQ(line->i维修单号, QStringLiteral("WX202503010002"));
    EXPECT_EQ(line->i未领用数, Quantity::whole(2));
    EXPECT_EQ(line->i说明, QStringLiteral("左前"));
    EXPECT_EQ(line->iProgID, 0);
    EXPECT_EQ(line->i单据ID, 0);
    EXPECT_EQ(line->key(), QStringLiteral("k501"));
}

// 确认 hands the whole text over, lines ended by CR LF, the last without Enter too; 取消 and the close
// box hand nothing over; each opening starts empty.
TEST_P(PickersTest, TheScanDialogHandsItsTextOver)
{
    struct Case
    {
        const char* typed;
        int button;  // -1: the close box
        QStringList raised;
    };
    const Case cases[] = {
        {"6901234500042\n6901234500043 2", 0, {"6901234500042\r\n6901234500043 2"}},
        {"", 0, {""}},
        {"6901234500042\n", 1, {}},
        {"6901234500042", -1, {}},
    };
    FrmCp dialog;
    QStringList raised;
    QObject::connect(&dialog, &FrmCp::EvReturnData, [&raised](const QString& text) { raised << text; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        raised.clear();
        dialogs.onModal([&c](QWidget* window) {
            auto* scan = qobject_cast<FrmCp*>(window);
            EXPECT_TRUE(scan->textBox()->toPlainText().isEmpty());
            scan->textBox()->setPlainText(QString::fromUtf8(c.typed));
            if (c.button >= 0)
                emit scan->button(c.button)->Click(c.button);
            else
                scan->close();
        });
        dialog.Ux_Init(&system());
        EXPECT_EQ(raised, c.raised);
    }
}

// More audited orders than the first block holds, with no row limit: the list is read as it is
// scrolled and numbered on; a search finds and picks an order not read yet; a row limit stops
// the reading there. An order whose part lines run past the first block is marked whole.
TEST_P(PickersTest, TheOrderPickersReadTheirRowsInBlocks)
{
    constexpr int Orders = ListGridFetcher::FirstBlock * 2 + 40;
    ASSERT_TRUE(db().BeginTrans());
    for (int n = 1; n <= Orders; ++n) {
        SqlCommand order = db().Command(QStringLiteral(
            "INSERT INTO qxdj (单据ID, progid, sign, smark, 维修单号) VALUES (:id, 500005, 2, '02', :number)"));
        order.bind(QStringLiteral("id"), 1000 + n).bind(QStringLiteral("number"), QStringLiteral("WX3%1").arg(1000 + n));
        ASSERT_EQ(order.Execute(), 1) << db().Errors().Description().toStdString();
        SqlCommand line = db().Command(QStringLiteral(
            "INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 已领用数) VALUES (:id, :order, 1, 11, 1, 45, 0)"));
        line.bind(QStringLiteral("id"), 10000 + n).bind(QStringLiteral("order"), 1000 + Orders);
        ASSERT_EQ(line.Execute(), 1) << db().Errors().Description().toStdString();
    }
    ASSERT_TRUE(db().CommitTrans());
    // Every audited order not yet settled: the generated ones and those of the demonstration set.
    const int all = db().Command(QStringLiteral("SELECT COUNT(*) FROM qxdj WHERE smark = '02' AND sign < 16")).Scalar().toInt();
    ASSERT_GE(all, Orders);

    struct Seen
    {
        int first = 0;
        int matched = 0;
        int read = 0;
        QString lastNumber;
    } seen;
    dialogs.onModal([&seen](QWidget* window) {
        auto* picker = qobject_cast<frmSelQxJs*>(window);
        ASSERT_TRUE(picker);
        VSFlexGrid* g = picker->grid();
        picker->box(6)->setText(QStringLiteral("0"));
        emit picker->command(2)->Click(2);
        seen.first = g->Rows() - g->FixedRows();
        seen.matched = g->MatchedRows();
        for (int step = 0; step < 20 && g->canFetchMore(); ++step) {
            g->setTopRow(g->Rows() - 1);
            QApplication::processEvents();
        }
        seen.read = g->Rows() - g->FixedRows();
        seen.lastNumber = g->TextMatrix(g->Rows() - 1, 0);
        emit picker->command(2)->Click(2);
        picker->grid()->setCol(1);
        picker->search(QStringLiteral("WX31005"), true);
        emit picker->command(0)->Click(0);
    });
    frmSelQxJs picker;
    picker.ux_SubProgram(&system(), DispatchProgram, frmSelQxJs::ForSettlement);
    EXPECT_LT(seen.first, all);
    EXPECT_EQ(seen.matched, all);
    EXPECT_EQ(seen.read, all);
    EXPECT_EQ(seen.lastNumber, QString::number(all));
    ASSERT_EQ(PickedItems().Count(), 1);
    EXPECT_EQ(PickedItems().QxJs(1)->i维修单号, QStringLiteral("WX31005"));
    EXPECT_EQ(PickedItems().QxJs(1)->i单据ID, 1005);

    ResetPickedItems();
    int limited = 0;
    dialogs.onModal([&limited](QWidget* window) {
        auto* picker = qobject_cast<frmSelQxJs*>(window);
        picker->box(6)->setText(QStringLiteral("300"));
        emit picker->command(2)->Click(2);
        limited = picker->grid()->MatchedRows();
        picker->grid()->FetchAll();
        EXPECT_EQ(picker->grid()->Rows() - picker->grid()->FixedRows(), 300);
        emit picker->command(1)->Click(1);
    });
    frmSelQxJs again;
    again.ux_SubProgram(&system(), DispatchProgram, frmSelQxJs::ForSettlement);
    EXPECT_EQ(limited, 300);

    // The last order added, listed first, holds all the part lines added above: marked whole,
    // every one of them comes back.
    dialogs.onModal([](QWidget* window) {
        auto* picker = qobject_cast<frmSelQxLl*>(window);
        ASSERT_TRUE(picker);
        picker->box(6)->setText(QStringLiteral("0"));
        emit picker->command(2)->Click(2);
        VSFlexGrid* g = picker->grid();
        EXPECT_EQ(g->TextMatrix(g->FixedRows(), 2), QStringLiteral("WX3%1").arg(1000 + Orders));
        EXPECT_TRUE(g->canFetchMore());
        picker->wholeOrderCheck()->setChecked(true);
        doubleClick(picker, g->FixedRows());
        emit picker->command(0)->Click(0);
    });
    frmSelQxLl lines;
    lines.ux_SubProgram(&system(), QString(), DispatchProgram);
    EXPECT_EQ(PickedItems().Count(), Orders);
}

GD_INSTANTIATE_DB_TEST(PickersTest);

} // namespace
