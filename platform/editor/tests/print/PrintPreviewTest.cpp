#include "LongRemark.h"
#include "PrintData.h"
#include "PrintedSheets.h"
#include "print/PrintPreview.h"
#include "ScriptedDialogs.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

int darkPixels(const QImage& image, const QRect& area = {})
{
    const QRect rect = area.isNull() ? image.rect() : area.intersected(image.rect());
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                ++count;
        }
    }
    return count;
}

// A table of a described page: its caption, titles, numeric and amount columns, and `lines` lines
// that read as `line` but for the line number.
struct DescribedTable
{
    const char* caption;
    QStringList titles;
    QList<int> numeric;
    QList<int> amounts;
    QStringList line;
    int lines = 1;
};

class PrintPreviewTest : public ::testing::Test
{
protected:
    // A repair-order print: header fields and a parts table of `lines` lines under its title row.
    QString writeOrder(const QString& plate, int lines)
    {
        PrintData data;
        PrintPage* page = data.Page(1);
        page->Field(QStringLiteral("车牌号码"), plate);
        page->Field(QStringLiteral("维修单号"), QStringLiteral("WX-0001"));
        PrintTable* table = page->AddTable(QStringLiteral("jqGrid_1"), 3, lines + 1);
        table->Cell(0, 0, QStringLiteral("行号"));
        table->Cell(1, 0, QStringLiteral("配件名称"));
        table->Cell(2, 0, QStringLiteral("金额"));
        for (int i = 1; i <= lines; ++i) {
            table->Cell(0, i, QString::number(i));
            table->Cell(1, i, QStringLiteral("机油滤清器"));
            table->Cell(2, i, QStringLiteral("12.5"));
        }
        const QString path = m_dir.filePath(QStringLiteral("n%1.txt").arg(++m_files));
        EXPECT_TRUE(data.SaveToFile(path));
        return path;
    }

    // A described page as the repair documents write theirs: a title, a header field and the
    // tables, each with `lines` lines that read as `line` but for the line number.
    QString writeDescribed(const QList<DescribedTable>& tables)
    {
        PrintData data;
        PrintPage* page = data.Page(1);
        page->Field(QStringLiteral("单据编号"), QStringLiteral("WX202503050001"));
        PrintDataLayout layout;
        layout.title = QStringLiteral("维修单");
        layout.fields = {{QStringLiteral("单据编号"), QStringLiteral("单据编号")}};
        for (int t = 0; t < tables.size(); ++t) {
            const DescribedTable& shown = tables[t];
            const QString name = QStringLiteral("jqGrid_%1").arg(t);
            PrintTable* table = page->AddTable(name, int(shown.titles.size()), shown.lines + 1);
            for (int column = 0; column < shown.titles.size(); ++column) {
                table->Cell(column, 0, shown.titles[column]);
                for (int row = 1; row <= shown.lines; ++row)
                    table->Cell(column, row, column == 0 ? QString::number(row) : shown.line.value(column));
            }
            layout.tables << PrintLayoutTable{name, QString::fromUtf8(shown.caption), shown.numeric, {}, shown.amounts};
        }
        layout.signatures = {QStringLiteral("客户签字"), QStringLiteral("经办人签字")};
        layout.number = {QStringLiteral("单据编号"), QStringLiteral("单据编号")};
        page->setLayout(layout);
        const QString path = m_dir.filePath(QStringLiteral("n%1.txt").arg(++m_files));
        EXPECT_TRUE(data.SaveToFile(path));
        return path;
    }

    QTemporaryDir m_dir;
    int m_files = 0;
};

// The tables of the repair documents, a line of each with an empty remark.
const DescribedTable repairItems{
    "维修项目",
    {"行号", "项目编码", "项目名称", "工艺", "工时", "单价", "修理费", "折扣%", "实际金额", "性质", "备注"},
    {0, 4, 7},
    {5, 6, 8},
    {"", "JX000123", "四轮定位", "电脑定位", "1.5", "120", "180", "100", "180", "维修", ""}};
const DescribedTable parts{
    "配件",
    {"行号", "配件编码", "配件名称", "配件规格", "单位", "数量", "单价", "金额", "折扣%", "实收金额", "性质", "备注"},
    {0, 5, 8},
    {6, 7, 9},
    {"", "PJ000456", "机油滤清器", "W712/75", "个", "2", "1250.5", "2501", "100", "2501", "维修", ""}};
const DescribedTable otherFees{"其它费用",
                                                 {"行号", "项目编码", "服务项目", "数量", "单价", "费用", "折扣%", "实收金额", "服务描述"},
                                                 {0, 3, 6},
                                                 {4, 5, 7},
                                                 {"", "QT001", "拖车费", "1", "100", "100", "100", "100", ""}};
const DescribedTable claimed{
    "维修配件",
    {"行号", "维修单号", "车牌号", "配件编码", "配件名称", "规格", "单位", "数量", "单价", "金额", "性质", "备注"},
    {0, 7},
    {8, 9},
    {"", "WX202503050001", "浙A67890", "FD001", "机油滤清器", "W712/75", "个", "2", "50", "100", "索赔", ""}};

TEST_F(PrintPreviewTest, RendersFieldTextsAndTableOnPaper)
{
    PrintPreview withPlate;
    ASSERT_TRUE(withPlate.openFile(writeOrder(QStringLiteral("粤A12345"), 3), QStringLiteral("维修单")));
    PrintPreview withoutPlate;
    ASSERT_TRUE(withoutPlate.openFile(writeOrder(QString(), 3), QStringLiteral("维修单")));
    ASSERT_EQ(withPlate.sheetCount(), 1);

    const QImage sheet = withPlate.renderSheet(0);
    EXPECT_GT(sheet.width(), 700);
    EXPECT_GT(sheet.height(), sheet.width());
    EXPECT_GT(darkPixels(sheet), 500) << "title, fields and the ruled table are drawn";
    // The left half of the sheet's upper part holds the first field: its text must show.
    const QImage other = withoutPlate.renderSheet(0);
    const QRect firstField(0, 0, sheet.width() / 2, sheet.height() / 6);
    EXPECT_GT(darkPixels(sheet, firstField), darkPixels(other, firstField) + 20);
    // Margins of 15 mm (57 pixels at 96 dpi) stay white; the title sits right under the top one.
    EXPECT_EQ(darkPixels(sheet, QRect(0, 0, sheet.width(), 50)), 0);
    EXPECT_EQ(darkPixels(sheet, QRect(0, 0, 50, sheet.height())), 0);
    EXPECT_EQ(darkPixels(sheet, QRect(0, sheet.height() - 50, sheet.width(), 50)), 0);
    EXPECT_GT(darkPixels(sheet, QRect(0, 57, sheet.width(), 50)), 50);
}

// A described page aligns its amounts at the right of their cells, where a reader compares them.
TEST_F(PrintPreviewTest, AmountsOfADescribedTableStandAtTheRightOfTheirCells)
{
    const auto sheetOf = [&](const QList<int>& amounts) {
        PrintData data;
        PrintPage* page = data.Page(1);
        PrintTable* table = page->AddTable(QStringLiteral("jqGrid_1"), 2, 2);
        table->Cell(0, 0, QStringLiteral("配件名称"));
        table->Cell(1, 0, QStringLiteral("金额"));
        table->Cell(0, 1, QStringLiteral("机油滤清器"));
        table->Cell(1, 1, QStringLiteral("12.50"));
        PrintDataLayout layout;
        layout.title = QStringLiteral("维修单");
        layout.tables = {{QStringLiteral("jqGrid_1"), QStringLiteral("配件"), {}, {}, amounts}};
        page->setLayout(layout);
        const QString path = m_dir.filePath(QStringLiteral("n%1.txt").arg(++m_files));
        EXPECT_TRUE(data.SaveToFile(path));
        PrintPreview preview;
        EXPECT_TRUE(preview.openFile(path));
        return preview.renderSheet(0);
    };
    const QImage right = sheetOf({1});
    const QImage left = sheetOf({});
    // The last 45 pixels of the printable width (A4 at 96 dpi less 15 mm margins end at 737).
    const QRect lastCharacters(737 - 45, 0, 40, right.height());
    EXPECT_GT(darkPixels(right, lastCharacters), darkPixels(left, lastCharacters) + 20);
}

// The order's own remark, on a line of its own under the header, wraps over as many lines as it
// takes instead of ending in "…" at the edge of the paper.
TEST_F(PrintPreviewTest, ALongRemarkOfTheHeaderWrapsOverTheLinesItTakes)
{
    const QString remark = longRemark(285);
    const auto sheetWith = [&](const QString& text) {
        PrintData data;
        PrintPage* page = data.Page(1);
        page->Field(QStringLiteral("备注"), text);
        PrintDataLayout layout;
        layout.title = QStringLiteral("维修单");
        layout.fields = {{QStringLiteral("备注"), QStringLiteral("备注"), true}};
        page->setLayout(layout);
        const QString path = m_dir.filePath(QStringLiteral("n%1.txt").arg(++m_files));
        EXPECT_TRUE(data.SaveToFile(path));
        PrintPreview preview;
        EXPECT_TRUE(preview.openFile(path));
        return darkPixels(preview.renderSheet(0));
    };
    const int none = sheetWith(QString());
    const int oneLine = sheetWith(remark.left(40)) - none;
    const int whole = sheetWith(remark) - none;
    EXPECT_GT(oneLine, 0);
    // All 285 characters print, several times the ink of the first 40, where one line cut at the
    // paper's edge holds little more than those.
    EXPECT_GT(whole, 3 * oneLine);
}

// The remark of a described table has room to be read at a glance, twenty characters on two lines
// at most, while the short texts of the other columns (codes, an order number, a plate, amounts)
// and every title stay on one line: one rule for the tables of every document, the sheet turned
// where a document's columns need it.
TEST_F(PrintPreviewTest, ARemarkIsReadAtAGlanceAndTheShortTextsBesideItStayOnOneLine)
{
    for (const DescribedTable* table : {&repairItems, &parts, &otherFees, &claimed}) {
        for (int length : {20, 100, 200}) {
            SCOPED_TRACE(testing::Message() << table->caption << ", a remark of " << length);
            DescribedTable shown = *table;
            const int remark = int(shown.titles.size()) - 1;
            shown.line[remark] = longRemark(length);
            PrintPreview preview;
            ASSERT_TRUE(preview.openFile(writeDescribed({shown})));
            const PrintRenderer* layout = preview.screenLayout();
            ASSERT_EQ(preview.sheetCount(), 1);
            const auto rows = layout->sheetTableRows(0);
            ASSERT_EQ(rows.size(), 2);
            const QSizeF sheet = preview.renderSheet(0).size();
            // A4 at 96 dots per inch less margins of 15 mm: 680 across, or 1010 on a sheet turned.
            const qreal printable = sheet.width() > sheet.height() ? 1010 : 680;
            qreal across = 0;
            for (int column = 0; column < shown.titles.size(); ++column) {
                across += rows[1][column].box.width();
                EXPECT_EQ(rows[0][column].lines, QStringList{shown.titles[column]}) << "title of column " << column;
                if (column != remark) {
                    EXPECT_EQ(rows[1][column].lines.size(), 1) << "column " << column << ": " << shown.line[column].toStdString();
                }
            }
            EXPECT_NEAR(across, printable, 1.5) << "the table spans the sheet";
            EXPECT_EQ(rows[1][remark].lines.join(QString()), shown.line[remark]);
            if (length == 20) {
                EXPECT_LE(rows[1][remark].lines.size(), 2);
            }
            EXPECT_LE(rows[1][remark].lines.size(), length / 10) << "at least ten characters a line";
        }
    }
}

// A table's caption and its title row stand over its first line: never alone at the foot of a
// sheet, wherever the table before them ends.
TEST_F(PrintPreviewTest, ATablesHeadingNeverStandsAloneAtTheFootOfASheet)
{
    DescribedTable before = repairItems;
    before.line[10] = longRemark(12);
    int sheets = 0;
    for (int lines = 25; lines <= 60; ++lines) {
        SCOPED_TRACE(testing::Message() << lines << " repair items");
        before.lines = lines;
        DescribedTable after = parts;
        after.lines = 3;
        PrintPreview preview;
        ASSERT_TRUE(preview.openFile(writeDescribed({before, after})));
        sheets = preview.sheetCount();
        expectNoHeadingAtAFoot(*preview.screenLayout(), {QStringLiteral("维修项目"), QStringLiteral("配件")});
    }
    EXPECT_GE(sheets, 2) << "the lines run over the first sheet";
}

// Print and export give the sheets the preview shows, line for line, on paper of any resolution:
// a document whose lines carry long remarks breaks its sheets at the same lines everywhere, and
// every sheet shows the document's number and its place among them at its foot.
TEST_F(PrintPreviewTest, ThePrinterGetsTheSheetsThePreviewShows)
{
    DescribedTable items = repairItems;
    items.line[10] = longRemark(200);
    items.lines = 12;
    DescribedTable claimedParts = claimed;
    claimedParts.line[11] = longRemark(200);
    claimedParts.lines = 30;
    DescribedTable fees = otherFees;
    fees.line[8] = longRemark(200);
    fees.lines = 25;
    for (const QList<DescribedTable>& document : {QList<DescribedTable>{items, fees}, QList<DescribedTable>{claimedParts}}) {
        PrintPreview preview;
        ASSERT_TRUE(preview.openFile(writeDescribed(document)));
        ASSERT_GT(preview.sheetCount(), 2);
        expectNumberedSheets(*preview.screenLayout(), QStringLiteral("单据编号：WX202503050001"));
        for (int dpi : {300, 600, 1200}) {
            SCOPED_TRACE(dpi);
            expectPrintedAsShown(preview, dpi);
        }
    }
}

TEST_F(PrintPreviewTest, LongTableRunsOntoMoreSheetsAndNavigates)
{
    PrintPreview preview;
    ASSERT_TRUE(preview.openFile(writeOrder(QStringLiteral("粤B1"), 120)));
    const int sheets = preview.sheetCount();
    ASSERT_GT(sheets, 2);
    const QImage last = preview.renderSheet(sheets - 1);
    // The title row repeats at the top of a continuation sheet.
    EXPECT_GT(darkPixels(last, QRect(0, 0, last.width(), 120)), 100);

    auto* next = preview.findChild<QAction*>(QStringLiteral("actNext"));
    auto* previous = preview.findChild<QAction*>(QStringLiteral("actPrevious"));
    ASSERT_TRUE(next && previous);
    previous->trigger();
    EXPECT_EQ(preview.currentSheet(), 0);
    for (int i = 0; i < sheets + 2; ++i)
        next->trigger();
    EXPECT_EQ(preview.currentSheet(), sheets - 1);
}

TEST_F(PrintPreviewTest, ExportsPdfThroughTheFileDialog)
{
    PrintPreview preview;
    ASSERT_TRUE(preview.openFile(writeOrder(QStringLiteral("粤C2"), 120)));
    const QString pdf = m_dir.filePath(QStringLiteral("order.pdf"));
    ScriptedDialogs dialogs;
    dialogs.onModal([&](QWidget* window) {
        auto* fileDialog = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(fileDialog, nullptr);
        fileDialog->selectFile(pdf);
        static_cast<QDialog*>(fileDialog)->accept(); // QFileDialog hides it
    });
    preview.findChild<QAction*>(QStringLiteral("actPdf"))->trigger();

    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    EXPECT_TRUE(content.startsWith("%PDF"));
    EXPECT_EQ(content.count("/Type /Page\n") + content.count("/Type /Page\r") + content.count("/Type /Page "),
              preview.sheetCount());
}

TEST_F(PrintPreviewTest, UnreadableFilesAreRefused)
{
    QFile plain(m_dir.filePath(QStringLiteral("plain.txt")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("单据");
    plain.close();
    for (const QString& path : {m_dir.filePath(QStringLiteral("missing.txt")), plain.fileName()}) {
        PrintPreview preview;
        EXPECT_FALSE(preview.openFile(path));
        // The user is told which file could not be read, whatever words the system found for why.
        EXPECT_TRUE(preview.errorString().contains(path)) << preview.errorString().toStdString();
        EXPECT_EQ(preview.sheetCount(), 0);
        QString error;
        EXPECT_EQ(PrintPreview::showFile(path, {}, nullptr, &error), nullptr);
        EXPECT_FALSE(error.isEmpty());
    }
}

} // namespace
