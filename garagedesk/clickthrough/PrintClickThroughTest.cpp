#include "ClickThroughFixture.h"

#include "IFormUI.h"
#include "LongRemark.h"
#include "MenuPrograms.h"
#include "Money.h"
#include "PreviewedSheets.h"
#include "PrintData.h"
#include "RepairItems.h"
#include "SqlCommand.h"
#include "UiHelper.h"
#include "VSFlexGrid.h"
#include "jqGrid.h"
#include "oedit.h"
#include "print/PrintPreview.h"
#include "print/PrintRenderer.h"

#include <QAction>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>

namespace {

using ShownRows = QList<QList<PrintRenderer::ShownCell>>;

// A document of the demonstration set and the line of it that is given a long remark.
struct PrintedDocument
{
    const char* menu;   // the row of the menu bar of the program it is printed from
    const char* form;
    qint64 id;
    int listIdColumn;   // a list prints the document of its current row: where the row shows the id
    const char* lines;  // the table of its lines
    qint64 line;
    // Its page describes its tables, whose remark takes the room the other columns leave: they keep
    // the very widths they have without a remark, each on one line. The columns of a bare table,
    // more than a sheet holds, may come down beside it.
    bool described;
};

const PrintedDocument printedDocuments[] = {
    {"020102", "Qx_Add", 3, -1, "qxdjmx", 9, true},   // 维修委托单录入: the repair item JX001
    {"020108", "Js_Add", 2, -1, "qxjsmx", 1, true},   // 维修结算单录入
    {"020105", "BJ_S", 2, 17, "qxbjmx", 4, true},     // 预约报价单, whose entry form prints nothing
    {"020110", "SP_Add", 1, -1, "qxspmx", 1, true},   // 索赔单录入
    {"020111", "Ll_S", 1, -1, "jxcdjmx", 1, true},   // 领料单
    {"040101", "GJJY_S", 1, -1, "eqdjmx", 1, true},  // 工具借用单
};

// A clerk previews a document whose line carries a remark of 285 characters, as customers'
// complaints get written down: the remark wraps inside its column, whole, and the item's other
// columns read as they do without it.
class PrintClickThroughTest : public ClickThroughFixture
{
protected:
    // The table rows of every sheet that 预览 shows of the document, sheet by sheet; `inspect` reads
    // the preview window while it is up.
    QList<ShownRows> preview(oedit* entry, const PrintedDocument& document,
                             const std::function<void(PrintPreview&)>& inspect = {})
    {
        if (document.listIdColumn >= 0) {
            auto* list = entry->findChild<QWidget*>(QString::fromLatin1(document.form));
            auto* grid = list ? list->findChild<VSFlexGrid*>(QStringLiteral("Vs(3)")) : nullptr;
            EXPECT_TRUE(grid);
            if (grid)
                selectRow(grid, document.listIdColumn, QString::number(document.id));
        }
        QList<ShownRows> sheets;
        QAction* action = entry->action(QStringLiteral("preview"));
        EXPECT_TRUE(action && action->isEnabled());
        if (!action)
            return sheets;
        const Outcome outcome = click(QStringLiteral("预览"), [&] {
            QTest::mouseClick(entry->toolBar()->widgetForAction(action), Qt::LeftButton);
            auto* shown = entry->findChild<PrintPreview*>();
            const PrintRenderer* layout = shown ? shown->screenLayout() : nullptr;
            for (int sheet = 0; layout && sheet < layout->sheetCount(); ++sheet)
                sheets << layout->sheetTableRows(sheet);
            // Print and export give the sheets shown, none ending with a table's heading.
            if (layout) {
                expectPrintedAsShown(*shown);
                expectNoHeadingAtAFoot(*layout, {QStringLiteral("维修项目"), QStringLiteral("配件"), QStringLiteral("维修配件"),
                                                 QStringLiteral("其它费用")});
                expectSubtotalsUnderTheirLines(*layout);
                if (inspect)
                    inspect(*shown);
            }
        });
        EXPECT_TRUE(outcome.boxes.isEmpty()) << joined(outcome);
        EXPECT_FALSE(sheets.isEmpty()) << "预览 showed no preview";
        return sheets;
    }

    void setRemark(const PrintedDocument& document, const QString& remark)
    {
        EXPECT_EQ(db().Command(QStringLiteral("UPDATE %1 SET 备注 = :remark WHERE 单据明细ID = :line AND 单据ID = :id")
                                   .arg(QLatin1String(document.lines)))
                      .bind(QStringLiteral(":remark"), remark)
                      .bind(QStringLiteral(":line"), document.line)
                      .bind(QStringLiteral(":id"), document.id)
                      .Execute(),
                  1);
    }
};

struct CellPlace
{
    int sheet = -1;
    int row = -1;
    int column = -1;
};

// Where the cell stands whose text begins with `start`.
CellPlace cellStarting(const QList<ShownRows>& sheets, const QString& start)
{
    for (int sheet = 0; sheet < sheets.size(); ++sheet) {
        for (int row = 0; row < sheets[sheet].size(); ++row) {
            for (int column = 0; column < sheets[sheet][row].size(); ++column) {
                if (sheets[sheet][row][column].lines.join(QString()).startsWith(start))
                    return {sheet, row, column};
            }
        }
    }
    return {};
}

// The row of `sheets` whose cells read as `row` does, leaving out one column.
const QList<PrintRenderer::ShownCell>* sameLine(const QList<ShownRows>& sheets, const QList<PrintRenderer::ShownCell>& row,
                                                int leftOut)
{
    for (const ShownRows& rows : sheets) {
        for (const QList<PrintRenderer::ShownCell>& candidate : rows) {
            bool same = candidate.size() == row.size();
            for (int column = 0; same && column < row.size(); ++column)
                same = column == leftOut || candidate[column].lines == row[column].lines;
            if (same)
                return &candidate;
        }
    }
    return nullptr;
}

} // namespace

TEST_P(PrintClickThroughTest, ALongRemarkOfALineWrapsInItsColumnOfThePreview)
{
    const QString remark = longRemark(285);
    for (const PrintedDocument& document : printedDocuments) {
        SCOPED_TRACE(document.form);
        auto* entry = qobject_cast<oedit*>(openProgram(QString::fromLatin1(document.menu)));
        ASSERT_TRUE(entry);
        ASSERT_TRUE(document.listIdColumn >= 0 || pageTo(entry, document.form, document.id));
        const QList<ShownRows> without = preview(entry, document);
        setRemark(document, remark);
        command(entry, QStringLiteral("refresh"));
        const QList<ShownRows> with = preview(entry, document);

        const CellPlace at = cellStarting(with, remark.left(12));
        ASSERT_GE(at.sheet, 0) << "the remark is not in the preview";
        const QList<PrintRenderer::ShownCell>& line = with[at.sheet][at.row];
        const PrintRenderer::ShownCell& cell = line[at.column];
        // A row no sheet holds goes on at the top of the next, under the title row repeated.
        QString shown = cell.lines.join(QString());
        for (int sheet = at.sheet + 1; shown.size() < remark.size() && sheet < with.size(); ++sheet)
            shown += with[sheet].value(1).value(at.column).lines.join(QString());
        EXPECT_EQ(shown, remark) << "the whole remark, none of it cut";
        EXPECT_GT(cell.lines.size(), 1);
        EXPECT_GT(cell.box.height(), 3 * with[at.sheet][0][0].box.height()) << "the row grows with the remark's lines";

        // The item's other cells read as they do without the remark, line for line.
        const auto* before = sameLine(without, line, at.column);
        ASSERT_TRUE(before) << "the item's other cells read otherwise beside the remark";
        if (!document.described)
            continue;
        for (int column = 0; column < line.size(); ++column) {
            if (column != at.column) {
                EXPECT_EQ(line[column].lines.size(), 1) << "column " << column << " on one line beside the remark";
                EXPECT_DOUBLE_EQ(line[column].box.width(), (*before)[column].box.width()) << "column " << column;
            }
        }
    }
}

// The requisition and the tool lending print from their forms' grids: the print data hold the grid
// once, whole, as "jqGrid", the page shows the columns a clerk reads of it, and a total of eight
// figures prints its amount in words whole under the lines.
TEST_P(PrintClickThroughTest, AGridDocumentPrintsItsGridOnceAndItsTotalsWhole)
{
    const struct {
        const PrintedDocument& document;
        const char* prices;  // makes the document's amount 12345678.90
        QStringList columns;
    } cases[] = {
        {printedDocuments[4], "UPDATE jxcdjmx SET 单价 = 12345678.9, 金额 = 12345678.9 WHERE 单据ID = 1",
         {"行号", "物品编码", "物品名称", "规格", "单位", "数量", "单价", "金额", "备注"}},
        {printedDocuments[5], "UPDATE eqdjmx SET 单价 = 6172779.45, 金额 = 12345558.9 WHERE 单据明细ID = 1",
         {"行号", "员工", "物品编码", "物品名称", "规格", "单位", "数量", "单价", "金额", "说明"}},
    };
    const QString words = QStringLiteral("金额大写：") + UiHelper::AmountInWords(Money::parse(QStringLiteral("12345678.90")).value());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document.form);
        ASSERT_TRUE(exec(QString::fromUtf8(c.prices)));
        auto* entry = qobject_cast<oedit*>(openProgram(QString::fromLatin1(c.document.menu)));
        ASSERT_TRUE(entry);
        ASSERT_TRUE(pageTo(entry, c.document.form, c.document.id));
        auto* form = entry->findChild<QWidget*>(QString::fromLatin1(c.document.form));
        auto* printing = qobject_cast<IFormUI*>(form);
        ASSERT_TRUE(printing);
        const QList<ShownRows> sheets = preview(entry, c.document, [&](PrintPreview& shown) {
            const QStringList texts = previewTexts(shown);
            EXPECT_TRUE(texts.contains(words)) << texts.join('|').toStdString();
            expectPrintedWhole(shown, {words, QStringLiteral("金额合计：12345678.90")});
        });
        ASSERT_FALSE(sheets.isEmpty());
        QStringList titles;
        for (const PrintRenderer::ShownCell& cell : sheets[0].value(0))
            titles << cell.lines.join(QString());
        EXPECT_EQ(titles, c.columns);

        PrintData data;
        ASSERT_TRUE(data.LoadFromFile(printing->ReturnPrintName()));
        const PrintPage* page = data.page(1);
        EXPECT_EQ(page->tableNames(), QStringList{QStringLiteral("jqGrid")});
        const auto* grid = form->findChild<const jqGrid*>();
        const PrintTable* lines = page->Table(QStringLiteral("jqGrid"));
        ASSERT_TRUE(grid && lines);
        EXPECT_EQ(lines->columns(), grid->Cols());
        for (int column = 0; column < lines->columns(); ++column)
            EXPECT_EQ(lines->cell(column, 1), grid->CellValue(1, column).toString()) << "column " << column;
    }
}

// A clerk adds repair items to WX202503010002 up to 23 and then 24, which filled its first sheet to
// the items' 小计, and previews it: the 小计 stands under the items' last line, and every sheet shows
// the order's number and its place at its foot, as print and export give them.
TEST_P(PrintClickThroughTest, AnOrderOfTwentyFourItemsPrintsSheetsThatGoBackTogether)
{
    const PrintedDocument order{"020102", "Qx_Add", 2, -1, "qxdjmx", 6, true};
    auto* entry = qobject_cast<oedit*>(openProgram(QString::fromLatin1(order.menu)));
    ASSERT_TRUE(entry);
    ASSERT_TRUE(pageTo(entry, order.form, order.id));
    int line = 1;
    for (int items : {23, 24}) {
        SCOPED_TRACE(testing::Message() << items << " repair items");
        ASSERT_TRUE(addRepairItems(db(), 2, line, items)) << db().Errors().Description().toStdString();
        line = items;
        command(entry, QStringLiteral("refresh"));
        int sheets = 0;
        preview(entry, order, [&](PrintPreview& shown) {
            sheets = shown.sheetCount();
            expectNumberedSheets(*shown.screenLayout(), QStringLiteral("维修单号：WX202503010002"));
            const QStringList second = shown.screenLayout()->sheetTexts(1);
            EXPECT_FALSE(second.value(0).startsWith(QStringLiteral("小计"))) << second.join('|').toStdString();
        });
        EXPECT_EQ(sheets, 2);
    }
}

GD_INSTANTIATE_CLICKTHROUGH(Print, PrintClickThroughTest, MenuPrograms::parameters(QStringLiteral("020102")));
