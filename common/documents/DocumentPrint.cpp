#include "DocumentPrint.h"

#include "AppInfo.h"
#include "Database.h"
#include "DialogService.h"
#include "Money.h"
#include "PrintData.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "ValueConverter.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QStringList>

namespace {

// The header fields and line columns that are amounts or dates: the values are written as stored,
// the page's layout tells the preview to show them as money or as a date.
using Shown = PrintValueKind;

// A header field: the name the print templates know and the column it shows; a field without a
// column is worked out from the header row.
struct HeaderField
{
    QString name;
    QString column;
    QString (*compute)(const Recordset& header) = nullptr;
    Shown shown = Shown::Text;
};

// A column of a line table: its title and the column it shows, a bare name for a column of the
// line table itself; no column is the line number.
struct LineColumn
{
    QString title;
    QString column;
    Shown shown = Shown::Text;
};

struct LineTable
{
    int kind = 0;
    QList<LineColumn> columns;
};

struct PrintedDocument
{
    QString headerTable;
    QString lineTable;
    QList<HeaderField> fields;
    // The page a customer is handed when the shop keeps no template: its title, the header fields
    // in the order they are read (a field named with a caption after "=" is shown under that
    // caption; "备注" takes a line of its own) and the totals under the lines.
    QString title;
    QStringList shownFields;
    QStringList shownTotals;
};

// The columns whose lines the subtotal fields add up, and the word each field ends in.
const QStringList summedColumns{QStringLiteral("数量"), QStringLiteral("金额"), QStringLiteral("实际金额")};

// The same three tables for every repair document: the same line columns carry other titles per
// kind (the hours of a repair item, the fee of another fee).
const QList<LineTable>& lineTables()
{
    static const QList<LineTable> tables{
        {0,
         {{QStringLiteral("行号"), {}},
          {QStringLiteral("项目编码"), QStringLiteral("pdmcpml.物品编码")},
          {QStringLiteral("项目名称"), QStringLiteral("pdmcpml.物品名称")},
          {QStringLiteral("工艺"), QStringLiteral("pdmcpml.规格")},
          {QStringLiteral("工时"), QStringLiteral("数量")},
          {QStringLiteral("单价"), QStringLiteral("单价"), Shown::Amount},
          {QStringLiteral("修理费"), QStringLiteral("金额"), Shown::Amount},
          {QStringLiteral("折扣%"), QStringLiteral("折扣率")},
          {QStringLiteral("实际金额"), QStringLiteral("实际金额"), Shown::Amount},
          {QStringLiteral("性质"), QStringLiteral("性质")},
          {QStringLiteral("备注"), QStringLiteral("备注")}}},
        {1,
         {{QStringLiteral("行号"), {}},
          {QStringLiteral("配件编码"), QStringLiteral("pdmcpml.物品编码")},
          {QStringLiteral("配件名称"), QStringLiteral("pdmcpml.物品名称")},
          {QStringLiteral("配件规格"), QStringLiteral("pdmcpml.规格")},
          {QStringLiteral("单位"), QStringLiteral("pdmcpml.库存单位")},
          {QStringLiteral("数量"), QStringLiteral("数量")},
          {QStringLiteral("单价"), QStringLiteral("单价"), Shown::Amount},
          {QStringLiteral("金额"), QStringLiteral("金额"), Shown::Amount},
          {QStringLiteral("折扣%"), QStringLiteral("折扣率")},
          {QStringLiteral("实收金额"), QStringLiteral("实际金额"), Shown::Amount},
          {QStringLiteral("性质"), QStringLiteral("性质")},
          {QStringLiteral("备注"), QStringLiteral("备注")}}},
        {2,
         {{QStringLiteral("行号"), {}},
          {QStringLiteral("项目编码"), QStringLiteral("pdmcpml.物品编码")},
          {QStringLiteral("服务项目"), QStringLiteral("pdmcpml.物品名称")},
          {QStringLiteral("数量"), QStringLiteral("数量")},
          {QStringLiteral("单价"), QStringLiteral("单价"), Shown::Amount},
          {QStringLiteral("费用"), QStringLiteral("金额"), Shown::Amount},
          {QStringLiteral("折扣%"), QStringLiteral("折扣率")},
          {QStringLiteral("实收金额"), QStringLiteral("实际金额"), Shown::Amount},
          {QStringLiteral("服务描述"), QStringLiteral("备注")}}},
    };
    return tables;
}

// The vehicle and its owner head every repair document's print.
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

// An amount as the page prints it: the number its text starts with.
Money amountOf(const Recordset& row, const QString& column)
{
    return Money::leadingNumber(ValueConverter::ToText(row.Fields(column)));
}

QString amountOwed(const Recordset& header)
{
    const Money owed = amountOf(header, QStringLiteral("费用合计")) - amountOf(header, QStringLiteral("收款合计"))
                       - amountOf(header, QStringLiteral("扣款合计"));
    return owed.text(2);
}

const PrintedDocument& repairOrder()
{
    static const PrintedDocument document{
        QStringLiteral("qxdj"),
        QStringLiteral("qxdjmx"),
        vehicleFields()
            + QList<HeaderField>{{QStringLiteral("维修单号"), QStringLiteral("qxdj.维修单号")},
                                 {QStringLiteral("送修日期"), QStringLiteral("qxdj.送修日期"), nullptr, Shown::Date},
                                 {QStringLiteral("行驶里程"), QStringLiteral("qxdj.公里数")},
                                 {QStringLiteral("维修类型"), QStringLiteral("qxdj.维修类型")},
                                 {QStringLiteral("送修人"), QStringLiteral("qxdj.送修人")},
                                 {QStringLiteral("联系电话"), QStringLiteral("qxdj.联系电话")},
                                 {QStringLiteral("单据性质"), QStringLiteral("qxdj.性质")},
                                 {QStringLiteral("备注"), QStringLiteral("qxdj.备注")},
                                 {QStringLiteral("合计"), QStringLiteral("qxdj.费用合计"), nullptr, Shown::Amount},
                                 {QStringLiteral("制单日期"), QStringLiteral("qxdj.制单日期"), nullptr, Shown::Date},
                                 {QStringLiteral("制单人"), QStringLiteral("qxdj.制单人")},
                                 {QStringLiteral("审核日期"), QStringLiteral("qxdj.审核日期"), nullptr, Shown::Date},
                                 {QStringLiteral("审核人"), QStringLiteral("qxdj.审核人")}},
        QStringLiteral("维修单"),
        {"维修单号", "送修日期", "维修类型", "车牌号码", "车型", "车名", "车主姓名", "送修人", "联系电话", "车架号",
         "发动机号", "行驶里程", "颜色", "变速箱号", "行驶证号", "单据性质", "制单人", "制单日期", "审核人", "审核日期",
         "备注"},
        {"合计=费用合计"}};
    return document;
}

const PrintedDocument& settlement()
{
    static const PrintedDocument document{
        QStringLiteral("qxjs"),
        QStringLiteral("qxjsmx"),
        vehicleFields()
            + QList<HeaderField>{{QStringLiteral("结算单号"), QStringLiteral("qxjs.结算单号")},
                                 {QStringLiteral("结算日期"), QStringLiteral("qxjs.结算日期"), nullptr, Shown::Date},
                                 {QStringLiteral("项目费用"), QStringLiteral("qxjs.项目费用"), nullptr, Shown::Amount},
                                 {QStringLiteral("配件费用"), QStringLiteral("qxjs.配件费用"), nullptr, Shown::Amount},
                                 {QStringLiteral("其它费用"), QStringLiteral("qxjs.其它费用"), nullptr, Shown::Amount},
                                 {QStringLiteral("管理费用"), QStringLiteral("qxjs.管理费用"), nullptr, Shown::Amount},
                                 {QStringLiteral("费用合计"), QStringLiteral("qxjs.费用合计"), nullptr, Shown::Amount},
                                 {QStringLiteral("实收金额"), QStringLiteral("qxjs.收款合计"), nullptr, Shown::Amount},
                                 {QStringLiteral("优惠金额"), QStringLiteral("qxjs.扣款合计"), nullptr, Shown::Amount},
                                 {QStringLiteral("欠收金额"), {}, &amountOwed, Shown::Amount},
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
        QStringLiteral("结算单"),
        {"结算单号", "结算日期", "维修单号", "车牌号码", "车型", "车名", "车主姓名", "送修人", "联系电话", "车架号",
         "发动机号", "行驶里程", "送修日期", "维修类型", "单据性质", "颜色", "变速箱号", "行驶证号", "制单人", "制单日期",
         "审核人", "审核日期", "备注"},
        {"项目费用", "配件费用", "其它费用", "管理费用", "费用合计", "实收金额", "优惠金额", "欠收金额"}};
    return document;
}

// The shop as it heads every page: its name, address and telephone from the settings.
const QList<PrintLayoutItem>& letterhead()
{
    static const QList<PrintLayoutItem> items{{QStringLiteral("单位名称"), {}},
                                              {QStringLiteral("单位地址"), QStringLiteral("地址")},
                                              {QStringLiteral("单位电话"), QStringLiteral("电话")}};
    return items;
}

const QStringList& shopSettingKeys()
{
    static const QStringList keys{QStringLiteral("companyname"), QStringLiteral("companyaddress"),
                                  QStringLiteral("companyphone")};
    return keys;
}

// "合计=费用合计": the field 合计 under the caption 费用合计; a bare name is its own caption.
PrintLayoutItem shownItem(const QString& entry, const PrintedDocument& document)
{
    const qsizetype equals = entry.indexOf(QLatin1Char('='));
    const QString field = equals < 0 ? entry : entry.left(equals);
    Shown shown = Shown::Text;
    for (const HeaderField& header : document.fields) {
        if (header.name == field)
            shown = header.shown;
    }
    return {field, equals < 0 ? entry : entry.mid(equals + 1), field == QStringLiteral("备注"), shown};
}

QString tableName(const LineTable& table)
{
    return QStringLiteral("jqGrid_%1").arg(table.kind);
}

PrintDataLayout pageLayout(const PrintedDocument& document)
{
    static const QStringList captions{QStringLiteral("维修项目"), QStringLiteral("配件"), QStringLiteral("其它费用")};
    PrintDataLayout layout;
    layout.title = document.title;
    layout.letterhead = letterhead();
    for (const QString& entry : document.shownFields)
        layout.fields << shownItem(entry, document);
    for (const QString& entry : document.shownTotals)
        layout.totals << shownItem(entry, document);
    for (const LineTable& table : lineTables()) {
        PrintLayoutTable shown{tableName(table), captions.value(table.kind), {}, {}, {}};
        for (int c = 0; c < table.columns.size(); ++c) {
            const LineColumn& column = table.columns[c];
            const qsizetype summed = summedColumns.indexOf(column.column);
            if (column.shown == Shown::Amount)
                shown.amountColumns << c;
            else if (column.column.isEmpty() || summed >= 0 || column.column == QStringLiteral("折扣率"))
                shown.numericColumns << c;
            if (summed >= 0)
                shown.totals << PrintLayoutItem{tableName(table) + column.column + QStringLiteral("小计"), column.title,
                                                false, column.shown};
        }
        layout.tables << shown;
    }
    layout.signatures = QStringList{QStringLiteral("客户签字"), QStringLiteral("经办人签字")};
    return layout;
}

// Fills the page; false with the reason in *error. The header's columns are read in the order of
// its fields; a computed field reads by name columns that other fields print.
class PrintWriter
{
public:
    PrintWriter(SystemObject& system, Database& db, const PrintedDocument& document)
        : m_system(system), m_db(db), m_document(document)
    {
    }

    bool write(int id, PrintPage* page, QString* error)
    {
        QStringList columns;
        for (const HeaderField& field : m_document.fields) {
            if (!field.column.isEmpty())
                columns << field.column;
        }
        Recordset header = m_db.Command(QStringLiteral("SELECT %1 FROM %2 LEFT JOIN pdmcar ON %2.车牌ID = pdmcar.ID"
                                                       " LEFT JOIN pdmwldw ON %2.客户ID = pdmwldw.往来ID"
                                                       " WHERE %2.单据ID = :id")
                                            .arg(columns.join(QStringLiteral(", ")), m_document.headerTable))
                               .bind(QStringLiteral(":id"), id)
                               .Recordset();
        if (!header.isValid())
            return failure(error);
        if (header.IsEmpty())
            return true;
        const QList<PrintLayoutItem>& shop = letterhead();
        for (int i = 0; i < shop.size(); ++i)
            page->Field(shop[i].field, m_system.Setting(shopSettingKeys().at(i), QStringLiteral("system")).Value().trimmed());
        int column = 0;
        for (const HeaderField& field : m_document.fields)
            page->Field(field.name, field.compute ? field.compute(header) : ValueConverter::ToText(header.Fields(column++)));
        for (const LineTable& table : lineTables()) {
            if (!writeLines(id, table, page, error))
                return false;
        }
        page->setLayout(pageLayout(m_document));
        return true;
    }

private:
    bool writeLines(int id, const LineTable& table, PrintPage* page, QString* error)
    {
        const QString lines = m_document.lineTable;
        QStringList columns;
        for (const LineColumn& column : table.columns) {
            if (!column.column.isEmpty())
                columns << (column.column.contains(QLatin1Char('.')) ? column.column : lines + QLatin1Char('.') + column.column);
        }
        Recordset rows = m_db.Command(QStringLiteral("SELECT %1 FROM %2 LEFT JOIN pdmcpml ON %2.产品ID = pdmcpml.产品ID"
                                                     " WHERE %2.单据ID = :id AND %2.类型 = :kind ORDER BY %2.单据明细ID")
                                          .arg(columns.join(QStringLiteral(", ")), lines))
                             .bind(QStringLiteral(":id"), id)
                             .bind(QStringLiteral(":kind"), table.kind)
                             .Recordset();
        if (!rows.isValid())
            return failure(error);
        const QString name = tableName(table);
        PrintTable* printed = page->AddTable(name, int(table.columns.size()), rows.RecordCount() + 1);
        if (!printed) {
            *error = QStringLiteral("打印数据表%1无法建立").arg(name);
            return false;
        }
        for (int c = 0; c < table.columns.size(); ++c)
            printed->Cell(c, 0, table.columns[c].title);
        QList<Money> sums(summedColumns.size());
        int line = 0;
        for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
            ++line;
            int field = 0;
            for (int c = 0; c < table.columns.size(); ++c) {
                const LineColumn& column = table.columns[c];
                if (column.column.isEmpty()) {
                    printed->Cell(c, line, QString::number(line));
                    continue;
                }
                const QString text = ValueConverter::ToText(rows.Fields(field++));
                printed->Cell(c, line, text);
                const qsizetype summed = summedColumns.indexOf(column.column);
                if (summed >= 0)
                    sums[summed] += Money::leadingNumber(text);
            }
        }
        for (int s = 0; s < summedColumns.size(); ++s)
            page->Field(name + summedColumns[s] + QStringLiteral("小计"), sums[s].text());
        return true;
    }

    bool failure(QString* error) const
    {
        *error = m_db.Errors().Description();
        return false;
    }

    SystemObject& m_system;
    Database& m_db;
    const PrintedDocument& m_document;
};

bool writePrintFile(SystemObject* system, const PrintedDocument& document, int id, const QString& fileName)
{
    QString error;
    Database* db = system ? system->Database() : nullptr;
    if (!db) {
        error = QStringLiteral("没有数据库连接");
    } else {
        PrintData data;
        if (PrintWriter(*system, *db, document).write(id, data.Page(1), &error) && data.SaveToFile(fileName))
            return true;
        if (error.isEmpty())
            error = data.errorString();
    }
    DialogService::MsgBox(QStringLiteral("sfSetToPrintFile:") + error, DialogService::OKOnly);
    return false;
}

} // namespace

bool documentPrintFile(const SystemObject* system, int progId, QString* path, QString* error)
{
    const QString programFolder = system && system->AppInfo() ? system->AppInfo()->AppPath() : QString();
    const QString folder = programFolder + QStringLiteral("/temp/selfPrint");
    path->clear();
    // Only the last level: the temp folder belongs to the installation.
    if (programFolder.isEmpty()
        || !(QFileInfo(folder).isDir() || QDir(programFolder + QStringLiteral("/temp")).mkdir(QStringLiteral("selfPrint")))) {
        if (error)
            *error = QStringLiteral("无法建立打印数据文件夹%1").arg(folder);
        return false;
    }
    *path = folder + QStringLiteral("/n%1.txt").arg(progId);
    return true;
}

bool sfSetToPrintFileQx(SystemObject* pcSystem, int plID, const QString& psFileName)
{
    return writePrintFile(pcSystem, repairOrder(), plID, psFileName);
}

bool sfSetToPrintFileJs(SystemObject* pcSystem, int plID, const QString& psFileName)
{
    return writePrintFile(pcSystem, settlement(), plID, psFileName);
}
