#pragma once

#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <vector>

#include "Money.h"
#include "RecordsetColumn.h"

// A client-side snapshot of a query's rows: the column names and each column's values in compact
// typed storage. Copies share the rows (cheap) but each copy keeps its own current row.
class Recordset
{
public:
    Recordset() = default;  // invalid: the query failed or never ran
    // A snapshot from given columns and row-major values (cells.size() must be a multiple of names.size()).
    Recordset(const QStringList& names, QVector<QVariant> cells);

    bool isValid() const;
    bool Eof() const;
    bool Bof() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    void Move(int rows);

    int RecordCount() const;
    int AbsolutePosition() const;   // 1-based, 0 when there is no current row
    void setAbsolutePosition(int pos);

    int FieldCount() const;
    QString FieldName(int i) const;
    int fieldIndex(const QString& name) const;   // case-insensitive; -1 when missing
    QVariant Fields(const QString& name) const;  // current row; null QVariant for SQL NULL, a missing field or no row
    QVariant Fields(int index) const;
    QVariant value(int row, int col) const;      // 0-based row
    // An amount: the field of the current row or a cell, read as Money::fromVariant reads it.
    Money money(const QString& name) const { return Money::fromVariant(Fields(name)); }
    Money money(int row, int col) const { return Money::fromVariant(value(row, col)); }

    // "col = 'text'", "col = 12", "col <> x", "col < x", "col > x", "col <= x", "col >= x",
    // "col like 'ab*'". Searches from the current row (after skipping skipRows) towards the end
    // (forward) or the start; stops on the match, or at Eof (forward) / Bof (backward).
    bool Find(const QString& criteria, int skipRows = 0, bool forward = true);

    QVector<QVector<QVariant>> GetRows() const;  // [field][row], from the current row to the end
    // Writes the field of the current row (bytes as they are, text as UTF-8). False for no row, a
    // missing field, a NULL value, an existing file when overwrite is false, or a write error.
    bool SaveFieldToFile(const QString& field, const QString& path, bool overwrite = true) const;
    void Close();
    bool IsEmpty() const;                        // no rows (or not valid)

private:
    friend class RecordsetLoader;
    struct Data
    {
        QStringList names;
        QStringList lowerNames;
        std::vector<RecordsetColumn> columns;
        int rows = 0;
    };
    QVariant cell(int row, int col) const;
    bool matches(int row, int col, const QString& op, const QVariant& wanted) const;
    QSharedPointer<const Data> d;
    int m_pos = 0;  // 0-based current row; -1 = Bof, rows = Eof
};
