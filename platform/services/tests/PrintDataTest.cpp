/*
 * Builds printable documents in memory, saves and reloads them, and checks that nothing changes on
 * the way. A PrintData hands out numbered pages, each holding ordered fields, named tables and an
 * optional layout; the pages and tables are reached through pointers that the document gives out.
 * Saving and loading report failure by returning false and filling errorString, and a failed load
 * leaves the document empty. One cell limit spans all tables of a document, whether they come from
 * a file or from AddTable.
 */
#include "PrintData.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A repair-order style print: header fields, a table whose row 0 holds titles, a subtotal field.
void fillOrder(PrintData& data)
{
    // Page creates the page on first request, so the document needs no separate step for adding
    // one.
    PrintPage* page = data.Page(1);
    page->Field(QStringLiteral("车牌号码"), QStringLiteral("粤A12345"));
    page->Field(QStringLiteral("合计"), QStringLiteral("12.5"));
    // Sizes and cell positions are given column first, then row. Three rows are reserved but only
    // rows 0 and 1 are filled, which lets a test check how an unwritten row reads back.
    PrintTable* table = page->AddTable(QStringLiteral("jqGrid_1"), 3, 3);
    table->Cell(0, 0, QStringLiteral("行号"));
    table->Cell(1, 0, QStringLiteral("配件名称"));
    table->Cell(2, 0, QStringLiteral("金额"));
    table->Cell(0, 1, QStringLiteral("1"));
    table->Cell(1, 1, QStringLiteral("机油滤清器"));
    table->Cell(2, 1, QStringLiteral("12.5"));
    // Set after the table on purpose: field order has to come back as written, whatever was added
    // in between.
    page->Field(QStringLiteral("jqGrid_1金额小计"), QStringLiteral("12.5"));
}

TEST(PrintDataTest, SavedDocumentLoadsBackWithOrderAndCells)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("n1001.txt"));
    PrintData written;
    fillOrder(written);
    ASSERT_TRUE(written.SaveToFile(path)) << written.errorString().toStdString();

    PrintData read;
    ASSERT_TRUE(read.LoadFromFile(path));
    ASSERT_EQ(read.pageNumbers(), QList<int>{1});
    PrintPage* page = read.Page(1);
    EXPECT_EQ(page->fieldNames(),
              (QStringList{QStringLiteral("车牌号码"), QStringLiteral("合计"), QStringLiteral("jqGrid_1金额小计")}));
    EXPECT_EQ(page->field(QStringLiteral("车牌号码")), QStringLiteral("粤A12345"));
    PrintTable* table = page->Table(QStringLiteral("jqGrid_1"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->columns(), 3);
    EXPECT_EQ(table->rows(), 3);
    EXPECT_EQ(table->cell(1, 1), QStringLiteral("机油滤清器"));
    EXPECT_EQ(table->cell(2, 2), QString()); // a row never written stays empty
}

// Setting a again replaces "1" with "3" but leaves the order a, b; it does not move to the end as
// a remove and insert would make it.
TEST(PrintDataTest, FieldSetTwiceKeepsItsPlaceAndLastText)
{
    PrintData data;
    PrintPage* page = data.Page(1);
    page->Field(QStringLiteral("a"), QStringLiteral("1"));
    page->Field(QStringLiteral("b"), QStringLiteral("2"));
    page->Field(QStringLiteral("a"), QStringLiteral("3"));
    EXPECT_EQ(page->fieldNames(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(page->field(QStringLiteral("a")), QStringLiteral("3"));
}

TEST(PrintDataTest, CellsOutsideTheTableAreRefused)
{
    PrintData data;
    PrintTable* table = data.Page(1)->AddTable(QStringLiteral("jqGrid"), 2, 1);
    // With two columns and one row, the valid positions are columns 0 to 1 in row 0. Each pair
    // here breaks exactly one of the four bounds.
    const struct { int column, row; } outside[] = {{2, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (const auto& at : outside) {
        EXPECT_FALSE(table->Cell(at.column, at.row, QStringLiteral("x"))) << at.column << "," << at.row;
        EXPECT_EQ(table->cell(at.column, at.row), QString());
    }
    // Page numbers start at 1, and a negative size gives no table; both are answered with a null
    // pointer, so callers must check.
    EXPECT_EQ(data.Page(0), nullptr);
    EXPECT_EQ(data.Page(1)->AddTable(QStringLiteral("t"), -1, 2), nullptr);
}

TEST(PrintDataTest, FailedSaveKeepsTheEarlierFileAndFailedLoadLeavesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("n7.txt"));
    PrintData first;
    fillOrder(first);
    ASSERT_TRUE(first.SaveToFile(path));

    PrintData broken;
    broken.Page(1)->Field(QStringLiteral("x"), QStringLiteral("y"));
    // The directory "missing" does not exist and saving does not create it, so the call fails and
    // leaves a reason in errorString.
    EXPECT_FALSE(broken.SaveToFile(dir.filePath(QStringLiteral("missing/n7.txt"))));
    EXPECT_FALSE(broken.errorString().isEmpty());

    QFile other(dir.filePath(QStringLiteral("plain.txt")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("not a print");
    // Closing writes the buffered text out before LoadFromFile opens the same path.
    other.close();
    PrintData read;
    // Gives the document a page beforehand, so the isEmpty check below shows that a failed load
    // also drops what was there before.
    read.Page(1);
    EXPECT_FALSE(read.LoadFromFile(other.fileName()));
    EXPECT_TRUE(read.isEmpty());
    // The same object can be loaded again after a failure.
    EXPECT_TRUE(read.LoadFromFile(path));
    EXPECT_EQ(read.Page(1)->field(QStringLiteral("车牌号码")), QStringLiteral("粤A12345"));
}

// A few hundred bytes may claim tables of any size: the document as a whole has one limit, and
// a file past it is refused rather than read.
TEST(PrintDataTest, TheCellLimitHoldsForTheWholeDocument)
{
    QTemporaryDir dir;
    // Puts the given text inside the "pages" array, so callers pass whole page objects, separated
    // by commas. The file is closed when the lambda returns, before anyone loads it.
    const auto write = [&](const QString& name, const QByteArray& tables) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"format":"garagedesk-printdata","version":1,"pages":[)" + tables + "]}");
        return file.fileName();
    };
    // Adding one makes three such tables exceed the limit whatever the division drops: with a
    // limit of 10 a third would be 4, and three make 12. Two halves, in contrast, never exceed it.
    const QByteArray third = QByteArray::number(PrintData::MaxCells / 3 + 1);
    const QByteArray half = QByteArray::number(PrintData::MaxCells / 2);
    // The refused cases show that cells are summed over tables and pages, and that a huge row
    // count is refused even when zero columns make the product 0. The accepted ones show that a
    // total at the limit passes, that a table may list fewer cells than it claims, and that a
    // repeated name counts once, because the second table releases what the first one held.
    const struct {
        const char* what;
        QByteArray pages;
        bool loads;
    } cases[] = {
        {"three tables of a third each, on one page",
         R"({"number":1,"tables":[{"name":"a","columns":1,"rows":)" + third + R"(},{"name":"b","columns":1,"rows":)" + third
             + R"(},{"name":"c","columns":1,"rows":)" + third + "}]}",
         false},
        {"two halves and one more, on two pages",
         R"({"number":1,"tables":[{"name":"a","columns":2,"rows":)" + half + R"(}]},{"number":2,"tables":[{"name":"b","columns":1,"rows":1}]})",
         false},
        {"a table without columns of many rows",
         R"({"number":1,"tables":[{"name":"a","columns":0,"rows":2000000000}]})", false},
        {"two halves", R"({"number":1,"tables":[{"name":"a","columns":1,"rows":)" + half + R"(},{"name":"b","columns":)" + half
                           + R"(,"rows":1,"cells":[["x"]]}]})",
         true},
        {"one table claimed twice: the second replaces the first",
         R"({"number":1,"tables":[{"name":"a","columns":1,"rows":)" + half + R"(},{"name":"a","columns":1,"rows":)" + half
             + R"(},{"name":"b","columns":1,"rows":)" + half + "}]}",
         true},
    };
    for (const auto& c : cases) {
        PrintData data;
        const QString path = write(QString::fromLatin1(c.what), c.pages);
        EXPECT_EQ(data.LoadFromFile(path), c.loads) << c.what;
        if (c.loads) {
            EXPECT_TRUE(data.errorString().isEmpty()) << c.what;
            continue;
        }
        EXPECT_TRUE(data.isEmpty()) << c.what;
        // The message names the file, so a user can tell which document was refused.
        EXPECT_TRUE(data.errorString().contains(path)) << data.errorString().toStdString();
    }

    // The same limit for a writer; what a replaced or refused table held is free again.
    PrintData data;
    ASSERT_NE(data.Page(1)->AddTable(QStringLiteral("a"), 1, int(PrintData::MaxCells / 2)), nullptr);
    ASSERT_NE(data.Page(2)->AddTable(QStringLiteral("b"), 1, int(PrintData::MaxCells / 2)), nullptr);
    // The two halves use up the limit, so even a single cell is refused on another page, and the
    // table already standing on page 2 stays as it was.
    EXPECT_EQ(data.Page(3)->AddTable(QStringLiteral("c"), 1, 1), nullptr);
    EXPECT_EQ(data.Page(2)->Table(QStringLiteral("b"))->rows(), int(PrintData::MaxCells / 2));
    PrintTable* smaller = data.Page(2)->AddTable(QStringLiteral("b"), 1, 1);
    ASSERT_NE(smaller, nullptr);
    EXPECT_TRUE(smaller->Cell(0, 0, QStringLiteral("x")));
    // Shrinking b to one cell frees the rest of its half. With a limit of 10 that is 5 + 1 + 4 =
    // 10, which fits only if the old b and the refused c no longer count.
    EXPECT_NE(data.Page(3)->AddTable(QStringLiteral("c"), 1, int(PrintData::MaxCells / 2) - 1), nullptr);
}

// A page's layout travels with it; a page written without one reads back without one.
TEST(PrintDataTest, APageLayoutIsSavedAndReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("n9.txt"));
    PrintDataLayout layout;
    layout.title = QStringLiteral("维修单");
    layout.letterhead = {{QStringLiteral("单位名称"), {}}, {QStringLiteral("单位电话"), QStringLiteral("电话")}};
    layout.fields = {{QStringLiteral("车牌号码"), QStringLiteral("车牌号码")},
                     {QStringLiteral("审核日期"), QStringLiteral("审核日期"), false, PrintValueKind::Date},
                     {QStringLiteral("备注"), QStringLiteral("备注"), true}};
    // Two entries refer to the same table: the first names no columns to show, the second names 2,
    // 0, 1, out of ascending order. Both must survive, so entries cannot be merged by table name.
    layout.tables = {{QStringLiteral("jqGrid_1"), QStringLiteral("配件"), {0},
                      {{QStringLiteral("jqGrid_1金额小计"), QStringLiteral("金额"), false, PrintValueKind::Amount}}, {2}},
                     {QStringLiteral("jqGrid_1"), QStringLiteral("配件明细"), {0}, {}, {2}, {2, 0, 1}}};
    layout.totals = {{QStringLiteral("合计"), QStringLiteral("费用合计"), false, PrintValueKind::Amount}};
    layout.signatures = {QStringLiteral("客户签字"), QStringLiteral("经办人签字")};
    layout.number = {QStringLiteral("维修单号"), QStringLiteral("维修单号")};
    PrintData written;
    fillOrder(written);
    written.Page(1)->setLayout(layout);
    written.Page(2)->Field(QStringLiteral("a"), QStringLiteral("b"));
    ASSERT_TRUE(written.SaveToFile(path));

    PrintData read;
    ASSERT_TRUE(read.LoadFromFile(path));
    EXPECT_EQ(read.page(1)->layout(), layout);
    EXPECT_TRUE(read.page(2)->layout().isEmpty());
    EXPECT_EQ(read.page(1)->field(QStringLiteral("合计")), QStringLiteral("12.5")) << "fields and tables as before";
    EXPECT_EQ(read.page(1)->Table(QStringLiteral("jqGrid_1"))->cell(1, 1), QStringLiteral("机油滤清器"));
}

// A table shown whole is written as it was before a table could name the columns it shows, so
// that an older reader finds what it knows; one that names them keeps them, and a layout without
// them reads as showing every column.
TEST(PrintDataTest, ATableNamesItsShownColumnsOnlyWhenItShowsSome)
{
    PrintDataLayout layout;
    layout.title = QStringLiteral("领料单");
    layout.tables = {{QStringLiteral("jqGrid_1"), QStringLiteral("配件"), {0}, {}, {2}},
                     {QStringLiteral("jqGrid"), QStringLiteral("配件明细"), {0, 12}, {}, {14, 15}, {0, 3, 4, 12, 14, 15, 16}}};
    const QJsonObject written = layout.toJson();
    const QJsonArray tables = written.value(QStringLiteral("tables")).toArray();
    ASSERT_EQ(tables.size(), 2);
    // QJsonObject returns its keys sorted, so the expected list is alphabetical; "columns" would
    // stand after "caption" if it were written.
    EXPECT_EQ(tables[0].toObject().keys(),
              (QStringList{"amounts", "caption", "numeric", "table", "totals"}));
    EXPECT_EQ(tables[1].toObject().value(QStringLiteral("columns")).toArray(),
              (QJsonArray{0, 3, 4, 12, 14, 15, 16}));
    EXPECT_EQ(PrintDataLayout::fromJson(written), layout);

    // Qt's JSON types are values, and toObject returns a copy. The edited table therefore has to
    // be put back into the array, and the array into the object, before the change shows.
    QJsonObject older = written;
    QJsonArray olderTables = tables;
    QJsonObject table = olderTables[1].toObject();
    table.remove(QStringLiteral("columns"));
    olderTables[1] = table;
    older.insert(QStringLiteral("tables"), olderTables);
    EXPECT_TRUE(PrintDataLayout::fromJson(older).tables.value(1).columns.isEmpty());
}

} // namespace
