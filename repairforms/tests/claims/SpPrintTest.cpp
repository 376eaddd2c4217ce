#include "ClaimFormFixture.h"

#include "DocumentPrint.h"
#include "LongRemark.h"
#include "PrintData.h"
#include "PrintedSheets.h"
#include "SpPrint.h"
#include "print/PrintPreview.h"
#include "print/PrintRenderer.h"

namespace {

using ClaimPrintRows = QList<QStringList>;

class SpPrintTest : public ClaimFormFixture
{
protected:
    static ClaimPrintRows cells(const PrintTable* table)
    {
        ClaimPrintRows rows;
        for (int r = 0; table && r < table->rows(); ++r) {
            QStringList row;
            for (int c = 0; c < table->columns(); ++c)
                row << table->cell(c, r);
            rows << row;
        }
        return rows;
    }
};

// A saved claim prints its supplier, number and total, and each line under its kind with the
// repair order and vehicle of the settlement line it claims.
TEST_P(SpPrintTest, AClaimPrintsItsSupplierAndItsLinesWithTheirRepairOrders)
{
    const qint64 id = saveNewClaim();
    ASSERT_GT(id, 0);
    QString file;
    ASSERT_TRUE(documentPrintFile(&system(), Program, &file));
    ASSERT_TRUE(sfSetToPrintFileSp(&system(), int(id), file));
    PrintData data;
    ASSERT_TRUE(data.LoadFromFile(file)) << data.errorString().toStdString();
    const PrintPage* page = data.page(1);
    ASSERT_NE(page, nullptr);
    const struct {
        const char* name;
        const char* value;
    } fields[] = {{"单据编号", "SP202503100001"}, {"单据日期", "2025-03-10"}, {"供应商", "华南汽配有限公司"},
                  {"会计期间", "202503"},         {"总金额", "180"},          {"制单人", "admin"},
                  {"jqGrid_1金额小计", "100"}};
    for (const auto& field : fields)
        EXPECT_EQ(page->field(QString::fromUtf8(field.name)), QString::fromUtf8(field.value)) << field.name;
    EXPECT_EQ(cells(page->Table(QStringLiteral("jqGrid_1"))).value(1),
              (QStringList{"1", "WX002", "浙A67890", "FD001", "机油滤清器", "W712/75", "个", "2", "50", "100", "索赔", "左前"}));
    EXPECT_EQ(cells(page->Table(QStringLiteral("jqGrid_0"))).value(1).mid(0, 4),
              (QStringList{"1", "WX001", "浙A12345", "JX001"}));
    EXPECT_EQ(cells(page->Table(QStringLiteral("jqGrid_2"))).size(), 1) << "titles only";
}

// The claim's preview, without a remark on its lines and with one of 200 characters: the repair
// order's number and the plate each stand on one line, as do the codes and the amounts, while the
// remark wraps whole in its column; print and export give the sheets the preview shows.
TEST_P(SpPrintTest, AClaimsOrderNumberAndPlateStayOnOneLineBesideALongRemark)
{
    const qint64 id = saveNewClaim();
    ASSERT_GT(id, 0);
    QString file;
    ASSERT_TRUE(documentPrintFile(&system(), Program, &file));
    for (const QString& remark : {QString(), longRemark(200)}) {
        SCOPED_TRACE(remark.size());
        ASSERT_EQ(db().Command(QStringLiteral("UPDATE qxspmx SET 备注 = :remark WHERE 单据ID = :id"))
                      .bind(QStringLiteral(":remark"), remark)
                      .bind(QStringLiteral(":id"), id)
                      .Execute(),
                  2);
        ASSERT_TRUE(sfSetToPrintFileSp(&system(), int(id), file));
        PrintPreview preview;
        ASSERT_TRUE(preview.openFile(file));
        const PrintRenderer& layout = *preview.screenLayout();
        QStringList orders;
        for (int sheet = 0; sheet < layout.sheetCount(); ++sheet) {
            for (const auto& row : layout.sheetTableRows(sheet)) {
                ASSERT_EQ(row.size(), 12);
                // Title rows, and a line's remark run on from the sheet before.
                if (row[0].lines.value(0) == QStringLiteral("行号") || row[0].lines.isEmpty())
                    continue;
                orders << row[1].lines;
                EXPECT_EQ(row[11].lines.join(QString()), remark);
                for (int column = 0; column < 11; ++column) {
                    EXPECT_EQ(row[column].lines.size(), 1) << "column " << column << ": " << row[column].lines.join(QLatin1Char('/')).toStdString();
                }
            }
        }
        EXPECT_EQ(orders, (QStringList{"WX001", "WX002"}));
        expectPrintedAsShown(preview);
        expectNoHeadingAtAFoot(layout, {QStringLiteral("维修项目"), QStringLiteral("维修配件"), QStringLiteral("其它费用")});
    }
}

// The claim's dates print as its form shows them, the day alone, though the demonstration's claim
// and a claim made on the way keep a time with their 单据日期; an audit date that is none prints
// as nothing.
TEST_P(SpPrintTest, AClaimsDatesPrintAsItsFormShowsThem)
{
    const qint64 id = saveNewClaim();
    ASSERT_GT(id, 0);
    ASSERT_EQ(db().Command(QStringLiteral("UPDATE qxsp SET 单据日期 = :day, 制单日期 = :made, 审核日期 = :none WHERE 单据ID = :id"))
                  .bind(QStringLiteral(":day"), QStringLiteral("2025-03-10 14:23:05"))
                  .bind(QStringLiteral(":made"), QStringLiteral("2025-03-09 08:05:00"))
                  .bind(QStringLiteral(":none"), QStringLiteral("1900-01-01 00:00:00"))
                  .bind(QStringLiteral(":id"), id)
                  .Execute(),
              1);
    open(id);
    QString file;
    ASSERT_TRUE(documentPrintFile(&system(), Program, &file));
    ASSERT_TRUE(sfSetToPrintFileSp(&system(), int(id), file));
    PrintPreview preview;
    ASSERT_TRUE(preview.openFile(file));
    const QStringList shown = preview.screenLayout()->sheetTexts(0);
    const struct {
        int box;
        const char* caption;
        const char* day;
    } dates[] = {{SPBox::Date, "单据日期", "2025-03-10"}, {SPBox::MakeDate, "制单日期", "2025-03-09"}, {SPBox::AuditDate, "审核日期", ""}};
    for (const auto& date : dates) {
        EXPECT_EQ(box(date.box)->Text(), QString::fromUtf8(date.day)) << date.caption;
        const QString printed = QString::fromUtf8(date.caption) + QStringLiteral("：") + box(date.box)->Text();
        EXPECT_TRUE(shown.contains(printed)) << printed.toStdString() << " in " << shown.join('|').toStdString();
    }
}

// A claim whose remark runs it over several sheets shows its number and "第n页/共m页" at the foot of
// each, on the screen and on paper.
TEST_P(SpPrintTest, EverySheetOfALongClaimShowsItsNumber)
{
    const qint64 id = saveNewClaim();
    ASSERT_GT(id, 0);
    ASSERT_EQ(db().Command(QStringLiteral("UPDATE qxsp SET 备注 = :remark WHERE 单据ID = :id"))
                  .bind(QStringLiteral(":remark"), longRemark(6000))
                  .bind(QStringLiteral(":id"), id)
                  .Execute(),
              1);
    QString file;
    ASSERT_TRUE(documentPrintFile(&system(), Program, &file));
    ASSERT_TRUE(sfSetToPrintFileSp(&system(), int(id), file));
    PrintPreview preview;
    ASSERT_TRUE(preview.openFile(file));
    expectNumberedSheets(*preview.screenLayout(), QStringLiteral("单据编号：SP202503100001"));
    expectPrintedAsShown(preview);
}

GD_INSTANTIATE_DB_TEST(SpPrintTest);

} // namespace
