/*
 * Puts together the description of a printed repair order and hands it, with the document's id and
 * a file name, to writeDocumentPrintFile. The description is data: captions paired with column
 * expressions, SQL join fragments, line tables, columns to sum and signature captions. Its parts
 * come from the RepairPrint functions, some of which take a table name or a family so that they
 * also fit documents kept in other tables. The parts depend on each other by name: the column
 * expressions use tables that the join fragments bring in, and the shown fields repeat the
 * captions of the header fields.
 */
#include "QxPrint.h"

#include "LineProduct.h"
#include "QxLines.h"

namespace {

using Shown = PrintValueKind;
using HeaderField = DocumentPrintLayout::HeaderField;

// Built at the first call and then shared by every print, so nothing in it may depend on the
// document being printed. The values are matched by position, and the first four are all strings:
// a swapped pair would still compile.
const DocumentPrintLayout& repairOrder()
{
    static const DocumentPrintLayout layout{
        QStringLiteral("qxdj"),
        RepairPrint::headerJoins(QStringLiteral("qxdj")),
        QStringLiteral("qxdjmx"),
        RepairPrint::lineJoins(QStringLiteral("qxdjmx")),
        RepairPrint::documentFields(QStringLiteral("qxdj")),
        RepairPrint::lineTables(),
        RepairPrint::summedColumns(),
        QStringLiteral("维修单"),
        RepairPrint::shownFields({}),
        {"合计=费用合计"},
        RepairPrint::signatures(),
        QStringLiteral("维修单号"),
        RepairPrint::lineOrder(QxLines::RepairOrder)};
    return layout;
}

} // namespace

namespace RepairPrint {

// Caption and column differ in places: 行驶里程 prints the document's own 公里数, the reading taken with
// the order, and not pdmcar.行驶里程, which later orders move on.
QList<HeaderField> documentFields(const QString& t)
{
    // Qualifies each column, "公里数" with table "qxdj" giving "qxdj.公里数", so that a column name also
    // found in a joined table stays unambiguous.
    auto column = [&t](const char* name) { return t + QLatin1Char('.') + QString::fromUtf8(name); };
    return vehicleFields()
           + QList<HeaderField>{{QStringLiteral("维修单号"), column("维修单号")},
                                {QStringLiteral("送修日期"), column("送修日期"), nullptr, Shown::Date},
                                {QStringLiteral("行驶里程"), column("公里数")},
                                {QStringLiteral("维修类型"), column("维修类型")},
                                {QStringLiteral("送修人"), column("送修人")},
                                {QStringLiteral("联系电话"), column("联系电话")},
                                {QStringLiteral("单据性质"), column("性质")},
                                {QStringLiteral("备注"), column("备注")},
                                {QStringLiteral("合计"), column("费用合计"), nullptr, Shown::Amount},
                                {QStringLiteral("制单日期"), column("制单日期"), nullptr, Shown::Date},
                                {QStringLiteral("制单人"), column("制单人")},
                                {QStringLiteral("审核日期"), column("审核日期"), nullptr, Shown::Date},
                                {QStringLiteral("审核人"), column("审核人")}};
}

// Each name must match a caption from documentFields or vehicleFields. 合计 is left out here; the
// repair order's layout lists it separately as "合计=费用合计".
QStringList shownFields(const QHash<QString, QString>& captions)
{
    QStringList shown;
    for (const char* name : {"维修单号", "送修日期", "维修类型", "车牌号码", "车型", "车名", "车主姓名", "送修人", "联系电话",
                             "车架号", "发动机号", "行驶里程", "颜色", "变速箱号", "行驶证号", "单据性质", "制单人", "制单日期",
                             "审核人", "审核日期", "备注"}) {
        const QString field = QString::fromUtf8(name);
        const QString caption = captions.value(field);
        // Without a caption, or with an empty one, the field goes by its own name; 送修日期 with the
        // caption 日期 becomes "送修日期=日期". A key of captions that is not in the list above has no
        // effect.
        shown << (caption.isEmpty() ? field : field + QLatin1Char('=') + caption);
    }
    return shown;
}

// The table names are fixed, so these fields work only in a query that carries headerJoins.
QList<HeaderField> vehicleFields()
{
    return {{QStringLiteral("车牌号码"), QStringLiteral("pdmcar.车牌号")},
            {QStringLiteral("行驶证号"), QStringLiteral("pdmcar.行驶证号")},
            {QStringLiteral("发动机号"), QStringLiteral("pdmcar.发动机号")},
            {QStringLiteral("车架号"), QStringLiteral("pdmcar.车架号")},
            {QStringLiteral("车型"), QStringLiteral("pdmcar.车型")},
            {QStringLiteral("车名"), QStringLiteral("pdmcar.车名")},
            {QStringLiteral("颜色"), QStringLiteral("pdmcar.颜色")},
            {QStringLiteral("变速箱号"), QStringLiteral("pdmcar.变速箱号")},
            {QStringLiteral("车主姓名"), QStringLiteral("pdmwldw.公司名称")}};
}

QString headerJoins(const QString& headerTable)
{
    // Left joins keep the document when its vehicle or customer row is missing. The owner is found
    // by the document's 客户ID, not by the vehicle's 往来ID, so a vehicle that has changed hands still
    // prints the customer of the document.
    return QStringLiteral(" LEFT JOIN pdmcar ON %1.车牌ID = pdmcar.ID LEFT JOIN pdmwldw ON %1.客户ID = pdmwldw.往来ID")
        .arg(headerTable);
}

QString lineJoins(const QString& lineTable)
{
    return LineProduct::join(lineTable);
}

// The same line columns carry other titles per kind (the hours of a repair item, the fee of
// another fee).
const QList<DocumentPrintLayout::LineTable>& lineTables()
{
    // Gives a name to the bare flag that the 折扣% columns pass after Shown::Text. In the tables
    // below, 行号 has no column behind it, and unprefixed columns belong to the line table.
    const bool numeric = true;
    static const QList<DocumentPrintLayout::LineTable> tables{
        {0,
         QStringLiteral("维修项目"),
         {{QStringLiteral("行号"), {}},
          {QStringLiteral("项目编码"), LineProduct::codeColumn()},
          {QStringLiteral("项目名称"), QStringLiteral("pdmcpml.物品名称")},
          {QStringLiteral("工艺"), QStringLiteral("pdmcpml.规格")},
          {QStringLiteral("工时"), QStringLiteral("数量")},
          {QStringLiteral("单价"), QStringLiteral("单价"), Shown::Amount},
          {QStringLiteral("修理费"), QStringLiteral("金额"), Shown::Amount},
          {QStringLiteral("折扣%"), QStringLiteral("折扣率"), Shown::Text, numeric},
          {QStringLiteral("实际金额"), QStringLiteral("实际金额"), Shown::Amount},
          {QStringLiteral("性质"), QStringLiteral("性质")},
          {QStringLiteral("备注"), QStringLiteral("备注")}}},
        {1,
         QStringLiteral("配件"),
         {{QStringLiteral("行号"), {}},
          {QStringLiteral("配件编码"), LineProduct::codeColumn()},
          {QStringLiteral("配件名称"), QStringLiteral("pdmcpml.物品名称")},
          {QStringLiteral("配件规格"), QStringLiteral("pdmcpml.规格")},
          {QStringLiteral("单位"), QStringLiteral("pdmcpml.库存单位")},
          {QStringLiteral("数量"), QStringLiteral("数量")},
          {QStringLiteral("单价"), QStringLiteral("单价"), Shown::Amount},
          {QStringLiteral("金额"), QStringLiteral("金额"), Shown::Amount},
          {QStringLiteral("折扣%"), QStringLiteral("折扣率"), Shown::Text, numeric},
          {QStringLiteral("实收金额"), QStringLiteral("实际金额"), Shown::Amount},
          {QStringLiteral("性质"), QStringLiteral("性质")},
          {QStringLiteral("备注"), QStringLiteral("备注")}}},
        {2,
         QStringLiteral("其它费用"),
         {{QStringLiteral("行号"), {}},
          {QStringLiteral("项目编码"), LineProduct::codeColumn()},
          {QStringLiteral("服务项目"), QStringLiteral("pdmcpml.物品名称")},
          {QStringLiteral("数量"), QStringLiteral("数量")},
          {QStringLiteral("单价"), QStringLiteral("单价"), Shown::Amount},
          {QStringLiteral("费用"), QStringLiteral("金额"), Shown::Amount},
          {QStringLiteral("折扣%"), QStringLiteral("折扣率"), Shown::Text, numeric},
          {QStringLiteral("实收金额"), QStringLiteral("实际金额"), Shown::Amount},
          {QStringLiteral("服务描述"), QStringLiteral("备注")}}},
    };
    return tables;
}

// These are column names, not printed titles: 数量 is titled 工时 among the repair items, and 金额 is
// titled 费用 among the other fees.
const QStringList& summedColumns()
{
    static const QStringList columns{QStringLiteral("数量"), QStringLiteral("金额"), QStringLiteral("实际金额")};
    return columns;
}

QString lineOrder(const QxLines::Family& family)
{
    // The terms are qualified with the family's line table because the lines are read joined to
    // the products.
    return QxLines::orderTerms(QxLines::shownOrder(family), QString::fromUtf8(family.lineTable));
}

const QStringList& signatures()
{
    static const QStringList names{QStringLiteral("客户签字"), QStringLiteral("经办人签字")};
    return names;
}

} // namespace RepairPrint

bool sfSetToPrintFileQx(SystemObject* pcSystem, int plID, const QString& psFileName)
{
    return writeDocumentPrintFile(pcSystem, repairOrder(), plID, psFileName);
}
