#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

#include "Money.h"

class GridColumnSetup;

// The cells of a jqGrid: one flat vector of small cells (shown text, bound value, a refused-lookup
// mark), no item object per cell. Grid rows count the title row as row 0; the view sees the data
// rows only (view row = grid row - 1) and takes the titles as its header.
class LineGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    struct Cell
    {
        QString text;
        QVariant value;
        bool unmatched = false;  // lookup text that the handler did not find
    };

    explicit LineGridModel(QObject* parent = nullptr);

    int gridRows() const { return m_rows; }
    void setGridRows(int rows);
    int gridCols() const { return m_cols; }
    void setGridCols(int cols);

    // The shown text, with the line number in column 0 of data rows while rowNumbers is on.
    QString text(int row, int col) const;
    QVariant value(int row, int col) const;
    bool unmatched(int row, int col) const;
    // A money cell keeps its amount as its value (its text the plain amount); the shown text is
    // made from it by the column's format. amount reads such a cell, and any other by the number
    // its text starts with.
    Money amount(int row, int col) const;
    void setAmount(int row, int col, Money amount);
    // What the cell shows: an amount, a number or a date through the column's format; a stored
    // date in a column without one as the installation shows dates.
    QString shownText(int row, int col) const;
    void setCell(int row, int col, const QString& text, const QVariant& value, bool unmatched = false);
    void setText(int row, int col, const QString& text);
    // The first cell (in row order) whose lookup text was not found; false when there is none.
    bool firstUnmatched(int* row, int* col) const;
    // The first cell (in column order) outside its column's domain's least and most, filled by
    // code or a copy rather than typed; false when there is none.
    bool firstOutsideDomain(int* row, int* col) const;
    void removeGridRow(int row);

    GridColumnSetup* column(int col) const;
    bool cellEditable(int row, int col) const;  // a data cell of an editable, visible text column
    bool isBoolean(int col) const;

    bool editable() const { return m_editable; }
    void setEditable(bool on);
    bool rowNumbers() const { return m_rowNumbers; }
    void setRowNumbers(bool on);
    // While held, changed cells are gathered and told to the views as one change on release: a
    // grid filled with its drawing off does not have every cell laid out and totalled on its own.
    void setHeld(bool on);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Only the check state of a Boolean cell is set through the model (by the view's check
    // box); it is handed to the grid as checkToggled, which stores it and raises its events.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The text as the column shows it: numbers and dates through the column's format, stored
    // dates of a column without one in the installation's date format.
    QString displayText(int col, const QString& text) const;

signals:
    void checkToggled(int row, int col, bool checked);
    void columnChanged(int col);

private:
    Cell& at(int row, int col) { return m_cells[row * m_cols + col]; }
    const Cell& at(int row, int col) const { return m_cells[row * m_cols + col]; }
    bool inRange(int row, int col) const { return row >= 0 && row < m_rows && col >= 0 && col < m_cols; }
    void cellChanged(int row, int col);

    QVector<Cell> m_cells;
    QList<GridColumnSetup*> m_columns;
    int m_rows = 1;
    int m_cols = 0;
    bool m_editable = true;
    bool m_rowNumbers = true;
    bool m_held = false;
    bool m_titlesChanged = false;  // while held
    int m_changedTop = 0, m_changedBottom = -1;  // grid rows changed while held, when top <= bottom
    int m_changedLeft = 0, m_changedRight = -1;
};
