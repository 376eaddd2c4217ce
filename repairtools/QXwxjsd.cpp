/*
 * Fills a sheet with one settlement from qxjs and its car, customer and member. build works from
 * the top down, since each part starts at the row where the one before it ended: head, line
 * sections, tail. SlipSections sums the grand total while it writes the lines, so the tail has to
 * come last. When build returns false there is no finished slip.
 */
#include "QXwxjsd.h"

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

REPAIRTOOLS_CLASS(QXwxjsd);

namespace {

// writeHead ends with the spacer row 8, so the first section title goes to row 9; a row added to
// the head moves this number too.
constexpr int SettlementFirstSection = 9;

} // namespace

QXwxjsd::QXwxjsd(QObject* parent) : SlipTool(parent) {}

bool QXwxjsd::build(Database& db, qint64 id, SlipSheet& sheet)
{
    ::Recordset settlement =
        db.Command(QStringLiteral("SELECT qxjs.结算单号, qxjs.结算日期, qxjs.送修日期, qxjs.公里数, qxjs.维修类型,"
                                  " qxjs.送修人, qxjs.联系电话, qxjs.代金券, qxjs.收款合计,"
                                  " pdmcar.车牌号, pdmwldw.公司名称, pdmcar.发动机号, pdmcar.车架号, pdmcar.车名, pdmcar.车型,"
                                  " pdmhy.会员编号"
                                  " FROM qxjs LEFT JOIN pdmcar ON qxjs.车牌ID = pdmcar.ID"
                                  " LEFT JOIN pdmwldw ON qxjs.客户ID = pdmwldw.往来ID"
                                  " LEFT JOIN pdmhy ON qxjs.会员ID = pdmhy.会员ID"
                                  " WHERE qxjs.单据ID = :id"))
            .bind(QStringLiteral(":id"), id)
            .Recordset();
    // Errors are tested before the empty result, since a failed read would otherwise end as
    // silently as a missing settlement.
    if (!db.Errors().Description().isEmpty()) {
        DialogService::MsgBox(db.Errors().Description());
        return false;
    }
    // No settlement: nothing to say and nothing to save.
    if (!settlement.isValid() || settlement.Eof())
        return false;
    setColumnWidths(sheet);
    writeHead(sheet, settlement);

    // The %1 stays open here; SlipSections fills it with the section kind, 0 to 2. The left join
    // keeps a line whose product row is gone, so its amount still counts in the total.
    SlipSections sections(db,
                          id,
                          QStringLiteral("SELECT ") + LineProduct::codeColumn() + QStringLiteral(" AS 物品编码, pdmcpml.物品名称, pdmcpml.规格, pdmcpml.库存单位,"
                                         " qxjsmx.数量, qxjsmx.单价, qxjsmx.金额"
                                         " FROM qxjsmx LEFT JOIN pdmcpml ON qxjsmx.产品ID = pdmcpml.产品ID"
                                         " WHERE qxjsmx.单据ID = :id AND qxjsmx.类型 = %1 ORDER BY qxjsmx.单据明细ID"),
                          {SlipFormats::SlipFont, SlipFormats::NarrowFont, SlipFormats::NarrowFont});
    // Sections with 2, 1 and 0 lines take 6, 5 and 4 rows, so from row 9 this gives 24, the first
    // row of the tail. A result of 0 means that a section's query failed and its message has been
    // shown.
    const int row = sections.write(sheet, SettlementFirstSection);
    if (row == 0)
        return false;
    writeTail(sheet, row, sections.total(), settlement);
    return true;
}

void QXwxjsd::writeHead(SlipSheet& sheet, const ::Recordset& settlement) const
{
    using namespace SlipFormats;
    auto field = [&settlement](const char* name) { return SlipText::field(settlement.Fields(QString::fromUtf8(name))); };
    auto date = [&settlement](const char* name) { return SlipText::date(settlement.Fields(QString::fromUtf8(name))); };

    writeHeading(sheet);

    sheet.setRowHeight(3, 26);
    sheet.write(ColF, 3, QStringLiteral("进厂日期：") + date("送修日期"), label());
    sheet.write(ColG, 3, QString(), label());
    sheet.write(ColH, 3, QString(), label());
    sheet.merge(ColF, 3, ColH, 3);

    writeCaptionPairs(sheet, 4, 7, {
        {4, ColA, "结算单号：", field("结算单号")}, {4, ColD, "送修人：", field("送修人")},
        {4, ColG, "车主姓名：", field("公司名称")}, {5, ColA, "车牌号码：", field("车牌号")},
        {5, ColD, "车 架 号：", field("车架号")},   {5, ColG, "维修类型：", field("维修类型")},
        {6, ColA, "发动机号：", field("发动机号")}, {6, ColD, "行驶里程：", field("公里数")},
        {6, ColG, "车辆车型：", field("车型")},     {7, ColA, "联系电话：", field("联系电话")},
        {7, ColD, "结算日期：", date("结算日期")},  {7, ColG, "打印日期：", SlipText::printedAt()},
    });
    sheet.write(ColC, 7, QString(), label());
    sheet.write(ColF, 7, QString(), label());
    sheet.setRowHeight(8, 15);
}

void QXwxjsd::writeTail(SlipSheet& sheet, int row, const Money& total, const ::Recordset& settlement) const
{
    using namespace SlipFormats;
    SlipFormat upper = grandTotal();
    // This row gives up its bottom border and the next one its top border, so that both read as
    // one box.
    upper.bottom = false;
    sheet.setRowHeight(row, 21);
    sheet.write(ColA, row,
                QStringLiteral("合计费用：") + total.text() + QStringLiteral("    总计大写：")
                    + UiHelper::AmountInWords(total),
                upper);
    sheet.merge(ColA, row, ColH, row);

    SlipFormat lower = grandTotal();
    lower.top = false;
    const int paidRow = row + 1;
    sheet.setRowHeight(paidRow, 21);
    // Both amounts come from the settlement's own row, not from the summed lines, so nothing here
    // makes them agree with the total above.
    sheet.write(ColA, paidRow,
                QStringLiteral("优惠金额：") + Money::fromVariant(settlement.Fields(QStringLiteral("代金券"))).text()
                    + QStringLiteral("    实收金额：")
                    + Money::fromVariant(settlement.Fields(QStringLiteral("收款合计"))).text(),
                lower);
    sheet.merge(ColA, paidRow, ColH, paidRow);

    // The paid row is row + 1, so four rows stay free for signing: with row 24 the signature goes
    // to 30.
    const int signatureRow = row + 6;
    writeClosing(sheet, signatureRow, QStringLiteral("客户签字：") + QString(49, u' ') + QStringLiteral("服务顾问签字： "));
}

#include "moc_QXwxjsd.cpp"
