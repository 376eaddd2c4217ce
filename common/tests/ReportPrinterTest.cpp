/*
 * Fills a small grid, hides two of its four columns and one of its three data rows, writes it
 * through ReportPrinter::writeFile and loads the file again with PrintData to see what reached the
 * page. Title, subtitle and shop name come back as page fields, and the grid as the table named
 * Vs.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "PrintData.h"
#include "ReportPrinter.h"
#include "VSFlexGrid.h"

// The report printer prints what the grid shows: hidden columns (the ids, or the prices of a user
// without the amount right) and hidden rows stay off the paper.
TEST(ReportPrinterTest, TheFileHoldsTheShownGridUnderTitleSubtitleAndShop)
{
    VSFlexGrid grid;
    grid.setFormatString(QStringLiteral("物品编码|单价|数量|产品ID"));
    // Row 0 holds the headings of the format string, so three data rows need four.
    grid.setRows(4);
    const char* cells[][4] = {{"T001", "12.5", "2", "41"}, {"T002", "30", "1", "42"}, {"T003", "8", "5", "43"}};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col)
            grid.setTextMatrix(row + 1, col, QString::fromLatin1(cells[row][col]));
    }
    grid.setColHidden(1, true);
    grid.setColHidden(3, true);
    grid.setRowHidden(2, true);

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Rpt320025.prn"));
    ReportPrinter printer;
    printer.SetCompany(QStringLiteral("示范汽修厂"), QStringLiteral("0571-1234"));
    ASSERT_TRUE(printer.writeFile(file, QStringLiteral("工具出入流水帐"), QStringLiteral("\r\t操作日期：从 2026-01-01 开始"), &grid));

    PrintData data;
    ASSERT_TRUE(data.LoadFromFile(file));
    const PrintPage* page = data.page(1);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->field(QStringLiteral("标题")), QStringLiteral("工具出入流水帐"));
    // The leading carriage return and tab of the subtitle do not reach the field.
    EXPECT_EQ(page->field(QStringLiteral("副标题")), QStringLiteral("操作日期：从 2026-01-01 开始"));
    EXPECT_EQ(page->field(QStringLiteral("单位名称")), QStringLiteral("示范汽修厂"));
    const PrintTable* table = page->Table(QStringLiteral("Vs"));
    ASSERT_TRUE(table);
    // Headings count as a row: 4 - 1 hidden = 3. cell() takes the column first, and both indexes
    // skip what was hidden, so the quantity is column 1 and T003 is row 2.
    ASSERT_EQ(table->columns(), 2);
    ASSERT_EQ(table->rows(), 3);
    EXPECT_EQ(table->cell(0, 0), QStringLiteral("物品编码"));
    EXPECT_EQ(table->cell(1, 0), QStringLiteral("数量"));
    EXPECT_EQ(table->cell(0, 1), QStringLiteral("T001"));
    EXPECT_EQ(table->cell(0, 2), QStringLiteral("T003"));
}
