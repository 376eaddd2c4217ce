#include "PrintData.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A repair-order style print: header fields, a table whose row 0 holds titles, a subtotal field.
void fillOrder(PrintData& data)
{
    PrintPage* page = data.Page(1);
    page->Field(QStringLiteral("车牌号码"), QStringLiteral("粤A12345"));
    page->Field(QStringLiteral("合计"), QStringLiteral("12.5"));
    PrintTable* table = page->AddTable(QStringLiteral("jqGrid_1"), 3, 3);
    table->Cell(0, 0, QStringLiteral("行号"));
    table->Cell(1, 0, QStringLiteral("配件名称"));
    table->Cell(2, 0, QStringLiteral("金额"));
    table->Cell(0, 1, QStringLiteral("1"));
    table->Cell(1, 1, QStringLiteral("机油滤清器"));
    table->Cell(2, 1, QStringLiteral("12.5"));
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
    const struct { int column, row; } outside[] = {{2, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (const auto& at : outside) {
        EXPECT_FALSE(table->Cell(at.column, at.row, QStringLiteral("x"))) << at.column << "," << at.row;
        EXPECT_EQ(table->cell(at.column, at.row), QString());
    }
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
    EXPECT_FALSE(broken.SaveToFile(dir.filePath(QStringLiteral("missing/n7.txt"))));
    EXPECT_FALSE(broken.errorString().isEmpty());

    QFile other(dir.filePath(QStringLiteral("plain.txt")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("not a print");
    other.close();
    PrintData read;
    read.Page(1);
    EXPECT_FALSE(read.LoadFromFile(other.fileName()));
    EXPECT_TRUE(read.isEmpty());
    EXPECT_TRUE(read.LoadFromFile(path));
    EXPECT_EQ(read.Page(1)->field(QStringLiteral("车牌号码")), QStringLiteral("粤A12345"));
}

} // namespace
