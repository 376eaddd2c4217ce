#include "LongRemark.h"
#include "PaintedTexts.h"
#include "PrintData.h"
#include "print/PrintRenderer.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <iterator>
#include <memory>

#include <gtest/gtest.h>

namespace {

using ShownRows = QList<QList<PrintRenderer::ShownCell>>;

// Laid out as the preview lays out its screen sheets: A4 at 96 dots per inch less the margins.
std::unique_ptr<PrintRenderer> laidOut(const PrintData& data)
{
    QImage paper(794, 1123, QImage::Format_RGB32);
    paper.setDotsPerMeterX(3780);
    paper.setDotsPerMeterY(3780);
    auto renderer = std::make_unique<PrintRenderer>(data);
    renderer->layout(&paper, QRectF(0, 0, 680, 1010));
    return renderer;
}

QStringList sheetTexts(const PrintData& data)
{
    const auto renderer = laidOut(data);
    EXPECT_EQ(renderer->sheetCount(), 1);
    return renderer->sheetTexts(0);
}

QString withoutSpaces(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// The repair items of an order as their print data hold them: one item, JX001, whose cells are
// `line`; described as the repair documents describe them, or left bare as the forms that print
// their own grids leave theirs.
void fillRepairItems(PrintData& data, const QStringList& line, bool described)
{
    PrintPage* page = data.Page(1);
    const QStringList titles{"行号", "项目编码", "项目名称", "工艺", "工时", "单价", "修理费", "折扣%", "实际金额", "性质", "备注"};
    PrintTable* table = page->AddTable(QStringLiteral("jqGrid_0"), int(titles.size()), 2);
    for (int column = 0; column < titles.size(); ++column) {
        table->Cell(column, 0, titles.at(column));
        table->Cell(column, 1, line.value(column));
    }
    if (described) {
        PrintDataLayout layout;
        layout.title = QStringLiteral("维修单");
        layout.tables = {{QStringLiteral("jqGrid_0"), QStringLiteral("维修项目"), {0, 4, 7}, {}, {5, 6, 8}}};
        page->setLayout(layout);
    }
}

const QStringList jx001{"1", "JX001", "四轮定位", "电脑定位", "1", "120", "120", "100", "120", "维修", ""};

// The page keeps the values as its writer stored them; the built-in layout shows an amount as money
// and a date that stands for "no date" as nothing, in the header, in the lines and in the totals.
TEST(PrintRendererTest, ADescribedPageShowsAmountsAsMoneyAndNoDateAsNothing)
{
    const struct {
        PrintValueKind kind;
        const char* stored;
        const char* shown;
    } cases[] = {
        {PrintValueKind::Amount, "12.5", "12.50"},           {PrintValueKind::Amount, "33.333", "33.33"},
        {PrintValueKind::Amount, "2.675", "2.68"},           {PrintValueKind::Amount, "-10", "-10.00"},
        {PrintValueKind::Amount, "0", "0.00"},               {PrintValueKind::Amount, "", ""},
        {PrintValueKind::Date, "1900-01-01", ""},            {PrintValueKind::Date, "1900-01-01 00:00:00", ""},
        {PrintValueKind::Date, "1899-12-30", ""},            {PrintValueKind::Date, "1900-01-02", "1900-01-02"},
        {PrintValueKind::Date, "2024-12-26 09:00:00", "2024-12-26 09:00:00"},
        {PrintValueKind::Date, "", ""},                      {PrintValueKind::Text, "1900-01-01", "1900-01-01"},
        {PrintValueKind::Text, "12.5", "12.5"},
    };
    PrintData data;
    PrintPage* page = data.Page(1);
    PrintDataLayout layout;
    layout.title = QStringLiteral("维修单");
    for (int i = 0; i < int(std::size(cases)); ++i) {
        page->Field(QStringLiteral("f%1").arg(i), QString::fromUtf8(cases[i].stored));
        layout.fields << PrintLayoutItem{QStringLiteral("f%1").arg(i), QStringLiteral("c%1").arg(i), false, cases[i].kind};
    }
    PrintTable* table = page->AddTable(QStringLiteral("jqGrid_1"), 3, 3);
    const QStringList cells{"数量", "单价", "备注", "0.5", "302.5", "7.5", "1", "", "无"};
    for (int i = 0; i < cells.size(); ++i)
        table->Cell(i % 3, i / 3, cells.at(i));
    page->Field(QStringLiteral("jqGrid_1数量小计"), QStringLiteral("1.5"));
    page->Field(QStringLiteral("jqGrid_1金额小计"), QStringLiteral("151.25"));
    layout.tables = {{QStringLiteral("jqGrid_1"), QStringLiteral("配件"), {0},
                      {{QStringLiteral("jqGrid_1数量小计"), QStringLiteral("数量")},
                       {QStringLiteral("jqGrid_1金额小计"), QStringLiteral("金额"), false, PrintValueKind::Amount}},
                      {1}}};
    page->Field(QStringLiteral("合计"), QStringLiteral("205.6"));
    layout.totals = {{QStringLiteral("合计"), QStringLiteral("费用合计"), false, PrintValueKind::Amount}};
    page->setLayout(layout);

    const QStringList texts = sheetTexts(data);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const QString shown = QStringLiteral("c%1：").arg(i) + QString::fromUtf8(cases[i].shown);
        EXPECT_TRUE(texts.contains(shown)) << shown.toStdString();
    }
    for (const char* shown : {"0.5", "302.50", "7.5", "无", "小计　　数量：1.5　　金额：151.25", "费用合计：205.60"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(shown))) << shown;
    EXPECT_FALSE(texts.contains(QStringLiteral("0.00"))) << "an empty amount of a line stays empty";
    EXPECT_FALSE(texts.contains(QStringLiteral("7.50"))) << "only the amount columns";
    EXPECT_EQ(page->field(QStringLiteral("f0")), QStringLiteral("12.5")) << "the page itself keeps what was stored";
}

// A text too long for its column on one line wraps inside it, its row growing as high as it needs
// and none of it cut; the other columns read as they do without it, line for line. On a described
// table the last column of text (the remark) takes the room the others leave, so beside a long
// remark they keep the very widths they have without it; a long item name beside it wraps, and
// where the sheet is turned for the remark it gets the room the turned sheet gives.
TEST(PrintRendererTest, ALongTextWrapsInItsColumnAndLeavesTheOtherColumnsReadable)
{
    const struct {
        const char* name;
        bool described;
        int column;       // the one that holds the long text
        bool sameWidths;  // the other columns as wide as without it
        bool longName;    // with and without it, an item name too long for the page
        int length;
    } cases[] = {
        {"a remark of a described table", true, 10, true, false, 285},
        {"a remark of a bare table", false, 10, false, false, 285},
        {"an item name of a described table", true, 2, false, false, 285},
        {"a remark of a described table beside a long name", true, 10, false, true, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList base = jx001;
        if (c.longName)
            base[2] = QStringLiteral("更换前后刹车片总成、刹车盘、刹车分泵及刹车油管，排空气并路试复查制动距离");
        QStringList line = base;
        line[c.column] = longRemark(c.length);
        PrintData data;
        fillRepairItems(data, line, c.described);
        PrintData dataWithout;
        fillRepairItems(dataWithout, base, c.described);
        const auto renderer = laidOut(data);
        const auto without = laidOut(dataWithout);
        ASSERT_EQ(renderer->sheetCount(), 1);
        const ShownRows rows = renderer->sheetTableRows(0);
        const ShownRows rowsWithout = without->sheetTableRows(0);
        ASSERT_EQ(rows.size(), 2);
        ASSERT_EQ(rowsWithout.size(), 2);

        const PrintRenderer::ShownCell& long_ = rows[1][c.column];
        EXPECT_EQ(long_.lines.join(QString()), line[c.column]) << "the whole text, none of it cut";
        EXPECT_GT(long_.lines.size(), 2);
        EXPECT_EQ(rows[0][c.column].lines.size(), 1) << "its title on one line";
        EXPECT_GT(rows[1][0].box.height(), long_.lines.size() * rows[0][0].box.height() / 2) << "the row grows with its lines";
        qreal across = 0;
        for (int column = 0; column < line.size(); ++column) {
            across += rows[1][column].box.width();
            if (column == c.column)
                continue;
            if (c.longName && column == 2) {
                EXPECT_LE(rows[1][column].lines.size(), rowsWithout[1][column].lines.size());
                continue;
            }
            // Line for line as the same cells read without the long text.
            for (int row : {0, 1}) {
                EXPECT_EQ(rows[row][column].lines, rowsWithout[row][column].lines) << "column " << column << " row " << row;
            }
            EXPECT_EQ(rows[1][column].lines.size(), 1) << "column " << column;
            EXPECT_GE(rows[1][column].box.width(), 30) << "column " << column;
            if (c.sameWidths) {
                EXPECT_DOUBLE_EQ(rows[1][column].box.width(), rowsWithout[1][column].box.width()) << "column " << column;
            }
        }
        EXPECT_NEAR(across, renderer->landscape() ? 1010 : 680, 0.01) << "the table spans the printable width";
    }
}

// A row that no sheet holds whole runs on over the next sheets, the title row repeated at the top
// of each, and every line of its text is printed once.
TEST(PrintRendererTest, ARowTallerThanASheetRunsOnOverTheNextSheets)
{
    QStringList line = jx001;
    line[10] = longRemark(4000);
    for (bool described : {true, false}) {
        SCOPED_TRACE(described ? "described" : "bare");
        PrintData data;
        fillRepairItems(data, line, described);
        const auto renderer = laidOut(data);
        ASSERT_GT(renderer->sheetCount(), 1);
        QString printed;
        QStringList codes;
        for (int sheet = 0; sheet < renderer->sheetCount(); ++sheet) {
            const ShownRows rows = renderer->sheetTableRows(sheet);
            ASSERT_EQ(rows.size(), 2) << "sheet " << sheet;
            EXPECT_EQ(rows[0][10].lines, QStringList{QStringLiteral("备注")}) << "sheet " << sheet;
            EXPECT_LE(rows[1][10].box.bottom(), 1010.01) << "sheet " << sheet;
            printed += rows[1][10].lines.join(QString());
            codes += rows[1][1].lines;
        }
        EXPECT_EQ(printed, line[10]);
        EXPECT_EQ(codes, QStringList{QStringLiteral("JX001")}) << "the item's other cells once, on its first sheet";
    }
}

// What is painted is the whole text: every line of a wrapped cell fits its column as it is drawn,
// none of it ending in "…", in Chinese and in words of Latin letters alike.
TEST(PrintRendererTest, EveryLineOfAWrappedTextIsPaintedWhole)
{
    const struct {
        int column;
        bool described;
    } cases[] = {{10, true}, {10, false}, {2, true}};
    for (const auto& [column, described] : cases) {
        SCOPED_TRACE(testing::Message() << "column " << column << (described ? " described" : " bare"));
        QStringList line = jx001;
        line[column] = longRemark(285);
        PrintData data;
        fillRepairItems(data, line, described);
        PaintedTexts paper;
        PrintRenderer renderer(data);
        ASSERT_EQ(renderer.layout(&paper, QRectF(0, 0, 680, 1010)), 1);
        QPainter painter(&paper);
        renderer.paintSheet(painter, 0);
        painter.end();
        const QString painted = paper.texts().join(QString());
        EXPECT_FALSE(painted.contains(QChar(0x2026))) << painted.toStdString();
        EXPECT_TRUE(withoutSpaces(painted).contains(withoutSpaces(line[column]))) << painted.toStdString();
    }
}

} // namespace
