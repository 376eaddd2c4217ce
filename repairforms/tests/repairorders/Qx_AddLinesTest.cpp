#include "QxAddFixture.h"

#include <limits>

#include <QCheckBox>

#include "AmountText.h"
#include "Button2.h"
#include "DialogService.h"
#include "Money.h"
#include "QxLines.h"
#include "QxPrice.h"
#include "frmBY.h"
#include "frmBY_List.h"

namespace {

class Qx_AddLinesTest : public QxAddFixture
{
protected:
    // An order of a program and customer in a state, with one line of a product at a price.
    void order(int id, int program, int customer, const char* mark, int line, int product, const char* price)
    {
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxdj (单据ID, progid, smark, 维修单号, 客户ID) VALUES (%1, %2, '%3', 'T%1', %4)")
                             .arg(id)
                             .arg(program)
                             .arg(QLatin1String(mark))
                             .arg(customer)));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价) VALUES (%1, %2, 1, %3, 1, %4)")
                             .arg(line)
                             .arg(id)
                             .arg(product)
                             .arg(QLatin1String(price))));
    }

    QString lineText(int kind, int row) const
    {
        const QxLines::Columns& c = QxLines::columnsOf(kind);
        QStringList cells;
        for (int col : {c.code, c.name, c.quantity, c.price, c.amount, c.percent, c.payable, c.nature})
            cells << (col >= 0 ? cell(kind, row, col) : QString());
        return cells.join(QLatin1Char('|'));
    }

    // A new order for the known vehicle with a maintenance item on its first line.
    jqGrid* newOrderWithAMaintenanceItem()
    {
        open(0);
        show();
        EXPECT_TRUE(form->FileNew());
        type(QxBox::Plate, QStringLiteral("浙A12345"));
        typeCell(QxLines::Items, 1, 1, QStringLiteral("BY001"));
        return grid(QxLines::Items);
    }

    // The next maintenance dialog, when it opens, takes the date and is confirmed.
    void answerNextMaintenance(const char* date, bool* opened = nullptr)
    {
        dialogs.onModal([this, date, opened](QWidget* window) {
            if (opened)
                *opened = true;
            auto* next = qobject_cast<frmBY*>(window);
            ASSERT_TRUE(next);
            next->dateBox()->setText(QString::fromLatin1(date));
            QTest::mouseClick(next->button(0), Qt::LeftButton);
        });
    }
};

// FetchCpPrice over the audited lines of the customer under the program: the lowest, highest,
// average or most recent price, else the list price (FD002: 60). Lines of filled orders, of other
// customers and of other programs do not count; an earlier price of 0 counts as none.
TEST_P(Qx_AddLinesTest, TheCustomersPriceFollowsTheModeOfTheProgram)
{
    order(10, Program, 2, "02", 101, 12, "100");
    order(11, Program, 2, "02", 111, 12, "300");
    order(12, Program, 2, "02", 121, 12, "200.5");
    order(13, Program, 2, "01", 131, 12, "999");
    order(14, Program, 1, "02", 141, 12, "50");
    order(15, 500052, 2, "02", 151, 12, "10");
    order(16, Program, 2, "02", 161, 13, "0");
    const struct {
        int mode;
        int product;
        const char* price;
    } table[] = {
        {1, 12, "100"}, {2, 12, "300"}, {3, 12, "200.1667"}, {4, 12, "200.5"}, {0, 12, "60"}, {7, 12, "60"},
        {1, 11, "45"},   // no earlier line: the list price
        {4, 13, "35"},   // the most recent price is 0: the list price
        {4, 999, "0"},   // no such product
    };
    for (const auto& row : table) {
        QString error;
        const qint64 price = QxPrice::fetchCpPrice(db(), QxLines::RepairOrder, row.mode, Program, 2, row.product, &error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(AmountText::text(price), QString::fromLatin1(row.price)) << "mode " << row.mode << " product " << row.product;
    }
}

TEST_P(Qx_AddLinesTest, APickedLineIsPricedForTheCustomerByTheProgramsMode)
{
    order(10, Program, 2, "02", 101, 12, "55");
    for (const int mode : {4, 0}) {
        ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_objects SET fetchPrice=%1 WHERE ProgID=500005").arg(mode)));
        open(0);
        show();
        ASSERT_TRUE(form->FileNew());
        type(QxBox::Plate, QStringLiteral("浙A67890"));
        typeCell(QxLines::Parts, 1, 1, QStringLiteral("FD002"));
        EXPECT_EQ(lineText(QxLines::Parts, 1),
                  mode == 4 ? QStringLiteral("FD002|空气滤清器|1|55|55|100|55|维修") : QStringLiteral("FD002|空气滤清器|1|60|60|100|60|维修"));
        EXPECT_EQ(cell(QxLines::Parts, 1, 4), QStringLiteral("个"));
        EXPECT_EQ(grid(QxLines::Parts)->CellValue(1, 1, false).toInt(), 12);
    }
}

// Three products picked on a row: the first takes that row, the others the empty rows after it,
// the filled row between them kept, rows added at the end. The picker is asked for repair items
// only, several at a time, in the repair-item categories.
TEST_P(Qx_AddLinesTest, ProductsPickedTogetherFillTheRowAndTheNextEmptyOnes)
{
    const int orders = count(QStringLiteral("SELECT COUNT(*) FROM qxdj"));
    open(0);
    show();
    ASSERT_TRUE(form->FileNew());
    type(QxBox::Plate, QStringLiteral("浙A12345"));
    typeCell(QxLines::Items, 2, 1, QStringLiteral("JX002"));
    jqGrid* items = grid(QxLines::Items);
    items->setRow(1);
    items->setCol(1);
    TestPicker* products = nullptr;
    dialogs.onModal([&](QWidget*) {
        products = picker(QStringLiteral("pdmcpml"));
        products->choose({QStringLiteral("BY001"), QStringLiteral("BY002"), QStringLiteral("JX001")});
    });
    QTest::keyClick(items->Grid(), Qt::Key_F3);
    ASSERT_TRUE(products);
    EXPECT_EQ(products->parameter(QStringLiteral("single")), QVariant(false));
    EXPECT_EQ(products->parameter(QStringLiteral("cplb")).toString(), QStringLiteral("01"));
    EXPECT_EQ(products->parameter(QStringLiteral("对应科目编号")).toInt(), 5001);
    EXPECT_EQ(items->Rows(), 5);
    EXPECT_EQ(lineText(QxLines::Items, 1), QStringLiteral("BY001|更换机油机滤|1|50|50|100|50|维修"));
    EXPECT_EQ(lineText(QxLines::Items, 2), QStringLiteral("JX002|更换前刹车片|1|80|80|100|80|维修"));
    EXPECT_EQ(lineText(QxLines::Items, 3), QStringLiteral("BY002|更换空气滤清器|1|30|30|100|30|维修"));
    EXPECT_EQ(lineText(QxLines::Items, 4), QStringLiteral("JX001|四轮定位|1|120|120|100|120|维修"));
    EXPECT_EQ(box(QxBox::Total)->Text(), QStringLiteral("280"));

    // A typed code of another kind is no part; the grid keeps it as wrong and the save waits.
    typeCell(QxLines::Parts, 1, 1, QStringLiteral("BY001"));
    EXPECT_EQ(grid(QxLines::Parts)->CellValue(1, 1, false).toString(), QString());
    EXPECT_FALSE(form->FileSave());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdj")), orders);
}

// The edits of a line through its grid: warranty lines cost nothing, emptying the code empties
// the line, and the total follows every edit and every removed line.
TEST_P(Qx_AddLinesTest, EditedCellsRecomputeTheLineAndTheTotal)
{
    open(0);
    show();
    ASSERT_TRUE(form->FileNew());
    type(QxBox::Plate, QStringLiteral("浙A12345"));
    typeCell(QxLines::Parts, 1, 1, QStringLiteral("YP001"));
    typeCell(QxLines::Parts, 1, 5, QStringLiteral("2"));
    EXPECT_EQ(lineText(QxLines::Parts, 1), QStringLiteral("YP001|全合成机油|2|380|760|100|760|维修"));
    typeCell(QxLines::Parts, 1, 10, QStringLiteral("三包"));
    EXPECT_EQ(lineText(QxLines::Parts, 1), QStringLiteral("YP001|全合成机油|2|380|760|0|0|三包"));
    EXPECT_EQ(box(QxBox::Total)->Text(), QStringLiteral("0"));
    typeCell(QxLines::Parts, 1, 10, QStringLiteral("维修"));
    typeCell(QxLines::Parts, 1, 9, QStringLiteral("700"));
    EXPECT_EQ(lineText(QxLines::Parts, 1), QStringLiteral("YP001|全合成机油|2|380|760|92.11|700|维修"));
    typeCell(QxLines::Fees, 1, 1, QStringLiteral("ZX001"));
    typeCell(QxLines::Fees, 1, 6, QStringLiteral("150"));
    EXPECT_EQ(lineText(QxLines::Fees, 1), QStringLiteral("ZX001|拖车费|1|150|150|100|150|"));
    EXPECT_EQ(box(QxBox::Total)->Text(), QStringLiteral("850"));
    typeCell(QxLines::Fees, 1, 1, QString());
    EXPECT_EQ(lineText(QxLines::Fees, 1), QStringLiteral("|||||100||"));
    EXPECT_EQ(box(QxBox::Total)->Text(), QStringLiteral("700"));
}

// An amount, or a quantity times a price, or the order's total, beyond what both backends keep
// exactly is refused in the cell it is typed into with the cell's wrong-input text: the line and
// the total stay as they were, and a save writes them as they were (99999999999999 × 60 was once
// saved as 465976777887074.5). So is a number outside what its column means, or one that would
// put another cell of the line outside its own: a quantity, price or amount below zero, more
// decimals than the settings give, a payable above the amount (a discount above 100%).
TEST_P(Qx_AddLinesTest, AnAmountThatWouldNotFitIsRefusedWhereItIsTyped)
{
    open(0);
    show();
    ASSERT_TRUE(form->FileNew());
    type(QxBox::Plate, QStringLiteral("浙A12345"));
    typeCell(QxLines::Parts, 1, 1, QStringLiteral("YP001"));
    const QString part = QStringLiteral("YP001|全合成机油|1|380|380|100|380|维修");
    ASSERT_EQ(lineText(QxLines::Parts, 1), part);
    typeCell(QxLines::Fees, 1, 1, QStringLiteral("ZX001"));
    const QString fee = QStringLiteral("ZX001|拖车费|1|200|200|100|200|");
    ASSERT_EQ(lineText(QxLines::Fees, 1), fee);

    const struct {
        const char* what;
        int kind;
        int col;
        const char* typed;
        const char* message;
    } table[] = {
        {"a quantity beyond the limit", QxLines::Parts, 5, "99999999999999", "数量输入的数字有误，请重新输入！"},
        {"a quantity whose amount would not fit", QxLines::Parts, 5, "1000000000", "数量输入的数字有误，请重新输入！"},
        {"an amount beyond the limit", QxLines::Parts, 7, "100000000000", "金额输入的数字有误，请重新输入！"},
        {"a percentage whose payable would not fit", QxLines::Parts, 8, "30000000000", "折扣%输入有误，请重新输入！"},
        {"a payable beyond the limit", QxLines::Parts, 9, "100000000000", "应收金额输入的数字有误，请重新输入！"},
        {"a line that fits but not the total", QxLines::Fees, 5, "99999999999", "单价输入的数字有误，请重新输入！"},
        {"a quantity below zero", QxLines::Parts, 5, "-2", "数量输入的数字有误，请重新输入！"},
        {"a quantity with a decimal comma", QxLines::Parts, 5, "1,5", "数量输入的数字有误，请重新输入！"},
        {"a price below zero", QxLines::Parts, 6, "-380", "单价输入的数字有误，请重新输入！"},
        {"an amount with a third decimal", QxLines::Parts, 7, "380.005", "金额输入的数字有误，请重新输入！"},
        {"a payable above the amount", QxLines::Parts, 9, "400", "应收金额输入的数字有误，请重新输入！"},
        {"a payable below zero", QxLines::Fees, 8, "-1", "应收金额输入的数字有误，请重新输入！"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        const qsizetype shown = dialogs.shown().size();
        typeCell(row.kind, 1, row.col, QString::fromUtf8(row.typed));
        ASSERT_EQ(dialogs.shown().size(), shown + 1);
        EXPECT_EQ(dialogs.last().text, QString::fromUtf8(row.message));
        EXPECT_EQ(lineText(QxLines::Parts, 1), part);
        EXPECT_EQ(lineText(QxLines::Fees, 1), fee);
        EXPECT_EQ(box(QxBox::Total)->Text(), QStringLiteral("580"));
        // The refused text waits in its cell's editor; Esc gives it up.
        for (QLineEdit* editor : grid(row.kind)->findChildren<QLineEdit*>(QStringLiteral("cellEditor")))
            if (!editor->isHidden())
                QTest::keyClick(editor, Qt::Key_Escape);
    }

    // The largest amounts that fit, at the amount decimals, are taken.
    const Money largest = *Money::parse(QStringLiteral("99999999999.99"));
    typeCell(QxLines::Fees, 1, 1, QString());
    typeCell(QxLines::Parts, 1, 6, QStringLiteral("99999999999.99"));
    EXPECT_EQ(lineText(QxLines::Parts, 1), QStringLiteral("YP001|全合成机油|1|99999999999.99|99999999999.99|100|99999999999.99|维修"));
    ASSERT_TRUE(form->FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Money::fromVariant(scalar(QStringLiteral("SELECT 金额 FROM qxdjmx WHERE 单据ID=%1").arg(form->GetID()))), largest);
    EXPECT_EQ(Money::fromVariant(scalar(QStringLiteral("SELECT 费用合计 FROM qxdj WHERE 单据ID=%1").arg(form->GetID()))), largest);

    // An amount put into a line by code, past the cell's own check, is refused by the save naming
    // the line and its column; the stored line stays as it was.
    ASSERT_TRUE(form->FileEdit());
    grid(QxLines::Parts)->SetAmount(1, 7, Money::fromUnits(std::numeric_limits<qint64>::max()));
    const qsizetype before = dialogs.texts().size();
    EXPECT_FALSE(form->FileSave());
    EXPECT_EQ(dialogs.texts().mid(before), QStringList{QStringLiteral("第1行金额超出允许的范围，请修改后重试！")});
    EXPECT_EQ(Money::fromVariant(scalar(QStringLiteral("SELECT 金额 FROM qxdjmx WHERE 单据ID=%1").arg(form->GetID()))), largest);
}

// 折扣% takes only a discount, as the number cells take their numbers: text that is no number, or
// a rate below 0 or above 100, is refused with the cell's wrong-input text and the line stays as
// it was (letters once counted as 0, making the line free; -10 charged less than nothing); a
// number, full-width digits too, recomputes the payable.
TEST_P(Qx_AddLinesTest, APercentageThatIsNoNumberIsRefused)
{
    open(0);
    show();
    ASSERT_TRUE(form->FileNew());
    type(QxBox::Plate, QStringLiteral("浙A12345"));
    typeCell(QxLines::Parts, 1, 1, QStringLiteral("YP001"));
    const QString part = QStringLiteral("YP001|全合成机油|1|380|380|100|380|维修");
    ASSERT_EQ(lineText(QxLines::Parts, 1), part);
    const int percent = QxLines::columnsOf(QxLines::Parts).percent;

    for (const char* typed : {"abc", "九折", "90abc", "9 0", "-10", "120", "100,5", "90.005"}) {
        SCOPED_TRACE(typed);
        const qsizetype shown = dialogs.shown().size();
        typeCell(QxLines::Parts, 1, percent, QString::fromUtf8(typed));
        ASSERT_EQ(dialogs.shown().size(), shown + 1);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("折扣%输入有误，请重新输入！"));
        EXPECT_EQ(lineText(QxLines::Parts, 1), part);
        EXPECT_EQ(box(QxBox::Total)->Text(), QStringLiteral("380"));
        for (QLineEdit* editor : grid(QxLines::Parts)->findChildren<QLineEdit*>(QStringLiteral("cellEditor")))
            if (!editor->isHidden())
                QTest::keyClick(editor, Qt::Key_Escape);
    }

    const qsizetype shown = dialogs.shown().size();
    typeCell(QxLines::Parts, 1, percent, QStringLiteral("８０"));
    EXPECT_EQ(dialogs.shown().size(), shown);
    EXPECT_EQ(lineText(QxLines::Parts, 1), QStringLiteral("YP001|全合成机油|1|380|380|80|304|维修"));
    EXPECT_EQ(box(QxBox::Total)->Text(), QStringLiteral("304"));
}

// --- maintenance ------------------------------------------------------------------------------------

// The vehicle of a new order has due maintenance: it is offered once, the chosen items come in as
// repair items (or mark the line that has the item already) and keep the plan row they fulfil.
TEST_P(Qx_AddLinesTest, AChangedVehicleOffersItsDueMaintenance)
{
    for (const char* row : {"(1, 2, 1, 0)", "(2, 2, 2, 0)", "(3, 2, 3, 1)", "(4, 1, 4, 0)"})
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmcar_by (id, 车牌ID, 保养项目ID, sign) VALUES %1").arg(QLatin1String(row))));
    open(0);
    show();
    ASSERT_TRUE(form->FileNew());
    typeCell(QxLines::Items, 1, 1, QStringLiteral("BY001"));
    grid(QxLines::Items)->SetCell(1, QxLines::columnsOf(QxLines::Items).plan, QStringLiteral("4"));
    type(QxBox::Plate, QStringLiteral("浙A67890"));
    int offered = 0;
    dialogs.onModal([&](QWidget* window) {
        ++offered;
        auto* due = qobject_cast<frmBY_List*>(window);
        ASSERT_TRUE(due);
        QTest::mouseClick(due->command(0), Qt::LeftButton);
    });
    emit box(QxBox::Plate)->LostFocus(QxBox::Plate);
    EXPECT_EQ(offered, 1);
    const int plan = QxLines::columnsOf(QxLines::Items).plan;
    EXPECT_EQ(cell(QxLines::Items, 1, plan), QStringLiteral("1")) << "the line with the item fulfils its plan row";
    EXPECT_EQ(lineText(QxLines::Items, 2), QStringLiteral("BY002|更换空气滤清器|1|30|30|100|30|维修"));
    EXPECT_EQ(cell(QxLines::Items, 2, plan), QStringLiteral("2"));
    EXPECT_EQ(box(QxBox::PlateBefore)->Text(), QStringLiteral("浙A67890"));

    // Handled once; a vehicle without due maintenance only clears the plan cells.
    emit box(QxBox::Mileage)->LostFocus(QxBox::Mileage);
    EXPECT_EQ(offered, 1);
    type(QxBox::Plate, QStringLiteral("浙A88001"));
    emit box(QxBox::Plate)->LostFocus(QxBox::Plate);
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(cell(QxLines::Items, 1, plan), QString());
    EXPECT_EQ(cell(QxLines::Items, 2, plan), QString());

    ASSERT_TRUE(form->FileSave());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdjmx WHERE 单据ID=%1 AND 保养ID=0").arg(form->GetID())), 2);
}

TEST_P(Qx_AddLinesTest, TheMaintenanceCellOfARepairItemSetsItsNextDate)
{
    jqGrid* items = newOrderWithAMaintenanceItem();
    const QxLines::Columns& c = QxLines::columnsOf(QxLines::Items);
    const struct {
        int row;
        int col;
        const char* date;  // typed into frmBY; nullptr: the dialog is not expected
        const char* flag;
        const char* cellDate;
    } table[] = {
        {1, c.maintain, "2025-06-10", "1", "2025-06-10"},
        {1, c.maintain, "", "0", ""},
        {1, c.remark, nullptr, "0", ""},   // another column
        {2, c.maintain, nullptr, "", ""},  // a row without a product
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.row * 100 + row.col);
        bool opened = false;
        if (row.date)
            answerNextMaintenance(row.date, &opened);
        if (items->Rows() <= row.row)
            items->setRows(row.row + 1);
        items->setRow(row.row);
        items->setCol(row.col);
        emit items->DblClick(0);
        EXPECT_EQ(opened, row.date != nullptr);
        EXPECT_EQ(cell(QxLines::Items, row.row, c.maintain), QString::fromLatin1(row.flag));
        EXPECT_EQ(cell(QxLines::Items, row.row, c.maintainDate), QString::fromLatin1(row.cellDate));
    }
    ASSERT_TRUE(form->FileSave());
    EXPECT_EQ(text(QStringLiteral("SELECT 保养日期 FROM qxdjmx WHERE 单据ID=%1").arg(form->GetID())).left(10),
              QStringLiteral("1900-01-01"));
}

// The saved order is read back into the grid: its maintenance day shows as it was chosen.
TEST_P(Qx_AddLinesTest, AMaintenanceDateShowsAgainAfterTheSave)
{
    jqGrid* items = newOrderWithAMaintenanceItem();
    const QxLines::Columns& c = QxLines::columnsOf(QxLines::Items);
    answerNextMaintenance("2025-06-10");
    items->setRow(1);
    items->setCol(c.maintain);
    emit items->DblClick(0);
    ASSERT_TRUE(form->FileSave());
    EXPECT_EQ(cell(QxLines::Items, 1, c.maintain), QStringLiteral("1"));
    EXPECT_EQ(cell(QxLines::Items, 1, c.maintainDate), QStringLiteral("2025-06-10"));
}

// --- quotation and use ---------------------------------------------------------------------------

// A quotation converted: the new order takes its header and lines (as new lines), names it as its
// source, and its save marks the quotation converted once.
TEST_P(Qx_AddLinesTest, AQuotationIsConvertedIntoANewOrderOnce)
{
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxbj (单据ID, progid, sign, 维修单号, 车牌ID, 客户ID, 会员ID, 公里数, 维修类型, 送修人,"
                                    " 备注, 费用合计, 是否回访) VALUES (50, 500052, 1, 'BJ202503080001', 1, 1, 1, '56100', '保养',"
                                    " '张伟', '预约周六', 170, 1)")));
    for (const char* line : {"(501, 50, 0, 1, 1, 50, 50, 100, 50, '维修')", "(502, 50, 1, 11, 2, 45, 90, 100, 90, '维修')",
                             "(503, 50, 2, 23, 1, 30, 30, 100, 30, '')"})
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxbjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额, 性质)"
                                        " VALUES %1").arg(QLatin1String(line))));
    for (int conversion = 1; conversion <= 2; ++conversion) {
        SCOPED_TRACE(conversion);
        open(0, {{QStringLiteral("BJID"), 50}, {QStringLiteral("BJCZID"), 500052}, {QStringLiteral("lProgID"), 500053}});
        ASSERT_TRUE(form->FileNew());
        EXPECT_EQ(box(QxBox::Plate)->Text(), QStringLiteral("浙A12345"));
        EXPECT_EQ(box(QxBox::Owner)->Text(), QStringLiteral("张伟"));
        EXPECT_EQ(box(QxBox::Member)->Text(), QStringLiteral("HY0001"));
        EXPECT_EQ(box(QxBox::Mileage)->Text(), QStringLiteral("56100"));
        EXPECT_EQ(box(QxBox::Remark)->Text(), QStringLiteral("预约周六"));
        EXPECT_EQ(box(QxBox::Source)->Text(), QStringLiteral("500052"));
        EXPECT_EQ(box(QxBox::SourceId)->Text(), QStringLiteral("50"));
        EXPECT_TRUE(form->followUpCheck()->isChecked());
        EXPECT_EQ(cell(QxLines::Parts, 1, 1), QStringLiteral("FD001"));
        EXPECT_EQ(cell(QxLines::Parts, 1, QxLines::columnsOf(QxLines::Parts).lineId), QString()) << "every line is new";
        EXPECT_EQ(box(QxBox::Total)->Text(), QStringLiteral("170"));
        ASSERT_TRUE(form->FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        const qint64 id = form->GetID();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdjmx WHERE 单据ID=%1").arg(id)), 3);
        EXPECT_EQ(count(QStringLiteral("SELECT 前置单据ID FROM qxdj WHERE 单据ID=%1").arg(id)), 50);
        EXPECT_EQ(count(QStringLiteral("SELECT 前置单据 FROM qxdj WHERE 单据ID=%1").arg(id)), 500052);
        EXPECT_EQ(count(QStringLiteral("SELECT sign FROM qxbj WHERE 单据ID=50")), 9) << "8 added once";
        EXPECT_EQ(text(QStringLiteral("SELECT status FROM qxbj WHERE 单据ID=50")), QStringLiteral("转委托单"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxbjmx WHERE 单据ID=50")), 3);
    }
}

// Rows of other documents that hang on an order keep it: a requisition line drawn on one of its
// lines, a dispatch of its work, a settlement of it (audited or not). Nothing is asked and nothing
// deleted.
TEST_P(Qx_AddLinesTest, AnOrderDrawnOnOrDispatchedIsNotDeleted)
{
    const struct {
        const char* sql;
        const char* refusal;  // empty: the question comes (answered No)
    } table[] = {
        {"INSERT INTO jxcdjmx (单据明细ID, 单据ID, 前置单据, 前置单据ID) VALUES (700, 70, 500005, 2)", "车辆维修单已经仓库领料，不能进行删除!"},
        {"INSERT INTO jxcdjmx (单据明细ID, 单据ID, 前置单据, 前置单据ID) VALUES (700, 70, 500052, 2)", ""},
        {"INSERT INTO qxdjmxpg (派工ID, 汽修ID, 汽修明细ID, 员工ID) VALUES (800, 1, 1, 1)", "车辆维修单已经派工，不能进行删除!"},
        {"INSERT INTO qxjs (单据ID, progid, smark, sign, 结算单号, 汽修ID) VALUES (900, 500013, '01', 0, 'JS900', 1)",
         "车辆维修单已经填有结算单，不能进行删除!"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.sql);
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM jxcdjmx")));
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM qxdjmxpg")));
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM qxjs WHERE 单据ID = 900")));
        ASSERT_TRUE(exec(QString::fromUtf8(row.sql)));
        open(1);
        if (!*row.refusal)
            dialogs.answer(DialogService::No);
        EXPECT_FALSE(form->FileDelete());
        EXPECT_EQ(dialogs.last().text, *row.refusal ? QString::fromUtf8(row.refusal) : QStringLiteral("是否删除当前记录"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdj WHERE 单据ID=1")), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdjmx WHERE 单据ID=1")), 5);
    }
}

GD_INSTANTIATE_DB_TEST(Qx_AddLinesTest);

} // namespace
