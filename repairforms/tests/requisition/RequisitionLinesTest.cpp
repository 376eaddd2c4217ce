/*
 * Checks how the lines of a requisition come into being and keep their figures. Lines arrive by
 * typing, from the product picker, by scanning, from the order the form was opened for, and from
 * picked order lines. The tests drive an open form on a new document and read the grid back, where
 * row 0 is the heading and lines start at 1. Typed and picked input goes through the modal
 * dialogs, whose answers or callbacks are set beforehand, while picked order lines pass through
 * the shared PickedItems list.
 */
#include "RequisitionFixture.h"

#include "GridCellTyping.h"
#include "PickedItems.h"
#include "PickerService.h"

#include <QLabel>
#include <QTableView>
#include <QTest>

namespace {

class RequisitionLinesTest : public RequisitionFixture
{
};

TEST_P(RequisitionLinesTest, QuantityPriceAndAmountFollowEachOther)
{
    struct Case {
        const char* quantity;
        const char* price;
        int edited;  // 0 quantity, 1 price, 2 amount
        const char* typed;
        const char* quantityAfter;
        const char* priceAfter;
        const char* amountAfter;
    };
    // A changed quantity or price gives the amount, 2 x 1.5 = 3, and a changed amount gives the
    // price, 10 / 4 = 2.5. With quantity 0 there is nothing to divide by, so price 7 stays beside
    // amount 10. Text that is no number counts as 0.
    const Case cases[] = {
        {"2", "1.5", 0, "2", "2", "1.5", "3"},
        {"2", "1.5", 0, "abc", "0", "1.5", "0"},
        {"0", "5", 1, "5", "0", "5", "0"},
        {"0", "7", 2, "10", "0", "7", "10"},
        {"4", "7", 2, "10", "4", "2.5", "10"},
        {"3", "2", 1, "2.5", "3", "2.5", "7.5"},
    };
    LlForm& f = open(true);
    ASSERT_TRUE(f.FileNew());
    const LlColumns& c = f.family().columns;
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(k.quantity, k.price).arg(k.edited).arg(k.typed).toStdString());
        grid()->setRows(2);
        grid()->SetCell(1, c.quantity, QString::fromUtf8(k.quantity));
        grid()->SetAmount(1, c.price, *Money::parse(QString::fromUtf8(k.price)));
        // Emptied so that an amount left by the case before cannot pass for this one's result.
        grid()->SetAmount(1, c.amount, Money());
        const int col = k.edited == 0 ? c.quantity : k.edited == 1 ? c.price : c.amount;
        grid()->SetCell(1, col, QString::fromUtf8(k.typed));
        // The cell was filled by code, so the form is told of the edit by hand; this call works
        // out the other figures.
        f.cellEdited(1, col);
        EXPECT_EQ(cell(1, c.quantity), QString::fromUtf8(k.quantityAfter));
        EXPECT_EQ(grid()->Amount(1, c.price).text(), QString::fromUtf8(k.priceAfter));
        EXPECT_EQ(grid()->Amount(1, c.amount).text(), QString::fromUtf8(k.amountAfter));
        // There is one line, so the total equals its amount, shown with two decimals: 7.5 reads
        // 7.50.
        EXPECT_EQ(f.totalLabel(4)->text(), Money::parse(QString::fromUtf8(k.amountAfter))->fixed(2));
    }
}

// A part is drawn, or given back, from zero up (a return is its own document, typed as the
// quantity returned): a quantity below zero is refused in the cell with its wrong-input text, on
// the requisition and on its return, and one that came into a line by code is refused by the save.
TEST_P(RequisitionLinesTest, AQuantityBelowZeroIsRefused)
{
    const QString refused = QStringLiteral("数量输入的数字有误，请重新输入！");
    for (bool requisition : {true, false}) {
        SCOPED_TRACE(requisition ? "requisition" : "return");
        LlForm& f = open(requisition);
        ASSERT_TRUE(f.FileNew());
        const LlColumns& c = f.family().columns;
        grid()->setRows(2);
        grid()->SetCell(1, c.quantity, QStringLiteral("2"));
        for (const char* typed : {"-2", "1,5"}) {
            // Counting the texts first isolates what this one entry caused, and comparing whole
            // lists also proves the refusal was told once.
            const qsizetype before = dialogs.texts().size();
            typeIntoCell(*grid(), 1, c.quantity, QString::fromUtf8(typed));
            EXPECT_EQ(dialogs.texts().mid(before), QStringList{refused}) << typed;
            EXPECT_EQ(cell(1, c.quantity), QStringLiteral("2"));
            grid()->Grid()->setFocus();
        }
        // Setting the cell by code goes past the check made on typing, so -2 really stands in the
        // line and the save has to catch it.
        grid()->SetCell(1, c.quantity, QStringLiteral("-2"));
        const qsizetype before = dialogs.texts().size();
        EXPECT_FALSE(f.FileSave());
        EXPECT_EQ(dialogs.texts().mid(before), QStringList{refused});
    }
    EXPECT_EQ(amount(QStringLiteral("SELECT COUNT(*) FROM jxcdjmx WHERE 数量<0")), QStringLiteral("0"));
}

TEST_P(RequisitionLinesTest, ProductsPickedTogetherFillFromTheCurrentRowAndLeaveAnEmptyLineAfter)
{
    LlForm& f = open(true);
    ASSERT_TRUE(f.FileNew());
    const LlColumns& c = f.family().columns;
    grid()->setRows(2);
    // The current row and column decide which picker F3 opens and where the first product lands.
    grid()->setRow(1);
    grid()->setCol(c.code);
    TestPicker* picker = nullptr;
    // Set before the key is pressed, because the key click does not return until the modal picker
    // is closed; the choice has to be made from inside.
    dialogs.onModal([&](QWidget*) {
        picker = dynamic_cast<TestPicker*>(system().Picker(QStringLiteral("pdmcpml"))->picker());
        ASSERT_TRUE(picker);
        picker->choose({QStringLiteral("FD001"), QStringLiteral("DP001")});
    });
    QTest::keyClick(grid()->Grid(), Qt::Key_F3);
    // An ASSERT inside the callback leaves only the callback, and the callback may never have run,
    // so the pointer is tested again here.
    ASSERT_TRUE(picker);
    EXPECT_EQ(cell(1, c.code), QStringLiteral("FD001"));
    EXPECT_EQ(cell(2, c.code), QStringLiteral("DP001"));
    // The heading, two products and the empty line: the grid grew from 2 rows to 4.
    ASSERT_EQ(grid()->Rows(), 4);
    EXPECT_TRUE(cell(3, c.code).isEmpty());
}

TEST_P(RequisitionLinesTest, ScannedCodesAddLinesOrRaiseTheirQuantity)
{
    LlForm& f = open(true);
    ASSERT_TRUE(f.FileNew());
    const LlColumns& c = f.family().columns;
    // One code a line, with an optional quantity after a space that counts as 1 when absent. FD001
    // comes twice and adds up to 1 + 2 = 3 in one line, and the unknown NOPART leaves no line.
    f.scanned(QStringLiteral("FD001\r\nFD001 2\r\nNOPART 4\r\nDP001 5"));
    QStringList lines;
    for (int row = 1; row < grid()->Rows(); ++row) {
        if (!cell(row, c.code).isEmpty())
            lines << cell(row, c.code) + QLatin1Char(':') + cell(row, c.quantity);
    }
    EXPECT_EQ(lines, (QStringList{QStringLiteral("FD001:3"), QStringLiteral("DP001:5")}));
    // A scanned product is found with the stock of its warehouse in the current period.
    EXPECT_EQ(cell(1, c.stock), QStringLiteral("40"));
}

TEST_P(RequisitionLinesTest, TheOpenPartLinesOfTheOrderComeInOnceWhenOpenedForIt)
{
    LlForm& f = open(true, 0, 900);
    ASSERT_TRUE(f.FileNew());
    const LlColumns& c = f.family().columns;
    ASSERT_EQ(grid()->Rows(), 2);  // 9002 is fully drawn, 9003 is no part
    EXPECT_EQ(cell(1, c.code), QStringLiteral("FD001"));
    // 3 wanted less 1 drawn leaves 2, at 45 each 90.
    EXPECT_EQ(cell(1, c.quantity), QStringLiteral("2"));
    EXPECT_EQ(grid()->Amount(1, c.amount).text(), QStringLiteral("90"));
    EXPECT_EQ(cell(1, c.sourceKind), QStringLiteral("车辆维修单"));
    // With false the cell gives the number kept behind its text, here the order line the part came
    // from.
    EXPECT_EQ(ValueConverter::ToId(grid()->CellValue(1, c.sourceLine, false)), 9001);
    EXPECT_EQ(box(LlBox::Order)->Text(), QStringLiteral("WX900"));
    // A second new document in the form that is open already starts empty.
    f.show();
    ASSERT_TRUE(f.FileCancel());
    ASSERT_TRUE(f.FileNew());
    // Either no line at all or a blank first one will do. The row count is tested first, so row 1
    // is not read when it does not exist.
    EXPECT_EQ(grid()->Rows() <= 1 || cell(1, c.code).isEmpty(), true);
}

clsQxLl orderLine(qint64 order, const char* number, qint64 line, const char* code, qint64 product, const char* open)
{
    clsQxLl item;
    item.i单据ID = order;
    item.i维修单号 = QString::fromUtf8(number);
    item.i单据明细ID = line;
    item.i配件编码 = QString::fromUtf8(code);
    item.i产品ID = product;
    item.i未领用数 = *Quantity::parse(QString::fromUtf8(open));
    item.i单价 = Money::fromUnits(450000);
    item.iProgID = 500005;
    return item;
}

TEST_P(RequisitionLinesTest, PickedOrderLinesFillTheGrid)
{
    struct Case {
        const char* name;
        QList<QList<clsQxLl>> picks;  // one list per opening of the picker
        QStringList lines;  // code:quantity:source line
        const char* order;
    };
    const Case cases[] = {
        {"a line picked twice keeps one row",
         {{orderLine(900, "WX900", 9001, "FD001", 11, "2")}, {orderLine(900, "WX900", 9001, "FD001", 11, "5")}},
         {QStringLiteral("FD001:5:9001")},
         "WX900"},
        {"two orders keep the last one's lines",
         {{orderLine(900, "WX900", 9001, "FD001", 11, "2"), orderLine(2, "WX202503010002", 7, "DP001", 14, "1")}},
         {QStringLiteral("DP001:1:7")},
         "WX202503010002"},
        {"an order without open lines sets the header only", {{orderLine(900, "WX900", 0, "", 0, "0")}}, {}, "WX900"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        LlForm& f = open(true);
        ASSERT_TRUE(f.FileNew());
        for (const QList<clsQxLl>& pick : k.picks) {
            // The picked items are shared beyond the form, so the list is emptied before each
            // opening; otherwise the earlier pick would be taken in again.
            ResetPickedItems();
            for (const clsQxLl& item : pick)
                PickedItems().Add(item);
            // Takes no argument: the form reads the shared list filled just above, and the picks
            // of one case go into the same document.
            f.takePickedLines();
        }
        const LlColumns& c = f.family().columns;
        QStringList lines;
        // Blank rows are passed over, so a trailing empty line does not count, while the order of
        // the lines does.
        for (int row = 1; row < grid()->Rows(); ++row) {
            if (!cell(row, c.code).isEmpty())
                lines << QStringLiteral("%1:%2:%3")
                             .arg(cell(row, c.code), cell(row, c.quantity))
                             .arg(ValueConverter::ToId(grid()->CellValue(row, c.sourceLine, false)));
        }
        EXPECT_EQ(lines, k.lines);
        EXPECT_EQ(box(LlBox::Order)->Text(), QString::fromUtf8(k.order));
    }
}

GD_INSTANTIATE_DB_TEST(RequisitionLinesTest);

}  // namespace
