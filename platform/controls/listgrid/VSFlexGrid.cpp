/*
 * Puts a grid's public calls to work: checks their arguments, keeps texts, formats and sizes in a
 * ListGridModel, and leaves selection to a ListGridCursor and drawing to a ListGridView. A row or
 * column out of range is logged with the member's name and the cells stay as they were. Calls that
 * add, remove or reorder rows correct the cursor first and then call changed, which lays out again
 * or only repaints. Rows may arrive in blocks through a ListGridFetcher; sorting and totals read
 * the remaining blocks first, and loading new data drops the old fetcher.
 */
#include "VSFlexGrid.h"

#include "EditTextRules.h"
#include "ListGridCellSettings.h"
#include "DialogService.h"
#include "ListGridCursor.h"
#include "ListGridFetcher.h"
#include "ListGridModel.h"
#include "ListGridOle.h"
#include "ListGridSorter.h"
#include "ListGridSubtotals.h"
#include "ListGridView.h"
#include "Recordset.h"

#include <QDateTime>
#include <QEvent>
#include <QFontMetrics>
#include <QVBoxLayout>

#include <climits>
#include <cmath>

namespace {

// Used for a column whose stored width is negative, the mark for having no width of its own.
constexpr int DefaultColWidthTwips = 960;
// Room around a title: the text's padding on both sides and the grid line.
constexpr int TitlePaddingPixels = 7;

// Measures a title in half-ideograph units, blanks included. Two ideographs and two blanks give 2
// * 2 + 2 = 6.
int titleUnits(QStringView part)
{
    int units = 0;
    for (QChar c : part)
        units += (c.unicode() >= 0x2E80) ? 2 : 1;  // CJK and full-width forms take two columns
    return units;
}

}  // namespace

VSFlexGrid::VSFlexGrid(QWidget* parent)
    : QWidget(parent)
    , m_model(std::make_unique<ListGridModel>())
{
    // The grid starts with a heading row and a heading column, one scrollable column and no
    // scrollable row. The cursor and the view are built on this model, so its sizes are set before
    // either exists.
    m_model->setCols(2);
    m_model->setRows(1);
    m_model->setFixedRows(1);
    m_model->setFixedCols(1);
    m_cursor = std::make_unique<ListGridCursor>(this, m_model.get());
    m_cursor->clamp();
    m_view = new ListGridView(this, m_model.get());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // Focus given to the grid goes to the view, since that is where the keys are handled.
    setFocusProxy(m_view);
}

// Defined here because the unique_ptr members can only delete complete types, which the headers
// included above supply.
VSFlexGrid::~VSFlexGrid() = default;

// ---- validation and bookkeeping ---------------------------------------------------------------

bool VSFlexGrid::validRow(int row, const char* member) const
{
    // Fixed rows count as valid, so headings can be read and written like other rows. With Rows at
    // 0 every index is refused.
    if (row >= 0 && row < m_model->rows())
        return true;
    qWarning("VSFlexGrid(%s).%s: row %d is out of range (Rows %d)", qPrintable(objectName()), member, row,
             m_model->rows());
    return false;
}

bool VSFlexGrid::validCol(int col, const char* member) const
{
    if (col >= 0 && col < m_model->cols())
        return true;
    qWarning("VSFlexGrid(%s).%s: column %d is out of range (Cols %d)", qPrintable(objectName()), member, col,
             m_model->cols());
    return false;
}

// Both ends belong to the range. A range whose highest is below its lowest refuses every value,
// which RemoveItem relies on when there are only fixed rows.
bool VSFlexGrid::accepts(int value, int lowest, int highest, const char* member) const
{
    if (value >= lowest && value <= highest)
        return true;
    qWarning("VSFlexGrid(%s).%s: %d is not a value it takes", qPrintable(objectName()), member, value);
    return false;
}

// Completes and orders the four corners in place. A negative start means the cursor's cell and a
// negative end means the start, so the starts must be filled in first: with the cursor in row 5,
// (-1, 2, -1, -1) becomes (5, 2, 5, 2). If the cursor has no usable row or column, the checks
// below refuse the call.
bool VSFlexGrid::validRange(int& row1, int& col1, int& row2, int& col2, const char* member) const
{
    if (row1 < 0)
        row1 = m_cursor->row();
    if (col1 < 0)
        col1 = m_cursor->col();
    if (row2 < 0)
        row2 = row1;
    if (col2 < 0)
        col2 = col1;
    if (!validRow(row1, member) || !validRow(row2, member) || !validCol(col1, member) || !validCol(col2, member))
        return false;
    // The ends may come in either order; from here on row1 <= row2 and col1 <= col2, so callers
    // can loop upwards.
    if (row2 < row1)
        std::swap(row1, row2);
    if (col2 < col1)
        std::swap(col1, col2);
    return true;
}

// Pass true when sizes, hidden state or the number or order of rows or columns changed, because
// the view keeps a computed layout; false only repaints. The null check covers calls that come
// before the constructor has made the view.
void VSFlexGrid::changed(bool geometry)
{
    if (!m_view)
        return;
    if (geometry)
        m_view->invalidateLayout();
    else
        m_view->viewport()->update();
}

// A cached 0 means not computed yet; changeEvent puts it back to 0 when the font changes.
int VSFlexGrid::defaultRowHeight() const
{
    // Asked for every row drawn; the font rarely changes.
    if (m_defaultRowHeight == 0)
        m_defaultRowHeight = ListGridOle::twipsFromPixels(fontMetrics().height() + 6);
    return m_defaultRowHeight;
}

void VSFlexGrid::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        // Must be cleared before changed, so that the new layout measures the new font. Heights
        // set for single rows and column widths are kept in twips and do not follow the font.
        m_defaultRowHeight = 0;
        changed(true);
    }
    QWidget::changeEvent(event);
}

int VSFlexGrid::rowHeightTwips(int row) const
{
    // The stored height is one more than the real one, so that 0 can mean no height of its own:
    // 301 is 300 twips and 1 is a row of height 0. The minimum applies to both cases, so with a
    // minimum of 200 even a row set to 0 is 200 high.
    const quint16 stored = m_model->rowInfo(row).height;
    const int height = stored ? stored - 1 : defaultRowHeight();
    return qMax(height, m_rowHeightMin);
}

int VSFlexGrid::colWidthTwips(int col) const
{
    // Width 0 is a real width and stays 0; only negative values fall back to the default.
    const int width = m_model->column(col).width;
    return width < 0 ? DefaultColWidthTwips : width;
}

qsizetype VSFlexGrid::cellMemoryUsage() const
{
    return m_model->memoryUsage();
}

// ---- dimensions -------------------------------------------------------------------------------

int VSFlexGrid::Rows() const { return m_model->rows(); }

void VSFlexGrid::setRows(int rows)
{
    if (!accepts(rows, 0, INT_MAX, "Rows"))
        return;
    m_model->setRows(rows);
    // Keeps FixedRows <= Rows. Setting Rows to 0 therefore takes the heading rows away as well.
    if (m_model->fixedRows() > rows)
        m_model->setFixedRows(rows);
    if (rows <= m_model->fixedRows()) {
        m_sortCol = -1;  // new rows come in their own order
        // With no data rows left, the unread rest of the old source must go too, or the next fetch
        // would append it to the emptied grid.
        m_fetcher.reset();
    }
    // Comes after the model has its final sizes, since the cursor is fitted to them.
    m_cursor->clamp();
    changed(true);
}

int VSFlexGrid::Cols() const { return m_model->cols(); }

void VSFlexGrid::setCols(int cols)
{
    if (!accepts(cols, 0, INT_MAX, "Cols"))
        return;
    m_model->setCols(cols);
    if (m_model->fixedCols() > cols)
        m_model->setFixedCols(cols);
    // Fixed plus frozen columns may not exceed Cols, and the fixed count has to be settled first.
    // Going from 10 columns to 4 with 1 fixed and 5 frozen leaves 3 frozen.
    m_model->setFrozenCols(qMin(m_model->frozenCols(), cols - m_model->fixedCols()));
    // The sorted column no longer exists, so the remembered sort is dropped.
    if (m_sortCol >= cols)
        m_sortCol = -1;
    m_cursor->clamp();
    changed(true);
}

int VSFlexGrid::FixedRows() const { return m_model->fixedRows(); }

void VSFlexGrid::setFixedRows(int rows)
{
    if (!accepts(rows, 0, INT_MAX, "FixedRows"))
        return;
    // Asking for more fixed rows than there are adds rows, whereas setRows trims the fixed rows
    // instead. The last value set wins in both.
    if (rows > m_model->rows())
        m_model->setRows(rows);
    m_model->setFixedRows(rows);
    m_cursor->clamp();
    changed(true);
}

int VSFlexGrid::FixedCols() const { return m_model->fixedCols(); }

void VSFlexGrid::setFixedCols(int cols)
{
    if (!accepts(cols, 0, INT_MAX, "FixedCols"))
        return;
    if (cols > m_model->cols())
        m_model->setCols(cols);
    m_model->setFixedCols(cols);
    // Frozen columns give way to fixed ones: with 6 columns and 4 frozen, setting 3 fixed leaves 3
    // frozen.
    m_model->setFrozenCols(qMin(m_model->frozenCols(), m_model->cols() - cols));
    m_cursor->clamp();
    changed(true);
}

int VSFlexGrid::FrozenCols() const { return m_model->frozenCols(); }

void VSFlexGrid::setFrozenCols(int cols)
{
    // A count that is too large is refused here, not trimmed as in setCols and setFixedCols. Raise
    // Cols before FrozenCols when setting up a grid.
    if (!accepts(cols, 0, m_model->cols() - m_model->fixedCols(), "FrozenCols"))
        return;
    m_model->setFrozenCols(cols);
    changed(true);
}

// ---- texts ------------------------------------------------------------------------------------

QString VSFlexGrid::TextMatrix(int row, int col) const
{
    if (!validRow(row, "TextMatrix") || !validCol(col, "TextMatrix"))
        return QString();
    return m_model->text(row, col);
}

void VSFlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    if (!validRow(row, "TextMatrix") || !validCol(col, "TextMatrix"))
        return;
    m_model->setText(row, col, text);
    changed(false);
}

QString VSFlexGrid::Text() const
{
    // Checked by hand and not through validRow, so reading the text while the cursor is on no cell
    // gives an empty string without a warning. Writing in that state goes through setTextMatrix
    // and is logged.
    const int row = m_cursor->row();
    const int col = m_cursor->col();
    if (row < 0 || col < 0 || row >= m_model->rows() || col >= m_model->cols())
        return QString();
    return m_model->text(row, col);
}

void VSFlexGrid::setText(const QString& text)
{
    setTextMatrix(m_cursor->row(), m_cursor->col(), text);
}

// Sets Cols, the titles in row 0 and the column widths from one string with a bar between titles.
// Widths set earlier are replaced.
void VSFlexGrid::setFormatString(const QString& format)
{
    m_formatString = format;
    // Splitting always gives at least one part, so an empty format leaves one column with an empty
    // title.
    const QStringList parts = format.split(QLatin1Char('|'));
    // The titles need a row 0 to go into.
    if (m_model->rows() == 0)
        m_model->setRows(1);
    m_model->setCols(int(parts.size()));
    const QFontMetricsF metrics(font());
    // Half the advance of an ideograph is the width of one unit counted by titleUnits.
    const double unit = metrics.horizontalAdvance(QChar(0x4E2D)) / 2.0;
    for (int c = 0; c < parts.size(); ++c) {
        m_model->setText(0, c, parts[c].trimmed());
        // The width is taken from the part before trimming, so blanks typed around a title widen
        // its column although they are not stored. With an ideograph 12 pixels wide, 6 units give
        // 6 * 6 + 7 = 43 pixels.
        const int pixels = int(std::ceil(titleUnits(parts[c]) * unit)) + TitlePaddingPixels;
        m_model->column(c).width = ListGridOle::twipsFromPixels(pixels);
    }
    if (m_model->fixedCols() > m_model->cols())
        m_model->setFixedCols(m_model->cols());
    m_model->setFrozenCols(qMin(m_model->frozenCols(), m_model->cols() - m_model->fixedCols()));
    m_cursor->clamp();
    changed(true);
}

// ---- columns ----------------------------------------------------------------------------------

int VSFlexGrid::ColWidth(int col) const
{
    return validCol(col, "ColWidth") ? colWidthTwips(col) : 0;
}

void VSFlexGrid::setColWidth(int col, int twips)
{
    if (!validCol(col, "ColWidth"))
        return;
    // Any negative width is kept as -1, which makes colWidthTwips return the default again.
    m_model->column(col).width = twips < 0 ? -1 : twips;
    changed(true);
}

// Only ever widens: a column that is already wide enough keeps its width and no new layout is
// asked for.
void VSFlexGrid::widenToHold(int col, const QString& text)
{
    if (!validCol(col, "widenToHold"))
        return;
    // The grid line right of the cell takes one pixel of its width.
    const int pixels = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text))) + 2 * CellTextPadding + 1;
    const int twips = ListGridOle::twipsFromPixels(pixels);
    if (colWidthTwips(col) < twips)
        setColWidth(col, twips);
}

bool VSFlexGrid::ColHidden(int col) const
{
    return validCol(col, "ColHidden") && m_model->column(col).hidden;
}

void VSFlexGrid::setColHidden(int col, bool hidden)
{
    if (!validCol(col, "ColHidden"))
        return;
    m_model->column(col).hidden = hidden;
    changed(true);
}

int VSFlexGrid::ColAlignment(int col) const
{
    return validCol(col, "ColAlignment") ? m_model->column(col).alignment : 0;
}

void VSFlexGrid::setColAlignment(int col, int alignment)
{
    if (!validCol(col, "ColAlignment"))
        return;
    if (!accepts(alignment, AlignLeftTop, AlignGeneralBottom, "ColAlignment"))
        return;
    m_model->column(col).alignment = alignment;
    changed(false);
}

int VSFlexGrid::FixedAlignment(int col) const
{
    return validCol(col, "FixedAlignment") ? m_model->column(col).fixedAlignment : -1;
}

void VSFlexGrid::setFixedAlignment(int col, int alignment)
{
    if (!validCol(col, "FixedAlignment"))
        return;
    // Takes -1 as well, which ColAlignment refuses. FixedAlignment also returns -1 for a column
    // out of range, so the result alone does not tell the two apart.
    if (!accepts(alignment, -1, AlignGeneralBottom, "FixedAlignment"))
        return;
    m_model->column(col).fixedAlignment = alignment;
    changed(false);
}

int VSFlexGrid::ColDataType(int col) const
{
    return validCol(col, "ColDataType") ? m_model->column(col).dataType : 0;
}

void VSFlexGrid::setColDataType(int col, int dataType)
{
    if (!validCol(col, "ColDataType"))
        return;
    m_model->column(col).dataType = dataType;
    changed(false);
}

QString VSFlexGrid::ColFormat(int col) const
{
    return validCol(col, "ColFormat") ? m_model->column(col).format : QString();
}

void VSFlexGrid::setColFormat(int col, const QString& format)
{
    if (!validCol(col, "ColFormat"))
        return;
    m_model->column(col).format = format;
    changed(false);
}

QString VSFlexGrid::ColKey(int col) const
{
    return validCol(col, "ColKey") ? m_model->column(col).key : QString();
}

void VSFlexGrid::setColKey(int col, const QString& key)
{
    if (validCol(col, "ColKey"))
        m_model->column(col).key = key;
}

bool VSFlexGrid::MergeCol(int col) const
{
    return validCol(col, "MergeCol") && m_model->column(col).merge;
}

void VSFlexGrid::setMergeCol(int col, bool merge)
{
    if (!validCol(col, "MergeCol"))
        return;
    m_model->column(col).merge = merge;
    changed(false);
}

void VSFlexGrid::setMergeCells(int setting)
{
    if (!accepts(setting, MergeNever, 6, "MergeCells"))
        return;
    m_mergeCells = setting;
    changed(false);
}

// ---- rows -------------------------------------------------------------------------------------

bool VSFlexGrid::RowHidden(int row) const
{
    return validRow(row, "RowHidden") && m_model->rowFlag(row, ListGridModel::RowHidden);
}

void VSFlexGrid::setRowHidden(int row, bool hidden)
{
    if (!validRow(row, "RowHidden"))
        return;
    m_model->setRowFlag(row, ListGridModel::RowHidden, hidden);
    changed(true);
}

int VSFlexGrid::RowHeight(int row) const
{
    return validRow(row, "RowHeight") ? rowHeightTwips(row) : 0;
}

void VSFlexGrid::setRowHeight(int row, int twips)
{
    if (!validRow(row, "RowHeight"))
        return;
    // Writes the form rowHeightTwips reads: negative becomes 0 for the default, 0 becomes 1, 300
    // becomes 301. The cap makes 65535 the largest stored value; without it the added one could
    // wrap a quint16 round to 0.
    m_model->rowInfo(row).height = twips < 0 ? 0 : quint16(qMin(twips, 0xFFFE) + 1);
    changed(true);
}

// The minimum is applied when a height is read, so the rows keep their stored heights and get them
// back when it is lowered. 0 means no minimum.
void VSFlexGrid::setRowHeightMin(int twips)
{
    m_rowHeightMin = qMax(0, twips);
    changed(true);
}

bool VSFlexGrid::MergeRow(int row) const
{
    return validRow(row, "MergeRow") && m_model->rowFlag(row, ListGridModel::RowMerge);
}

void VSFlexGrid::setMergeRow(int row, bool merge)
{
    if (!validRow(row, "MergeRow"))
        return;
    m_model->setRowFlag(row, ListGridModel::RowMerge, merge);
    changed(false);
}

bool VSFlexGrid::IsSubtotal(int row) const
{
    return validRow(row, "IsSubtotal") && m_model->rowFlag(row, ListGridModel::RowSubtotal);
}

void VSFlexGrid::setIsSubtotal(int row, bool subtotal)
{
    if (!validRow(row, "IsSubtotal"))
        return;
    m_model->setRowFlag(row, ListGridModel::RowSubtotal, subtotal);
    // A row that stops being a subtotal must not keep the group it stood for. Marking a row as a
    // subtotal leaves its group alone.
    if (!subtotal)
        m_model->rowInfo(row).group = ListGridModel::NoGroup;
    changed(false);
}

int VSFlexGrid::RowOutlineLevel(int row) const
{
    return validRow(row, "RowOutlineLevel") ? m_model->rowInfo(row).outline : 0;
}

void VSFlexGrid::setRowOutlineLevel(int row, int level)
{
    if (!validRow(row, "RowOutlineLevel"))
        return;
    // The level is stored in one byte, so it is held to 0 to 255 instead of wrapping: 300 becomes
    // 255 and -1 becomes 0.
    m_model->rowInfo(row).outline = quint8(qBound(0, level, 255));
}

void VSFlexGrid::AddItem(const QString& item, int index)
{
    if (index == -1)
        index = m_model->rows();
    // An index equal to Rows is allowed and appends, the same as -1.
    if (!accepts(index, 0, m_model->rows(), "AddItem"))
        return;
    m_model->insertRows(index, 1);
    // Tabs separate the cells from column 0 on, fixed columns included. Texts beyond the last
    // column are dropped.
    const QStringList texts = item.split(QLatin1Char('\t'));
    for (int c = 0; c < texts.size() && c < m_model->cols(); ++c)
        m_model->setText(index, c, texts[c]);
    // Told after the model has the row, so that the cursor can adjust to the new numbering.
    m_cursor->rowInserted(index);
    changed(true);
}

void VSFlexGrid::RemoveItem(int index)
{
    if (index == -1)
        index = m_model->rows() - 1;
    // Fixed rows cannot be removed. With one fixed row and no data, -1 becomes index 0 while the
    // range is 1 to 0, so the call is refused.
    if (!accepts(index, m_model->fixedRows(), m_model->rows() - 1, "RemoveItem"))
        return;
    m_model->removeRows(index, 1);
    m_cursor->rowRemoved(index);
    changed(true);
}

// ---- cells ------------------------------------------------------------------------------------

QVariant VSFlexGrid::Cell(int setting, int row1, int col1, int row2, int col2) const
{
    // Only the upper left cell of the ordered range is read, whatever its size.
    if (!validRange(row1, col1, row2, col2, "Cell"))
        return QVariant();
    QVariant value;
    // The grid's own colours go along as the defaults for the read.
    const ListGridCellSettings::Defaults defaults{m_backColor, m_foreColor, m_backColorFixed, m_foreColorFixed};
    if (!ListGridCellSettings::read(*m_model, setting, row1, col1, defaults, &value))
        qWarning("VSFlexGrid(%s).Cell: setting %d is not supported", qPrintable(objectName()), setting);
    return value;
}

void VSFlexGrid::setCell(int setting, int row1, int col1, int row2, int col2, const QVariant& value)
{
    if (!validRange(row1, col1, row2, col2, "Cell"))
        return;
    const QString refused = ListGridCellSettings::write(*m_model, setting, row1, col1, row2, col2, value);
    // The write answers with the reason it refused, or an empty string when it was carried out.
    if (!refused.isEmpty()) {
        qWarning("VSFlexGrid(%s).Cell: %s", qPrintable(objectName()), qPrintable(refused));
        return;
    }
    changed(false);
}

void VSFlexGrid::Clear(int where, int what)
{
    if (!accepts(where, ClearEverywhere, ClearSelection, "Clear") || !accepts(what, ClearEverything, ClearText, "Clear"))
        return;
    const int rows = m_model->rows();
    const int cols = m_model->cols();
    const int fixedRows = m_model->fixedRows();
    const int fixedCols = m_model->fixedCols();
    if (where == ClearEverywhere) {
        clearRange(0, 0, rows - 1, cols - 1, what);
    } else if (where == ClearScrollable) {
        clearRange(fixedRows, fixedCols, rows - 1, cols - 1, what);
    } else if (m_cursor->mode() == SelectionListBox) {
        // In list box mode the marked rows are the selection, wherever the cursor is, and they
        // need not be adjacent.
        const QVector<int> marked = m_model->selectedRows();
        for (int r : marked)
            clearRange(r, fixedCols, r, cols - 1, what);
    } else if (!m_cursor->parked()) {
        // RowSel and ColSel may lie above or left of the cursor, so each pair is put in order
        // first.
        const int r1 = qMin(m_cursor->row(), m_cursor->rowSel());
        const int r2 = qMax(m_cursor->row(), m_cursor->rowSel());
        const int c1 = qMin(m_cursor->col(), m_cursor->colSel());
        const int c2 = qMax(m_cursor->col(), m_cursor->colSel());
        // Selection by row covers all scrollable columns and selection by column all scrollable
        // rows, whatever the other pair says. A parked cursor clears nothing.
        if (m_cursor->mode() == SelectionByRow)
            clearRange(r1, fixedCols, r2, cols - 1, what);
        else if (m_cursor->mode() == SelectionByColumn)
            clearRange(fixedRows, c1, rows - 1, c2, what);
        else
            clearRange(r1, c1, r2, c2, what);
    }
    changed(false);
}

// Accepts an empty range, which arises when there are only fixed rows: rows 1 to 0 clear nothing.
// The ends must already lie inside the grid, as only the starts are corrected.
void VSFlexGrid::clearRange(int row1, int col1, int row2, int col2, int what)
{
    row1 = qMax(0, row1);
    col1 = qMax(0, col1);
    if (row1 > row2 || col1 > col2)
        return;
    // The two tests overlap on purpose: ClearEverything passes both, while ClearText and
    // ClearFormatting each pass one. Rows and columns themselves stay.
    if (what != ClearText)
        m_model->clearFormats(row1, col1, row2, col2);
    if (what != ClearFormatting) {
        for (int r = row1; r <= row2; ++r) {
            for (int c = col1; c <= col2; ++c)
                m_model->cells().clearText(r, c);
        }
    }
}

// ---- totals and sorting -----------------------------------------------------------------------

void VSFlexGrid::Subtotal(int function, int groupOn, int totalOn, const QString& format, qint64 backColor,
                          qint64 foreColor, bool fontBold, const QString& caption, int matchFrom, bool totalOnly)
{
    if (!ListGridSubtotals::isSupported(function)) {
        qWarning("VSFlexGrid(%s).Subtotal: function %d is not supported", qPrintable(objectName()), function);
        return;
    }
    if (function == SubtotalNone)
        return;
    // Totals are taken over every row that matches, never over the rows read so far.
    if (function != SubtotalClear && !FetchAll())
        return;
    // Tells the cursor where the rows went, so that it stays with its row when total rows are put
    // in or taken out above it.
    QVector<int> source;
    if (function == SubtotalClear) {
        source = ListGridSubtotals::clear(*m_model);
    } else {
        // -1 is passed through for groupOn and matchFrom, but totalOn has to name a real column.
        if ((groupOn != -1 && !validCol(groupOn, "Subtotal")) || !validCol(totalOn, "Subtotal")
            || (matchFrom != -1 && !validCol(matchFrom, "Subtotal")))
            return;
        const ListGridSubtotals::Request request{function, groupOn, totalOn, format, backColor,
                                                 foreColor, fontBold, caption, matchFrom, totalOnly,
                                                 m_subtotalPosition == 1};
        source = ListGridSubtotals::add(*m_model, request);
    }
    m_cursor->follow(source);
    changed(true);
}

void VSFlexGrid::setSubtotalPosition(int position)
{
    if (!accepts(position, 0, 1, "SubtotalPosition"))
        return;
    // Takes effect with the next Subtotal call; total rows already in the grid are not moved.
    m_subtotalPosition = position;
}

void VSFlexGrid::setSort(int setting)
{
    if (setting == SortNone)
        return;
    if (!ListGridSorter::isSorting(setting)) {
        qWarning("VSFlexGrid(%s).Sort: setting %d is not supported", qPrintable(objectName()), setting);
        return;
    }
    // Read before BeforeSort is emitted, so a handler that moves the cursor does not change which
    // columns are sorted.
    const int col = m_cursor->col();
    const int colSel = m_cursor->colSel();
    if (!validCol(col, "Sort") || !validCol(colSel, "Sort"))
        return;
    int order = setting;
    // The handler gets a pointer to the order and can replace it. A value that isSorting rejects
    // cancels the sort.
    emit BeforeSort(col, &order);
    // A cancelled sort must not cost a full read, so the order is tested first. If reading fails
    // the rows keep their order, since sorting only the rows read so far would misplace the later
    // ones.
    if (!ListGridSorter::isSorting(order) || !FetchAll())
        return;
    sortRows(qMin(col, colSel), qMax(col, colSel), order);
    // Recorded before AfterSort, so its handlers find the new sort in place. The cursor's column
    // is remembered even when several were sorted.
    m_sortCol = col;
    m_sortOrder = order;
    emit AfterSort(col, order);
}

// One list drives both steps: it is worked out from the old order, the model is rearranged by it,
// and the cursor follows its rows by the same list. All rows must have been fetched before.
void VSFlexGrid::sortRows(int col1, int col2, int setting)
{
    const QVector<int> source = ListGridSorter::order(*m_model, col1, col2, setting);
    m_model->reorderRows(source);
    m_cursor->follow(source);
    changed(true);
}

void VSFlexGrid::userSortByColumn(int col)
{
    // The first sort of a column is ascending and the next one descending, then ascending again.
    // If a handler chose some other order last time, the next one is ascending too.
    int order = (m_sortCol == col && m_sortOrder == SortGenericAscending) ? SortGenericDescending
                                                                            : SortGenericAscending;
    emit BeforeSort(col, &order);
    if (!ListGridSorter::isSorting(order) || !FetchAll())
        return;
    sortRows(col, col, order);
    m_sortCol = col;
    m_sortOrder = order;
    emit AfterSort(col, order);
}

// ---- loading ----------------------------------------------------------------------------------

void VSFlexGrid::LoadArray(const Recordset& records)
{
    if (!records.isValid()) {
        qWarning("VSFlexGrid(%s).LoadArray: the recordset holds no result", qPrintable(objectName()));
        return;
    }
    // Loading starts at the current record, whose position counts from 1. With 10 records and
    // position 4, first is 3 and 7 rows are loaded; at Eof first equals the count and the grid
    // gets no data rows.
    const int first = records.Eof() ? records.RecordCount() : qMax(0, records.AbsolutePosition() - 1);
    loadRows(records.RecordCount() - first, records.FieldCount(),
             [&records, first](int record, int field) { return records.value(first + record, field); });
}

// The outer vector holds fields and the inner ones records, so a value is found at
// [field][record].
void VSFlexGrid::LoadArray(const QVector<QVector<QVariant>>& fieldsByRecord)
{
    const int fields = int(fieldsByRecord.size());
    const int records = fields ? int(fieldsByRecord[0].size()) : 0;
    // Every field must be as long as the first, because the reader below indexes them all by the
    // same record number. A mismatch leaves the grid's present rows alone.
    for (const QVector<QVariant>& field : fieldsByRecord) {
        if (field.size() != records) {
            qWarning("VSFlexGrid(%s).LoadArray: the fields hold different numbers of records",
                     qPrintable(objectName()));
            return;
        }
    }
    loadRows(records, fields,
             [&fieldsByRecord](int record, int field) { return fieldsByRecord[field][record]; });
}

void VSFlexGrid::loadRows(int records, int fields, const std::function<QVariant(int, int)>& value)
{
    // The old fetcher belongs to the rows being replaced, so it goes before them. The value
    // function refers to the caller's data and may be used only during this call.
    m_fetcher.reset();
    m_model->replaceDataRows(records, fields, value);
    m_sortCol = -1;
    m_cursor->clamp();
    changed(true);
}

bool VSFlexGrid::LoadSource(std::unique_ptr<ListGridRowSource> source, QString* error)
{
    // Kept in a local until the first block is loaded, because loadRows resets m_fetcher.
    auto fetcher = std::make_unique<ListGridFetcher>(std::move(source));
    Recordset first;
    if (!fetcher->start(error) || !fetcher->next(false, &first, error)) {
        // On failure the grid is emptied and the caller gets the error text; no message is shown
        // here. The empty function is acceptable because no record is asked for.
        loadRows(0, 0, {});
        return false;
    }
    loadRows(first.RecordCount(), first.FieldCount(), [&first](int record, int field) { return first.value(record, field); });
    m_fetcher = std::move(fetcher);
    // Emitted once m_fetcher is in place, so a handler already gets the right MatchedRows. An
    // empty result emits nothing.
    if (m_model->rows() > m_model->fixedRows())
        emit RowsFetched(m_model->fixedRows(), m_model->rows() - 1);
    return true;
}

bool VSFlexGrid::canFetchMore() const
{
    return m_fetcher && m_fetcher->canFetchMore();
}

// True also means there was nothing left to read; false means that a read failed.
bool VSFlexGrid::fetchMore()
{
    return !canFetchMore() || appendFetched(false);
}

bool VSFlexGrid::FetchAll()
{
    // Reads everything still pending in one block. Callers must stop on false, as the grid then
    // holds only part of the rows.
    if (!canFetchMore() || appendFetched(true))
        return true;
    return false;
}

int VSFlexGrid::MatchedRows() const
{
    // Counts the rows still unread as well: 101 rows with 1 fixed and 400 pending give 500.
    return m_model->rows() - m_model->fixedRows() + (m_fetcher ? m_fetcher->pending() : 0);
}

void VSFlexGrid::shiftFetchOffset(int rows)
{
    if (m_fetcher)
        m_fetcher->shift(rows);
}

// Needs a fetcher, so callers test canFetchMore first.
bool VSFlexGrid::appendFetched(bool all)
{
    Recordset block;
    QString error;
    // On failure the user sees the error and the rows already in the grid stay.
    if (!m_fetcher->next(all, &block, &error)) {
        qWarning("VSFlexGrid(%s): reading further rows failed: %s", qPrintable(objectName()), qPrintable(error));
        DialogService::MsgBox(error, DialogService::Critical);
        return false;
    }
    // Taken before appending, so it is the index of the first new row.
    const int first = m_model->rows();
    const int records = block.RecordCount();
    if (records > 0) {
        m_model->appendDataRows(records, block.FieldCount(),
                                [&block](int record, int field) { return block.value(record, field); });
        // Rows read later look like the rows above them.
        if (first > m_model->fixedRows()) {
            // Copied in its stored form, so a row with the default height passes on the default
            // and not a fixed number. When only fixed rows stand above, nothing is copied, which
            // keeps a heading's height off the data.
            const quint16 height = m_model->rowInfo(first - 1).height;
            for (int row = first; row < m_model->rows(); ++row)
                m_model->rowInfo(row).height = height;
        }
    }
    // Waits for the last block, since until then the cells still have to grow.
    if (!m_fetcher->canFetchMore())
        m_model->cells().squeeze();
    changed(true);
    // Both indexes are inclusive: 100 records added to 101 rows are reported as 101 to 200. It
    // comes last, so a handler can work on finished rows.
    if (records > 0)
        emit RowsFetched(first, m_model->rows() - 1);
    return true;
}

// ---- cursor and selection ---------------------------------------------------------------------

int VSFlexGrid::Row() const { return m_cursor->row(); }
int VSFlexGrid::Col() const { return m_cursor->col(); }
// The selection runs from Row and Col to RowSel and ColSel, and either end may be the larger.
// Order the pairs before looping over them.
int VSFlexGrid::RowSel() const { return m_cursor->rowSel(); }
int VSFlexGrid::ColSel() const { return m_cursor->colSel(); }

void VSFlexGrid::setRow(int row)
{
    if (validRow(row, "Row"))
        m_cursor->setRow(row);
    changed(false);
}

void VSFlexGrid::setCol(int col)
{
    if (validCol(col, "Col"))
        m_cursor->setCol(col);
    changed(false);
}

void VSFlexGrid::setRowSel(int row)
{
    if (validRow(row, "RowSel"))
        m_cursor->setRowSel(row);
    changed(false);
}

void VSFlexGrid::setColSel(int col)
{
    if (validCol(col, "ColSel"))
        m_cursor->setColSel(col);
    changed(false);
}

void VSFlexGrid::Select(int row, int col, int rowSel, int colSel)
{
    // All four are checked before the cursor moves, so a bad argument leaves the whole selection
    // as it was. -1 for rowSel or colSel is handed on to the cursor.
    if (!validRow(row, "Select") || !validCol(col, "Select") || (rowSel != -1 && !validRow(rowSel, "Select"))
        || (colSel != -1 && !validCol(colSel, "Select")))
        return;
    m_cursor->select(row, col, rowSel, colSel);
    changed(false);
}

int VSFlexGrid::SelectionMode() const { return m_cursor->mode(); }

void VSFlexGrid::setSelectionMode(int mode)
{
    if (!accepts(mode, SelectionFree, SelectionListBox, "SelectionMode"))
        return;
    m_cursor->setMode(mode);
    changed(false);
}

int VSFlexGrid::SelectedRows() const { return m_cursor->selectedRows(); }

int VSFlexGrid::SelectedRow(int index) const
{
    // A negative answer means the index is outside 0 to SelectedRows - 1; it is logged and still
    // returned, so callers have to test for it.
    const int row = m_cursor->selectedRow(index);
    if (row < 0)
        qWarning("VSFlexGrid(%s).SelectedRow: %d is out of range (SelectedRows %d)", qPrintable(objectName()), index,
                 SelectedRows());
    return row;
}

bool VSFlexGrid::IsSelected(int row) const
{
    return validRow(row, "IsSelected") && m_cursor->isMarked(row);
}

void VSFlexGrid::setIsSelected(int row, bool selected)
{
    if (!validRow(row, "IsSelected"))
        return;
    m_cursor->setMarked(row, selected);
    changed(false);
}

// ---- interaction and scrolling ----------------------------------------------------------------

void VSFlexGrid::setAllowUserResizing(int setting)
{
    if (!accepts(setting, ResizeNone, ResizeBoth, "AllowUserResizing"))
        return;
    m_allowUserResizing = setting;
}

void VSFlexGrid::setExplorerBar(int setting)
{
    if (!accepts(setting, ExplorerNone, 7, "ExplorerBar"))
        return;
    m_explorerBar = setting;
    changed(false);
}

void VSFlexGrid::setAutoSearch(int setting)
{
    if (!accepts(setting, AutoSearchNone, AutoSearchFromCursor, "AutoSearch"))
        return;
    m_autoSearch = setting;
    // Text typed under the old setting must not be continued under the new one.
    m_searchText.clear();
}

void VSFlexGrid::autoSearch(const QString& typed)
{
    // Keys typed within a second of each other extend the text searched for.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Measured from the previous key, not the first: keys at 0, 900 and 1800 ms build one text of
    // three characters, while a pause of 1001 ms starts a new one.
    if (now - m_searchTime > 1000)
        m_searchText.clear();
    m_searchTime = now;
    m_searchText += typed;
    const int col = m_cursor->col();
    if (col < 0 || col >= m_model->cols())
        return;
    // The search includes the cursor's own row, so typing a further letter can stay on the row
    // already found. Fixed rows are skipped.
    const int first = m_autoSearch == AutoSearchFromTop ? m_model->fixedRows()
                                                        : qMax(m_model->fixedRows(), m_cursor->row());
    int row = m_model->findPrefix(col, first, m_searchText);
    if (row < 0 && canFetchMore()) {
        // Noted before reading, so that the second search covers only the rows just added. If
        // reading fails or nothing matches, the cursor stays where it is.
        const int read = m_model->rows();
        if (FetchAll())
            row = m_model->findPrefix(col, read, m_searchText);
    }
    if (row >= 0) {
        // Moves the cursor as a plain press without modifier keys would, then scrolls the row into
        // view.
        m_cursor->press(row, col, Qt::NoModifier, false);
        m_view->showCell(row, col);
        changed(false);
    }
}

int VSFlexGrid::TopRow() const { return m_view->topRow(); }

void VSFlexGrid::setTopRow(int row)
{
    if (validRow(row, "TopRow"))
        m_view->setTopRow(row);
}

int VSFlexGrid::LeftCol() const { return m_view->leftCol(); }

void VSFlexGrid::setLeftCol(int col)
{
    if (validCol(col, "LeftCol"))
        m_view->setLeftCol(col);
}

void VSFlexGrid::ShowCell(int row, int col)
{
    if (validRow(row, "ShowCell") && validCol(col, "ShowCell"))
        m_view->showCell(row, col);
}

int VSFlexGrid::MouseRow() const { return m_view->mouseRow(); }
int VSFlexGrid::MouseCol() const { return m_view->mouseCol(); }

void VSFlexGrid::setRedraw(int setting)
{
    m_redraw = setting;
    // Every setting other than RedrawNone turns drawing on. Calls are not counted, so one such
    // setting ends any number of RedrawNone calls.
    m_view->setDrawing(setting != RedrawNone);
}

void VSFlexGrid::setWordWrap(bool wrap)
{
    m_wordWrap = wrap;
    changed(false);
}

#include "moc_VSFlexGrid.cpp"
