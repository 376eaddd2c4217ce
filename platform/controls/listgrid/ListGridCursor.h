#pragma once

#include <Qt>
#include <QVector>

class ListGridModel;
class VSFlexGrid;

// The current cell and the selection of a list grid, and how clicks, keys and code move them.
// Row and Col are the cursor; RowSel and ColSel the other corner of the selected range. In
// list-box mode the selection is the set of marked rows instead. Moves of the cursor raise the
// grid's BeforeRowColChange, AfterRowColChange and SelChange; moves that only follow the rows
// (a sort, inserted totals, removed rows) raise nothing.
class ListGridCursor
{
public:
    ListGridCursor(VSFlexGrid* grid, ListGridModel* model);

    int row() const { return m_row; }
    int col() const { return m_col; }
    int rowSel() const { return m_rowSel; }
    int colSel() const { return m_colSel; }
    // True while the grid has no data rows: the cursor waits on the last fixed row.
    bool parked() const { return m_parked; }
    int mode() const { return m_mode; }
    void setMode(int mode);

    // Code: Row, Col, RowSel, ColSel and Select.
    void setRow(int row);
    void setCol(int col);
    void setRowSel(int row);
    void setColSel(int col);
    void select(int row, int col, int rowSel, int colSel);

    // The user: a click (Ctrl and Shift as a list box takes them), a drag or a Shift key.
    void press(int row, int col, Qt::KeyboardModifiers modifiers, bool allowRange);
    void extend(int row, int col);

    // Keeps the cursor inside the grid after its size changed.
    void clamp();
    // After rows were reordered (new row i was old row source[i]).
    void follow(const QVector<int>& source);
    void rowInserted(int at);
    void rowRemoved(int at);

    int selectedRows() const;
    int selectedRow(int index) const;  // -1 when index is out of range
    bool isMarked(int row) const;
    void setMarked(int row, bool marked);
    // Whether the cell is drawn as selected.
    bool isCellSelected(int row, int col) const;

private:
    bool moveCursor(int row, int col);
    void setRange(int rowSel, int colSel);
    void markOnly(int from, int to);
    void clearMarks();

    VSFlexGrid* m_grid;
    ListGridModel* m_model;
    int m_row = 0;
    int m_col = -1;  // the first non-fixed column once the grid has its columns
    int m_rowSel = 0;
    int m_colSel = 0;
    bool m_parked = true;
    int m_mode = 0;
};
