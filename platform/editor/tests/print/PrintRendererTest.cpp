#include "LongRemark.h"
#include "PaintedTexts.h"
#include "PrintData.h"
#include "PrintedSheets.h"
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

// The texts painted on the one sheet the data take, run into one.
QString paintedSheet(const PrintData& data)
{
    PaintedTexts paper;
    PrintRenderer renderer(data);
    EXPECT_EQ(renderer.layout(&paper, QRectF(0, 0, 680, 1010)), 1);
    QPainter painter(&paper);
    renderer.paintSheet(painter, 0);
    painter.end();
    return paper.texts().join(QString());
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
// and a date as a form's date box does, its day alone and nothing for "no date", in the header, in
// the lines and in the totals.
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
        {PrintValueKind::Date, "2024-12-26 09:00:00", "2024-12-26"}, {PrintValueKind::Date, "2024-12-26T09:00:00", "2024-12-26"},
        {PrintValueKind::Date, "2025-03-10 00:00:00", "2025-03-10"},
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
        const QString painted = paintedSheet(data);
        EXPECT_FALSE(painted.contains(QChar(0x2026))) << painted.toStdString();
        EXPECT_TRUE(withoutSpaces(painted).contains(withoutSpaces(line[column]))) << painted.toStdString();
    }
}

// Two layouts give the same sheets: as many, with the same texts and the same table cells, each
// where the other has it.
void expectSameSheets(const PrintRenderer& shown, const PrintRenderer& expected)
{
    EXPECT_EQ(shown.landscape(), expected.landscape());
    ASSERT_EQ(shown.sheetCount(), expected.sheetCount());
    for (int sheet = 0; sheet < shown.sheetCount(); ++sheet) {
        EXPECT_EQ(shown.sheetTexts(sheet), expected.sheetTexts(sheet)) << "sheet " << sheet;
        const ShownRows rows = shown.sheetTableRows(sheet);
        const ShownRows expectedRows = expected.sheetTableRows(sheet);
        ASSERT_EQ(rows.size(), expectedRows.size()) << "sheet " << sheet;
        for (int row = 0; row < rows.size(); ++row) {
            ASSERT_EQ(rows[row].size(), expectedRows[row].size()) << "sheet " << sheet << " row " << row;
            for (int column = 0; column < rows[row].size(); ++column) {
                EXPECT_EQ(rows[row][column].lines, expectedRows[row][column].lines) << "row " << row << " column " << column;
                EXPECT_EQ(rows[row][column].box, expectedRows[row][column].box) << "row " << row << " column " << column;
            }
        }
    }
}

// A line grid as a form prints it whole, its internal columns too, titles padded as the grid's
// format lines them up: line number, line id, code, name, quantity, price, amount, remark, the
// source order, ten internal texts and a note at the end.
PrintTable* fillFormGrid(PrintPage* page, const QString& remark)
{
    QStringList titles{"行号", "单据明细ID", "物品编码  ", "物品名称    ", "数量", "单价", "金额", "备注", "源单号"};
    QStringList line{"1", "90001", "DP001", "前刹车片", "1", "320", "320", remark, "WX202503010002"};
    for (int i = 0; i < 10; ++i) {
        titles << QStringLiteral("内部字段%1").arg(i);
        line << QStringLiteral("内部字段的内容第%1列，较长的文本").arg(i);
    }
    titles << QStringLiteral("说明");
    line << longRemark(60);
    PrintTable* table = page->AddTable(QStringLiteral("jqGrid"), int(titles.size()), 2);
    for (int column = 0; column < titles.size(); ++column) {
        table->Cell(column, 0, titles[column]);
        table->Cell(column, 1, line[column]);
    }
    return table;
}

// A described table that names the columns it shows prints those, in its order, as a table of
// only those columns would: its remark (the last shown column of text) takes the room the shown
// columns leave, and only they decide whether the sheet is turned, however many and however wide
// the columns it leaves out. The columns it names as numbers and amounts are the table's own.
TEST(PrintRendererTest, ADescribedTableShowsTheColumnsItNamesAndNoOther)
{
    const QList<int> numeric{0, 1, 4};
    const QList<int> amounts{5, 6};
    const struct {
        const char* name;
        QList<int> columns;
        int remark;
    } cases[] = {
        {"a clerk's columns", {0, 2, 3, 4, 5, 6, 7}, 40},
        {"a clerk's columns, a remark of 200", {0, 2, 3, 4, 5, 6, 7}, 200},
        {"in another order", {3, 2, 0, 7, 6, 4}, 40},
        {"an unknown column among them", {0, 2, 3, 99, 4, -1, 7}, 40},
        {"internal ones too", {0, 1, 2, 3, 8, 9, 10, 11, 12, 13, 4, 5, 6, 7}, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrintData data;
        PrintPage* page = data.Page(1);
        const PrintTable* whole = fillFormGrid(page, longRemark(c.remark));
        PrintDataLayout layout;
        layout.title = QStringLiteral("领料单");
        layout.tables = {{QStringLiteral("jqGrid"), QStringLiteral("配件明细"), numeric, {}, amounts, c.columns}};
        page->setLayout(layout);

        // The same page with a table of the shown columns alone, their titles without the blanks.
        PrintData copied;
        PrintPage* copyPage = copied.Page(1);
        QList<int> shown;
        for (int column : c.columns) {
            if (column >= 0 && column < whole->columns())
                shown << column;
        }
        PrintTable* copy = copyPage->AddTable(QStringLiteral("jqGrid"), int(shown.size()), 2);
        PrintDataLayout copyLayout = layout;
        copyLayout.tables = {{QStringLiteral("jqGrid"), QStringLiteral("配件明细"), {}, {}, {}}};
        for (int place = 0; place < shown.size(); ++place) {
            copy->Cell(place, 0, whole->cell(shown[place], 0).trimmed());
            copy->Cell(place, 1, whole->cell(shown[place], 1));
            if (numeric.contains(shown[place]))
                copyLayout.tables[0].numericColumns << place;
            if (amounts.contains(shown[place]))
                copyLayout.tables[0].amountColumns << place;
        }
        copyPage->setLayout(copyLayout);

        const auto renderer = laidOut(data);
        const auto expected = laidOut(copied);
        expectSameSheets(*renderer, *expected);
        const ShownRows rows = renderer->sheetTableRows(0);
        ASSERT_EQ(rows.size(), 2);
        ASSERT_EQ(rows[1].size(), shown.size());
        const qsizetype remark = shown.indexOf(7);
        EXPECT_EQ(rows[1][remark].lines.join(QString()), longRemark(c.remark));
        for (int amount : amounts) {
            if (shown.contains(amount)) {
                EXPECT_EQ(rows[1][shown.indexOf(amount)].lines, QStringList{QStringLiteral("320.00")}) << "column " << amount;
            }
        }
        if (shown.size() < 8) {
            EXPECT_FALSE(renderer->landscape()) << "turned for columns it does not show";
        }
    }

    // Shown whole, the same table needs the sheet turned.
    PrintData data;
    PrintPage* page = data.Page(1);
    fillFormGrid(page, longRemark(40));
    PrintDataLayout layout;
    layout.tables = {{QStringLiteral("jqGrid"), QStringLiteral("配件明细"), numeric, {}, amounts}};
    page->setLayout(layout);
    EXPECT_TRUE(laidOut(data)->landscape());
}

// The document's totals share a line while each fits its share of it; one that does not (a large
// amount in words) or that is wide takes a line of its own and prints whole, wrapping where even
// the whole line is too narrow: nothing of a total ends in "…".
TEST(PrintRendererTest, ADocumentTotalPrintsWholeWhateverItsLength)
{
    const QString words = QStringLiteral("壹仟贰佰叁拾肆万伍仟陆佰柒拾捌元玖角");
    const struct {
        const char* name;
        QString words;
        bool wide;
    } cases[] = {
        {"a short total", QStringLiteral("叁佰贰拾元整"), false},
        {"a short total that is wide", QStringLiteral("叁佰贰拾元整"), true},
        {"eight figures in words", words, false},
        {"longer than a line", words.repeated(8), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrintData data;
        PrintPage* page = data.Page(1);
        fillRepairItems(data, jx001, true);
        page->Field(QStringLiteral("数量合计"), QStringLiteral("3"));
        page->Field(QStringLiteral("金额小写"), QStringLiteral("12345678.9"));
        page->Field(QStringLiteral("金额大写"), c.words);
        PrintDataLayout layout = page->layout();
        layout.totals = {{QStringLiteral("数量合计"), QStringLiteral("数量合计")},
                         {QStringLiteral("金额小写"), QStringLiteral("金额合计"), false, PrintValueKind::Amount},
                         {QStringLiteral("金额大写"), QStringLiteral("金额大写"), c.wide}};
        layout.signatures = {QStringLiteral("领用人签字"), QStringLiteral("经办人签字")};
        page->setLayout(layout);

        const QStringList totals{"数量合计：3", "金额合计：12345678.90", "金额大写：" + c.words};
        const QStringList texts = sheetTexts(data);
        for (const QString& total : totals)
            EXPECT_TRUE(texts.contains(total)) << total.toStdString() << " in " << texts.join('|').toStdString();
        EXPECT_LT(texts.indexOf(totals.last()), texts.indexOf(QStringLiteral("领用人签字"))) << "over the signatures";

        const QString painted = paintedSheet(data);
        EXPECT_FALSE(painted.contains(QChar(0x2026))) << painted.toStdString();
        for (const QString& total : totals)
            EXPECT_TRUE(withoutSpaces(painted).contains(total)) << total.toStdString() << " in " << painted.toStdString();
    }
}

// A described page of `lines` repair items under a header whose remark is `headerRemark` long, the
// last item with the remark `lastRemark`, the items' 小计 under them and the document's number
// named for the foot of its sheets.
void fillLongOrder(PrintData& data, int lines, const QString& lastRemark, int headerRemark = 0)
{
    PrintPage* page = data.Page(1);
    const QStringList titles{"行号", "项目编码", "项目名称", "工艺", "工时", "单价", "修理费", "折扣%", "实际金额", "性质", "备注"};
    PrintTable* table = page->AddTable(QStringLiteral("jqGrid_0"), int(titles.size()), lines + 1);
    for (int column = 0; column < titles.size(); ++column) {
        table->Cell(column, 0, titles.at(column));
        for (int row = 1; row <= lines; ++row)
            table->Cell(column, row, column == 0 ? QString::number(row) : jx001.value(column));
    }
    table->Cell(10, lines, lastRemark);
    page->Field(QStringLiteral("维修单号"), QStringLiteral("WX202503010002"));
    page->Field(QStringLiteral("备注"), longRemark(headerRemark));
    page->Field(QStringLiteral("jqGrid_0实际金额小计"), QString::number(120 * lines));
    PrintDataLayout layout;
    layout.title = QStringLiteral("维修单");
    layout.fields = {{QStringLiteral("维修单号"), QStringLiteral("维修单号")}, {QStringLiteral("备注"), QStringLiteral("备注"), true}};
    layout.tables = {{QStringLiteral("jqGrid_0"), QStringLiteral("维修项目"), {0, 4, 7},
                      {{QStringLiteral("jqGrid_0实际金额小计"), QStringLiteral("实际金额"), false, PrintValueKind::Amount}},
                      {5, 6, 8}}};
    layout.signatures = {QStringLiteral("客户签字"), QStringLiteral("经办人签字")};
    layout.number = {QStringLiteral("维修单号"), QStringLiteral("维修单号")};
    page->setLayout(layout);
}

// Wherever a table ends on its sheet, its 小计 line stands under its last line: when the sheet has
// no room left for the 小计, the last line goes over with it, or the last line of its text when
// the line is the only one of the table on its sheet or too tall to go whole; every line of the
// table prints once, all of its text.
TEST(PrintRendererTest, ATablesSubtotalNeverOpensASheet)
{
    int overSheets = 0;
    for (int remark : {0, 150, 600, 4000}) {
        for (int lines = 20; lines <= 80; ++lines) {
            SCOPED_TRACE(testing::Message() << lines << " lines, the last with a remark of " << remark);
            PrintData data;
            fillLongOrder(data, lines, longRemark(remark), remark == 150 ? 1900 : 0);
            const auto renderer = laidOut(data);
            overSheets += renderer->sheetCount() > 1 ? 1 : 0;
            expectSubtotalsUnderTheirLines(*renderer);
            QStringList numbers;
            QString lastRemark;
            for (int sheet = 0; sheet < renderer->sheetCount(); ++sheet) {
                for (const auto& row : renderer->sheetTableRows(sheet)) {
                    if (row[0].lines == QStringList{QStringLiteral("行号")})
                        continue;
                    numbers += row[0].lines;
                    if (row[0].lines.isEmpty() || row[0].lines == QStringList{QString::number(lines)})
                        lastRemark += row[10].lines.join(QString());
                }
            }
            ASSERT_EQ(numbers.size(), lines);
            EXPECT_EQ(numbers.last(), QString::number(lines));
            EXPECT_EQ(lastRemark, longRemark(remark));
            if (HasFailure())
                return;
        }
    }
    EXPECT_GT(overSheets, 100);
}

// A long remark under the header starts on the first sheet, right under the header, and runs on
// over the next sheets, whole: one that did not fit the room the header left was moved whole onto
// the second sheet and left the first one blank below the header.
TEST(PrintRendererTest, ALongRemarkRunsOnFromTheFirstSheet)
{
    int overSheets = 0;
    for (int length = 500; length <= 6000; length += 250) {
        SCOPED_TRACE(testing::Message() << "a remark of " << length);
        PrintData data;
        fillLongOrder(data, 1, QString(), length);
        const auto renderer = laidOut(data);
        overSheets += renderer->sheetCount() > 1 ? 1 : 0;
        ASSERT_FALSE(renderer->sheetTexts(0).filter(QRegularExpression(QStringLiteral("^备注："))).isEmpty());
        QString printed;
        for (int sheet = 0; sheet < renderer->sheetCount(); ++sheet) {
            const QStringList texts = renderer->sheetTexts(sheet);
            printed += texts.mid(0, texts.size() - renderer->sheetFoot(sheet).size()).join(QString());
        }
        EXPECT_TRUE(withoutSpaces(printed).contains(withoutSpaces(QStringLiteral("备注：") + longRemark(length))));
        if (HasFailure())
            return;
    }
    EXPECT_GT(overSheets, 10);
}

// A document that runs over several sheets shows at the foot of each its number and which of its
// sheets it is, below every line of the sheet; one on a single sheet shows neither. A page without
// a number (a list's print) numbers its sheets alone, and each page of a print numbers its own.
TEST(PrintRendererTest, EverySheetOfALongDocumentShowsItsNumberAndPlace)
{
    PrintData single;
    fillLongOrder(single, 3, QString());
    const auto one = laidOut(single);
    ASSERT_EQ(one->sheetCount(), 1);
    EXPECT_TRUE(one->sheetFoot(0).isEmpty());
    EXPECT_TRUE(one->sheetTexts(0).filter(QStringLiteral("第1页")).isEmpty());

    PrintData data;
    fillLongOrder(data, 120, longRemark(300));
    const auto renderer = laidOut(data);
    expectNumberedSheets(*renderer, QStringLiteral("维修单号：WX202503010002"));
    for (int sheet = 0; sheet < renderer->sheetCount(); ++sheet) {
        QImage paper(794, 1123, QImage::Format_RGB32);
        paper.setDotsPerMeterX(3780);
        paper.setDotsPerMeterY(3780);
        paper.fill(Qt::white);
        QPainter painter(&paper);
        renderer->paintSheet(painter, sheet);
        painter.end();
        // The foot in the last 24 points of the printable area, and no line of the sheet there.
        int ink = 0;
        for (int y = 1010 - 24; y < 1010; ++y) {
            for (int x = 0; x < 680; ++x)
                ink += qGray(paper.pixel(x, y)) < 128 ? 1 : 0;
        }
        EXPECT_GT(ink, 50) << "sheet " << sheet + 1;
        for (const auto& row : renderer->sheetTableRows(sheet))
            EXPECT_LE(row.last().box.bottom(), 1010 - 24) << "sheet " << sheet + 1;
    }

    PrintData lists;
    for (int number : {1, 2}) {
        PrintTable* table = lists.Page(number)->AddTable(QStringLiteral("Vs"), 2, number * 80);
        for (int row = 0; row < number * 80; ++row) {
            table->Cell(0, row, QString::number(row));
            table->Cell(1, row, QStringLiteral("浙A12345"));
        }
    }
    const auto listed = laidOut(lists);
    QStringList feet;
    for (int sheet = 0; sheet < listed->sheetCount(); ++sheet)
        feet << listed->sheetFoot(sheet).join(QLatin1Char('|'));
    // The second page starts where the count starts again.
    const int second = int(feet.lastIndexOf(QRegularExpression(QStringLiteral("第1页/.*"))));
    ASSERT_GE(second, 2);
    ASSERT_LE(second, feet.size() - 2);
    QStringList expected;
    for (const auto& [from, to] : {std::pair{0, second}, std::pair{second, int(feet.size())}}) {
        for (int sheet = from; sheet < to; ++sheet)
            expected << QStringLiteral("第%1页/共%2页").arg(sheet - from + 1).arg(to - from);
    }
    EXPECT_EQ(feet, expected);
}

} // namespace
