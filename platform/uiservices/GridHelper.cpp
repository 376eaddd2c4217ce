/*
 * Styles and fills a grid, and searches or filters it by the text of its cells. Searching and
 * filtering first call FetchAll and give up when it fails, since a match may be in a row not read
 * yet. A filter hides rows instead of removing them, and both searches skip hidden rows, so they
 * look only within the filtered result. The last filter is kept with its grid in m_filter and
 * m_filterGrid, with fieldIndex as a grid column, and Filter translates it to the dialog's field
 * positions and back.
 */
#include "GridHelper.h"

#include "DialogService.h"
#include "FilterField.h"
#include "Recordset.h"
#include "UiHelper.h"
#include "VSFlexGrid.h"

#include <QFontMetrics>
#include <QHash>

namespace {
// kStyles fills the members by position, so their order must match its rows.
struct Colours
{
    quint32 back, fore, backSel, foreSel, grid, backFixed, foreFixed;
};

// Colour numbers: red in the lowest byte; a set high bit names a system colour.
const Colours kStyles[] = {
    {0x80000005, 0x80000008, 0x8000000D, 0x8000000E, 0xC0C0C0, 0x8000000F, 0x80000012},  // StandardStyle
    {0xFFFFFF, 0x000000, 0xF0D9C6, 0x000000, 0xE0E0E0, 0xF8F0EB, 0x000000},              // LedgerStyle
};

// WholeNumber is not used, so the filter dialog accepts fractions for every numeric column. Codes
// not listed are compared as text.
FilterField::Type fieldType(int dataType)
{
    switch (dataType) {
    case 2: case 3: case 4: case 5: case 6: case 14: case 20:
        return FilterField::Number;
    case 7:
        return FilterField::Date;
    default:
        return FilterField::Text;
    }
}

QString columnCaption(const VSFlexGrid* grid, int col)
{
    // A column without a heading is named by its number, so column 3 becomes "第3列".
    const QString title = grid->FixedRows() > 0 ? grid->TextMatrix(0, col).trimmed() : QString();
    return title.isEmpty() ? QStringLiteral("第%1列").arg(col) : title;
}

// A negative fieldIndex stands for any column: one matching cell in anyColumn is enough.
bool rowMeets(const VSFlexGrid* grid, int row, const FilterCriterion& criterion, const QList<int>& anyColumn)
{
    if (criterion.fieldIndex >= 0)
        return criterion.matches(grid->TextMatrix(row, criterion.fieldIndex));
    for (int col : anyColumn) {
        if (criterion.matches(grid->TextMatrix(row, col)))
            return true;
    }
    return false;
}
}  // namespace

void GridHelper::PrepareGrid(VSFlexGrid* grid) const
{
    if (!grid)
        return;
    grid->setSelectionMode(VSFlexGrid::SelectionByRow);
    grid->setAllowUserResizing(VSFlexGrid::ResizeColumns);
    grid->setExplorerBar(VSFlexGrid::ExplorerSortShow);
    grid->setRowHeightMin(300);
    ApplyStyle(grid, m_defaultStyle, true);
}

bool GridHelper::ApplyStyle(VSFlexGrid* grid, int style, bool includeFixed, bool* ok) const
{
    // The style is an index into kStyles, and the limit follows the table's size. *ok repeats the
    // return value.
    const bool known = grid && style >= 0 && style < int(std::size(kStyles));
    if (ok)
        *ok = known;
    if (!known)
        return false;
    const Colours& c = kStyles[style];
    grid->setBackColor(c.back);
    grid->setForeColor(c.fore);
    grid->setBackColorSel(c.backSel);
    grid->setForeColorSel(c.foreSel);
    grid->setGridColor(c.grid);
    if (includeFixed) {
        grid->setBackColorFixed(c.backFixed);
        grid->setForeColorFixed(c.foreFixed);
    }
    return true;
}

int GridHelper::LoadRows(VSFlexGrid* grid, const Recordset& rows) const
{
    // An invalid recordset leaves the grid as it is; 0 is also the answer for one without records.
    if (!grid || !rows.isValid())
        return 0;
    Recordset all = rows;  // a copy keeps the caller's current row
    all.MoveFirst();
    grid->LoadArray(all);
    return all.RecordCount();
}

bool GridHelper::ShowRow(VSFlexGrid* grid, int row) const
{
    if (!grid || row < grid->FixedRows() || row >= grid->Rows())
        return false;
    grid->setRow(row);
    // The current column may be a fixed one, so the first movable column is shown instead. In a
    // grid with fixed columns only, the row is still selected but nothing is scrolled.
    const int col = qMax(grid->Col(), grid->FixedCols());
    if (col < grid->Cols())
        grid->ShowCell(row, col);
    return true;
}

QList<int> GridHelper::searchColumns(const VSFlexGrid* grid, int column)
{
    // A column named by the caller is searched even when hidden; any number out of range means all
    // visible columns.
    if (column >= 0 && column < grid->Cols())
        return {column};
    QList<int> cols;
    for (int col = grid->FixedCols(); col < grid->Cols(); ++col) {
        if (!grid->ColHidden(col))
            cols.append(col);
    }
    return cols;
}

bool GridHelper::search(VSFlexGrid* grid, int column, const QString& text, int& position) const
{
    // The text may be in a row the list has not read yet.
    if (!grid->FetchAll())
        return false;
    const QList<int> cols = searchColumns(grid, column);
    // position counts data rows from 1, and smaller values count as 1. With one fixed row, a hit
    // in row 5 sets position to 5 - 1 + 2 = 6, and the next search starts at 1 + 6 - 1 = row 6.
    for (int row = grid->FixedRows() + qMax(1, position) - 1; row < grid->Rows(); ++row) {
        if (grid->RowHidden(row))
            continue;
        for (int col : cols) {
            if (grid->TextMatrix(row, col).contains(text, Qt::CaseInsensitive)) {
                ShowRow(grid, row);
                // ShowRow has scrolled to the current column, which need not be the one holding
                // the match.
                grid->ShowCell(row, col);
                position = row - grid->FixedRows() + 2;
                return true;
            }
        }
    }
    // The search does not wrap round, and position stays unchanged, so repeating it starts from
    // the same row.
    DialogService::MsgBox(QStringLiteral("没有找到“%1”。").arg(text), DialogService::Information,
                          QStringLiteral("查找"));
    return false;
}

bool GridHelper::Find(VSFlexGrid* grid, int column, int mode, QString& text, int& position)
{
    if (!grid)
        return false;
    if (mode == AskForText) {
        // The dialog works on a copy, so cancelling leaves the caller's text alone. position is
        // not reset for a new text; the caller decides where the search begins.
        QString typed = text;
        if (!UiHelper::ShowFindDialog(grid, typed))
            return false;
        text = typed;
    }
    if (text.isEmpty())
        return false;
    return search(grid, column, text, position);
}

bool GridHelper::FindNext(VSFlexGrid* grid, int column, QString& text, int& position)
{
    if (!grid)
        return false;
    if (column >= grid->Cols())
        column = -1;
    if (text.isEmpty())
        return Find(grid, column, AskForText, text, position);
    return search(grid, column, text, position);
}

bool GridHelper::Filter(VSFlexGrid* grid, int column)
{
    if (!grid)
        return false;
    // The dialog's first field stands for every visible column.
    QList<FilterField> fields{{QStringLiteral("(所有列)"), QString(), FilterField::Text}};
    // Runs parallel to fields: columns[i] is the grid column behind dialog field i, and -1 stands
    // for all columns. With column 0 fixed and column 2 hidden, a grid of four columns gives {-1,
    // 1, 3}.
    QList<int> columns{-1};
    for (int col = grid->FixedCols(); col < grid->Cols(); ++col) {
        // The column asked for is offered even when hidden, so that it can be preselected below.
        if (grid->ColHidden(col) && col != column)
            continue;
        fields.append({columnCaption(grid, col), QString(), fieldType(grid->ColDataType(col))});
        columns.append(col);
    }

    QList<FilterCriterion> criteria;
    const QList<FilterCriterion> previous = m_filterGrid == grid ? m_filter : QList<FilterCriterion>();
    for (FilterCriterion c : previous) {
        // Grid column to dialog position: in the example above column 3 becomes 2 and -1 becomes
        // 0. A condition on a column no longer offered gets -1 and is dropped.
        c.fieldIndex = int(columns.indexOf(c.fieldIndex));
        if (c.fieldIndex >= 0)
            criteria.append(c);
    }
    if (criteria.isEmpty()) {
        FilterCriterion first;
        // Only preselects a field; a column that is not offered falls back to the entry for all
        // columns.
        first.fieldIndex = qMax(0, int(columns.indexOf(column)));
        criteria.append(first);
    }

    // Cancelling keeps both the hidden rows and the remembered filter.
    if (!UiHelper::ShowFilterDialog(grid, fields, criteria))
        return false;
    // Back from dialog positions to grid columns, the form in which applyFilter and m_filter need
    // them.
    for (FilterCriterion& c : criteria)
        c.fieldIndex = columns.value(c.fieldIndex, -1);
    m_filterGrid = grid;
    m_filter = criteria;
    applyFilter(grid, criteria);
    return true;
}

void GridHelper::applyFilter(VSFlexGrid* grid, const QList<FilterCriterion>& criteria)
{
    if (!grid || !grid->FetchAll())
        return;
    // The former setting is put back at the end, as the caller may already have switched drawing
    // off.
    const int redraw = grid->Redraw();
    grid->setRedraw(VSFlexGrid::RedrawNone);
    const QList<int> anyColumn = searchColumns(grid, -1);
    int first = -1;
    for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
        // Subtotal rows are not tested and keep their present visibility.
        if (grid->IsSubtotal(row))
            continue;
        bool meets = true;
        for (const FilterCriterion& c : criteria) {
            // Conditions without a value are passed over, so a filter with no values shows all
            // data rows again.
            if (c.hasValue() && !rowMeets(grid, row, c, anyColumn)) {
                meets = false;
                break;
            }
        }
        grid->setRowHidden(row, !meets);
        if (meets && first < 0)
            first = row;
    }
    // When no row meets the filter, the current row is left where it was.
    if (first >= 0) {
        grid->setRow(first);
        const int col = qMax(grid->Col(), grid->FixedCols());
        if (col < grid->Cols())
            grid->ShowCell(first, col);
    }
    grid->setRedraw(redraw);
}

bool GridHelper::findRow(VSFlexGrid* grid, const QList<FilterCriterion>& criteria)
{
    if (!grid || criteria.isEmpty() || !grid->FetchAll())
        return false;
    for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
        if (grid->RowHidden(row))
            continue;
        bool meets = true;
        for (int i = 0; meets && i < criteria.size(); ++i) {
            const FilterCriterion& c = criteria.at(i);
            // Unlike in the filter, a negative column does not mean any column here: a condition
            // without a real column fails on every row.
            meets = c.fieldIndex >= 0 && c.fieldIndex < grid->Cols() && c.matches(grid->TextMatrix(row, c.fieldIndex));
        }
        if (meets) {
            // Within range, because the first condition has just been met and that includes the
            // column check.
            const int col = criteria.constFirst().fieldIndex;
            grid->setRow(row);
            grid->setCol(col);
            grid->ShowCell(row, col);
            return true;
        }
    }
    DialogService::MsgBox(QStringLiteral("没有找到符合条件的记录！"), DialogService::Information,
                          QStringLiteral("提示："));
    return false;
}

QString GridHelper::columnField(const VSFlexGrid* grid, int col)
{
    // The column's key comes before its heading, which is used only when the key is blank.
    const QString keyed = grid->ColKey(col).trimmed();
    if (!keyed.isEmpty())
        return keyed;
    return grid->FixedRows() > 0 ? grid->TextMatrix(0, col).trimmed() : QString();
}

int GridHelper::columnOfField(const VSFlexGrid* grid, const QString& field)
{
    for (int col = grid->FixedCols(); col < grid->Cols(); ++col) {
        // Case is ignored and the leftmost visible column wins when several share a name.
        if (!grid->ColHidden(col) && columnField(grid, col).compare(field, Qt::CaseInsensitive) == 0)
            return col;
    }
    return -1;
}

namespace {
constexpr int WidenCellPadding = 10;  // the cell's margins and grid line on both sides

// Never narrows: a width the clerk or the layout gave stays when it is wider.
void widenColumnTo(VSFlexGrid* grid, int col, int pixels)
{
    constexpr int TwipsPerPixel = 15;
    // Column widths are in twips: 100 pixels become 1500.
    const int wanted = pixels * TwipsPerPixel;
    if (wanted > grid->ColWidth(col))
        grid->setColWidth(col, wanted);
}
}  // namespace

void GridHelper::WidenColumnToText(VSFlexGrid* grid, int col, const QString& text)
{
    if (!grid || col < 0 || col >= grid->Cols() || grid->ColHidden(col))
        return;
    widenColumnTo(grid, col, QFontMetrics(grid->font()).horizontalAdvance(text) + WidenCellPadding);
}

void GridHelper::WidenColumnsToValues(VSFlexGrid* grid, int maxPixels)
{
    // FetchAll is not called, so the widths follow the rows the grid holds at this moment.
    if (!grid)
        return;
    const QFontMetrics metrics(grid->font());
    // Lists repeat their values (states, kinds, clerks, customers): each text is laid out once.
    QHash<QString, int> measured;
    auto widthOf = [&](const QString& text) {
        if (text.isEmpty())
            return 0;
        auto found = measured.constFind(text);
        if (found == measured.constEnd())
            found = measured.insert(text, metrics.horizontalAdvance(text));
        return *found;
    };
    for (int col = grid->FixedCols(); col < grid->Cols(); ++col) {
        if (grid->ColHidden(col))
            continue;
        int widest = 0;
        // Stops reading once the limit is reached: with maxPixels 200, a text of 195 pixels gives
        // 205, ends the loop and is cut to 200 below. Without data rows widest stays 0 and the
        // column keeps its width.
        for (int row = grid->FixedRows(); row < grid->Rows() && widest < maxPixels; ++row)
            widest = qMax(widest, widthOf(grid->TextMatrix(row, col)) + WidenCellPadding);
        widenColumnTo(grid, col, qMin(widest, maxPixels));
    }
}
