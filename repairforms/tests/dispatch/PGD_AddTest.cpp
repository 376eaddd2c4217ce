#include "DispatchFixture.h"

#include "Button2.h"
#include "DialogService.h"
#include "FormMessage.h"
#include "OtherWorkstation.h"
#include "PGD_Add.h"
#include "VSFlexGrid.h"
#include "frmSelQxJs.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

class PGD_AddTest : public DispatchFixture
{
protected:
    void TearDown() override
    {
        form.reset();
        DispatchFixture::TearDown();
    }

    // Created, given its start parameters and initialised, then the editor's first Refresh.
    PGD_Add& open(qint64 id, const QVariantMap& parameters = {})
    {
        form = std::make_unique<PGD_Add>();
        host.clear();
        host.watch(form.get());
        ParameterCollection collection;
        for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
            collection.Add(it.key(), it.value());
        form->setDesignParameters(&collection);
        EXPECT_TRUE(form->Init(&system(), DispatchProgram, int(id)));
        form->Refresh();
        return *form;
    }

    // A new dispatch of order 10 as the repair-order list opens it.
    void startOrder10()
    {
        open(0, {{QStringLiteral("lProgID"), 500004}, {QStringLiteral("lQxID"), 10.0}});
        ASSERT_TRUE(form->FileNew());
    }

    jqGrid* grid() const { return form->lineGrid(); }
    QString cell(int row, int col) const { return grid()->CellValue(row, col).toString(); }
    QString cellValue(int row, int col) const { return grid()->CellValue(row, col, false).toString(); }
    QString total() const { return form->headerBox(16)->Text(); }

    // The grid row of a repair-order line.
    int rowOf(int line) const
    {
        for (int row = grid()->FirstDataRow(); row < grid()->Rows(); ++row) {
            if (cellValue(row, PGD_Add::ColCode).toInt() == line)
                return row;
        }
        return -1;
    }

    // As the user edits a cell: the text, then the grid's notice.
    void edit(int row, int col, const QString& text, const QVariant& value = QVariant())
    {
        if (value.isValid())
            grid()->SetCell(row, col, text, value);
        else
            grid()->SetCell(row, col, text);
        emit grid()->CellEdited(0, row, col);
    }

    // As the user types into a cell: its editor opened, the text typed, Return.
    void type(int row, int col, const QString& text)
    {
        form->show();
        grid()->setRow(row);
        grid()->setCol(col);
        grid()->Grid()->edit(grid()->Grid()->currentIndex());
        QLineEdit* editor = nullptr;
        for (QLineEdit* line : grid()->findChildren<QLineEdit*>(QStringLiteral("cellEditor")))
            if (!line->isHidden())
                editor = line;
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(editor, &commit);
        QTest::keyClick(editor, Qt::Key_Return);
    }

    QStringList savedRows(qint64 order)
    {
        return rows(QStringLiteral("SELECT 汽修明细ID, 员工ID, 提成金额 FROM qxdjmxpg WHERE 汽修ID = %1"
                                   " ORDER BY 汽修明细ID, 员工ID, 提成金额").arg(order),
                    {2});
    }
    QString storedTotal(qint64 order)
    {
        return amount(scalar(QStringLiteral("SELECT 提成合计 FROM qxdj WHERE 单据ID = %1").arg(order)));
    }

    void startEmployeeCase(int multi, bool storedZhao);

    std::unique_ptr<PGD_Add> form;
};

// A new dispatch starts with every repair-item line of the order, no employee, the commission at
// the item's default ratio; parts are not dispatched.
TEST_P(PGD_AddTest, ANewDispatchStartsWithTheOrdersRepairItems)
{
    startOrder10();
    EXPECT_EQ(form->loadedOrder(), 10);
    EXPECT_EQ(form->headerBox(2)->Text(), QStringLiteral("WX202503090001"));
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblRecord"))->text(), QStringLiteral("新建记录..."));
    ASSERT_EQ(grid()->Rows() - grid()->FirstDataRow(), 3);
    const struct { int line; const char* ratio; const char* commission; } expected[] = {
        {101, "10", "5"}, {102, "15", "15"}, {103, "10", "3"}};
    for (const auto& e : expected) {
        const int row = rowOf(e.line);
        ASSERT_GE(row, 0) << e.line;
        EXPECT_EQ(cell(row, PGD_Add::ColRatio), QLatin1String(e.ratio)) << e.line;
        EXPECT_EQ(cell(row, PGD_Add::ColCommission), QLatin1String(e.commission)) << e.line;
        EXPECT_TRUE(cell(row, PGD_Add::ColEmployees).isEmpty()) << e.line;
    }
    EXPECT_EQ(total(), QStringLiteral("23"));
}

// The vehicle's model and name stand in two boxes of their own, each under its own caption.
TEST_P(PGD_AddTest, TheVehicleBoxesSayWhatTheyShow)
{
    startOrder10();
    const QString vehicle = QStringLiteral(" FROM pdmcar WHERE ID = (SELECT 车牌ID FROM qxdj WHERE 单据ID = 10)");
    const struct
    {
        int index;
        const char* caption;
        const char* column;
    } boxes[] = {{7, "  车  型:", "车型"}, {9, "  车  名:", "车名"}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.index);
        EXPECT_EQ(form->headerBox(b.index)->Caption(), QString::fromUtf8(b.caption));
        const QString shown = db().Command(QStringLiteral("SELECT ") + QString::fromUtf8(b.column) + vehicle).Scalar().toString();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(form->headerBox(b.index)->Text(), shown);
    }
}

// Lines × employees × commissions → saved rows: each employee of a line gets the commission
// divided among them at the amount decimals (xswbje 2), the last one the remainder; a line
// without employees is one row for employee 0. With 员工多选 on, the rows reopen one grid row per
// repair-order line: two lines of the same item stay two.
TEST_P(PGD_AddTest, EachLinesCommissionIsSharedToTheCent)
{
    struct Line
    {
        int line;
        const char* commission;
        const char* names;
        const char* ids;
    };
    struct Case
    {
        const char* name;
        int multi;
        QList<Line> lines;
        QStringList saved;  // 汽修明细ID|员工ID|提成金额
        const char* total;
        int reopenedRows;
    };
    const Case cases[] = {
        {"one employee each, one line without",
         0,
         {{101, "5", "王晓明", "1"}, {102, "15", "赵建国", "2"}, {103, "3", "", ""}},
         {"101|1|5", "102|2|15", "103|0|3"},
         "23",
         3},
        {"100 among three",
         0,
         {{102, "100", "王晓明;赵建国;钱多多", "1;2;3"}},
         {"101|0|5", "102|1|33.33", "102|2|33.33", "102|3|33.34", "103|0|3"},
         "108",
         5},
        {"two lines of one item stay two",
         1,
         {{101, "5", "王晓明;赵建国", "1;2"}, {103, "0.01", "赵建国;钱多多", "2;3"}},
         {"101|1|2.5", "101|2|2.5", "102|0|15", "103|2|0.01", "103|3|0"},
         "20.01",
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM qxdjmxpg WHERE 汽修ID = 10")));
        ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_billattribute SET text = '%1' WHERE ProgID = 500042"
                                        " AND attribute = '员工多选'").arg(c.multi)));
        startOrder10();
        ASSERT_EQ(form->multiEmployee(), c.multi == 1);
        for (const Line& line : c.lines) {
            const int row = rowOf(line.line);
            ASSERT_GE(row, 0);
            edit(row, PGD_Add::ColEmployees, QString::fromUtf8(line.names), QString::fromUtf8(line.ids));
            edit(row, PGD_Add::ColCommission, QString::fromUtf8(line.commission));
        }
        ASSERT_TRUE(form->FileSave());
        EXPECT_EQ(savedRows(10), c.saved);
        EXPECT_EQ(storedTotal(10), QLatin1String(c.total));
        // Read back as it was saved.
        open(10);
        EXPECT_EQ(grid()->Rows() - grid()->FirstDataRow(), c.reopenedRows);
        EXPECT_EQ(total(), QLatin1String(c.total));
        if (c.multi == 1) {
            const int row = rowOf(101);
            ASSERT_GE(row, 0);
            EXPECT_EQ(cell(row, PGD_Add::ColEmployees), QStringLiteral("王晓明;赵建国"));
            EXPECT_EQ(cellValue(row, PGD_Add::ColEmployees), QStringLiteral("1;2"));
            EXPECT_EQ(cell(row, PGD_Add::ColCommission), QStringLiteral("5"));
        }
    }
}

// A commission worked out from a ratio, or typed, with more decimals than the amount decimals
// (xswbje 2) is kept as its rows are stored, rounded once: 提成合计 is the sum of the saved rows.
TEST_P(PGD_AddTest, TheStoredTotalIsTheSumOfTheStoredRows)
{
    const struct { const char* name; int col; const char* typed; const char* commission; const char* total; } cases[] = {
        {"ratio", PGD_Add::ColRatio, "12.345", "12.35", "20.35"},
        {"commission", PGD_Add::ColCommission, "7.005", "7.01", "15.01"},
        {"commission rounded once", PGD_Add::ColCommission, "0.124999", "0.12", "8.12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM qxdjmxpg WHERE 汽修ID = 10")));
        startOrder10();
        const int row = rowOf(102);
        ASSERT_GE(row, 0);
        edit(row, PGD_Add::ColEmployees, QStringLiteral("王晓明"), QStringLiteral("1"));
        edit(row, c.col, QString::fromUtf8(c.typed));
        EXPECT_EQ(cell(row, PGD_Add::ColCommission), QLatin1String(c.commission));
        EXPECT_EQ(total(), QLatin1String(c.total));
        ASSERT_TRUE(form->FileSave());
        EXPECT_EQ(savedRows(10), (QStringList{"101|0|5", QStringLiteral("102|1|%1").arg(QLatin1String(c.commission)),
                                              "103|0|3"}));
        EXPECT_EQ(storedTotal(10), QLatin1String(c.total));
    }
}

// Editing 提成金额 sets the ratio from the amount, editing the ratio the commission.
TEST_P(PGD_AddTest, ACommissionAndItsRatioFollowEachOther)
{
    startOrder10();
    const int row = rowOf(102);
    edit(row, PGD_Add::ColCommission, QStringLiteral("25"));
    EXPECT_EQ(cell(row, PGD_Add::ColRatio), QStringLiteral("25"));
    edit(row, PGD_Add::ColRatio, QStringLiteral("10"));
    EXPECT_EQ(cell(row, PGD_Add::ColCommission), QStringLiteral("10"));
    EXPECT_EQ(total(), QStringLiteral("18"));
}

// Typed into the grid, a ratio, a commission and a remark stand as typed (they go through the
// system's look-up, which has none of its own) and the amounts follow.
TEST_P(PGD_AddTest, TypedCellsStandAndTheAmountsFollow)
{
    startOrder10();
    const int row = rowOf(102);
    type(row, PGD_Add::ColRatio, QStringLiteral("10"));
    EXPECT_EQ(cell(row, PGD_Add::ColRatio), QStringLiteral("10"));
    EXPECT_EQ(cell(row, PGD_Add::ColCommission), QStringLiteral("10"));
    type(row, PGD_Add::ColCommission, QStringLiteral("25"));
    EXPECT_EQ(cell(row, PGD_Add::ColCommission), QStringLiteral("25"));
    EXPECT_EQ(cell(row, PGD_Add::ColRatio), QStringLiteral("25"));
    type(row, PGD_Add::ColRemark, QStringLiteral("加急"));
    EXPECT_EQ(cell(row, PGD_Add::ColRemark), QStringLiteral("加急"));
}

// A quantity, ratio or commission whose amount, commission, ratio or 提成合计 would not fit in what
// both backends keep exactly is refused in the cell it is typed into with the cell's wrong-input
// text; the line and the total stay as they were (a ratio of 200 on an amount of 99999999999 once
// gave a commission of 199999999998). So is a number outside what its column means, typed or
// worked out: a quantity or commission below zero, a ratio outside 0 to 100.
TEST_P(PGD_AddTest, ANumberWhoseResultWouldNotFitIsRefusedWhereItIsTyped)
{
    startOrder10();
    const int row = rowOf(102);
    const struct {
        const char* what;
        int setCol;  // a cell of the line set first, put back afterwards
        const char* setText;
        int col;
        const char* typed;
        const char* message;
    } table[] = {
        {"a ratio whose commission would not fit", PGD_Add::ColAmount, "99999999999", PGD_Add::ColRatio, "200",
         "提成比例(%)输入有误，请重新输入！"},
        {"a ratio beyond the limit", PGD_Add::ColAmount, "1", PGD_Add::ColRatio, "100000000000",
         "提成比例(%)输入有误，请重新输入！"},
        {"a commission whose ratio would not fit", PGD_Add::ColAmount, "0.01", PGD_Add::ColCommission, "99999999999",
         "提成金额输入的数字有误，请重新输入！"},
        {"a commission that fits but not the total", PGD_Add::ColAmount, "99999999999", PGD_Add::ColCommission,
         "99999999999", "提成金额输入的数字有误，请重新输入！"},
        {"a quantity whose amount would not fit", PGD_Add::ColPrice, "99999999999", PGD_Add::ColQuantity, "2",
         "数量输入的数字有误，请重新输入！"},
        // What the line means: no work or commission below zero, a ratio from 0 to 100 of the amount.
        {"a commission below zero", PGD_Add::ColAmount, "100", PGD_Add::ColCommission, "-0.125",
         "提成金额输入的数字有误，请重新输入！"},
        {"a commission above the amount", PGD_Add::ColAmount, "100", PGD_Add::ColCommission, "150",
         "提成金额输入的数字有误，请重新输入！"},
        {"a ratio above a hundred", PGD_Add::ColAmount, "100", PGD_Add::ColRatio, "120", "提成比例(%)输入有误，请重新输入！"},
        {"a ratio below zero", PGD_Add::ColAmount, "100", PGD_Add::ColRatio, "-5", "提成比例(%)输入有误，请重新输入！"},
        {"a quantity below zero", PGD_Add::ColAmount, "100", PGD_Add::ColQuantity, "-1", "数量输入的数字有误，请重新输入！"},
        {"a quantity with a decimal comma", PGD_Add::ColAmount, "100", PGD_Add::ColQuantity, "1,5",
         "数量输入的数字有误，请重新输入！"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.what);
        const QString kept = cell(row, c.setCol);
        grid()->SetCell(row, c.setCol, QString::fromUtf8(c.setText));
        const QStringList before = {cell(row, PGD_Add::ColQuantity), cell(row, PGD_Add::ColAmount),
                                    cell(row, PGD_Add::ColRatio), cell(row, PGD_Add::ColCommission)};
        const qsizetype shown = dialogs.shown().size();
        type(row, c.col, QString::fromUtf8(c.typed));
        ASSERT_EQ(dialogs.shown().size(), shown + 1);
        EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(QStringList({cell(row, PGD_Add::ColQuantity), cell(row, PGD_Add::ColAmount),
                               cell(row, PGD_Add::ColRatio), cell(row, PGD_Add::ColCommission)}),
                  before);
        EXPECT_EQ(total(), QStringLiteral("23"));
        for (QLineEdit* editor : grid()->findChildren<QLineEdit*>(QStringLiteral("cellEditor")))
            if (!editor->isHidden())
                QTest::keyClick(editor, Qt::Key_Escape);
        grid()->SetCell(row, c.setCol, kept);
    }

    // The largest commission whose total fits is taken, and its ratio follows.
    grid()->SetAmount(row, PGD_Add::ColAmount, *Money::parse(QStringLiteral("99999999999")));
    type(row, PGD_Add::ColCommission, QStringLiteral("99999999991"));
    EXPECT_EQ(cell(row, PGD_Add::ColCommission), QStringLiteral("99999999991"));
    EXPECT_EQ(cell(row, PGD_Add::ColRatio), QStringLiteral("100"));
    EXPECT_EQ(total(), QStringLiteral("99999999999"));
}

// Saved, reloaded, changed and deleted, each told to the open forms; the list that opened the form
// is told when it closes. The delete leaves 提成合计 as it was.
TEST_P(PGD_AddTest, ADispatchIsSavedReloadedEditedAndDeleted)
{
    startOrder10();
    edit(rowOf(102), PGD_Add::ColEmployees, QStringLiteral("赵建国"), QStringLiteral("2"));
    edit(rowOf(102), PGD_Add::ColRemark, QStringLiteral("换机油"));
    ASSERT_TRUE(form->FileSave());
    EXPECT_EQ(form->GetID(), 10);
    EXPECT_EQ(events("SendMessage"), QStringList{QStringLiteral("500042|1025|10|1")});
    EXPECT_TRUE(events("Message").contains(QStringLiteral("保存数据成功!")));
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblRecord"))->text(), QStringLiteral("记录：1/1"));
    // Every column of a line's rows: its item, product and numbers on each employee's row.
    EXPECT_EQ(rows(QStringLiteral("SELECT 汽修明细ID, 产品ID, 数量, 单价, 折扣率, 金额, 员工ID, 提成比例, 提成金额, 备注"
                                  " FROM qxdjmxpg WHERE 汽修ID = 10 ORDER BY 汽修明细ID, 员工ID"),
                   {3, 5, 8}),
              (QStringList{"101|1|1|50|100|50|0|10|5|", "102|4|1|100|100|100|2|15|15|换机油", "103|1|1|30|100|30|0|10|3|"}));

    open(10, {{QStringLiteral("lProgID"), ListProgram}});
    EXPECT_EQ(form->headerBox(3)->Text(), QStringLiteral("浙A12345"));
    ASSERT_TRUE(form->FileEdit());
    edit(rowOf(101), PGD_Add::ColCommission, QStringLiteral("7"));
    ASSERT_TRUE(form->FileSave());
    EXPECT_EQ(savedRows(10), (QStringList{"101|0|7", "102|2|15", "103|0|3"}));
    EXPECT_EQ(storedTotal(10), QStringLiteral("25"));

    dialogs.answer(DialogService::Yes);
    ASSERT_TRUE(form->FileDelete());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdjmxpg WHERE 汽修ID = 10")), 0);
    EXPECT_EQ(storedTotal(10), QStringLiteral("25"));
    EXPECT_EQ(form->GetID(), 0);
    EXPECT_TRUE(events("ErrMessage").contains(QStringLiteral("成功删除数据,单据ID号=10 记录数=3|1|提示:")));
    form->Clear();
    const QStringList sent = events("SendMessage");
    EXPECT_EQ(sent, (QStringList{"500042|1025|10|2", "500042|1025|10|3", "500041|1025|0|0"}));
    // The demo order's dispatch is untouched.
    EXPECT_EQ(savedRows(2), (QStringList{"6|1|9", "6|2|9"}));
}

// A save with no order loaded writes nothing and says so; a new dispatch begun after a save does
// not empty the order saved before.
TEST_P(PGD_AddTest, NothingIsSavedWithoutAnOrder)
{
    open(0);
    ASSERT_TRUE(form->FileNew());
    EXPECT_FALSE(form->FileSave());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("请先选择要派工的维修单!"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdjmxpg WHERE 汽修ID = 0")), 0);
    EXPECT_FALSE(events("Message").contains(QStringLiteral("保存数据成功!")));

    startOrder10();
    ASSERT_TRUE(form->FileSave());
    form->show();
    ASSERT_TRUE(form->FileNew());
    EXPECT_FALSE(form->FileSave());
    EXPECT_EQ(savedRows(10), (QStringList{"101|0|5", "102|0|15", "103|0|3"}));
}

// The order given at the opening is the first new dispatch's only: 新建 after a save holds no
// order until one is picked, also before the form is shown, and the save is refused as for a form
// without an order; the stored dispatch stays as it was saved.
TEST_P(PGD_AddTest, ANewDispatchAfterASaveHoldsNoOrder)
{
    startOrder10();
    edit(rowOf(101), PGD_Add::ColCommission, QStringLiteral("7"));
    ASSERT_TRUE(form->FileSave());
    ASSERT_EQ(savedRows(10), (QStringList{"101|0|7", "102|0|15", "103|0|3"}));

    ASSERT_TRUE(form->FileNew());
    EXPECT_EQ(form->loadedOrder(), 0);
    EXPECT_TRUE(form->headerBox(2)->Text().isEmpty());
    EXPECT_EQ(grid()->Rows() - grid()->FirstDataRow(), 0);
    EXPECT_FALSE(form->FileSave());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("请先选择要派工的维修单!"));
    EXPECT_EQ(savedRows(10), (QStringList{"101|0|7", "102|0|15", "103|0|3"}));
    EXPECT_EQ(storedTotal(10), QStringLiteral("25"));
}

// Editing an existing dispatch and then picking another order through the button: the save writes
// the lines for the order they came from, and the first order keeps its dispatch.
TEST_P(PGD_AddTest, TheSaveWritesForTheOrderTheLinesCameFrom)
{
    open(2);
    ASSERT_TRUE(form->FileEdit());
    dialogs.onModal([](QWidget* window) {
        auto* picker = qobject_cast<frmSelQxJs*>(window);
        ASSERT_TRUE(picker);
        VSFlexGrid* list = picker->grid();
        // Orders 10 and 5 wait for a dispatch, 10 first: order 2 has one, 3 is settled, 1 and 4
        // not audited.
        ASSERT_EQ(list->Rows() - list->FixedRows(), 2);
        list->setRow(list->FixedRows());
        emit picker->command(0)->Click(0);
    });
    emit form->pickButton()->Click(-1);
    EXPECT_EQ(form->loadedOrder(), 10);
    EXPECT_EQ(form->headerBox(2)->Text(), QStringLiteral("WX202503090001"));
    ASSERT_TRUE(form->FileSave());
    EXPECT_EQ(savedRows(2), (QStringList{"6|1|9", "6|2|9"}));
    EXPECT_EQ(savedRows(10), (QStringList{"101|0|5", "102|0|15", "103|0|3"}));
    EXPECT_EQ(form->GetID(), 10);
}

// A settled order's dispatch is not changed, also when it was settled while being edited; it is
// not deleted once a settlement of the order is audited.
TEST_P(PGD_AddTest, ASettledOrdersDispatchStaysAsItIs)
{
    ASSERT_TRUE(exec(QStringLiteral("UPDATE qxdj SET sign = 18 WHERE 单据ID = 2")));
    open(2);
    EXPECT_FALSE(form->FileEdit());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("维修委托单已结算，不能修改派工单!"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("操作提示"));

    ASSERT_TRUE(exec(QStringLiteral("UPDATE qxdj SET sign = 2 WHERE 单据ID = 2")));
    open(2);
    ASSERT_TRUE(form->FileEdit());
    edit(rowOf(6), PGD_Add::ColCommission, QStringLiteral("30"));
    ASSERT_TRUE(exec(QStringLiteral("UPDATE qxdj SET sign = 16 WHERE 单据ID = 2")));
    EXPECT_FALSE(form->FileSave());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("维修委托单已结算，不能修改派工单!"));
    EXPECT_EQ(savedRows(2), (QStringList{"6|1|9", "6|2|9"}));
    EXPECT_EQ(storedTotal(2), QStringLiteral("18"));

    ASSERT_TRUE(form->FileCancel());
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxjs (单据ID, progid, sign, smark, 汽修ID) VALUES (20, 500013, 1, '02', 2)")));
    EXPECT_FALSE(form->FileDelete());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("车辆维修单已结算，不能进行删除"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdjmxpg WHERE 汽修ID = 2")), 2);
}

// A commission stored as 0 shows what the line's amount and ratio give.
TEST_P(PGD_AddTest, AStoredZeroCommissionShowsTheRatiosAmount)
{
    ASSERT_TRUE(exec(QStringLiteral("UPDATE qxdjmxpg SET 提成金额 = 0 WHERE 汽修ID = 2")));
    open(2);
    ASSERT_EQ(grid()->Rows() - grid()->FirstDataRow(), 2);
    EXPECT_EQ(cell(1, PGD_Add::ColCommission), QStringLiteral("18"));
    EXPECT_EQ(total(), QStringLiteral("36"));
    EXPECT_EQ(form->Attributes(QStringLiteral("97")), QStringLiteral("nofind"));
    EXPECT_FALSE(form->Check(nullptr));
}

// What the window shows once a save has taken the form out of edit mode is what a full repaint
// draws: the stored dispatch, every box read-only, nothing left over from editing. A save that
// changed nothing looks exactly as the dispatch did before the edit.
TEST_P(PGD_AddTest, AfterASaveTheWindowShowsTheStoredDispatchReadOnly)
{
    open(2);
    form->resize(1000, 560);
    form->show();
    // The window as it is on screen, and as it is drawn afresh.
    const auto onScreen = [this] {
        QApplication::processEvents();
        return QGuiApplication::primaryScreen()->grabWindow(form->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const auto drawn = [this] { return form->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const QImage shown = onScreen();
    EXPECT_EQ(shown, drawn());

    ASSERT_TRUE(form->FileEdit());
    const QImage editing = onScreen();
    EXPECT_NE(editing, shown);
    ASSERT_TRUE(form->FileSave());
    EXPECT_EQ(onScreen(), shown);

    ASSERT_TRUE(form->FileEdit());
    onScreen();
    edit(1, PGD_Add::ColCommission, QStringLiteral("7"));
    ASSERT_TRUE(form->FileSave());
    const QImage saved = onScreen();
    EXPECT_EQ(saved, drawn());
    EXPECT_NE(saved, shown);
    EXPECT_EQ(total(), QStringLiteral("16"));
    EXPECT_FALSE(form->pickButton()->isEnabled());
    for (int index : {2, 3, 16})
        EXPECT_TRUE(form->headerBox(index)->editor()->isReadOnly()) << index;
}

// --- the employees named: deleted meanwhile, or gone from a stored row ------------------------------

// Another workstation's delete of the employee 钱多多 (E003); no form of the program deletes
// employees, so it is the row's own delete.
QString deleteEmployee3(Database& db)
{
    if (db.Command(QStringLiteral("DELETE FROM pdmgy WHERE 雇员ID = 3")).Execute() != 1)
        return QStringLiteral("the employee was not deleted: ") + db.Errors().Description();
    return QString();
}

// A case on order 10 with no dispatch yet and 钱多多 there: a new dispatch of it started, employees
// several a line or not; with `storedZhao` first saved with 赵建国 on line 102 and opened to edit.
void PGD_AddTest::startEmployeeCase(int multi, bool storedZhao)
{
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM qxdjmxpg WHERE 汽修ID = 10")));
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM pdmgy WHERE 雇员ID = 3")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名) VALUES (3, 'E003', '钱多多')")));
    ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_billattribute SET text = '%1' WHERE ProgID = 500042 AND attribute = '员工多选'")
                         .arg(multi)));
    startOrder10();
    if (!storedZhao)
        return;
    edit(rowOf(102), PGD_Add::ColEmployees, QStringLiteral("赵建国"), QStringLiteral("2"));
    ASSERT_TRUE(form->FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    open(10, {{QStringLiteral("lProgID"), ListProgram}});
    ASSERT_TRUE(form->FileEdit());
}

// The employees of a dispatch are written each in a row of its own, no cell's: a save that gives a
// line an employee another workstation deleted meanwhile (on the server, while the save waits on
// the delete's lock) is refused naming the employee and the line, and stores nothing.
TEST_P(PGD_AddTest, ASaveNamingAnEmployeeDeletedMeanwhileIsRefusedNamingItAndStoresNothing)
{
    const struct
    {
        const char* name;
        int multi;
        bool storedZhao;
        int line;
        const char* names;
        const char* ids;
    } cases[] = {
        {"a new dispatch's line", 0, false, 102, "钱多多", "3"},
        {"a stored line given another employee", 0, true, 102, "钱多多", "3"},
        {"the second employee of a line, several a line", 1, false, 101, "王晓明;钱多多", "1;3"},
        {"an employee added to a stored line, several a line", 1, true, 102, "赵建国;钱多多", "2;3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startEmployeeCase(c.multi, c.storedZhao);
        ASSERT_FALSE(HasFatalFailure());
        edit(rowOf(c.line), PGD_Add::ColEmployees, QString::fromUtf8(c.names), QString::fromUtf8(c.ids));
        const QStringList before = savedRows(10) << storedTotal(10);
        const qsizetype shown = dialogs.shown().size();
        const bool saved = afterOtherWorkstation(testDb().settings(), isPg(), deleteEmployee3, [this] { return form->FileSave(); });
        EXPECT_FALSE(saved);
        ASSERT_EQ(dialogs.shown().size(), shown + 1);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("第%1行的员工「E003 钱多多」已经被其他窗口或其他用户删除，本次修改没有保存。")
                                           .arg(rowOf(c.line) - grid()->FirstDataRow() + 1));
        EXPECT_EQ(dialogs.last().title, QStringLiteral("操作提示"));
        EXPECT_EQ(savedRows(10) << storedTotal(10), before);
        EXPECT_NE(form->state(), CardForm::State::Viewing) << "what was typed stays for the clerk to mend";
        form.reset();
    }
}

// An employee deleted after the dispatch named them stays on it: the stored use is not asked after
// again, and the save of the clerk's other changes goes through, that row with it.
TEST_P(PGD_AddTest, AStoredRowOfAnEmployeeGoneDoesNotBlockASaveOfOtherChanges)
{
    const struct
    {
        const char* name;
        int multi;
        QStringList saved;
    } cases[] = {
        {"another line's commission changed", 0, {"101|0|7", "102|3|15", "103|0|3"}},
        {"an employee added beside the one gone, several a line", 1, {"101|0|7", "102|1|7.5", "102|3|7.5", "103|0|3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startEmployeeCase(c.multi, false);
        ASSERT_FALSE(HasFatalFailure());
        edit(rowOf(102), PGD_Add::ColEmployees, QStringLiteral("钱多多"), QStringLiteral("3"));
        ASSERT_TRUE(form->FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(deleteEmployee3(*testDb().openAnother()), QString());
        open(10, {{QStringLiteral("lProgID"), ListProgram}});
        ASSERT_TRUE(form->FileEdit());
        edit(rowOf(101), PGD_Add::ColCommission, QStringLiteral("7"));
        if (c.multi == 1)
            edit(rowOf(102), PGD_Add::ColEmployees, QStringLiteral("王晓明;") + cell(rowOf(102), PGD_Add::ColEmployees),
                 QStringLiteral("1;3"));
        EXPECT_TRUE(form->FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(savedRows(10), c.saved);
        EXPECT_EQ(storedTotal(10), QStringLiteral("25"));
        form.reset();
    }
}

GD_INSTANTIATE_DB_TEST(PGD_AddTest);

} // namespace
