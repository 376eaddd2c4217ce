/*
 * Fills a sheet with one repair order from qxdj and its car, customer and member. build reads the
 * order first and touches the sheet only when there is one, then writes head, line sections and
 * tail downwards, passing on the next free row. The total in the tail exists only after the
 * sections are written.
 */
#include "QXwxwtd.h"

#include "Database.h"
#include "DialogService.h"
#include "LineProduct.h"
#include "Recordset.h"
#include "RepairToolsClasses.h"
#include "SlipFormats.h"
#include "SlipSections.h"
#include "SlipSheet.h"
#include "SqlCommand.h"
#include "UiHelper.h"

REPAIRTOOLS_CLASS(QXwxwtd);

namespace {

// The head fills the sheet down to its spacer row 6, so the sections begin at 7 and both must
// change together.
constexpr int CommissionFirstSection = 7;

} // namespace

QXwxwtd::QXwxwtd(QObject* parent) : SlipTool(parent) {}

bool QXwxwtd::build(Database& db, qint64 id, SlipSheet& sheet)
{
    ::Recordset order =
        db.Command(QStringLiteral("SELECT qxdj.维修单号, qxdj.送修日期, qxdj.公里数, qxdj.维修类型, qxdj.送修人, qxdj.联系电话,"
                                  " pdmcar.车牌号, pdmwldw.公司名称, pdmcar.发动机号, pdmcar.车架号, pdmcar.车名, pdmcar.车型,"
                                  " pdmhy.会员编号"
                                  " FROM qxdj LEFT JOIN pdmcar ON qxdj.车牌ID = pdmcar.ID"
                                  " LEFT JOIN pdmwldw ON qxdj.客户ID = pdmwldw.往来ID"
                                  " LEFT JOIN pdmhy ON qxdj.会员ID = pdmhy.会员ID"
                                  " WHERE qxdj.单据ID = :id"))
            .bind(QStringLiteral(":id"), id)
            .Recordset();
    // A failed read has to be caught before the test for an empty result, or it would be reported
    // as a missing record.
    if (!db.Errors().Description().isEmpty()) {
        DialogService::MsgBox(db.Errors().Description());
        return false;
    }
    if (!order.isValid() || order.Eof()) {
        DialogService::MsgBox(QStringLiteral("找不到记录") + QString::number(id));
        return false;
    }
    setColumnWidths(sheet);
    writeHead(sheet, order);

    // The expression that gives the printed code also sorts the lines. Lines with the same code
    // have no fixed order among themselves.
    SlipSections sections(db,
                          id,
                          QStringLiteral("SELECT ") + LineProduct::codeColumn() + QStringLiteral(" AS 物品编码, pdmcpml.物品名称, pdmcpml.规格, pdmcpml.库存单位,"
                                         " qxdjmx.数量, qxdjmx.单价, qxdjmx.金额"
                                         " FROM qxdjmx LEFT JOIN pdmcpml ON qxdjmx.产品ID = pdmcpml.产品ID"
                                         " WHERE qxdjmx.单据ID = :id AND qxdjmx.类型 = %1 ORDER BY ")
                              + LineProduct::codeColumn(),
                          {SlipFormats::SlipFont, SlipFormats::SlipFont, SlipFormats::SlipFont});
    // With 2, 1 and 0 lines the sections end at 13, 18 and 22, and 22 is the row of the grand
    // total.
    const int row = sections.write(sheet, CommissionFirstSection);
    if (row == 0)
        return false;
    writeTail(sheet, row, sections.total());
    return true;
}

void QXwxwtd::writeHead(SlipSheet& sheet, const ::Recordset& order) const
{
    using namespace SlipFormats;
    auto field = [&order](const char* name) { return SlipText::field(order.Fields(QString::fromUtf8(name))); };

    writeHeading(sheet);

    writeCaptionPairs(sheet, 3, 5, {
        {3, ColA, "维修单号：", field("维修单号")},
        {3, ColC, "车牌号码：", field("车牌号")},
        {3, ColE, "车主姓名：", field("公司名称")},
        {3, ColG, "送修日期：", SlipText::date(order.Fields(QStringLiteral("送修日期")))},
        {4, ColA, "发动机号：", field("发动机号")},
        {4, ColC, "车 架 号：", field("车架号")},
        {4, ColE, "行程里程：", field("公里数")},
        {4, ColG, "维修类型：", field("维修类型")},
        {5, ColA, "送 修 人：", field("送修人")},
        {5, ColC, "联系电话：", field("联系电话")},
        {5, ColE, "打印日期：", SlipText::printedAt()},
    });
    // Row 5 has three pairs where the rows above have four, so G is free and F can be widened over
    // it.
    sheet.merge(ColF, 5, ColG, 5);
    sheet.setRowHeight(6, 15);
}

void QXwxwtd::writeTail(SlipSheet& sheet, int row, const Money& total) const
{
    using namespace SlipFormats;
    sheet.setRowHeight(row, 21);
    // Words, padding and figure are one text in a single merged cell; the 39 spaces set the figure
    // apart, so its position shifts with the length of the words.
    sheet.write(ColA, row,
                QStringLiteral("总计金额（大写）：") + UiHelper::AmountInWords(total) + QString(39, u' ')
                    + QStringLiteral("合计： ") + total.text(),
                grandTotal());
    sheet.merge(ColA, row, ColH, row);

    // Four rows stay free for signing: a total in row 22 puts the signature in 27.
    const int signatureRow = row + 5;
    writeClosing(sheet, signatureRow, QStringLiteral("本人确认：") + QString(53, u' ') + QStringLiteral("服务顾问签字： "));
}

#include "moc_QXwxwtd.cpp"
