/*
 * Writes a settlement's print file from a fixed layout that names the tables, joins, header
 * fields, line columns and signatures to print. sfSetToPrintFileJs hands this layout and the
 * document id to writeDocumentPrintFile, which does the work. One header field has no column
 * behind it: the amount still owed is worked out from the header record by amountOwed, with the
 * same settlementOwing rule used elsewhere.
 */
#include "JsPrint.h"

#include "Money.h"
#include "QxLines.h"
#include "QxPrint.h"
#include "Recordset.h"
#include "SettlementOwing.h"
#include "ValueConverter.h"

namespace {

using Shown = PrintValueKind;
using HeaderField = DocumentPrintLayout::HeaderField;

// What the settlement still owes, as its form and the lists show it.
QString amountOwed(const Recordset& header)
{
    // The six values are read by their plain column names, so the header record has to carry every
    // one of them. Three are also sources of printed fields (费用合计, 收款合计, 扣款合计); the other three
    // are listed with the 欠收金额 entry.
    SettlementAmounts amounts;
    amounts.total = header.money(QStringLiteral("费用合计"));
    amounts.due = header.money(QStringLiteral("折后费用"));
    amounts.voucher = header.money(QStringLiteral("代金券"));
    amounts.received = header.money(QStringLiteral("收款合计"));
    amounts.allowed = header.money(QStringLiteral("扣款合计"));
    // Only the status "02" counts as audited. Trimming lets a value padded with blanks, such as
    // "02 ", match as well.
    amounts.audited = ValueConverter::ToText(header.Fields(QStringLiteral("smark"))).trimmed() == QLatin1String("02");
    return settlementOwing(amounts).text();
}

// The layout is a function-local static: it is built on the first call, and the returned reference
// stays valid for later prints.
const DocumentPrintLayout& settlement()
{
    // A printed name may differ from its column: 实收金额 shows 收款合计 and 优惠金额 shows 扣款合计. The two name
    // lists further down repeat the printed names, not the columns, so a renamed field has to be
    // changed in both places.
    static const DocumentPrintLayout layout{
        QStringLiteral("qxjs"),
        RepairPrint::headerJoins(QStringLiteral("qxjs")),
        QStringLiteral("qxjsmx"),
        RepairPrint::lineJoins(QStringLiteral("qxjsmx")),
        RepairPrint::vehicleFields()
            + QList<HeaderField>{{QStringLiteral("结算单号"), QStringLiteral("qxjs.结算单号")},
                                 {QStringLiteral("结算日期"), QStringLiteral("qxjs.结算日期"), nullptr, Shown::Date},
                                 {QStringLiteral("项目费用"), QStringLiteral("qxjs.项目费用"), nullptr, Shown::Amount},
                                 {QStringLiteral("配件费用"), QStringLiteral("qxjs.配件费用"), nullptr, Shown::Amount},
                                 {QStringLiteral("其它费用"), QStringLiteral("qxjs.其它费用"), nullptr, Shown::Amount},
                                 {QStringLiteral("管理费用"), QStringLiteral("qxjs.管理费用"), nullptr, Shown::Amount},
                                 {QStringLiteral("费用合计"), QStringLiteral("qxjs.费用合计"), nullptr, Shown::Amount},
                                 {QStringLiteral("实收金额"), QStringLiteral("qxjs.收款合计"), nullptr, Shown::Amount},
                                 {QStringLiteral("优惠金额"), QStringLiteral("qxjs.扣款合计"), nullptr, Shown::Amount},
                                 {QStringLiteral("欠收金额"), {}, &amountOwed, Shown::Amount,
                                  {QStringLiteral("qxjs.折后费用"), QStringLiteral("qxjs.代金券"), QStringLiteral("qxjs.smark")}},
                                 {QStringLiteral("维修单号"), QStringLiteral("qxjs.维修单号")},
                                 {QStringLiteral("送修日期"), QStringLiteral("qxjs.送修日期"), nullptr, Shown::Date},
                                 {QStringLiteral("行驶里程"), QStringLiteral("qxjs.公里数")},
                                 {QStringLiteral("维修类型"), QStringLiteral("qxjs.维修类型")},
                                 {QStringLiteral("送修人"), QStringLiteral("qxjs.送修人")},
                                 {QStringLiteral("联系电话"), QStringLiteral("qxjs.联系电话")},
                                 {QStringLiteral("单据性质"), QStringLiteral("qxjs.性质")},
                                 {QStringLiteral("备注"), QStringLiteral("qxjs.备注")},
                                 {QStringLiteral("制单日期"), QStringLiteral("qxjs.制单日期"), nullptr, Shown::Date},
                                 {QStringLiteral("制单人"), QStringLiteral("qxjs.制单人")},
                                 {QStringLiteral("审核日期"), QStringLiteral("qxjs.审核日期"), nullptr, Shown::Date},
                                 {QStringLiteral("审核人"), QStringLiteral("qxjs.审核人")}},
        RepairPrint::lineTables(),
        RepairPrint::summedColumns(),
        QStringLiteral("结算单"),
        {"结算单号", "结算日期", "维修单号", "车牌号码", "车型", "车名", "车主姓名", "送修人", "联系电话", "车架号",
         "发动机号", "行驶里程", "送修日期", "维修类型", "单据性质", "颜色", "变速箱号", "行驶证号", "制单人", "制单日期",
         "审核人", "审核日期", "备注"},
        {"项目费用", "配件费用", "其它费用", "管理费用", "费用合计", "实收金额", "优惠金额", "欠收金额"},
        RepairPrint::signatures(),
        QStringLiteral("结算单号"),
        RepairPrint::lineOrder(QxLines::Settlement)};
    return layout;
}

} // namespace

// The result of writeDocumentPrintFile is passed on unchanged.
bool sfSetToPrintFileJs(SystemObject* pcSystem, int plID, const QString& psFileName)
{
    return writeDocumentPrintFile(pcSystem, settlement(), plID, psFileName);
}
