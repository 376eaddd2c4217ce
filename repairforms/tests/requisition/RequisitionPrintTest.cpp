#include "RequisitionFixture.h"

#include "LongRemark.h"
#include "PreviewedSheets.h"
#include "PrintData.h"
#include "UiHelper.h"

#include <QLabel>
#include <QRegularExpression>

namespace {

// The demonstration requisition LL202503020001 (one set of brake pads drawn for WX202503010002)
// and its return TL202503030001, printed as a clerk previews them, in a shop with a name, an
// address and a telephone.
class RequisitionPrintTest : public RequisitionFixture
{
protected:
    void SetUp() override
    {
        RequisitionFixture::SetUp();
        if (HasFatalFailure())
            return;
        setSetting(QStringLiteral("companyname"), QStringLiteral("安顺汽车维修服务中心"));
        setSetting(QStringLiteral("companyaddress"), QStringLiteral("文三路 88 号"));
        setSetting(QStringLiteral("companyphone"), QStringLiteral("0571-88886666"));
    }

    // The document's print, as the preview shows it on A4.
    void preview(bool requisition, qint64 id)
    {
        LlForm& f = open(requisition, id);
        ASSERT_EQ(f.GetID(), id);
        f.DoPrint(false);
        ASSERT_TRUE(m_preview.openFile(f.ReturnPrintName())) << m_preview.errorString().toStdString();
        ASSERT_TRUE(m_preview.screenLayout());
    }

    PrintPreview m_preview;
};

const struct PrintedStockDocument {
    bool requisition;
    qint64 id;
    const char* title;
    const char* number;  // as the foot of its sheets shows it
    QStringList header;
    QStringList signatures;
    // The columns after the line number that say where a line comes from: their titles and the
    // first line's cells.
    QStringList sourceTitles;
    QStringList sources;
} stockDocuments[] = {
    {true, 1, "领料单", "领用单号：LL202503020001",
     {"领用单号：LL202503020001", "领用日期：2025-03-02", "维修单号：WX202503010002", "车牌号：浙A67890", "车主姓名：李娜", "领用部门：机修车间", "领用人：张师傅",
      "仓库名称：配件仓库", "制单人：admin", "审核人：admin", "审核日期：2025-03-02"},
     {"领用人签字", "经办人签字"},
     {},
     {}},
    {false, 2, "退料单", "退料单号：TL202503030001",
     {"退料单号：TL202503030001", "退料日期：2025-03-03", "退料部门：机修车间", "退料人：张师傅", "仓库名称：配件仓库", "备注：多领一套",
      "制单人：admin", "审核人：admin"},
     {"退料人签字", "经办人签字"},
     {"配件领用单号", "维修单号"},
     {"LL202503020001", "WX202503010002"}},
};

} // namespace

// What a stores clerk is handed: the shop over the document's title, the header under its
// captions, the lines in the columns a clerk reads (none of the grid's internal ones; on a return
// the requisition and the repair order each line gives back to, as its grid shows them), their
// totals as the form shows them and the lines to sign on, on one sheet; the print data keep every
// box and grid column.
TEST_P(RequisitionPrintTest, TheRequisitionAndTheReturnPrintAsAStoresClerkReadsThem)
{
    for (const PrintedStockDocument& document : stockDocuments) {
        SCOPED_TRACE(document.title);
        preview(document.requisition, document.id);
        ASSERT_EQ(m_preview.sheetCount(), 1);
        const QStringList shown = previewTexts(m_preview);
        EXPECT_EQ(shown.mid(0, 3), (QStringList{"安顺汽车维修服务中心", "地址：文三路 88 号　　电话：0571-88886666",
                                                QString::fromUtf8(document.title)}));
        for (const QString& field : document.header)
            EXPECT_TRUE(shown.contains(field)) << field.toStdString() << " in " << shown.join('|').toStdString();
        const QList<QStringList> rows = previewTableRows(m_preview);
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0], (QStringList{"行号"} + document.sourceTitles
                            + QStringList{"物品编码", "物品名称", "规格", "单位", "数量", "单价", "金额",
                                          document.requisition ? "备注" : "说明"}));
        EXPECT_EQ(rows[1].mid(0, 8 + document.sources.size()),
                  (QStringList{"1"} + document.sources + QStringList{"DP001", "前刹车片", "P85020", "套", "1", "320.00", "320.00"}));
        for (int column = 0; column < document.sourceTitles.size(); ++column) {
            const int grid = form->family().titles.split(QLatin1Char('|')).indexOf(
                QRegularExpression(QStringLiteral("^\\s*") + document.sourceTitles[column] + QStringLiteral("\\s*$")));
            ASSERT_GE(grid, 0) << document.sourceTitles[column].toStdString();
            EXPECT_EQ(cell(1, grid), document.sources[column]) << "as the grid shows it";
        }
        EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lbl(15)"))->text(), QStringLiteral("1.00")) << "as the form shows it";
        expectDocumentTotals(shown, {"数量合计：1.00", "金额合计：320.00", "金额大写：叁佰贰拾元整"}, document.signatures);
        for (const QString& text : shown) {
            for (const char* internal : {"单据明细ID", "含税单价", "是否需批次管理", "库存数", "源单", "jqGrid", "1900"})
                EXPECT_FALSE(text.contains(QString::fromUtf8(internal))) << text.toStdString();
        }

        // The print data hold the grid once, whole, under the name the templates know.
        PrintData data;
        ASSERT_TRUE(data.LoadFromFile(form->ReturnPrintName()));
        const PrintPage* page = data.page(1);
        EXPECT_EQ(page->tableNames(), QStringList{QStringLiteral("jqGrid")});
        const PrintTable* grid = page->Table(QStringLiteral("jqGrid"));
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->columns(), document.requisition ? 26 : 30);
        EXPECT_EQ(grid->rows(), 2);
        const QStringList titles = form->family().titles.split(QLatin1Char('|'));
        for (int column = 0; column < grid->columns(); ++column) {
            EXPECT_EQ(grid->cell(column, 0), titles.value(column).trimmed()) << column;
            EXPECT_EQ(grid->cell(column, 1), cell(1, column)) << column;
        }
        for (int index : form->family().boxes)
            EXPECT_TRUE(page->fieldNames().contains(form->family().boxCaption(index))) << index;
        for (const char* total : {"金额大写", "金额小写", "数量合计"})
            EXPECT_TRUE(page->fieldNames().contains(QString::fromUtf8(total))) << total;
    }
}

// A user without the right to see amounts gets "***" for the amount totals and no price or amount
// column, as the form shows them; the quantity total stays.
TEST_P(RequisitionPrintTest, WithoutTheAmountRightNoAmountIsPrinted)
{
    for (const PrintedStockDocument& document : stockDocuments) {
        SCOPED_TRACE(document.title);
        ASSERT_TRUE(signIn(clerkName(), clerkPassword()));
        preview(document.requisition, document.id);
        const QStringList shown = previewTexts(m_preview);
        expectDocumentTotals(shown, {"数量合计：1.00", "金额合计：***", "金额大写：***"}, document.signatures);
        const QList<QStringList> rows = previewTableRows(m_preview);
        ASSERT_EQ(rows.size(), 2);
        EXPECT_FALSE(rows[0].contains(QStringLiteral("单价")) || rows[0].contains(QStringLiteral("金额")));
        for (const QString& text : shown)
            EXPECT_FALSE(text.contains(QStringLiteral("320"))) << text.toStdString();
        PrintData data;
        ASSERT_TRUE(data.LoadFromFile(form->ReturnPrintName()));
        EXPECT_EQ(data.page(1)->Table(QStringLiteral("jqGrid"))->cell(form->family().columns.price, 1), QStringLiteral("***"));
    }
}

// A line's remark of 200 characters wraps inside its column, each of its lines a good share of the
// remark, while the code and the name stand on one line; the document stays on one sheet.
TEST_P(RequisitionPrintTest, ALongLineRemarkWrapsInItsColumn)
{
    const QString remark = longRemark(200);
    ASSERT_EQ(db().Command(QStringLiteral("UPDATE jxcdjmx SET 备注 = :r")).bind(QStringLiteral(":r"), remark).Execute(), 2);
    for (const PrintedStockDocument& document : stockDocuments) {
        SCOPED_TRACE(document.title);
        preview(document.requisition, document.id);
        EXPECT_EQ(m_preview.sheetCount(), 1);
        const auto rows = m_preview.screenLayout()->sheetTableRows(0);
        ASSERT_EQ(rows.size(), 2);
        const auto& line = rows[1];
        const qsizetype code = 1 + document.sources.size();
        for (int column = 0; column < document.sources.size(); ++column)
            EXPECT_EQ(line[1 + column].lines, QStringList{document.sources[column]});
        EXPECT_EQ(line[code].lines, QStringList{QStringLiteral("DP001")});
        EXPECT_EQ(line[code + 1].lines, QStringList{QStringLiteral("前刹车片")});
        const auto& shownRemark = line.last();
        EXPECT_EQ(shownRemark.lines.join(QString()), remark);
        EXPECT_LE(shownRemark.lines.size(), 20) << "ten characters a line at least";
        EXPECT_GT(shownRemark.lines.size(), 1);
    }
}

// A drawing of eight figures: its amount in words, far wider than a share of the totals' line,
// prints whole under the lines, none of it cut, on the screen and on paper.
TEST_P(RequisitionPrintTest, ALargeAmountInWordsPrintsWhole)
{
    ASSERT_EQ(db().Command(QStringLiteral("UPDATE jxcdjmx SET 单价 = 12345678.9, 金额 = 12345678.9")).Execute(), 2);
    const QString words = UiHelper::AmountInWords(Money::parse(QStringLiteral("12345678.90")).value());
    for (const PrintedStockDocument& document : stockDocuments) {
        SCOPED_TRACE(document.title);
        preview(document.requisition, document.id);
        EXPECT_EQ(m_preview.sheetCount(), 1);
        const QStringList totals{"数量合计：1.00", "金额合计：12345678.90", "金额大写：" + words};
        expectDocumentTotals(previewTexts(m_preview), totals, document.signatures);
        expectPrintedWhole(m_preview, totals);
    }
}

// A document whose remark runs it over several sheets shows its number and "第n页/共m页" at the
// foot of each, on the screen and on paper.
TEST_P(RequisitionPrintTest, EverySheetOfALongDocumentShowsItsNumber)
{
    ASSERT_EQ(db().Command(QStringLiteral("UPDATE jxcdj SET 备注 = :r")).bind(QStringLiteral(":r"), longRemark(6000)).Execute(), 2);
    for (const PrintedStockDocument& document : stockDocuments) {
        SCOPED_TRACE(document.title);
        preview(document.requisition, document.id);
        expectNumberedSheets(*m_preview.screenLayout(), QString::fromUtf8(document.number));
        expectPrintedAsShown(m_preview);
    }
}

GD_INSTANTIATE_DB_TEST(RequisitionPrintTest);
