/*
 * Prints a warranty claim by describing it as data instead of building it in code. One layout
 * object names the header table and its join, the line table and its joins, the header fields,
 * three line groups, the totals, the signature captions and the sort order. The entry point passes
 * that layout with the claim's id and the target file name to writeDocumentPrintFile, which does
 * the work and whose result is returned unchanged. The column expressions rely on the tables
 * joined in the layout, so a column and its join have to change together.
 */
#include "SpPrint.h"

#include "DocumentPrint.h"
#include "LineProduct.h"

namespace {

using Shown = PrintValueKind;
using Column = DocumentPrintLayout::LineColumn;

// The same columns under each kind's caption: a claim line shows where it was settled.
QList<Column> lineColumns(const char* code, const char* name)
{
    // Names the bare flag in the list below: the quantity is shown as plain text and yet marked
    // numeric, unlike price and amount, which are shown as amounts.
    const bool numeric = true;
    // Only the two captions passed in vary; they arrive as plain char pointers, hence fromUtf8
    // where the fixed captions use QStringLiteral. The row number has no column expression because
    // no table supplies it.
    return {{QStringLiteral("行号"), {}},
            {QStringLiteral("维修单号"), QStringLiteral("qxjs.维修单号")},
            {QStringLiteral("车牌号"), QStringLiteral("pdmcar.车牌号")},
            {QString::fromUtf8(code), LineProduct::codeColumn()},
            {QString::fromUtf8(name), QStringLiteral("pdmcpml.物品名称")},
            {QStringLiteral("规格"), QStringLiteral("pdmcpml.规格")},
            {QStringLiteral("单位"), QStringLiteral("pdmcpml.库存单位")},
            {QStringLiteral("数量"), QStringLiteral("数量"), Shown::Text, numeric},
            {QStringLiteral("单价"), QStringLiteral("单价"), Shown::Amount},
            {QStringLiteral("金额"), QStringLiteral("金额"), Shown::Amount},
            {QStringLiteral("性质"), QStringLiteral("性质")},
            {QStringLiteral("备注"), QStringLiteral("备注")}};
}

const DocumentPrintLayout& claim()
{
    // Built on the first call and shared by later ones, so nothing specific to one claim may go in
    // here. The line joins run from the claim line through 前置单据ID to the settlement line, then to
    // its settlement and the vehicle; ClaimLineOrder sorts by qxjs.维修单号 and so needs them too. As
    // LEFT JOINs they keep a claim line whose settlement line is not found, with repair order and
    // plate empty.
    static const DocumentPrintLayout layout{
        QStringLiteral("qxsp"),
        QStringLiteral(" LEFT JOIN pdmwldw ON qxsp.供应商ID = pdmwldw.往来ID"),
        QStringLiteral("qxspmx"),
        LineProduct::join(QStringLiteral("qxspmx"))
            + QStringLiteral(" LEFT JOIN qxjsmx ON qxspmx.前置单据ID = qxjsmx.单据明细ID"
                             " LEFT JOIN qxjs ON qxjsmx.单据ID = qxjs.单据ID"
                             " LEFT JOIN pdmcar ON qxjs.车牌ID = pdmcar.ID"),
        {{QStringLiteral("单据编号"), QStringLiteral("qxsp.单据编号")},
         {QStringLiteral("单据日期"), QStringLiteral("qxsp.单据日期"), nullptr, Shown::Date},
         {QStringLiteral("供应商"), QStringLiteral("pdmwldw.公司名称")},
         {QStringLiteral("单据性质"), QStringLiteral("qxsp.性质")},
         {QStringLiteral("会计期间"), QStringLiteral("qxsp.会计期间")},
         {QStringLiteral("总金额"), QStringLiteral("qxsp.总金额"), nullptr, Shown::Amount},
         {QStringLiteral("备注"), QStringLiteral("qxsp.备注")},
         {QStringLiteral("制单日期"), QStringLiteral("qxsp.制单日期"), nullptr, Shown::Date},
         {QStringLiteral("制单人"), QStringLiteral("qxsp.制单人")},
         {QStringLiteral("审核日期"), QStringLiteral("qxsp.审核日期"), nullptr, Shown::Date},
         {QStringLiteral("审核人"), QStringLiteral("qxsp.审核人")}},
        {{0, QStringLiteral("维修项目"), lineColumns("项目编码", "项目名称")},
         {1, QStringLiteral("维修配件"), lineColumns("配件编码", "配件名称")},
         {2, QStringLiteral("其它费用"), lineColumns("编码", "服务项目")}},
        {QStringLiteral("数量"), QStringLiteral("金额")},
        QStringLiteral("索赔单"),
        {"单据编号", "单据日期", "供应商", "单据性质", "会计期间", "制单人", "制单日期", "审核人", "审核日期", "备注"},
        {"总金额"},
        {QStringLiteral("供应商签字"), QStringLiteral("经办人签字")},
        QStringLiteral("单据编号"),
        QString::fromUtf8(ClaimLineOrder)};
    return layout;
}

} // namespace

bool sfSetToPrintFileSp(SystemObject* pcSystem, int plID, const QString& psFileName)
{
    return writeDocumentPrintFile(pcSystem, claim(), plID, psFileName);
}
