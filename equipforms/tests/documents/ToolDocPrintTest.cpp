#include "ToolFormFixture.h"

#include "LongRemark.h"
#include "PreviewedSheets.h"
#include "PrintData.h"
#include "UiHelper.h"

#include <QLabel>
#include <QRegularExpression>

#include <algorithm>

namespace {

// A tool document with two lines (王工's wrench at 12.5, 李工's jack at 100) in a shop with a name,
// printed as a clerk previews it on A4.
class ToolDocPrintTest : public ToolFormFixture
{
protected:
    void SetUp() override
    {
        ToolFormFixture::SetUp();
        if (HasFatalFailure())
            return;
        // A shop without an address: the telephone heads the page alone under the name.
        for (const auto& [key, value] : {std::pair{"companyname", "安顺汽车维修服务中心"}, {"companyaddress", ""},
                                         {"companyphone", "0571-88886666"}})
            ASSERT_EQ(db().Command(QStringLiteral("UPDATE xt_accinformation SET item_value = :v"
                                                  " WHERE system_code = 'system' AND item_code = :k"))
                          .bind(QStringLiteral(":v"), QString::fromUtf8(value))
                          .bind(QStringLiteral(":k"), QString::fromUtf8(key))
                          .Execute(),
                      1);
    }

    // The wrench at `wrenchPrice`; the document's amount is twice that and the jack's 100.
    void preview(int program, const QString& remark = {}, const QString& wrenchPrice = QStringLiteral("12.5"))
    {
        open(program);
        ASSERT_TRUE(form->FileNew());
        if (box(ToolBox::Warehouse))
            setBox(ToolBox::Warehouse, 7, QStringLiteral("工具库"));
        setBox(ToolBox::Department, 8, QStringLiteral("机修车间"));
        box(ToolBox::Handler)->setText(QStringLiteral("赵主管"));
        box(ToolBox::Remark)->setText(QStringLiteral("月初借出"));
        setLine(1, Wang, Wrench, QStringLiteral("2"), wrenchPrice);
        setLine(2, Li, Jack, QStringLiteral("1"), QStringLiteral("100"));
        grid()->SetCell(1, cols().remark, remark);
        emit grid()->CellEdited(-1, 2, cols().quantity);
        form->DoPrint(false);
        ASSERT_TRUE(m_preview.openFile(form->ReturnPrintName())) << m_preview.errorString().toStdString();
        ASSERT_TRUE(m_preview.screenLayout());
    }

    PrintPreview m_preview;
};

const QStringList lendingColumns{"行号", "员工", "物品编码", "物品名称", "规格", "单位", "数量", "单价", "金额", "说明"};
const QStringList amountTotals{"数量合计：3.00", "金额合计：125.00", "金额大写：壹佰贰拾伍元整"};

const struct PrintedToolDocument {
    int program;  // lending, return, scrap, opening balances
    const char* title;
    QStringList header;
    QStringList columns;
    QStringList firstLine;
    QStringList totals;
    QStringList signatures;
} toolDocuments[] = {
    {320020, "工具借用单", {"借出仓库：工具库", "借入部门：机修车间", "经手人：赵主管", "备注：月初借出"},
     lendingColumns, {"1", "王工", "T001", "扳手", "", "", "2", "12.50", "25.00"}, amountTotals,
     {"借用人签字", "经手人签字"}},
    {320021, "工具归还单", {"还入仓库：工具库", "归还部门：机修车间", "经手人：赵主管"},
     {"行号", "员工", "仓库名称", "物品编码", "物品名称", "规格", "单位", "数量", "单价", "金额", "说明"},
     {"1", "王工", "", "T001", "扳手", "", "", "2", "12.50", "25.00"}, amountTotals, {"归还人签字", "经手人签字"}},
    {320022, "工具报损单", {"报损部门：机修车间", "经手人：赵主管"}, lendingColumns,
     {"1", "王工", "T001", "扳手", "", "", "2", "12.50", "25.00"}, amountTotals,
     {"报损人签字", "经手人签字", "审批人签字"}},
    {320024, "员工工具初始化", {"借入部门：机修车间", "经手人：赵主管"},
     {"行号", "员工", "物品编码", "物品名称", "规格", "单位", "原期初数", "现期初数", "调整数", "说明"},
     {"1", "王工", "T001", "扳手", "", "", "", "", "2"}, {"数量合计：3.00"}, {"经手人签字", "审核人签字"}},
};

} // namespace

// Each tool document prints under its own title with the shop, its header under the captions,
// the columns a clerk reads of its lines (no line id, no stock on hand), its totals as its totals
// bar shows them and its own lines to sign on; the print data keep every box and grid column.
TEST_P(ToolDocPrintTest, EachToolDocumentPrintsAsAClerkReadsIt)
{
    for (const PrintedToolDocument& document : toolDocuments) {
        SCOPED_TRACE(document.title);
        preview(document.program);
        ASSERT_EQ(m_preview.sheetCount(), 1);
        const QStringList shown = previewTexts(m_preview);
        EXPECT_EQ(shown.mid(0, 3), (QStringList{"安顺汽车维修服务中心", "电话：0571-88886666", QString::fromUtf8(document.title)}));
        for (const QString& field : document.header)
            EXPECT_TRUE(shown.contains(field)) << field.toStdString() << " in " << shown.join('|').toStdString();
        EXPECT_EQ(shown.filter(QRegularExpression(QStringLiteral("^(借用|归还|报损|初始化)单?号：\\S+"))).size(), 1)
            << shown.join('|').toStdString();
        const QList<QStringList> rows = previewTableRows(m_preview);
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows[0], document.columns);
        EXPECT_EQ(rows[1].mid(0, document.firstLine.size()), document.firstLine);
        expectDocumentTotals(shown, document.totals, document.signatures);
        EXPECT_EQ(QStringLiteral("数量合计：") + form->findChild<QLabel*>(QStringLiteral("lblSl"))->text(), document.totals.first());
        EXPECT_EQ(shown.filter(QStringLiteral("金额合计")).size(), document.totals.size() > 1 ? 1 : 0);
        for (const QString& text : shown) {
            for (const char* internal : {"单据明细ID", "库存数", "jqGrid"})
                EXPECT_FALSE(text.contains(QString::fromUtf8(internal))) << text.toStdString();
        }

        // The print data hold the grid once, whole, under the name the templates know.
        PrintData data;
        ASSERT_TRUE(data.LoadFromFile(form->ReturnPrintName()));
        const PrintPage* page = data.page(1);
        EXPECT_EQ(page->tableNames(), QStringList{QStringLiteral("jqGrid")});
        const PrintTable* lines = page->Table(QStringLiteral("jqGrid"));
        ASSERT_TRUE(lines);
        ASSERT_EQ(lines->columns(), cols().count);
        ASSERT_EQ(lines->rows(), 3);
        for (int column = 0; column < cols().count; ++column) {
            for (int row = 0; row < 3; ++row)
                EXPECT_EQ(lines->cell(column, row), grid()->CellValue(row, column).toString()) << column << "," << row;
        }
        for (int index = 0; index < ToolBox::Count; ++index) {
            if (const char* caption = form->kind().captions[index]) {
                EXPECT_TRUE(page->fieldNames().contains(QString::fromUtf8(caption).trimmed())) << caption;
            }
        }
    }
}

// Without the amount right the amount totals print as "***" and no price or amount column shows.
TEST_P(ToolDocPrintTest, WithoutTheAmountRightNoAmountIsPrinted)
{
    ASSERT_TRUE(signIn(clerkName(), clerkPassword()));
    for (int program : {Lending, Return, Scrap}) {
        SCOPED_TRACE(program);
        preview(program);
        expectDocumentTotals(previewTexts(m_preview), {"数量合计：3.00", "金额合计：***", "金额大写：***"}, {});
        const QList<QStringList> rows = previewTableRows(m_preview);
        ASSERT_EQ(rows.size(), 3);
        EXPECT_FALSE(rows[0].contains(QStringLiteral("单价")) || rows[0].contains(QStringLiteral("金额")));
        for (const QString& text : previewTexts(m_preview))
            EXPECT_FALSE(text.contains(QStringLiteral("12.5")) || text.contains(QStringLiteral("125"))) << text.toStdString();
    }
}

// A line's note of 200 characters wraps inside its column while the codes and names stand on one
// line, and the document stays on one sheet.
TEST_P(ToolDocPrintTest, ALongLineNoteWrapsInItsColumn)
{
    const QString remark = longRemark(200);
    for (int program : {Lending, Return, Scrap, Opening}) {
        SCOPED_TRACE(program);
        preview(program, remark);
        EXPECT_EQ(m_preview.sheetCount(), 1);
        const auto rows = m_preview.screenLayout()->sheetTableRows(0);
        ASSERT_EQ(rows.size(), 3);
        const auto& line = rows[1];
        for (const QString& word : {QStringLiteral("王工"), QStringLiteral("T001"), QStringLiteral("扳手")}) {
            const bool onOneLine = std::any_of(line.begin(), line.end(), [&](const auto& cell) {
                return cell.lines == QStringList{word};
            });
            EXPECT_TRUE(onOneLine) << word.toStdString();
        }
        EXPECT_EQ(line.last().lines.join(QString()), remark);
        EXPECT_GT(line.last().lines.size(), 1);
        EXPECT_LE(line.last().lines.size(), 20) << "ten characters a line at least";
    }
}

// Tools worth eight figures: the amount in words, far wider than a share of the totals' line,
// prints whole under the lines, none of it cut, on the screen and on paper.
TEST_P(ToolDocPrintTest, ALargeAmountInWordsPrintsWhole)
{
    const QString words = UiHelper::AmountInWords(Money::parse(QStringLiteral("12345678.90")).value());
    for (int program : {Lending, Return, Scrap}) {
        SCOPED_TRACE(program);
        preview(program, {}, QStringLiteral("6172789.45"));
        EXPECT_EQ(m_preview.sheetCount(), 1);
        const QStringList totals{"数量合计：3.00", "金额合计：12345678.90", "金额大写：" + words};
        expectDocumentTotals(previewTexts(m_preview), totals, {});
        expectPrintedWhole(m_preview, totals);
    }
}

// A document whose remark runs it over several sheets shows its number and "第n页/共m页" at the
// foot of each, on the screen and on paper.
TEST_P(ToolDocPrintTest, EverySheetOfALongDocumentShowsItsNumber)
{
    for (const PrintedToolDocument& document : toolDocuments) {
        SCOPED_TRACE(document.title);
        preview(document.program);
        box(ToolBox::Remark)->setText(longRemark(6000));
        form->DoPrint(false);
        ASSERT_TRUE(m_preview.openFile(form->ReturnPrintName()));
        const PrintRenderer& layout = *m_preview.screenLayout();
        const QString number = previewTexts(m_preview).filter(QRegularExpression(QStringLiteral("^(借用|归还|报损|初始化)单?号："))).value(0);
        EXPECT_TRUE(number.endsWith(box(ToolBox::Number)->Text())) << number.toStdString();
        expectNumberedSheets(layout, number);
        expectPrintedAsShown(m_preview);
    }
}

GD_INSTANTIATE_DB_TEST(ToolDocPrintTest);
