#include "PrintData.h"

#include "AtomicFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QString formatTag = QStringLiteral("garagedesk-printdata");
constexpr int formatVersion = 1;
// A file claiming a larger table than this is damaged rather than a print.
constexpr qint64 maxCells = 10'000'000;
}

PrintTable::PrintTable(const QString& name, int columns, int rows)
    : m_name(name), m_columns(columns), m_rows(rows)
{
    const qsizetype count = qsizetype(columns) * rows;
    m_cells.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        m_cells.append(QString());
}

bool PrintTable::Cell(int column, int row, const QString& text)
{
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
        return false;
    m_cells[qsizetype(row) * m_columns + column] = text;
    return true;
}

QString PrintTable::cell(int column, int row) const
{
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
        return {};
    return m_cells.at(qsizetype(row) * m_columns + column);
}

void PrintPage::Field(const QString& name, const QString& text)
{
    const qsizetype at = m_fieldNames.indexOf(name);
    if (at >= 0) {
        m_fieldTexts[at] = text;
        return;
    }
    m_fieldNames.append(name);
    m_fieldTexts.append(text);
}

QString PrintPage::field(const QString& name) const
{
    const qsizetype at = m_fieldNames.indexOf(name);
    return at >= 0 ? m_fieldTexts.at(at) : QString();
}

PrintTable* PrintPage::AddTable(const QString& name, int columns, int rows)
{
    if (name.isEmpty() || columns < 0 || rows < 0 || qint64(columns) * rows > maxCells)
        return nullptr;
    auto table = std::make_unique<PrintTable>(name, columns, rows);
    PrintTable* made = table.get();
    for (auto& existing : m_tables) {
        if (existing->name() == name) {
            existing = std::move(table);
            return made;
        }
    }
    m_tables.push_back(std::move(table));
    return made;
}

PrintTable* PrintPage::Table(const QString& name) const
{
    for (const auto& table : m_tables) {
        if (table->name() == name)
            return table.get();
    }
    return nullptr;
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
    auto& page = m_pages[number];
    if (!page)
        page = std::make_unique<PrintPage>();
    return page.get();
}

const PrintPage* PrintData::page(int number) const
{
    const auto found = m_pages.find(number);
    return found == m_pages.end() ? nullptr : found->second.get();
}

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
        for (const QString& name : page->fieldNames())
            fields.append(QJsonArray{name, page->field(name)});
        QJsonArray tables;
        for (const QString& name : page->tableNames()) {
            const PrintTable* table = page->Table(name);
            QJsonArray cells;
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
        pages.append(QJsonObject{{QStringLiteral("number"), number},
                                 {QStringLiteral("fields"), fields},
                                 {QStringLiteral("tables"), tables}});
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
    for (const QJsonValue& pageValue : root.value(QStringLiteral("pages")).toArray()) {
        const QJsonObject pageObject = pageValue.toObject();
        PrintPage* page = Page(pageObject.value(QStringLiteral("number")).toInt());
        if (!page)
            continue;
        for (const QJsonValue& field : pageObject.value(QStringLiteral("fields")).toArray()) {
            const QJsonArray pair = field.toArray();
            page->Field(pair.at(0).toString(), pair.at(1).toString());
        }
        for (const QJsonValue& tableValue : pageObject.value(QStringLiteral("tables")).toArray()) {
            const QJsonObject tableObject = tableValue.toObject();
            PrintTable* table = page->AddTable(tableObject.value(QStringLiteral("name")).toString(),
                                               tableObject.value(QStringLiteral("columns")).toInt(),
                                               tableObject.value(QStringLiteral("rows")).toInt());
            if (!table)
                continue;
            const QJsonArray cells = tableObject.value(QStringLiteral("cells")).toArray();
            for (int row = 0; row < cells.size() && row < table->rows(); ++row) {
                const QJsonArray line = cells.at(row).toArray();
                for (int column = 0; column < line.size() && column < table->columns(); ++column)
                    table->Cell(column, row, line.at(column).toString());
            }
        }
    }
    m_error.clear();
    return true;
}
