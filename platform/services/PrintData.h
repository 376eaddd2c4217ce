#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

// The data of one print: pages of named text fields and named fixed-size text tables. Forms fill
// it and save it; the print preview loads the file back and lays it out. Everything is text: the
// writers format their values themselves.
//
// The file is a JSON document (UTF-8). Fields and tables keep the order in which they were first
// set, so a preview shows them as the form wrote them.

class PrintTable
{
public:
    PrintTable(const QString& name, int columns, int rows);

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
    QStringList m_cells; // row by row
};

class PrintPage
{
public:
    // Sets the field, replacing the text of a field of the same name in its place.
    void Field(const QString& name, const QString& text);
    QString field(const QString& name) const;
    QStringList fieldNames() const { return m_fieldNames; }

    // Creates the table, replacing one of the same name. Null for a negative size or an empty name.
    PrintTable* AddTable(const QString& name, int columns, int rows);
    // Null when the page holds no table of that name.
    PrintTable* Table(const QString& name) const;
    QStringList tableNames() const;

private:
    QStringList m_fieldNames;
    QStringList m_fieldTexts;
    std::vector<std::unique_ptr<PrintTable>> m_tables;
};

class PrintData
{
public:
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
    std::map<int, std::unique_ptr<PrintPage>> m_pages;
    QString m_error;
};
