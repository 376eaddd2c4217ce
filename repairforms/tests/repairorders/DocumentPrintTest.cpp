/*
 * Checks the files written for printing repair orders, settlements and quotations by reading them
 * back as print data and comparing fields, tables and subtotals with the rows put into the
 * database. SetUp stores an order and its settlement and asks documentPrintFile for the path; a
 * test then lets a writer fill that file, loads it through printed and compares the page with the
 * expected tables below. Two tests go further: one sets the printed lines beside grids loaded as
 * on screen, the other lays the page out on paper without a template. The path is shared by all
 * writers, so a file must be read before the next writer replaces it.
 */
#include "BjPrint.h"
#include "JsPrint.h"
#include "QxLines.h"
#include "QxPrint.h"

#include "AccountSetFixture.h"
#include "DialogService.h"
#include "PrintData.h"
#include "ScriptedDialogs.h"
#include "SqlCommand.h"
#include "jqGrid.h"
#include "print/PrintRenderer.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using OrderPrintRows = QList<QStringList>;

// One repair order (单据ID 5) with two repair items, two parts (one of a product that is gone)
// and no other fee, its vehicle and owner; and the settlement of it, whose lines are its own.
class DocumentPrintTest : public AccountSetFixture
{
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone; without this check
        // the inserts would run against an account set that was not made ready.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmwldw (往来ID, 公司编号, 公司名称) VALUES (1, 'C01', '张伟')")));
        ASSERT_TRUE(exec(QStringLiteral(
            "INSERT INTO pdmcar (ID, 车牌号, 行驶证号, 发动机号, 车架号, 车型, 车名, 颜色, 变速箱号, 往来ID)"
            " VALUES (7, '浙A12345', NULL, 'E778', 'LV0001', '轿车', '家用轿车', '白', 'G-6', 1)")));
        // One product for each kind of line. Product 999, used by a part below, is left out on
        // purpose of the catalogue.
        product(101, QStringLiteral("BY001"), QStringLiteral("更换机油"), QStringLiteral("全合成"), QStringLiteral(""));
        product(201, QStringLiteral("PJ001"), QStringLiteral("机油滤清器"), QStringLiteral("Φ80"), QStringLiteral("个"));
        product(301, QStringLiteral("QT001"), QStringLiteral("拖车费"), QStringLiteral(""), QStringLiteral("次"));
        // The total agrees with the lines that follow: 120 + 25 for the repair items and 60.5 +
        // 0.1 for the parts make 205.6. The audit date 1900-01-01 goes with an empty auditor and
        // stands for no audit.
        ASSERT_TRUE(exec(QStringLiteral(
            "INSERT INTO qxdj (单据ID, progid, 维修单号, 车牌ID, 客户ID, 送修日期, 公里数, 维修类型, 送修人, 联系电话,"
            " 性质, 备注, 制单人, 制单日期, 审核人, 审核日期, 费用合计)"
            " VALUES (5, 500005, 'WX2412001', 7, 1, '2024-12-26 00:00:00', '12345', '保养', '李四', '13800000000',"
            " '普通', '客户自带机油', 'admin', '2024-12-26 00:00:00', '', '1900-01-01 00:00:00', 205.6)")));
        line(QStringLiteral("qxdjmx"), 11, 0, 101, QStringLiteral("1.5, 80, 120, 100, 120, '维修', ''"));
        line(QStringLiteral("qxdjmx"), 12, 0, 101, QStringLiteral("0.5, 100, 50, 50, 25, '三包', '半价'"));
        line(QStringLiteral("qxdjmx"), 13, 1, 201, QStringLiteral("0.2, 302.5, 60.5, 100, 60.5, '维修', ''"));
        // Entered under id 9, below the 13 of the other part, yet expected after it in print
        // because its product is gone. Its quantity 0.1 and the 0.2 above make a sum that binary
        // fractions would not give exactly.
        line(QStringLiteral("qxdjmx"), 9, 1, 999, QStringLiteral("0.1, 1, 0.1, 100, 0.1, '索赔', '旧件'"));
        // The settlement has the same 单据ID 5 as the order, so a writer that read the wrong line
        // table would find lines there and the comparison would show it. Still owed are 100 −
        // 33.333 − 0 = 66.667.
        ASSERT_TRUE(exec(QStringLiteral(
            "INSERT INTO qxjs (单据ID, progid, 结算单号, 结算日期, 汽修ID, 维修单号, 车牌ID, 客户ID, 送修日期, 公里数,"
            " 维修类型, 送修人, 联系电话, 性质, 备注, 制单人, 制单日期, 审核人, 审核日期, 项目费用, 配件费用, 其它费用,"
            " 管理费用, 费用合计, 收款合计, 扣款合计)"
            " VALUES (5, 500013, 'JS2412001', '2024-12-28 00:00:00', 5, 'WX2412001', 7, 1, '2024-12-26 00:00:00',"
            " '12345', '保养', '李四', '13800000000', '普通', '', 'admin', '2024-12-28 00:00:00', 'admin',"
            " '2024-12-28 00:00:00', 0, 0, 100, 0, 100, 33.333, 0)")));
        line(QStringLiteral("qxjsmx"), 21, 2, 301, QStringLiteral("1, 100, 100, 100, 100, '', '夜间拖车'"));
        // Comes last and gives the path used by the tests; settlements and quotations are written
        // to this same file too, although its name carries the order's number 500005.
        ASSERT_TRUE(documentPrintFile(&system(), 500005, &m_file));
    }

    void product(int id, const QString& code, const QString& name, const QString& variant, const QString& unit)
    {
        // Execute gives the number of rows written, so anything but one inserted product stops the
        // helper.
        ASSERT_EQ(db().Command(QStringLiteral("INSERT INTO pdmcpml (产品ID, 物品编码, 物品名称, 规格, 库存单位)"
                                              " VALUES (:id, :code, :name, :variant, :unit)"))
                      .bind(QStringLiteral(":id"), id)
                      .bind(QStringLiteral(":code"), code)
                      .bind(QStringLiteral(":name"), name)
                      .bind(QStringLiteral(":variant"), variant)
                      .bind(QStringLiteral(":unit"), unit)
                      .Execute(),
                  1);
    }

    // values: 数量, 单价, 金额, 折扣率, 实际金额, 性质, 备注
    void line(const QString& table, int id, int kind, int productId, const QString& values)
    {
        // The values go into the statement as they are, so the caller writes them as SQL, quotes
        // included, seven of them in the order of the columns. They are filled in last, so a
        // percent sign in them cannot be taken for a placeholder. The document is fixed at 5.
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO %1 (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额,"
                                        " 性质, 备注) VALUES (%2, 5, %3, %4, %5)")
                             .arg(table)
                             .arg(id)
                             .arg(kind)
                             .arg(productId)
                             .arg(values)));
    }

    // The page as the print preview reads it back from the file.
    const PrintPage* printed(PrintData& data)
    {
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The page is reached through data, so data has to outlive the pointer,
        // and callers check it for null before reading fields.
        EXPECT_TRUE(data.LoadFromFile(m_file)) << data.errorString().toStdString();
        EXPECT_EQ(data.pageNumbers(), QList<int>{1});
        return data.page(1);
    }

    // Builds the list of names a page must have, in order: the header's fields first, then three
    // subtotals for each table, such as jqGrid_0数量小计, jqGrid_0金额小计 and jqGrid_0实际金额小计.
    static QStringList fieldNames(const QStringList& header, const QStringList& tables = {"jqGrid_0", "jqGrid_1", "jqGrid_2"})
    {
        QStringList names = header;
        for (const QString& table : tables)
            names << table + QStringLiteral("数量小计") << table + QStringLiteral("金额小计") << table + QStringLiteral("实际金额小计");
        return names;
    }

    // Turns a printed table into rows of texts, titles included, to be compared in one go. The
    // cell is asked by column first and row second. A missing table gives no rows at all, which
    // differs from a table without lines, as that still has its title row.
    static OrderPrintRows cells(const PrintTable* table)
    {
        OrderPrintRows rows;
        for (int r = 0; table && r < table->rows(); ++r) {
            QStringList row;
            for (int c = 0; c < table->columns(); ++c)
                row << table->cell(c, r);
            rows << row;
        }
        return rows;
    }

    // Compares the named fields alone; that a page has no others is checked separately with
    // fieldNames.
    static void expectFields(const PrintPage* page, const QList<QPair<QString, QString>>& expected)
    {
        for (const auto& [name, value] : expected)
            EXPECT_EQ(page->field(name), value) << name.toStdString();
    }

    QString m_file;
};

// The order within these lists counts, since the field names of a page are compared as a whole
// list.
const QStringList shopFieldNames{"单位名称", "单位地址", "单位电话"};
const QStringList vehicleFieldNames{"车牌号码", "行驶证号", "发动机号", "车架号", "车型", "车名", "颜色", "变速箱号", "车主姓名"};

const OrderPrintRows repairItems{
    {"行号", "项目编码", "项目名称", "工艺", "工时", "单价", "修理费", "折扣%", "实际金额", "性质", "备注"},
    {"1", "BY001", "更换机油", "全合成", "1.5", "80", "120", "100", "120", "维修", ""},
    {"2", "BY001", "更换机油", "全合成", "0.5", "100", "50", "50", "25", "三包", "半价"},
};
// The line of the missing product keeps quantity, price, amounts, 性质 and 备注, which are its own;
// name, variant and unit came from the product and are empty, with （已删除） in place of the code.
const OrderPrintRows parts{
    {"行号", "配件编码", "配件名称", "配件规格", "单位", "数量", "单价", "金额", "折扣%", "实收金额", "性质", "备注"},
    {"1", "PJ001", "机油滤清器", "Φ80", "个", "0.2", "302.5", "60.5", "100", "60.5", "维修", ""},
    {"2", "（已删除）", "", "", "", "0.1", "1", "0.1", "100", "0.1", "索赔", "旧件"},
};
const QStringList otherFeeTitles{"行号", "项目编码", "服务项目", "数量", "单价", "费用", "折扣%", "实收金额", "服务描述"};

} // namespace

// Compares the whole page of order 5: where the file lies, the names and values of its fields, its
// three tables and their subtotals.
TEST_P(DocumentPrintTest, ARepairOrderPrintsItsHeaderAndThreeLineTablesWithSubtotals)
{
    ScriptedDialogs dialogs;
    EXPECT_EQ(QFileInfo(m_file).absolutePath(), QDir(programFolder().path()).filePath(QStringLiteral("temp/selfPrint")));
    EXPECT_EQ(QFileInfo(m_file).fileName(), QStringLiteral("n500005.txt"));
    ASSERT_TRUE(sfSetToPrintFileQx(&system(), 5, m_file));
    EXPECT_TRUE(dialogs.shown().isEmpty());

    PrintData data;
    const PrintPage* page = printed(data);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->fieldNames(),
              fieldNames(shopFieldNames + vehicleFieldNames
                         + QStringList{"维修单号", "送修日期", "行驶里程", "维修类型", "送修人", "联系电话", "单据性质", "备注",
                                       "合计", "制单日期", "制单人", "审核日期", "审核人"}));
    // A NULL 行驶证号 prints as an empty text, dates lose their time of day, and the unset audit date
    // is written as 1900-01-01 and not left out.
    expectFields(page, {{"车牌号码", "浙A12345"},  {"行驶证号", ""},          {"发动机号", "E778"},
                        {"车架号", "LV0001"},      {"车型", "轿车"},           {"车名", "家用轿车"},
                        {"颜色", "白"},            {"变速箱号", "G-6"},        {"车主姓名", "张伟"},
                        {"维修单号", "WX2412001"}, {"送修日期", "2024-12-26"}, {"行驶里程", "12345"},
                        {"维修类型", "保养"},      {"送修人", "李四"},         {"联系电话", "13800000000"},
                        {"单据性质", "普通"},      {"备注", "客户自带机油"},   {"合计", "205.6"},
                        {"制单日期", "2024-12-26"}, {"制单人", "admin"},       {"审核日期", "1900-01-01"},
                        {"审核人", ""}});
    EXPECT_EQ(page->tableNames(), (QStringList{"jqGrid_0", "jqGrid_1", "jqGrid_2"}));
    EXPECT_EQ(cells(page->Table(QStringLiteral("jqGrid_0"))), repairItems);
    EXPECT_EQ(cells(page->Table(QStringLiteral("jqGrid_1"))), parts)
        << "by code, as the form shows them: a gone product's line last, saying so and keeping its figures";
    // A kind without lines still gets its table, with the title row alone.
    EXPECT_EQ(cells(page->Table(QStringLiteral("jqGrid_2"))), OrderPrintRows{otherFeeTitles});
    // Subtotals are exact sums of the printed texts: 0.1 + 0.2 is 0.3.
    expectFields(page, {{"jqGrid_0数量小计", "2"},   {"jqGrid_0金额小计", "170"},  {"jqGrid_0实际金额小计", "145"},
                        {"jqGrid_1数量小计", "0.3"},   {"jqGrid_1金额小计", "60.6"}, {"jqGrid_1实际金额小计", "60.6"},
                        {"jqGrid_2数量小计", "0"},   {"jqGrid_2金额小计", "0"},    {"jqGrid_2实际金额小计", "0"}});
}

// Prints settlement 5 and then works through the amount still owed with other figures.
TEST_P(DocumentPrintTest, ASettlementPrintsItsOwnLinesAndWhatIsStillOwed)
{
    ScriptedDialogs dialogs;
    ASSERT_TRUE(sfSetToPrintFileJs(&system(), 5, m_file));
    PrintData data;
    const PrintPage* page = printed(data);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->fieldNames(),
              fieldNames(shopFieldNames + vehicleFieldNames
                         + QStringList{"结算单号", "结算日期", "项目费用", "配件费用", "其它费用", "管理费用", "费用合计",
                                       "实收金额", "优惠金额", "欠收金额", "维修单号", "送修日期", "行驶里程", "维修类型",
                                       "送修人", "联系电话", "单据性质", "备注", "制单日期", "制单人", "审核日期", "审核人"}));
    // The received 33.333 is printed as stored, while the owed amount is worked out and rounded:
    // 66.667 becomes 66.67.
    expectFields(page, {{"车主姓名", "张伟"},        {"结算单号", "JS2412001"}, {"结算日期", "2024-12-28"},
                        {"其它费用", "100"},         {"费用合计", "100"},       {"实收金额", "33.333"},
                        {"优惠金额", "0"},           {"欠收金额", "66.67"},     {"维修单号", "WX2412001"},
                        {"审核日期", "2024-12-28"},  {"审核人", "admin"}});
    // Order 5 has two repair items and two parts under the same document id; here those tables
    // must show nothing but their titles.
    EXPECT_EQ(cells(page->Table(QStringLiteral("jqGrid_0"))), OrderPrintRows{repairItems.first()}) << "not the repair order's lines";
    EXPECT_EQ(cells(page->Table(QStringLiteral("jqGrid_1"))), OrderPrintRows{parts.first()});
    EXPECT_EQ(cells(page->Table(QStringLiteral("jqGrid_2"))),
              (OrderPrintRows{otherFeeTitles, {"1", "QT001", "拖车费", "1", "100", "100", "100", "100", "夜间拖车"}}));
    expectFields(page, {{"jqGrid_2数量小计", "1"}, {"jqGrid_2金额小计", "100"}, {"jqGrid_0实际金额小计", "0"}});

    // Owed: 费用合计 − 收款合计 − 扣款合计, to two decimals half away from zero, without trailing zeros.
    const struct {
        // 2.675 has no exact binary form and lies slightly below the half, so rounding a plain
        // double could give 2.67 where 2.68 is expected. 10 − 0.005 = 9.995 goes up to 10 and
        // loses its zeros, 0 − 0.004 must read 0 and not -0, and 100 − 90 − 20 shows that an
        // overpaid settlement gives a negative amount.
        const char* total;
        const char* received;
        const char* allowed;
        const char* owed;
    } amounts[] = {{"100", "100", "0", "0"},     {"100", "90", "20", "-10"}, {"12.345", "0", "0", "12.35"},
                   {"2.675", "0", "0", "2.68"},  {"10", "0.005", "0", "10"}, {"0", "0.004", "0", "0"},
                   {"250.5", "0", "0", "250.5"}};
    for (const auto& a : amounts) {
        // Every pass changes the same settlement and writes the same file again, then reads it
        // into new print data so that nothing of the pass before is left.
        ASSERT_TRUE(exec(QStringLiteral("UPDATE qxjs SET 费用合计 = %1, 收款合计 = %2, 扣款合计 = %3 WHERE 单据ID = 5")
                             .arg(QString::fromLatin1(a.total), QString::fromLatin1(a.received), QString::fromLatin1(a.allowed))));
        ASSERT_TRUE(sfSetToPrintFileJs(&system(), 5, m_file));
        PrintData again;
        EXPECT_EQ(printed(again)->field(QStringLiteral("欠收金额")), QString::fromLatin1(a.owed)) << a.total << " " << a.received;
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// A document's printed lines come in the order its form shows them, so that a line's 行号 names the
// same line on screen and on paper: a repair order's and a quotation's by product code, a
// settlement's as its repair order gave them, whatever order the lines were entered in.
TEST_P(DocumentPrintTest, PrintedLinesComeInTheOrderTheFormShowsThem)
{
    // BY000 has the higher product id 102 but the lower code, so sorting by product id would give
    // another order than sorting by code. QT000 with 302 does the same for the other fees.
    product(102, QStringLiteral("BY000"), QStringLiteral("更换刹车油"), QString(), QString());
    product(302, QStringLiteral("QT000"), QStringLiteral("洗车"), QString(), QStringLiteral("次"));
    using Writer = bool (*)(SystemObject*, int, const QString&);
    const struct
    {
        const char* header;
        const char* lines;
        const QxLines::Family& family;
        Writer writer;
        QStringList items;  // the codes of the printed repair items, in their order
    } cases[] = {
        {"qxdj", "qxdjmx", QxLines::RepairOrder, &sfSetToPrintFileQx, {"BY000", "BY001", "BY001"}},
        {"qxbj", "qxbjmx", QxLines::Quotation, &sfSetToPrintFileBj, {"BY000", "BY001", "BY001"}},
        {"qxjs", "qxjsmx", QxLines::Settlement, &sfSetToPrintFileJs, {"BY001", "BY000", "BY001"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        const QString lines = QString::fromLatin1(c.lines);
        // Id 6 is free in all three header tables; the header needs no more than its key here,
        // because only the lines are compared.
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO %1 (单据ID, progid) VALUES (6, 0)").arg(QString::fromLatin1(c.header))));
        const struct { int id; int kind; int product; } entered[] = {{31, 0, 101}, {32, 0, 102}, {33, 0, 101},
                                                                     {34, 2, 301}, {35, 2, 302}};
        for (const auto& line : entered)
            ASSERT_TRUE(exec(QStringLiteral("INSERT INTO %1 (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价, 金额, 折扣率, 实际金额)"
                                            " VALUES (%2, 6, %3, %4, 1, 1, 1, 100, 1)")
                                 .arg(lines).arg(line.id).arg(line.kind).arg(line.product)));

        // The grids are made anew for each case, so no lines of the document before remain; the
        // second array exists because load takes pointers.
        jqGrid shownGrids[QxLines::KindCount];
        jqGrid* grids[QxLines::KindCount];
        for (int kind = 0; kind < QxLines::KindCount; ++kind) {
            grids[kind] = &shownGrids[kind];
            // A grid gets the columns of its family and kind before load fills it, and the code
            // column is looked up by the same pair further down.
            QxLines::setUp(grids[kind], c.family, kind, &system());
        }
        QString error;
        // The lines are loaded in the order shownOrder gives for the family, so the screen's side
        // of the comparison does not depend on the print writer.
        ASSERT_TRUE(QxLines::load(db(), c.family, grids, c.family, 6, true, &error, QxLines::shownOrder(c.family)))
            << error.toStdString();
        ASSERT_TRUE(c.writer(&system(), 6, m_file));
        PrintData data;
        const PrintPage* page = printed(data);
        ASSERT_NE(page, nullptr);
        for (int kind = 0; kind < QxLines::KindCount; ++kind) {
            QStringList onScreen;
            // Title rows are skipped on both sides: the grid says where its data begins, while the
            // printed table has its titles in row 0 and its codes in column 1.
            for (int row = grids[kind]->FirstDataRow(); row < grids[kind]->Rows(); ++row)
                onScreen << grids[kind]->CellValue(row, QxLines::columnsOf(c.family, kind).code).toString();
            QStringList onPaper;
            const PrintTable* table = page->Table(QStringLiteral("jqGrid_%1").arg(kind));
            for (int row = 1; table && row < table->rows(); ++row)
                onPaper << table->cell(1, row);
            // Kind 1 was given no lines, so both lists are empty there.
            EXPECT_EQ(onPaper, onScreen) << "kind " << kind;
            if (kind == 0) {
                // Equal lists would also pass if screen and paper were wrong in the same way, so
                // the repair items are held against a written-out order as well.
                EXPECT_EQ(onPaper, c.items);
            }
        }
    }
}

// What a customer is handed when the shop keeps no print template: the shop and the document's
// title over the header under its captions, the kinds of line the document has with their
// subtotals, the totals and lines to sign on; amounts as money and no date where the document has
// none, while the values the templates read stay as written; none of the names the templates use.
TEST_P(DocumentPrintTest, WithoutATemplateAnOrderReadsAsAPageForTheCustomer)
{
    ScriptedDialogs dialogs;
    const QList<QPair<QString, QString>> shop{{"companyname", "安顺汽车维修服务中心"},
                                             {"companyaddress", "文三路 88 号"},
                                             {"companyphone", "0571-88886666"}};
    // One changed row for each key proves that the account set already has the entry; an update
    // that met none would leave the page without the shop's name.
    for (const auto& [key, value] : shop)
        ASSERT_EQ(db().Command(QStringLiteral("UPDATE xt_accinformation SET item_value = :value"
                                              " WHERE system_code = 'system' AND item_code = :key"))
                      .bind(QStringLiteral(":value"), value)
                      .bind(QStringLiteral(":key"), key)
                      .Execute(),
                  1);
    ASSERT_TRUE(sfSetToPrintFileQx(&system(), 5, m_file));
    PrintData data;
    const PrintPage* page = printed(data);
    ASSERT_NE(page, nullptr);
    // The file keeps the plain values, 205.6, 170 and even 1900-01-01; turning them into money and
    // leaving the empty date out happens when the page is laid out below.
    expectFields(page, {{"单位名称", "安顺汽车维修服务中心"}, {"单位地址", "文三路 88 号"}, {"单位电话", "0571-88886666"},
                        {"审核日期", "1900-01-01"}, {"合计", "205.6"}, {"jqGrid_0金额小计", "170"}});
    EXPECT_EQ(page->Table(QStringLiteral("jqGrid_1"))->cell(6, 1), QStringLiteral("302.5"));

    PrintRenderer renderer(data, QStringLiteral("维修单 - 预览"));
    // An A4 sheet at 96 dots an inch: 3780 dots a metre are 3.78 a millimetre, so 794 by 1123 dots
    // are about 210 by 297 mm.
    QImage paper(794, 1123, QImage::Format_RGB32);
    paper.setDotsPerMeterX(3780);
    paper.setDotsPerMeterY(3780);
    // layout returns the number of sheets and has to run before sheetTexts can be asked for one.
    // The area of 680 by 1010 is smaller than the paper, and the whole order must fit on one
    // sheet.
    ASSERT_EQ(renderer.layout(&paper, QRectF(0, 0, 680, 1010)), 1);
    const QStringList texts = renderer.sheetTexts(0);
    // The first six texts are checked in their order, shop, address line, title and first
    // captions; the later ones just have to be present.
    EXPECT_EQ(texts.mid(0, 6), (QStringList{"安顺汽车维修服务中心", "地址：文三路 88 号　　电话：0571-88886666", "维修单",
                                            "维修单号：WX2412001", "送修日期：2024-12-26", "维修类型：保养"}));
    // Money gets two decimals, so 302.5 reads 302.50 and 0.1 reads 0.10, while quantities stay as
    // they are: 1.5 hours, and 1.5 + 0.5 = 2 in the subtotal. The caption 审核日期： stands without a
    // date.
    for (const char* shown : {"审核日期：", "车主姓名：张伟", "备注：客户自带机油", "维修项目", "配件",
                                 "小计　　工时：2　　修理费：170.00　　实际金额：145.00",
                                 "小计　　数量：0.3　　金额：60.60　　实收金额：60.60", "302.50", "0.10", "1.5",
                                 "费用合计：205.60", "客户签字", "经办人签字"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(shown))) << shown;
    for (const QString& text : texts) {
        EXPECT_FALSE(text.contains(QStringLiteral("jqGrid")) || text.contains(QStringLiteral("1900"))) << text.toStdString();
        EXPECT_NE(text, QStringLiteral("其它费用")) << "an order without other fees shows no empty table of them";
    }

    ASSERT_TRUE(sfSetToPrintFileJs(&system(), 5, m_file));
    PrintData settlement;
    ASSERT_NE(printed(settlement), nullptr);
    // Made without a title of its own, yet the page is expected to be headed 结算单.
    PrintRenderer settled(settlement);
    ASSERT_EQ(settled.layout(&paper, QRectF(0, 0, 680, 1010)), 1);
    const QStringList settledTexts = settled.sheetTexts(0);
    EXPECT_EQ(settledTexts.value(2), QStringLiteral("结算单"));
    // The received 33.333 is shown as 33.33 here, although the file holds it unrounded.
    for (const char* shown : {"其它费用：100.00", "实收金额：33.33", "优惠金额：0.00", "欠收金额：66.67", "100.00", "审核日期：2024-12-28"})
        EXPECT_TRUE(settledTexts.contains(QString::fromUtf8(shown))) << shown;
    // The whole text must match, so the total 其它费用：100.00 in the list above does not satisfy this;
    // it takes the heading over the lines.
    EXPECT_TRUE(settledTexts.contains(QStringLiteral("其它费用"))) << "its own kind of line";
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// No document with the id is no failure: the file is written with an empty page.
TEST_P(DocumentPrintTest, AnIdOfNoDocumentWritesAnEmptyPage)
{
    ScriptedDialogs dialogs;
    // SetUp stores document 5 alone, so neither 0 nor 6 exists as an order or as a settlement.
    for (int id : {0, 6}) {
        for (auto writer : {&sfSetToPrintFileQx, &sfSetToPrintFileJs}) {
            // Removed first, so that the page read back can only come from this call and not from
            // the one before.
            QFile::remove(m_file);
            ASSERT_TRUE(writer(&system(), id, m_file));
            PrintData data;
            const PrintPage* page = printed(data);
            ASSERT_NE(page, nullptr);
            EXPECT_TRUE(page->fieldNames().isEmpty());
            EXPECT_TRUE(page->tableNames().isEmpty());
        }
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// A writer that fails says so in one plain box and returns false, and the file of the last good
// print keeps its bytes.
TEST_P(DocumentPrintTest, AFailedPrintIsShownAndLeavesTheEarlierFile)
{
    ScriptedDialogs dialogs;
    ASSERT_TRUE(sfSetToPrintFileQx(&system(), 5, m_file));
    QFile file(m_file);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray first = file.readAll();
    file.close();

    // The header can still be read, but the query for the lines now names a column that does not
    // exist, so the failure comes from the database.
    ASSERT_TRUE(exec(QStringLiteral("ALTER TABLE qxdjmx RENAME COLUMN 备注 TO 旧备注")));
    EXPECT_FALSE(sfSetToPrintFileQx(&system(), 5, m_file));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("sfSetToPrintFile:"))) << dialogs.last().text.toStdString();
    EXPECT_GT(dialogs.last().text.size(), QStringLiteral("sfSetToPrintFile:").size()) << "with the reason";
    EXPECT_EQ(dialogs.last().buttons, DialogService::OKOnly);
    EXPECT_EQ(dialogs.last().icon, DialogService::NoIcon);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), first);
    file.close();

    EXPECT_FALSE(sfSetToPrintFileQx(&system(), 5, QDir(programFolder().path()).filePath(QStringLiteral("gone/n1.txt"))));
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("sfSetToPrintFile:")));
}

TEST_P(DocumentPrintTest, ThePrintFolderIsMadeUnderTheProgramsTempFolderOnly)
{
    const QString folder = QDir(programFolder().path()).filePath(QStringLiteral("temp/selfPrint"));
    // SetUp has already made this folder; it is removed so that the call below has to make it
    // again.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QString path;
    ASSERT_TRUE(documentPrintFile(&system(), 500013, &path));
    EXPECT_EQ(path, folder + QStringLiteral("/n500013.txt"));
    EXPECT_TRUE(QFileInfo(folder).isDir());

    // Now the temp folder itself is gone. Just selfPrint may be created, not its parent, so the
    // call must fail and give a reason.
    ASSERT_TRUE(QDir(programFolder().filePath(QStringLiteral("temp"))).removeRecursively());
    QString error;
    EXPECT_FALSE(documentPrintFile(&system(), 500013, &path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo(folder).exists());
    // path still held the result of the successful call, so finding it empty proves that a failure
    // clears it and leaves no stale path to write to.
    EXPECT_TRUE(path.isEmpty());
    EXPECT_FALSE(documentPrintFile(nullptr, 500013, &path)) << "no program folder, no file at the root";
}

// Supplies the database parameters the tests above run with.
GD_INSTANTIATE_DB_TEST(DocumentPrintTest);
