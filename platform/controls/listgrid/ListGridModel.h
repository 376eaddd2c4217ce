#pragma once

#include "ListGridCells.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

// Everything a list grid holds apart from its look on screen: the texts, the fixed and frozen
// counts, per-column and per-row settings and the cell formats. Row settings travel with their
// rows when rows are sorted, inserted or removed. Cell formats are interned: each distinct
// format is stored once and a formatted row keeps one 16-bit index per column, so that
// colouring every row of a long list stays cheap.
class ListGridModel
{
public:
    enum RowFlag : quint8 {
        RowHidden = 1,
        RowSubtotal = 2,
        RowSelected = 4,
        RowMerge = 8,
    };
    // The group column of a subtotal row that Subtotal made; user-marked rows have none.
    static constexpr qint16 NoGroup = -2;
    static constexpr qint16 GrandTotal = -1;

    struct ColumnInfo
    {
        int width = -1;           // twips; -1 is the default width
        bool hidden = false;
        int alignment = 10;       // general, centred vertically
        int fixedAlignment = -1;  // -1: the fixed rows follow `alignment`
        int dataType = 0;
        QString format;
        QString key;              // the field the column shows, where the form names one
        bool merge = false;
    };

    struct RowInfo
    {
        quint32 formatSlot = 0;  // 0: no cell of the row is formatted
        quint16 height = 0;      // twips; 0 is the default height
        qint16 group = NoGroup;
        quint8 flags = 0;
        quint8 outline = 0;
    };

    struct CellFormat
    {
        enum Has : quint8 { HasBack = 1, HasFore = 2, HasAlignment = 4, HasBold = 8 };
        quint32 back = 0;  // colour numbers: red in the lowest byte
        quint32 fore = 0;
        quint8 has = 0;
        quint8 alignment = 0;
        bool bold = false;
        bool operator==(const CellFormat& o) const
        {
            return has == o.has && back == o.back && fore == o.fore && alignment == o.alignment && bold == o.bold;
        }
    };

    ListGridModel();

    int rows() const { return m_cells.rowCount(); }
    int cols() const { return m_cells.columnCount(); }
    void setRows(int rows);
    void setCols(int cols);
    int fixedRows() const { return m_fixedRows; }
    int fixedCols() const { return m_fixedCols; }
    int frozenCols() const { return m_frozenCols; }
    void setFixedRows(int n) { m_fixedRows = n; }
    void setFixedCols(int n) { m_fixedCols = n; }
    void setFrozenCols(int n) { m_frozenCols = n; }

    QString text(int row, int col) const { return m_cells.text(row, col); }
    bool isEmpty(int row, int col) const { return m_cells.isEmpty(row, col); }
    void setText(int row, int col, QStringView text) { m_cells.setText(row, col, text); }
    // The text as shown: numbers (and dates of date columns) through the column's format; a date
    // kept in its stored form, in a column without one, as the installation shows dates.
    QString displayText(int row, int col) const;
    ListGridCells& cells() { return m_cells; }
    // The text a value keeps in a cell: dates in their stored form yyyy-MM-dd (with the time when
    // it is not midnight), numbers in plain decimal, binary data as nothing.
    static QString textOf(const QVariant& value);
    // Replaces the data rows with records × fields values placed from the first non-fixed column;
    // the grid widens when the fields need more columns.
    void replaceDataRows(int records, int fields, const std::function<QVariant(int record, int field)>& value);
    // Adds records × fields values as rows at the end, the same way.
    void appendDataRows(int records, int fields, const std::function<QVariant(int record, int field)>& value);

    ColumnInfo& column(int col) { return m_columns[col]; }
    const ColumnInfo& column(int col) const { return m_columns[col]; }
    RowInfo& rowInfo(int row) { return m_rows[row]; }
    const RowInfo& rowInfo(int row) const { return m_rows[row]; }
    bool rowFlag(int row, RowFlag flag) const { return m_rows[row].flags & flag; }
    void setRowFlag(int row, RowFlag flag, bool on);
    int hiddenRowCount() const { return m_hiddenRows; }
    // The first row from `from` on that is not hidden and whose text in col starts with prefix
    // (case ignored); -1 when there is none.
    int findPrefix(int col, int from, const QString& prefix) const;
    // Rows that carry the list-box selection mark, top to bottom.
    const QVector<int>& selectedRows() const;

    // The format of a cell; nullptr when it has none.
    const CellFormat* cellFormat(int row, int col) const;
    // Applies change to the format of every cell of the range (inclusive).
    void editFormats(int row1, int col1, int row2, int col2, const std::function<void(CellFormat&)>& change);
    void clearFormats(int row1, int col1, int row2, int col2);

    void insertRows(int at, int count);
    void removeRows(int at, int count);
    // New row i takes old row source[i] with all its settings; -1 makes an empty row. Each old row
    // appears at most once; the ones left out are dropped.
    void reorderRows(const QVector<int>& source);

    // Grows with every change of the row structure or of hidden rows; views rebuild their row
    // maps when it moves.
    quint64 rowsRevision() const { return m_rowsRevision; }
    qsizetype memoryUsage() const;

private:
    quint16 intern(const CellFormat& format);
    QVector<quint16>& formatsOf(int row);
    void freeSlot(quint32 slot);
    void recount();

    ListGridCells m_cells;
    QVector<RowInfo> m_rows;
    QVector<ColumnInfo> m_columns;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    int m_frozenCols = 0;
    int m_hiddenRows = 0;

    QVector<CellFormat> m_palette;  // index 0: no format
    QHash<QByteArray, quint16> m_paletteIndex;
    QVector<QVector<quint16>> m_rowFormats;  // slot 0 unused
    QVector<quint32> m_freeSlots;

    mutable QVector<int> m_selected;
    mutable bool m_selectedDirty = true;
    quint64 m_rowsRevision = 0;
};
