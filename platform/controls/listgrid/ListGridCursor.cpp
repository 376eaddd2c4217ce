/*
 * Keeps the cursor and the far corner of the selection, and tells the grid when they move. Clicks
 * and code go through moveCursor, where a BeforeRowColChange handler can refuse, and then usually
 * through setRange, which raises SelChange. In list-box mode the selection lives in the model as
 * row flags, which clicks and drags rewrite through markOnly or setMarked. The methods that follow
 * row changes set the fields directly and finish in clamp, so the model must already have its new
 * size when they run.
 */
#include "ListGridCursor.h"

#include "ListGridModel.h"
#include "VSFlexGrid.h"

ListGridCursor::ListGridCursor(VSFlexGrid* grid, ListGridModel* model)
    : m_grid(grid)
    , m_model(model)
{
}

void ListGridCursor::setMode(int mode)
{
    if (mode == m_mode)
        return;
    // The old mode decides what happens to the marks: leaving list-box mode clears them, entering
    // it marks the rows from m_row to m_rowSel. A parked cursor or one in the fixed rows marks
    // nothing.
    const bool wasListBox = m_mode == VSFlexGrid::SelectionListBox;
    m_mode = mode;
    // The rows that looked selected stay selected across the switch.
    if (wasListBox)
        clearMarks();
    else if (mode == VSFlexGrid::SelectionListBox && !m_parked && m_row >= m_model->fixedRows())
        markOnly(m_row, m_rowSel);
}

void ListGridCursor::setRow(int row)
{
    // A refused move leaves the range alone too; an accepted one shrinks it to the cursor cell.
    if (moveCursor(row, m_col))
        setRange(m_row, m_col);
}

void ListGridCursor::setCol(int col)
{
    if (moveCursor(m_row, col))
        setRange(m_row, m_col);
}

void ListGridCursor::setRowSel(int row)
{
    setRange(row, m_colSel);
}

void ListGridCursor::setColSel(int col)
{
    setRange(m_rowSel, col);
}

void ListGridCursor::select(int row, int col, int rowSel, int colSel)
{
    // A negative corner stands for the cursor's own row or column, so select(5, 2, -1, -1) selects
    // one cell.
    if (moveCursor(row, col))
        setRange(rowSel < 0 ? row : rowSel, colSel < 0 ? col : colSel);
}

void ListGridCursor::press(int row, int col, Qt::KeyboardModifiers modifiers, bool allowRange)
{
    // With Shift the cursor stays put as the anchor of the range, so no BeforeRowColChange is
    // raised.
    const bool range = allowRange && (modifiers & Qt::ShiftModifier);
    if (m_mode != VSFlexGrid::SelectionListBox) {
        if (range)
            setRange(row, col);
        else if (moveCursor(row, col))
            setRange(row, col);
        return;
    }
    if (range) {
        markOnly(m_row, row);
    } else if (modifiers & Qt::ControlModifier) {
        // The move is asked for first, so that a refusal leaves the marks unchanged.
        if (!moveCursor(row, col))
            return;
        setMarked(row, !isMarked(row));
    } else {
        if (!moveCursor(row, col))
            return;
        markOnly(row, row);
    }
    // SelChange is raised without comparing corners, unlike in setRange: a second Ctrl click on
    // the same row changes its mark but not the corner.
    m_rowSel = row;
    m_colSel = col;
    emit m_grid->SelChange();
}

void ListGridCursor::extend(int row, int col)
{
    if (m_mode != VSFlexGrid::SelectionListBox) {
        setRange(row, col);
        return;
    }
    // Marks cover whole rows, so a drag that stays in its row changes nothing.
    if (row == m_rowSel)
        return;
    markOnly(m_row, row);
    m_rowSel = row;
    m_colSel = col;
    emit m_grid->SelChange();
}

void ListGridCursor::clamp()
{
    const int rows = m_model->rows();
    const int fixed = m_model->fixedRows();
    // Once there are data rows a parked cursor goes to the first of them: with one fixed row and
    // the grid growing from 1 to 5 rows it moves from 0 to 1. A cursor on row 7 would be pulled
    // back to 4.
    if (rows > fixed) {
        if (m_parked || m_row < 0)
            m_row = fixed;
        else if (m_row >= rows)
            m_row = rows - 1;
        m_parked = false;
    } else if (m_parked || m_row >= rows) {
        m_row = rows - 1;
        m_parked = true;
    }
    // The lower bound drops to -1 with the upper one when the grid has no rows, because qBound
    // needs its minimum not to exceed its maximum.
    m_rowSel = m_parked ? m_row : qBound(qMin(0, rows - 1), m_rowSel, rows - 1);
    const int cols = m_model->cols();
    const int firstCol = qMin(m_model->fixedCols(), cols - 1);
    if (m_col < 0 || m_col >= cols)
        m_col = m_col < 0 ? firstCol : cols - 1;
    m_colSel = qBound(qMin(0, cols - 1), m_colSel, cols - 1);
}

void ListGridCursor::follow(const QVector<int>& source)
{
    if (source.isEmpty() || m_parked)
        return;
    int row = -1;
    int rowSel = -1;
    // Both old rows are looked up before either field changes. With source {2, 0, 1} a cursor on
    // row 2 goes to row 0; a row that was dropped keeps its old number and is left to clamp.
    for (int i = 0; i < source.size(); ++i) {
        if (source[i] == m_row && row < 0)
            row = i;
        if (source[i] == m_rowSel && rowSel < 0)
            rowSel = i;
    }
    if (row >= 0)
        m_row = row;
    if (rowSel >= 0)
        m_rowSel = rowSel;
    clamp();
}

void ListGridCursor::rowInserted(int at)
{
    if (!m_parked) {
        // An insertion at the cursor's own row pushes it down as well, so the cursor stays with
        // the same data.
        if (at <= m_row)
            ++m_row;
        if (at <= m_rowSel)
            ++m_rowSel;
    }
    clamp();
}

void ListGridCursor::rowRemoved(int at)
{
    // When the cursor's own row goes, the number stays and the next row takes its place; clamp
    // steps back if it was the last.
    if (at < m_row)
        --m_row;
    if (at < m_rowSel)
        --m_rowSel;
    clamp();
}

int ListGridCursor::selectedRows() const
{
    if (m_mode == VSFlexGrid::SelectionListBox)
        return int(m_model->selectedRows().size());
    if (m_parked || m_row < m_model->fixedRows())
        return 0;
    // The corner may lie above the cursor: from row 7 to row 4 gives 4 rows, and selectedRow(0) is
    // then 4.
    return qAbs(m_rowSel - m_row) + 1;
}

int ListGridCursor::selectedRow(int index) const
{
    if (index < 0 || index >= selectedRows())
        return -1;
    if (m_mode == VSFlexGrid::SelectionListBox)
        return m_model->selectedRows().at(index);
    return qMin(m_row, m_rowSel) + index;
}

bool ListGridCursor::isMarked(int row) const
{
    return m_model->rowFlag(row, ListGridModel::RowSelected);
}

void ListGridCursor::setMarked(int row, bool marked)
{
    m_model->setRowFlag(row, ListGridModel::RowSelected, marked);
}

bool ListGridCursor::isCellSelected(int row, int col) const
{
    if (row < m_model->fixedRows() || col < m_model->fixedCols())
        return false;
    switch (m_mode) {
    case VSFlexGrid::SelectionListBox:
        return isMarked(row);
    case VSFlexGrid::SelectionByRow:
        return !m_parked && row >= qMin(m_row, m_rowSel) && row <= qMax(m_row, m_rowSel);
    case VSFlexGrid::SelectionByColumn:
        return col >= qMin(m_col, m_colSel) && col <= qMax(m_col, m_colSel);
    default:
        // The cursor cell shows its focus frame instead.
        if (m_parked || (row == m_row && col == m_col))
            return false;
        return row >= qMin(m_row, m_rowSel) && row <= qMax(m_row, m_rowSel) && col >= qMin(m_col, m_colSel)
               && col <= qMax(m_col, m_colSel);
    }
}

bool ListGridCursor::moveCursor(int row, int col)
{
    // Staying on the cell counts as success without signals, so the caller can still shrink the
    // range.
    if (row == m_row && col == m_col) {
        m_parked = false;
        return true;
    }
    bool cancel = false;
    emit m_grid->BeforeRowColChange(m_row, m_col, row, col, &cancel);
    if (cancel)
        return false;
    const int oldRow = m_row;
    const int oldCol = m_col;
    m_row = row;
    m_col = col;
    m_parked = false;
    // The fields are set before this signal, so a handler that asks the grid sees the new
    // position; during BeforeRowColChange it still sees the old one.
    emit m_grid->AfterRowColChange(oldRow, oldCol, row, col);
    return true;
}

void ListGridCursor::setRange(int rowSel, int colSel)
{
    if (rowSel == m_rowSel && colSel == m_colSel)
        return;
    m_rowSel = rowSel;
    m_colSel = colSel;
    emit m_grid->SelChange();
}

void ListGridCursor::markOnly(int from, int to)
{
    clearMarks();
    // Clipping to the data rows keeps headings unmarked and leaves an empty loop when there are no
    // data rows.
    const int first = qMax(m_model->fixedRows(), qMin(from, to));
    const int last = qMin(m_model->rows() - 1, qMax(from, to));
    for (int r = first; r <= last; ++r)
        setMarked(r, true);
}

void ListGridCursor::clearMarks()
{
    // Copied because selectedRows returns a reference to a cache, which is refilled on a later
    // call once a flag has changed.
    const QVector<int> marked = m_model->selectedRows();
    for (int r : marked)
        setMarked(r, false);
}
