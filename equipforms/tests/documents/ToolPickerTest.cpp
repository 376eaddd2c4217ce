#include "ToolFormFixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include "FrmJY.h"
#include "SearchBox.h"
#include "SystemObject.h"
#include "PickerService.h"
#include "TestPickers.h"
#include "clsJY.h"

namespace {

class ToolPickerTest : public ToolFormFixture
{
};

// 选单 on a return: the employee's holdings of the current period, two batches of one tool being
// two rows; every marked row becomes a line of its own with its batch and quantity, after the
// lines that already hold a tool; a cancel changes nothing.
TEST_P(ToolPickerTest, PickedHoldingsBecomeLinesWithTheirBatch)
{
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO EQGoodsZzTz (AutoID, 会计期间, 员工ID, 产品ID, 产品批次, 库存数量) VALUES "
                                    "(1, 202601, 1, 41, '', 2), (2, 202601, 1, 41, 'A', 1), (3, 202512, 2, 42, '', 5)")));
    open(Return);
    ASSERT_TRUE(form->FileNew());
    setLine(1, 2, 42, QStringLiteral("1"));
    grid()->setRows(3);
    ASSERT_TRUE(form->pickButton()->isEnabled());

    dialogs.onModal([](QWidget* window) {
        auto* picker = qobject_cast<FrmJY*>(window);
        ASSERT_TRUE(picker);
        emit picker->command(5)->clicked();
        emit picker->command(1)->clicked();
    });
    emit form->pickButton()->clicked();
    EXPECT_TRUE(PickedItems().isEmpty());
    EXPECT_TRUE(grid()->CellValue(2, cols().product).toString().isEmpty());

    dialogs.onModal([](QWidget* window) {
        auto* picker = qobject_cast<FrmJY*>(window);
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->grid()->Rows() - picker->grid()->FirstDataRow(), 2) << "the current period only";
        emit picker->command(5)->clicked();
        emit picker->command(0)->clicked();
    });
    emit form->pickButton()->clicked();
    ASSERT_EQ(PickedItems().size(), 2);
    const struct {
        int row;
        const char* code;
        const char* batch;
        const char* quantity;
    } lines[] = {{1, "T002", "", "1"}, {2, "T001", "", "2"}, {3, "T001", "A", "1"}};
    for (const auto& l : lines) {
        SCOPED_TRACE(l.row);
        EXPECT_EQ(grid()->CellValue(l.row, cols().product).toString(), QString::fromLatin1(l.code));
        EXPECT_EQ(grid()->CellValue(l.row, cols().batch).toString(), QString::fromLatin1(l.batch));
        EXPECT_EQ(grid()->CellValue(l.row, cols().quantity).toString(), QString::fromLatin1(l.quantity));
    }
    EXPECT_EQ(grid()->CellValue(3, cols().employee, false).toLongLong(), 1);
    for (int row = 2; row <= 3; ++row)
        grid()->SetCell(row, cols().warehouse, QStringLiteral("工具库"), 7);
    grid()->SetCell(1, cols().warehouse, QStringLiteral("工具库"), 7);
    ASSERT_TRUE(form->FileSave()) << host.joined("ErrMessage").join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT 产品ID,产品批次,数量 FROM eqdjmx ORDER BY 单据明细ID")),
              (QStringList{"42||1", "41||2", "41|A|1"}));
}

// The search line in filter mode hides the rows without the text; "全选(&A)" marks hidden rows
// too, but only the shown ones are picked. The employee box and the filter switch are kept in
// the layout file at the close and filter the first list of the next opening.
TEST_P(ToolPickerTest, TheFilterPicksOnlyShownRowsAndTheStateComesBack)
{
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO EQGoodsZzTz (AutoID, 会计期间, 员工ID, 产品ID, 产品批次, 库存数量) VALUES "
                                    "(1, 202601, 1, 41, '', 2), (2, 202601, 1, 42, '', 1), (3, 202601, 2, 42, '', 5)")));
    open(Return);
    ASSERT_TRUE(form->FileNew());

    dialogs.onModal([](QWidget* window) {
        auto* picker = qobject_cast<FrmJY*>(window);
        ASSERT_TRUE(picker);
        jqGrid* g = picker->grid();
        ASSERT_EQ(g->Rows() - g->FirstDataRow(), 3);
        g->setCol(FrmJY::ColCode);
        picker->searchBox()->setText(QStringLiteral("t002"));
        picker->filterCheck()->setChecked(true);
        QStringList shown;
        for (int row = g->FirstDataRow(); row < g->Rows(); ++row) {
            if (!picker->rowHidden(row))
                shown << g->CellValue(row, FrmJY::ColCode).toString() + QLatin1Char('/') + g->CellValue(row, FrmJY::ColEmployee).toString();
        }
        shown.sort();
        EXPECT_EQ(shown, (QStringList{"T002/李工", "T002/王工"}));
        picker->filterBox(2)->setValue(1);
        picker->filterBox(2)->setText(QStringLiteral("王工"));
        emit picker->command(5)->clicked();
        emit picker->command(0)->clicked();
    });
    emit form->pickButton()->clicked();
    ASSERT_EQ(PickedItems().size(), 2) << "the hidden T001 row stays behind";
    EXPECT_EQ(PickedItems().at(0).l产品ID, 42);

    dialogs.onModal([](QWidget* window) {
        auto* picker = qobject_cast<FrmJY*>(window);
        ASSERT_TRUE(picker);
        EXPECT_TRUE(picker->filterCheck()->isChecked());
        EXPECT_EQ(picker->filterBox(2)->Text(), QStringLiteral("王工"));
        jqGrid* g = picker->grid();
        EXPECT_EQ(g->Rows() - g->FirstDataRow(), 2) << "王工's tools only";
        for (int row = g->FirstDataRow(); row < g->Rows(); ++row)
            EXPECT_FALSE(picker->rowHidden(row)) << "no search text hides nothing";
        // A tool found for the tool box shows as code, name and 规格.
        QVariant value = 41;
        QString display = QStringLiteral("T001");
        emit picker->filterBox(1)->ValidateText(1, QStringLiteral("T001"), QString(), QString(), &value, &display);
        EXPECT_EQ(display, QStringLiteral("T001 扳手 12mm"));
        // In search mode the first row holding the text becomes current and nothing is hidden.
        picker->filterCheck()->setChecked(false);
        g->setCol(FrmJY::ColCode);
        picker->search(QStringLiteral("T002"));
        EXPECT_EQ(g->Row(), 2);
        emit picker->command(1)->clicked();
    });
    emit form->pickButton()->clicked();
    EXPECT_TRUE(PickedItems().isEmpty());
}

// The help of the tool column picks several tools: the first fills the row asked from, the next
// ones the rows without a tool after it (a line with a tool is passed over) and an appended row;
// each brings its default warehouse and its cost price.
TEST_P(ToolPickerTest, ToolsPickedTogetherFillTheRowAndTheNextEmptyOnes)
{
    const TestPickerKind tools{QStringLiteral("SELECT * FROM vtpdmcpml WHERE 物品编码=:t"),
                               QStringLiteral("l产品ID"),
                               QStringLiteral("s物品编码"),
                               {{"l产品ID", "产品ID"}, {"s物品编码", "物品编码"}, {"s物品名称", "物品名称"},
                                {"s规格", "规格"}, {"n_s库存单位", "库存单位"}},
                               true};
    ClassRegistry::instance().add(QStringLiteral("eqtests.pdmcpml"), [tools](QObject*) -> QObject* { return new TestPicker(tools); });
    ASSERT_TRUE(exec(QStringLiteral("UPDATE xt_pickers SET progClsID='eqtests.pdmcpml' WHERE pickername='pdmcpml'")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmcpml (产品ID, 物品编码, 物品名称, 规格, 库存单位) VALUES (43, 'T003', '套筒', '8件', '套')")));
    ASSERT_TRUE(exec(QStringLiteral("UPDATE pdmbm SET 组织类型=2 WHERE 部门ID IN (7, 9)")));
    ASSERT_TRUE(exec(QStringLiteral("UPDATE pdmcpml SET 标准成本=产品ID-30, 缺省部门ID=9 WHERE 产品ID IN (41, 42, 43)")));
    open(Return);
    form->show();
    ASSERT_TRUE(form->FileNew());
    setLine(1, 1, 41, QStringLiteral("1"));
    setLine(3, 2, 41, QStringLiteral("2"));
    grid()->setRows(4);
    grid()->setRow(1);
    grid()->setCol(cols().product);
    TestPicker* picker = nullptr;
    dialogs.onModal([&](QWidget*) {
        picker = dynamic_cast<TestPicker*>(system().Picker(QStringLiteral("pdmcpml"))->picker());
        ASSERT_TRUE(picker);
        picker->choose({QStringLiteral("T002"), QStringLiteral("T003"), QStringLiteral("T001")});
    });
    QTest::keyClick(grid()->Grid(), Qt::Key_F3);
    ClassRegistry::instance().unregister(QStringLiteral("eqtests.pdmcpml"));
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->parameter(QStringLiteral("single")).toInt(), 0);
    EXPECT_EQ(grid()->Rows(), 5);
    const struct {
        int row;
        const char* code;
        const char* name;
        const char* price;
        const char* warehouse;
    } lines[] = {{1, "T002", "千斤顶", "12", "备件库"}, {2, "T003", "套筒", "13", "备件库"}, {3, "T001", "扳手", "", ""},
                 {4, "T001", "扳手", "11", "备件库"}};
    for (const auto& l : lines) {
        SCOPED_TRACE(l.row);
        EXPECT_EQ(grid()->CellValue(l.row, cols().product).toString(), QString::fromLatin1(l.code));
        EXPECT_EQ(grid()->CellValue(l.row, cols().name).toString(), QString::fromUtf8(l.name));
        EXPECT_EQ(grid()->Amount(l.row, cols().price), Money::leadingNumber(QString::fromLatin1(l.price)));
        EXPECT_EQ(grid()->CellValue(l.row, cols().warehouse).toString(), QString::fromUtf8(l.warehouse));
    }
    EXPECT_EQ(grid()->CellValue(1, cols().product, false).toLongLong(), 42);
    EXPECT_EQ(grid()->CellValue(4, cols().product, false).toLongLong(), 41);
    // The line asked from keeps its quantity and is priced by it.
    EXPECT_EQ(grid()->Amount(1, cols().amount), Money::leadingNumber(u"12"));
}

GD_INSTANTIATE_DB_TEST(ToolPickerTest);

} // namespace
