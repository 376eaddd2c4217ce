#include "QXwxwtd.h"

#include "Database.h"
#include "DialogService.h"
#include "Recordset.h"
#include "RepairToolsClasses.h"
#include "SlipFormats.h"
#include "SlipSections.h"
#include "SlipSheet.h"
#include "SqlCommand.h"
#include "UiHelper.h"

REPAIRTOOLS_CLASS(QXwxwtd);

namespace {

enum CommissionColumn { CmA = 1, CmB, CmC, CmD, CmE, CmF, CmG, CmH };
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
    if (!db.Errors().Description().isEmpty()) {
        DialogService::MsgBox(db.Errors().Description());
        return false;
    }
    if (!order.isValid() || order.Eof()) {
        DialogService::MsgBox(QStringLiteral("找不到记录") + QString::number(id));
        return false;
    }
    for (int col = CmA; col <= CmH; ++col)
        sheet.setColumnWidth(col, QList<int>{80, 100, 80, 100, 70, 70, 80, 100}.at(col - 1));
    writeHead(sheet, order);

    SlipSections sections(db,
                          id,
                          QStringLiteral("SELECT pdmcpml.物品编码, pdmcpml.物品名称, pdmcpml.规格, pdmcpml.库存单位,"
                                         " qxdjmx.数量, qxdjmx.单价, qxdjmx.金额"
                                         " FROM qxdjmx INNER JOIN pdmcpml ON qxdjmx.产品ID = pdmcpml.产品ID"
                                         " WHERE qxdjmx.单据ID = :id AND qxdjmx.类型 = %1 ORDER BY pdmcpml.物品编码"),
                          {SlipFormats::SlipFont, SlipFormats::SlipFont, SlipFormats::SlipFont});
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

    sheet.setRowHeight(1, 26);
    sheet.write(CmA, 1, companyName(), companyTitle());
    sheet.merge(CmA, 1, CmH, 1);
    sheet.setRowHeight(2, 26);
    sheet.write(CmA, 2, slipTitle(), SlipFormats::slipTitle());
    sheet.merge(CmA, 2, CmH, 2);

    const struct
    {
        int row;
        int col;
        const char* caption;
        QString text;
    } pairs[] = {
        {3, CmA, "维修单号：", field("维修单号")},
        {3, CmC, "车牌号码：", field("车牌号")},
        {3, CmE, "车主姓名：", field("公司名称")},
        {3, CmG, "送修日期：", SlipText::date(order.Fields(QStringLiteral("送修日期")))},
        {4, CmA, "发动机号：", field("发动机号")},
        {4, CmC, "车 架 号：", field("车架号")},
        {4, CmE, "行程里程：", field("公里数")},
        {4, CmG, "维修类型：", field("维修类型")},
        {5, CmA, "送 修 人：", field("送修人")},
        {5, CmC, "联系电话：", field("联系电话")},
        {5, CmE, "打印日期：", SlipText::printedAt()},
    };
    for (int row = 3; row <= 5; ++row)
        sheet.setRowHeight(row, 21);
    for (const auto& pair : pairs) {
        sheet.write(pair.col, pair.row, QString::fromUtf8(pair.caption), label());
        sheet.write(pair.col + 1, pair.row, pair.text, value());
    }
    sheet.merge(CmF, 5, CmG, 5);
    sheet.setRowHeight(6, 15);
}

void QXwxwtd::writeTail(SlipSheet& sheet, int row, const Money& total) const
{
    using namespace SlipFormats;
    sheet.setRowHeight(row, 21);
    sheet.write(CmA, row,
                QStringLiteral("总计金额（大写）：") + UiHelper::AmountInWords(total) + QString(39, u' ')
                    + QStringLiteral("合计： ") + total.text(),
                grandTotal());
    sheet.merge(CmA, row, CmH, row);

    const int signatureRow = row + 5;
    sheet.setRowHeight(signatureRow, 28);
    sheet.write(CmA, signatureRow, QStringLiteral("本人确认：") + QString(53, u' ') + QStringLiteral("服务顾问签字： "),
                signature());
    sheet.merge(CmA, signatureRow, CmH, signatureRow);

    const int footerRow = signatureRow + 1;
    sheet.setRowHeight(footerRow, 21);
    sheet.write(CmA, footerRow,
                QStringLiteral("地址：") + companyAddress() + QString(23, u' ') + QStringLiteral("联系电话： ")
                    + companyPhone(),
                footer());
    sheet.merge(CmA, footerRow, CmH, footerRow);
}
