/*
 * Holds a print document in memory and converts it to and from JSON. Forms and readPages fill it
 * through the same calls, Page, Field and AddTable, so a loaded file meets the same checks as a
 * document built in code. All pages share the document's cell counter: AddTable raises it, and a
 * page's destructor gives back what its tables counted. Fields and tables sit in ordered lists
 * with a hash from name to position beside them, which keeps the written order and still finds a
 * name quickly.
 */
#include "PrintData.h"

#include "AtomicFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QString formatTag = QStringLiteral("garagedesk-printdata");
constexpr int formatVersion = 1;
const QString layoutKey = QStringLiteral("layout");
}

PrintTable::PrintTable(const QString& name, int columns, int rows)
    : m_name(name), m_columns(columns), m_rows(rows)
{
}

// A table of 0 columns and 5 rows counts 5 cells. The first factor is widened before the
// multiplication, so the product of two large ints does not overflow.
qint64 PrintTable::cellCount(int columns, int rows)
{
    // An empty table still costs a writer and a reader one pass per row or column.
    return qint64(qMax(columns, 1)) * qMax(rows, 1);
}

bool PrintTable::Cell(int column, int row, const QString& text)
{
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
        return false;
    // Cells are keyed row by row: with 4 columns, column 1 of row 2 has the key 2 * 4 + 1 = 9.
    const qint64 at = qint64(row) * m_columns + column;
    // Emptying a cell drops its entry, so it reads the same as a cell that was never set.
    if (text.isEmpty())
        m_cells.remove(at);
    else
        m_cells.insert(at, text);
    return true;
}

QString PrintTable::cell(int column, int row) const
{
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
        return {};
    return m_cells.value(qint64(row) * m_columns + column);
}

// The counter is not owned and must outlive the page, whose destructor still writes to it.
PrintPage::PrintPage(qint64* cells) : m_cells(cells) {}

PrintPage::~PrintPage()
{
    for (const auto& table : m_tables)
        *m_cells -= PrintTable::cellCount(table->columns(), table->rows());
}

void PrintPage::Field(const QString& name, const QString& text)
{
    // One index serves both lists, so a name and its text must be appended together and neither
    // list may be reordered alone.
    const auto found = m_fieldAt.constFind(name);
    if (found != m_fieldAt.constEnd()) {
        m_fieldTexts[*found] = text;
        return;
    }
    m_fieldAt.insert(name, m_fieldNames.size());
    m_fieldNames.append(name);
    m_fieldTexts.append(text);
}

QString PrintPage::field(const QString& name) const
{
    const auto found = m_fieldAt.constFind(name);
    return found != m_fieldAt.constEnd() ? m_fieldTexts.at(*found) : QString();
}

PrintTable* PrintPage::AddTable(const QString& name, int columns, int rows)
{
    if (name.isEmpty() || columns < 0 || rows < 0)
        return nullptr;
    const auto found = m_tableAt.constFind(name);
    // The table about to be replaced is credited first. With 999,990 cells in use, swapping a
    // 10-cell table for one of 20 gives exactly 1,000,000 and is accepted.
    const qint64 replaced = found == m_tableAt.constEnd()
                                ? 0
                                : PrintTable::cellCount(m_tables[*found]->columns(), m_tables[*found]->rows());
    const qint64 cells = PrintTable::cellCount(columns, rows);
    // Checked before anything changes, so a refused table leaves the old one and the counter as
    // they were.
    if (*m_cells - replaced + cells > PrintData::MaxCells)
        return nullptr;
    *m_cells += cells - replaced;
    auto table = std::make_unique<PrintTable>(name, columns, rows);
    PrintTable* made = table.get();
    // The new table takes the old one's position, so the hash stays right. The old table is
    // destroyed here, and pointers to it held by callers become invalid.
    if (found != m_tableAt.constEnd()) {
        m_tables[*found] = std::move(table);
    } else {
        m_tableAt.insert(name, m_tables.size());
        m_tables.push_back(std::move(table));
    }
    return made;
}

PrintTable* PrintPage::Table(const QString& name) const
{
    const auto found = m_tableAt.constFind(name);
    return found == m_tableAt.constEnd() ? nullptr : m_tables[*found].get();
}

QStringList PrintPage::tableNames() const
{
    QStringList names;
    for (const auto& table : m_tables)
        names.append(table->name());
    return names;
}

PrintData::PrintData() = default;
PrintData::~PrintData() = default;

PrintPage* PrintData::Page(int number)
{
    if (number < 1)
        return nullptr;
    // The lookup inserts an empty slot for a new number, which is filled at once. Pages live on
    // the heap, so pointers to them stay valid while further pages are added.
    auto& page = m_pages[number];
    if (!page)
        page = std::make_unique<PrintPage>(&m_cells);
    return page.get();
}

const PrintPage* PrintData::page(int number) const
{
    const auto found = m_pages.find(number);
    return found == m_pages.end() ? nullptr : found->second.get();
}

// The map is sorted by key, so the numbers come out ascending, whatever order the pages were made
// in.
QList<int> PrintData::pageNumbers() const
{
    QList<int> numbers;
    for (const auto& [number, page] : m_pages)
        numbers.append(number);
    return numbers;
}

bool PrintData::SaveToFile(const QString& path)
{
    QJsonArray pages;
    for (const auto& [number, page] : m_pages) {
        QJsonArray fields;
        // Fields are written as [name, text] pairs in an array, because a QJsonObject sorts its
        // keys and would lose the order.
        for (const QString& name : page->fieldNames())
            fields.append(QJsonArray{name, page->field(name)});
        QJsonArray tables;
        for (const QString& name : page->tableNames()) {
            const PrintTable* table = page->Table(name);
            QJsonArray cells;
            // Empty cells are written too, since a cell's column and row are told only by its
            // place in the arrays.
            for (int row = 0; row < table->rows(); ++row) {
                QJsonArray line;
                for (int column = 0; column < table->columns(); ++column)
                    line.append(table->cell(column, row));
                cells.append(line);
            }
            tables.append(QJsonObject{{QStringLiteral("name"), name},
                                      {QStringLiteral("columns"), table->columns()},
                                      {QStringLiteral("rows"), table->rows()},
                                      {QStringLiteral("cells"), cells}});
        }
        QJsonObject pageObject{{QStringLiteral("number"), number},
                               {QStringLiteral("fields"), fields},
                               {QStringLiteral("tables"), tables}};
        if (!page->layout().isEmpty())
            pageObject.insert(layoutKey, page->layout().toJson());
        pages.append(pageObject);
    }
    const QJsonObject root{{QStringLiteral("format"), formatTag},
                           {QStringLiteral("version"), formatVersion},
                           {QStringLiteral("pages"), pages}};

    if (!AtomicFile::write(path, QJsonDocument(root).toJson(QJsonDocument::Indented), &m_error))
        return false;
    m_error.clear();
    return true;
}

bool PrintData::LoadFromFile(const QString& path)
{
    // Emptied before the file is opened, so each failure below leaves an empty document. The page
    // destructors also bring the cell counter back to 0.
    m_pages.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    const QJsonObject root = document.object();
    if (parseError.error != QJsonParseError::NoError || root.value(QStringLiteral("format")).toString() != formatTag) {
        m_error = QStringLiteral("不是打印数据文件：%1").arg(path);
        return false;
    }
    // Pages read before the limit was hit are still there on failure, hence the second clear.
    if (!readPages(root.value(QStringLiteral("pages")).toArray())) {
        m_pages.clear();
        m_error = QStringLiteral("打印数据文件过大（超过%1个表格单元）：%2").arg(MaxCells).arg(path);
        return false;
    }
    m_error.clear();
    return true;
}

// Reads leniently: a page or table of unusable shape is skipped, and a value of the wrong type
// becomes an empty text or 0. Only the cell limit makes it fail.
bool PrintData::readPages(const QJsonArray& pages)
{
    for (const QJsonValue& pageValue : pages) {
        const QJsonObject pageObject = pageValue.toObject();
        // A missing number reads as 0, for which Page gives null, and the page is skipped.
        PrintPage* page = Page(pageObject.value(QStringLiteral("number")).toInt());
        if (!page)
            continue;
        for (const QJsonValue& field : pageObject.value(QStringLiteral("fields")).toArray()) {
            const QJsonArray pair = field.toArray();
            page->Field(pair.at(0).toString(), pair.at(1).toString());
        }
        for (const QJsonValue& tableValue : pageObject.value(QStringLiteral("tables")).toArray()) {
            const QJsonObject tableObject = tableValue.toObject();
            const QString name = tableObject.value(QStringLiteral("name")).toString();
            const int columns = tableObject.value(QStringLiteral("columns")).toInt();
            const int rows = tableObject.value(QStringLiteral("rows")).toInt();
            PrintTable* table = page->AddTable(name, columns, rows);
            if (!table) {
                // A table of a valid shape refused is one past the document's limit.
                if (!name.isEmpty() && columns >= 0 && rows >= 0)
                    return false;
                continue;
            }
            const QJsonArray cells = tableObject.value(QStringLiteral("cells")).toArray();
            // The table's declared size and the arrays both bound the loops: surplus cells in the
            // file are ignored, and missing ones stay empty.
            for (int row = 0; row < cells.size() && row < table->rows(); ++row) {
                const QJsonArray line = cells.at(row).toArray();
                for (int column = 0; column < line.size() && column < table->columns(); ++column)
                    table->Cell(column, row, line.at(column).toString());
            }
        }
        page->setLayout(PrintDataLayout::fromJson(pageObject.value(layoutKey).toObject()));
    }
    return true;
}
