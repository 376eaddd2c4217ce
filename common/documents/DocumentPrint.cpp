/*
 * Builds print-data pages for documents, each with the values and the layout that shows them. One
 * path reads a document from the database: writeDocumentPrintFile has DocPrintWriter fill the
 * first page with shop, header fields, line tables and subtotals, attaches the layout and saves
 * the file. The other path, describeGridPrintPage, completes a page that a form has already filled
 * from its own controls. Both share the letterhead. Fields and tables are tied to the layout by
 * name, and table columns by position, so values and layout have to change together.
 */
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
#include "jqGrid.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QList>
#include <QStringList>

namespace {

using Shown = PrintValueKind;
using HeaderField = DocumentPrintLayout::HeaderField;
using LineColumn = DocumentPrintLayout::LineColumn;
using LineTable = DocumentPrintLayout::LineTable;

// The shop as it heads every page: its name, address and telephone from the settings.
const QList<PrintLayoutItem>& letterhead()
{
    static const QList<PrintLayoutItem> items{{QStringLiteral("单位名称"), {}},
                                              {QStringLiteral("单位地址"), QStringLiteral("地址")},
                                              {QStringLiteral("单位电话"), QStringLiteral("电话")}};
    return items;
}

void writeShop(const SystemObject& system, PrintPage* page)
{
    // Paired by position with the letterhead items, so an item added or moved there needs its key
    // at the same place here.
    static const QStringList keys{QStringLiteral("companyname"), QStringLiteral("companyaddress"),
                                  QStringLiteral("companyphone")};
    const QList<PrintLayoutItem>& shop = letterhead();
    for (int i = 0; i < shop.size(); ++i)
        page->Field(shop[i].field, system.Setting(keys.at(i), QStringLiteral("system")).Value().trimmed());
}

// "合计=费用合计": the field 合计 under the caption 费用合计; a bare name is its own caption.
PrintLayoutItem shownItem(const QString& entry, const DocumentPrintLayout& document)
{
    // Only the first equals sign splits the entry. The field name then looks up how the value is
    // shown among the header fields; a name not declared there, such as a table's subtotal field,
    // stays plain text.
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
    // The one source of the table name: the layout, the printed table and the subtotal fields all
    // build on it, which is how they find each other.
    return QStringLiteral("jqGrid_%1").arg(table.kind);
}

PrintDataLayout pageLayout(const DocumentPrintLayout& document)
{
    PrintDataLayout layout;
    layout.title = document.title;
    layout.letterhead = letterhead();
    for (const QString& entry : document.shownFields)
        layout.fields << shownItem(entry, document);
    for (const QString& entry : document.shownTotals)
        layout.totals << shownItem(entry, document);
    for (const LineTable& table : document.tables) {
        PrintLayoutTable shown{tableName(table), table.caption, {}, {}, {}};
        for (int c = 0; c < table.columns.size(); ++c) {
            const LineColumn& column = table.columns[c];
            // Compared letter for letter, so a joined column has to appear in summedColumns with
            // the same table prefix it has in the line table.
            const qsizetype summed = document.summedColumns.indexOf(column.column);
            // Amount wins over the plain numeric kind, so a column lands in one list at most. The
            // line number, which has no stored column, is aligned right as well.
            if (column.shown == Shown::Amount)
                shown.amountColumns << c;
            else if (column.column.isEmpty() || summed >= 0 || column.numeric)
                shown.numericColumns << c;
            // The name must match the one writeLines gives the subtotal field. Only columns this
            // table prints get a total here.
            if (summed >= 0)
                shown.totals << PrintLayoutItem{tableName(table) + column.column + QStringLiteral("小计"), column.title,
                                                false, column.shown};
        }
        layout.tables << shown;
    }
    layout.signatures = document.signatures;
    if (!document.number.isEmpty())
        layout.number = shownItem(document.number, document);
    return layout;
}

// Fills the page; false with the reason in *error. The header's columns are read in the order of
// its fields; a computed field reads by name columns that other fields print.
class DocPrintWriter
{
public:
    DocPrintWriter(SystemObject& system, Database& db, const DocumentPrintLayout& document)
        : m_system(system), m_db(db), m_document(document)
    {
    }

    bool write(int id, PrintPage* page, QString* error)
    {
        QStringList columns;
        QStringList readOnly;
        // Fields with a column set the order of the SELECT, and the loop below reads them back by
        // a running index. With fields A (column a), B (computed) and C (column c), the query
        // starts with a, c; A reads index 0, B takes none and C reads index 1. A field therefore
        // needs either a column or a compute function, not both: otherwise the fields after it
        // read the wrong column.
        for (const HeaderField& field : m_document.fields) {
            if (!field.column.isEmpty())
                columns << field.column;
            readOnly << field.reads;
        }
        // After the printed columns, which are read in order.
        columns << readOnly;
        Recordset header = m_db.Command(QStringLiteral("SELECT %1 FROM %2%3 WHERE %2.单据ID = :id")
                                            .arg(columns.join(QStringLiteral(", ")), m_document.headerTable,
                                                 m_document.headerJoins))
                               .bind(QStringLiteral(":id"), id)
                               .Recordset();
        if (!header.isValid())
            return failure(error);
        // No such document is not an error: the page stays without shop, fields and layout, and
        // the caller still saves it.
        if (header.IsEmpty())
            return true;
        writeShop(m_system, page);
        int column = 0;
        for (const HeaderField& field : m_document.fields)
            page->Field(field.name, field.compute ? field.compute(header) : ValueConverter::ToText(header.Fields(column++)));
        for (const LineTable& table : m_document.tables) {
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
            // A bare name gets the line table's prefix, so it stays unambiguous when a joined
            // table has a column of the same name.
            if (!column.column.isEmpty())
                columns << (column.column.contains(QLatin1Char('.')) ? column.column : lines + QLatin1Char('.') + column.column);
        }
        const QString order = m_document.lineOrder.isEmpty() ? lines + QStringLiteral(".单据明细ID") : m_document.lineOrder;
        Recordset rows = m_db.Command(QStringLiteral("SELECT %1 FROM %2%3 WHERE %2.单据ID = :id AND %2.类型 = :kind ORDER BY %4")
                                          .arg(columns.join(QStringLiteral(", ")), lines, m_document.lineJoins, order))
                             .bind(QStringLiteral(":id"), id)
                             .bind(QStringLiteral(":kind"), table.kind)
                             .Recordset();
        if (!rows.isValid())
            return failure(error);
        const QString name = tableName(table);
        // One row more than there are lines, because row 0 holds the titles.
        PrintTable* printed = page->AddTable(name, int(table.columns.size()), rows.RecordCount() + 1);
        if (!printed) {
            *error = QStringLiteral("打印数据表%1无法建立").arg(name);
            return false;
        }
        for (int c = 0; c < table.columns.size(); ++c)
            printed->Cell(c, 0, table.columns[c].title);
        const QStringList& summedColumns = m_document.summedColumns;
        // Runs parallel to summedColumns and starts afresh for each table, so subtotals do not
        // carry over from one kind to the next.
        QList<Money> sums(summedColumns.size());
        int line = 0;
        for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
            ++line;
            // Counts only the columns the query read, so it falls behind c after a line-number
            // column. With line number, name and amount, c = 1 reads field 0 and c = 2 reads field
            // 1.
            int field = 0;
            for (int c = 0; c < table.columns.size(); ++c) {
                const LineColumn& column = table.columns[c];
                if (column.column.isEmpty()) {
                    printed->Cell(c, line, QString::number(line));
                    continue;
                }
                const QString text = ValueConverter::ToText(rows.Fields(field++));
                printed->Cell(c, line, text);
                // The sum is taken from the text just put in the cell, so it adds up what is
                // printed. A summed column listed twice in a table would count twice.
                const qsizetype summed = summedColumns.indexOf(column.column);
                if (summed >= 0)
                    sums[summed] += Money::leadingNumber(text);
            }
        }
        // Written for each summed column, even when the table has no lines or does not print that
        // column, so the field exists on the page either way.
        for (int s = 0; s < summedColumns.size(); ++s)
            page->Field(name + summedColumns[s] + QStringLiteral("小计"), sums[s].text());
        return true;
    }

    // Returns false so that a caller can report the database's reason and leave in one statement.
    bool failure(QString* error) const
    {
        *error = m_db.Errors().Description();
        return false;
    }

    // Held by reference: the system, the database and the layout must outlive the writer, which
    // here lasts for a single expression.
    SystemObject& m_system;
    Database& m_db;
    const DocumentPrintLayout& m_document;
};

} // namespace

bool documentPrintFile(const SystemObject* system, int progId, QString* path, QString* error, PrintFolder folder)
{
    const QString programFolder = system && system->AppInfo() ? system->AppInfo()->AppPath() : QString();
    const bool numbered = folder == PrintFolder::TempNumbered;
    // For program 305 the numbered form gives temp/selfPrint/n305.txt and the other
    // selfPrint/305.txt, both under the program folder.
    const QString parent = numbered ? programFolder + QStringLiteral("/temp") : programFolder;
    const QString printFolder = parent + QStringLiteral("/selfPrint");
    path->clear();
    // Only the last level: the folders above it belong to the installation.
    if (programFolder.isEmpty() || !(QFileInfo(printFolder).isDir() || QDir(parent).mkdir(QStringLiteral("selfPrint")))) {
        if (error)
            *error = QStringLiteral("无法建立打印数据文件夹%1").arg(printFolder);
        return false;
    }
    *path = printFolder + (numbered ? QStringLiteral("/n%1.txt") : QStringLiteral("/%1.txt")).arg(progId);
    return true;
}

bool writeDocumentPrintFile(SystemObject* system, const DocumentPrintLayout& document, int id, const QString& fileName)
{
    QString error;
    Database* db = system ? system->Database() : nullptr;
    if (!db) {
        error = QStringLiteral("没有数据库连接");
    } else {
        PrintData data;
        // Saving is reached only after the whole page was written, so a failed query leaves the
        // earlier file untouched.
        if (DocPrintWriter(*system, *db, document).write(id, data.Page(1), &error) && data.SaveToFile(fileName))
            return true;
        // The writer's own reason comes first; when there is none, the failure is told with the
        // reason the print data gives.
        if (error.isEmpty())
            error = data.errorString();
    }
    tellPrintFailure(error);
    return false;
}

void tellPrintFailure(const QString& reason)
{
    DialogService::MsgBox(QStringLiteral("sfSetToPrintFile:") + reason, DialogService::OKOnly);
}

PrintLayoutItem printedBox(const QString& field, PrintValueKind kind)
{
    // Only the caption loses its ordinary and full-width blanks (U+3000). The field keeps them,
    // since it must match the name the form wrote on the page.
    QString caption = field;
    caption.remove(QLatin1Char(' ')).remove(QChar(0x3000));
    return {field, caption, field == QStringLiteral("备注"), kind};
}

QString shownDocumentTitle(const QWidget& form)
{
    // The label is found by its object name; a form without one gives an empty title.
    const auto* title = form.findChild<const QLabel*>(QStringLiteral("lbl_Caption"));
    return title ? title->text().trimmed() : QString();
}

void describeGridPrintPage(const SystemObject& system, PrintPage* page, const jqGrid& grid, const GridPrintLayout& described)
{
    writeShop(system, page);
    const QString name = QStringLiteral("jqGrid");
    // The form has to add its grid table to the page before this call. Without it no column
    // qualifies and the layout gets no table.
    const PrintTable* lines = page->Table(name);
    PrintLayoutTable table{name, described.linesCaption, {}, {}, {}, {}};
    for (int column : described.columns) {
        // The order of the tests matters: the index is checked against the printed table before
        // the grid is asked about it. A column the grid hides, or shows with no width, is left out
        // of the layout, though its cells stay in the print data.
        if (!lines || column < 0 || column >= lines->columns() || grid.ColHidden(column) || grid.ColWidth(column) <= 0)
            continue;
        table.columns << column;
        if (described.amountColumns.contains(column))
            table.amountColumns << column;
        else if (described.numericColumns.contains(column))
            table.numericColumns << column;
    }
    PrintDataLayout layout;
    layout.title = described.title;
    layout.letterhead = letterhead();
    layout.fields = described.fields;
    // The table shows no column when the grid shows none of those named, rather than all of them.
    if (!table.columns.isEmpty())
        layout.tables = {table};
    layout.totals = described.totals;
    layout.signatures = described.signatures;
    layout.number = described.number;
    page->setLayout(layout);
}
