#include "JsPrint.h"
#include "QxPrint.h"

#include "AccountSetFixture.h"
#include "DocumentPrint.h"
#include "LongRemark.h"
#include "PrintedSheets.h"
#include "RepairItems.h"
#include "SqlCommand.h"
#include "print/PrintPreview.h"
#include "print/PrintRenderer.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

using ShownRow = QList<PrintRenderer::ShownCell>;

const QStringList captions{"维修项目", "配件", "其它费用"};

// The demonstration account set; the documents are previewed as the forms' 预览 shows them: the
// print-data file the form writes, opened in the print preview (A4 as the screen and the printer
// lay it out).
class PrintedSheetsTest : public AccountSetFixture
{
protected:
    bool startsWithDemoData() const override { return true; }

    void SetUp() override
    {
        AccountSetFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(documentPrintFile(&system(), 500005, &m_file));
    }

    // The document in m_file previewed: every table's 小计 under its lines, no heading at a sheet's
    // foot, and the printer handed the sheets the screen shows.
    void expectSheetsThatGoBackTogether(PrintPreview& preview)
    {
        ASSERT_TRUE(preview.openFile(m_file));
        expectSubtotalsUnderTheirLines(*preview.screenLayout());
        expectNoHeadingAtAFoot(*preview.screenLayout(), captions);
        expectPrintedAsShown(preview);
    }

    // The repair order 900 of 浙A12345 with `lines` parts (the demo's filters, pads and shock
    // absorbers in turn), each with the remark.
    void writeLongOrder(int lines, const QString& remark)
    {
        ASSERT_TRUE(exec(QStringLiteral(
            "INSERT INTO qxdj (单据ID, progid, sign, status, smark, 维修单号, 车牌ID, 客户ID, 会员ID, 送修日期, 公里数, 维修类型,"
            " 送修人, 联系电话, 性质, 备注, 制单人, 制单日期, 审核人, 审核日期, 是否回访, 费用合计) VALUES (900, 500005, 0, '填单',"
            " '01', 'WX202503300001', 1, 1, 1, '2025-03-30 09:00:00', '56200', '保养', '张伟', '13900000001', '', '', 'admin',"
            " '2025-03-30 00:00:00', '', '1900-01-01 00:00:00', 0, 0)")));
        db().BeginTrans();
        for (int line = 1; line <= lines; ++line) {
            ASSERT_EQ(db().Command(QStringLiteral("INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率,"
                                                  " 实际金额, 性质, 备注) VALUES (:id, 900, 1, :product, 2, 1250.5, 2501, 100,"
                                                  " 2501, '维修', :remark)"))
                          .bind(QStringLiteral(":id"), 9000 + line)
                          .bind(QStringLiteral(":product"), 11 + line % 6)
                          .bind(QStringLiteral(":remark"), remark)
                          .Execute(),
                      1);
        }
        db().CommitTrans();
    }

    void setRemark(const char* lines, qint64 line, const QString& remark)
    {
        ASSERT_EQ(db().Command(QStringLiteral("UPDATE %1 SET 备注 = :remark WHERE 单据明细ID = :line").arg(QLatin1String(lines)))
                      .bind(QStringLiteral(":remark"), remark)
                      .bind(QStringLiteral(":line"), line)
                      .Execute(),
                  1);
    }

    // Every body row of the document's tables, sheet by sheet.
    static QList<ShownRow> bodyRows(const PrintRenderer& layout)
    {
        QList<ShownRow> rows;
        for (int sheet = 0; sheet < layout.sheetCount(); ++sheet) {
            for (const ShownRow& row : layout.sheetTableRows(sheet)) {
                if (row.value(0).lines != QStringList{QStringLiteral("行号")})
                    rows << row;
            }
        }
        return rows;
    }

    QString m_file;
};

} // namespace

// A long order whose every line carries a remark prints on tens of sheets, not a sheet a line: the
// remark has room for twenty characters on two lines, and the code, the amounts and every title
// beside it stay on one line.
TEST_P(PrintedSheetsTest, AnOrderOfThreeHundredLinesWithRemarksTakesTensOfSheets)
{
    const struct {
        int length;
        int mostLines;  // of a remark
        int mostSheets;
    } cases[] = {{20, 2, 20}, {100, 10, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "remarks of " << c.length << " characters");
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM qxdjmx WHERE 单据ID = 900")));
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM qxdj WHERE 单据ID = 900")));
        const QString remark = longRemark(c.length);
        writeLongOrder(300, remark);
        ASSERT_TRUE(sfSetToPrintFileQx(&system(), 900, m_file));
        PrintPreview preview;
        ASSERT_TRUE(preview.openFile(m_file));
        const PrintRenderer& layout = *preview.screenLayout();
        std::cout << "300 lines with remarks of " << c.length << " characters: " << preview.sheetCount() << " sheets"
                  << (layout.landscape() ? " (landscape)" : "") << std::endl;
        EXPECT_LE(preview.sheetCount(), c.mostSheets);

        const QList<ShownRow> rows = bodyRows(layout);
        int lines = 0;
        for (const ShownRow& row : rows) {
            if (row.value(0).lines.isEmpty())
                continue;  // a line run on from the sheet before
            ++lines;
            ASSERT_EQ(row.size(), 12);
            EXPECT_EQ(row[11].lines.join(QString()), remark) << "line " << lines << ": the whole remark on one sheet";
            EXPECT_LE(row[11].lines.size(), c.mostLines) << "line " << lines;
            for (int column : {0, 1, 2, 3, 6, 7, 9}) {
                EXPECT_EQ(row[column].lines.size(), 1) << "line " << lines << " column " << column;
            }
        }
        EXPECT_EQ(lines, 300);
        expectNoHeadingAtAFoot(layout, captions);
    }
}

// A settlement whose line carries a remark of 200 characters: the preview shows the sheets that
// print and export give, and no table's caption or title row ends a sheet without its lines.
TEST_P(PrintedSheetsTest, ASettlementWithALongRemarkPrintsTheSheetsItsPreviewShows)
{
    // The demo settlement JS202503020001: a repair item (line 1), a part (2) and another fee (10).
    for (const qint64 line : {1, 2, 10}) {
        SCOPED_TRACE(testing::Message() << "the remark on line " << line);
        for (const qint64 other : {1, 2, 10})
            setRemark("qxjsmx", other, other == line ? longRemark(200) : QString());
        ASSERT_TRUE(sfSetToPrintFileJs(&system(), 2, m_file));
        PrintPreview preview;
        ASSERT_TRUE(preview.openFile(m_file));
        expectPrintedAsShown(preview);
        expectNoHeadingAtAFoot(*preview.screenLayout(), captions);
        for (const ShownRow& row : bodyRows(*preview.screenLayout())) {
            for (int column = 0; column + 1 < row.size(); ++column) {
                EXPECT_LE(row[column].lines.size(), 1) << "column " << column;
            }
        }
    }
}

// The demo's orders given repair items up to `lines` in all, such as the 23 and 24 items of
// WX202503010002 that filled its first sheet up to the items' 小计: each table's 小计 goes over with
// its last line rather than opening the next sheet alone, every sheet of an order that takes
// several shows the order's number and its place at its foot, and the sheets are the ones print
// and export give.
TEST_P(PrintedSheetsTest, AnOrdersSubtotalsStayWithTheirLastLines)
{
    for (int lines = 16; lines <= 30; ++lines) {
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM qxdjmx WHERE 单据明细ID > 9000")));
        db().BeginTrans();
        ASSERT_TRUE(addRepairItems(db(), 1, 2, lines + 1)) << db().Errors().Description().toStdString();
        db().CommitTrans();
        for (const int order : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << "order " << order << " with " << lines << " repair items");
            ASSERT_TRUE(exec(QStringLiteral("UPDATE qxdjmx SET 单据ID = %1 WHERE 单据明细ID > 9000").arg(order)));
            ASSERT_TRUE(sfSetToPrintFileQx(&system(), order, m_file));
            PrintPreview preview;
            ASSERT_NO_FATAL_FAILURE(expectSheetsThatGoBackTogether(preview));
            const PrintRenderer& layout = *preview.screenLayout();
            const QString number = db().Command(QStringLiteral("SELECT 维修单号 FROM qxdj WHERE 单据ID = :id"))
                                       .bind(QStringLiteral(":id"), order)
                                       .Scalar()
                                       .toString();
            if (layout.sheetCount() > 1)
                expectNumberedSheets(layout, QStringLiteral("维修单号：") + number);
            else
                EXPECT_TRUE(layout.sheetFoot(0).isEmpty());
        }
    }
}

// A settlement whose remark of 1900 characters takes most of its first sheet: each table's 小计
// stands under the table's last line, on the screen and on paper, and each sheet shows the
// settlement's number and its place at its foot.
TEST_P(PrintedSheetsTest, ASettlementWithALongRemarkKeepsItsSubtotalsUnderTheirLines)
{
    for (int length : {1500, 1700, 1900, 2100, 2300}) {
        SCOPED_TRACE(testing::Message() << "a remark of " << length);
        ASSERT_EQ(db().Command(QStringLiteral("UPDATE qxjs SET 备注 = :remark WHERE 单据ID = 2"))
                      .bind(QStringLiteral(":remark"), longRemark(length))
                      .Execute(),
                  1);
        ASSERT_TRUE(sfSetToPrintFileJs(&system(), 2, m_file));
        PrintPreview preview;
        ASSERT_NO_FATAL_FAILURE(expectSheetsThatGoBackTogether(preview));
        expectNumberedSheets(*preview.screenLayout(), QStringLiteral("结算单号：JS202503020001"));
    }
}

GD_INSTANTIATE_DB_TEST(PrintedSheetsTest);
