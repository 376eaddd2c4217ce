#pragma once

#include "PrintDataLayout.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

class QJsonArray;

// The data of one print: pages of named text fields and named fixed-size text tables. Forms fill
// it and save it; the print preview loads the file back and lays it out. Everything is text: the
// writers format their values themselves.
//
// The file is a JSON document (UTF-8). Fields and tables keep the order in which they were first
// set, so a preview shows them as the form wrote them. A page may carry a layout (PrintDataLayout)
// that tells the preview's built-in layout how a customer should read it; readers that know only
// fields and tables pass over it.
//
// One document holds at most MaxCells table cells over all its pages and tables (a table counts at
// least one row and one column): a file that claims more is damaged rather than a print. Cells take
// memory only once they hold text.

class PrintTable
{
public:
    PrintTable(const QString& name, int columns, int rows);

    // The cells a table of that size counts against a document's limit.
    static qint64 cellCount(int columns, int rows);

    QString name() const { return m_name; }
    int columns() const { return m_columns; }
    int rows() const { return m_rows; }

    // Columns and rows count from 0; row 0 holds the column titles. False (nothing set) outside
    // the table's size.
    bool Cell(int column, int row, const QString& text);
    QString cell(int column, int row) const;

private:
    QString m_name;
    int m_columns;
    int m_rows;
    QHash<qint64, QString> m_cells; // by row * columns + column; only cells that hold text
};

class PrintPage
{
public:
    // *cells counts the cells of every table of the document the page belongs to.
    explicit PrintPage(qint64* cells);
    ~PrintPage();
    PrintPage(const PrintPage&) = delete;
    PrintPage& operator=(const PrintPage&) = delete;

    // Sets the field, replacing the text of a field of the same name in its place.
    void Field(const QString& name, const QString& text);
    QString field(const QString& name) const;
    QStringList fieldNames() const { return m_fieldNames; }

    // Creates the table, replacing one of the same name. Null for a negative size, an empty name, or
    // a size that would take the document past PrintData::MaxCells.
    PrintTable* AddTable(const QString& name, int columns, int rows);
    // Null when the page holds no table of that name.
    PrintTable* Table(const QString& name) const;
    QStringList tableNames() const;

    const PrintDataLayout& layout() const { return m_layout; }
    void setLayout(const PrintDataLayout& layout) { m_layout = layout; }

private:
    qint64* m_cells;
    PrintDataLayout m_layout;
    QStringList m_fieldNames;
    QStringList m_fieldTexts;
    QHash<QString, qsizetype> m_fieldAt;  // a file of many fields loads without searching them all
    std::vector<std::unique_ptr<PrintTable>> m_tables;
    QHash<QString, std::size_t> m_tableAt;
};

class PrintData
{
public:
    static constexpr qint64 MaxCells = 1'000'000;

    PrintData();
    ~PrintData();
    PrintData(const PrintData&) = delete;
    PrintData& operator=(const PrintData&) = delete;

    // The page of that number (from 1), made on first use. Null for a number below 1.
    PrintPage* Page(int number);
    // Null when the document has no page of that number.
    const PrintPage* page(int number) const;
    QList<int> pageNumbers() const;
    bool isEmpty() const { return m_pages.empty(); }

    // Replaces the file only once the whole document is written, so a failed save leaves an
    // earlier print in place. False with errorString() set on failure.
    bool SaveToFile(const QString& path);
    // Replaces this document with the file's; false (document left empty) when the file is
    // missing or not a print-data file.
    bool LoadFromFile(const QString& path);
    QString errorString() const { return m_error; }

private:
    bool readPages(const QJsonArray& pages);

    qint64 m_cells = 0; // before the pages, which give their cells back as they go
    std::map<int, std::unique_ptr<PrintPage>> m_pages;
    QString m_error;
};
