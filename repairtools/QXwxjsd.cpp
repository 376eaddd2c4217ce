#include "QXwxjsd.h"

#include "Database.h"
#include "DialogService.h"
#include "Recordset.h"
#include "RepairToolsClasses.h"
#include "SlipFormats.h"
#include "SlipSections.h"
#include "SlipSheet.h"
#include "SqlCommand.h"
#include "UiHelper.h"

REPAIRTOOLS_CLASS(QXwxjsd);

namespace {

enum SettlementColumn { JsA = 1, JsB, JsC, JsD, JsE, JsF, JsG, JsH };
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
    if (!db.Errors().Description().isEmpty()) {
        DialogService::MsgBox(db.Errors().Description());
        return false;
    }
    // No settlement: nothing to say and nothing to save.
    if (!settlement.isValid() || settlement.Eof())
        return false;
    for (int col = JsA; col <= JsH; ++col)
        sheet.setColumnWidth(col, QList<int>{80, 100, 80, 100, 70, 70, 80, 100}.at(col - 1));
    writeHead(sheet, settlement);

    SlipSections sections(db,
                          id,
                          QStringLiteral("SELECT pdmcpml.物品编码, pdmcpml.物品名称, pdmcpml.规格, pdmcpml.库存单位,"
                                         " qxjsmx.数量, qxjsmx.单价, qxjsmx.金额"
                                         " FROM qxjsmx INNER JOIN pdmcpml ON qxjsmx.产品ID = pdmcpml.产品ID"
                                         " WHERE qxjsmx.单据ID = :id AND qxjsmx.类型 = %1 ORDER BY qxjsmx.单据明细ID"),
                          {SlipFormats::SlipFont, SlipFormats::NarrowFont, SlipFormats::NarrowFont});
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

    sheet.setRowHeight(1, 26);
    sheet.write(JsA, 1, companyName(), companyTitle());
    sheet.merge(JsA, 1, JsH, 1);
    sheet.setRowHeight(2, 26);
    sheet.write(JsA, 2, slipTitle(), SlipFormats::slipTitle());
    sheet.merge(JsA, 2, JsH, 2);

    sheet.setRowHeight(3, 26);
    sheet.write(JsF, 3, QStringLiteral("进厂日期：") + date("送修日期"), label());
    sheet.write(JsG, 3, QString(), label());
    sheet.write(JsH, 3, QString(), label());
    sheet.merge(JsF, 3, JsH, 3);

    const struct
    {
        int row;
        int col;
        const char* caption;
        QString text;
    } pairs[] = {
        {4, JsA, "结算单号：", field("结算单号")}, {4, JsD, "送修人：", field("送修人")},
        {4, JsG, "车主姓名：", field("公司名称")}, {5, JsA, "车牌号码：", field("车牌号")},
        {5, JsD, "车 架 号：", field("车架号")},   {5, JsG, "维修类型：", field("维修类型")},
        {6, JsA, "发动机号：", field("发动机号")}, {6, JsD, "行驶里程：", field("公里数")},
        {6, JsG, "车辆车型：", field("车型")},     {7, JsA, "联系电话：", field("联系电话")},
        {7, JsD, "结算日期：", date("结算日期")},  {7, JsG, "打印日期：", SlipText::printedAt()},
    };
    for (int row = 4; row <= 7; ++row)
        sheet.setRowHeight(row, 21);
    for (const auto& pair : pairs) {
        sheet.write(pair.col, pair.row, QString::fromUtf8(pair.caption), label());
        sheet.write(pair.col + 1, pair.row, pair.text, value());
    }
    sheet.write(JsC, 7, QString(), label());
    sheet.write(JsF, 7, QString(), label());
    sheet.setRowHeight(8, 15);
}

void QXwxjsd::writeTail(SlipSheet& sheet, int row, const Money& total, const ::Recordset& settlement) const
{
    using namespace SlipFormats;
    SlipFormat upper = grandTotal();
    upper.bottom = false;
    sheet.setRowHeight(row, 21);
    sheet.write(JsA, row,
                QStringLiteral("合计费用：") + total.text() + QStringLiteral("    总计大写：")
                    + UiHelper::AmountInWords(total),
                upper);
    sheet.merge(JsA, row, JsH, row);

    SlipFormat lower = grandTotal();
    lower.top = false;
    const int paidRow = row + 1;
    sheet.setRowHeight(paidRow, 21);
    sheet.write(JsA, paidRow,
                QStringLiteral("优惠金额：") + Money::fromVariant(settlement.Fields(QStringLiteral("代金券"))).text()
                    + QStringLiteral("    实收金额：")
                    + Money::fromVariant(settlement.Fields(QStringLiteral("收款合计"))).text(),
                lower);
    sheet.merge(JsA, paidRow, JsH, paidRow);

    const int signatureRow = row + 6;
    sheet.setRowHeight(signatureRow, 28);
    sheet.write(JsA, signatureRow, QStringLiteral("客户签字：") + QString(49, u' ') + QStringLiteral("服务顾问签字： "),
                signature());
    sheet.merge(JsA, signatureRow, JsH, signatureRow);

    const int footerRow = signatureRow + 1;
    sheet.setRowHeight(footerRow, 21);
    sheet.write(JsA, footerRow,
                QStringLiteral("地址：") + companyAddress() + QString(23, u' ') + QStringLiteral("联系电话： ")
                    + companyPhone(),
                footer());
    sheet.merge(JsA, footerRow, JsH, footerRow);
}
