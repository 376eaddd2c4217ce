#include "LongRemark.h"
#include "PrintData.h"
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

    QTemporaryDir m_dir;
    int m_files = 0;
};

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
