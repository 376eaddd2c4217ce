/*
 * Shows the model's cells and turns mouse and keyboard input into cursor moves, border drags,
 * sorting and the grid's signals. Scroll positions count shown rows and columns, not pixels;
 * ensureLayout derives the scroll ranges and the list of scrolling columns, and rebuilds them
 * lazily after invalidateLayout or a change of the model's rows revision. Painting and hit testing
 * both start from visibleRows and visibleCols, so they agree on where a cell lies. Mouse handlers
 * share m_drag, which a press sets, moves act on and a release clears.
 */
#include "ListGridView.h"

#include "ControlCodes.h"
#include "EditTextRules.h"
#include "ListGridCursor.h"
#include "ListGridModel.h"
#include "ListGridOle.h"
#include "VSFlexGrid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int ResizeGrip = 3;  // pixels either side of a border that start a resize

enum MouseKind { Down, Move, Up };

// Alignments come in threes: 0 to 2 left, 3 to 5 centred, 6 to 8 right, and from 9 on by content.
// The remainder by 3 gives top, centre or bottom. The default 10 leaves remainder 1, so it is
// centred vertically, with numbers to the right and other text to the left.
Qt::Alignment qtAlignment(int alignment, bool number)
{
    Qt::Alignment horizontal;
    if (alignment <= 2)
        horizontal = Qt::AlignLeft;
    else if (alignment <= 5)
        horizontal = Qt::AlignHCenter;
    else if (alignment <= 8)
        horizontal = Qt::AlignRight;
    else
        horizontal = number ? Qt::AlignRight : Qt::AlignLeft;
    const int vertical = alignment % 3;
    return horizontal | (vertical == 0 ? Qt::AlignTop : vertical == 1 ? Qt::AlignVCenter : Qt::AlignBottom);
}

}  // namespace

ListGridView::ListGridView(VSFlexGrid* grid, ListGridModel* model)
    : QAbstractScrollArea(grid)
    , m_grid(grid)
    , m_model(model)
{
    setFocusPolicy(Qt::StrongFocus);
    // Move events must arrive with no button held too, since the cursor shape over a draggable
    // border depends on them.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    // One step is one row or column, as the scroll bars count those and not pixels.
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(1);
}

// ---- layout -----------------------------------------------------------------------------------

void ListGridView::invalidateLayout()
{
    // Work is deferred: code that hides or sizes rows one at a time would otherwise rebuild the
    // row map once per row. Whatever asks for positions first brings the layout up to date.
    m_layoutDirty = true;
    // With drawing off only the flag is set; setDrawing catches up on the repaint later.
    if (!m_drawing)
        return;
    viewport()->update();
    // Many changes in a row share one queued pass. It is needed even if nobody asks for a
    // position, because the scroll bar ranges are set in ensureLayout.
    if (!m_layoutQueued) {
        m_layoutQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_layoutQueued = false;
                ensureLayout();
            },
            Qt::QueuedConnection);
    }
}

void ListGridView::setDrawing(bool on)
{
    // Has to be set before invalidateLayout runs, which otherwise returns early and schedules no
    // repaint.
    m_drawing = on;
    viewport()->setUpdatesEnabled(on);
    if (on)
        invalidateLayout();
}

// A height of 0 means "not shown" to the loops that lay out rows, so a hidden row and one sized
// down to nothing are treated alike there.
int ListGridView::rowPixels(int row) const
{
    if (m_model->rowFlag(row, ListGridModel::RowHidden))
        return 0;
    return ListGridOle::pixelsFromTwips(m_grid->rowHeightTwips(row));
}

int ListGridView::colPixels(int col) const
{
    if (m_model->column(col).hidden)
        return 0;
    return ListGridOle::pixelsFromTwips(m_grid->colWidthTwips(col));
}

void ListGridView::ensureLayout() const
{
    // The revision check comes before the dirty test, so changes made directly on the model are
    // noticed without a call to invalidateLayout.
    if (m_rowsRevision != m_model->rowsRevision()) {
        m_rowsRevision = m_model->rowsRevision();
        m_layoutDirty = true;
        m_shownRows.clear();
        // Only a grid with hidden rows needs a map from scroll position to row.
        if (m_model->hiddenRowCount() > 0) {
            for (int r = m_model->fixedRows(); r < m_model->rows(); ++r) {
                if (!m_model->rowFlag(r, ListGridModel::RowHidden))
                    m_shownRows.append(r);
            }
        }
    }
    if (!m_layoutDirty)
        return;
    // Cleared before the scroll bars are touched: setting a range can move the value and call back
    // into the view, and a nested call then returns at once.
    m_layoutDirty = false;

    const int fixedRows = qMin(m_model->fixedRows(), m_model->rows());
    const int pinnedCols = qMin(m_model->fixedCols() + m_model->frozenCols(), m_model->cols());
    m_fixedHeight = 0;
    for (int r = 0; r < fixedRows; ++r)
        m_fixedHeight += rowPixels(r);
    m_fixedWidth = 0;
    for (int c = 0; c < pinnedCols; ++c)
        m_fixedWidth += colPixels(c);
    m_scrollCols.clear();
    for (int c = pinnedCols; c < m_model->cols(); ++c) {
        if (colPixels(c) > 0)
            m_scrollCols.append(c);
    }

    // The last position shows the last row (or column) at the bottom (or right) edge.
    const int rows = scrollableRows();
    // Never below 1, even when the fixed rows fill the whole viewport.
    const int height = qMax(1, viewport()->height() - m_fixedHeight);
    int fit = 0;
    // Counts from the last row upwards how many rows fit, and stops after about one screen however
    // long the list is. With 20 rows of 30 pixels in a height of 100, the fourth row brings used
    // to 120, so fit is 3 and the range ends at 17. The fit > 0 test counts one row even if it is
    // taller than the view.
    for (int used = 0, i = rows - 1; i >= 0; --i, ++fit) {
        used += rowPixels(rowAtIndex(i));
        if (used > height && fit > 0)
            break;
    }
    QScrollBar* vbar = verticalScrollBar();
    vbar->setRange(0, qMax(0, rows - fit));
    // Rows may differ in height, so a page is estimated from the default height.
    vbar->setPageStep(qMax(1, height / qMax(1, ListGridOle::pixelsFromTwips(m_grid->defaultRowHeight()))));

    const int width = qMax(1, viewport()->width() - m_fixedWidth);
    int fitCols = 0;
    // Same count for columns; hidden ones are not in m_scrollCols to begin with.
    for (int used = 0, i = int(m_scrollCols.size()) - 1; i >= 0; --i, ++fitCols) {
        used += colPixels(m_scrollCols[i]);
        if (used > width && fitCols > 0)
            break;
    }
    QScrollBar* hbar = horizontalScrollBar();
    hbar->setRange(0, qMax(0, int(m_scrollCols.size()) - fitCols));
    hbar->setPageStep(qMax(1, fitCols));
}

// scrollableRows, rowAtIndex and indexOfRow must choose between map and arithmetic by the same
// test, hiddenRowCount, or scroll positions and rows would drift apart.
int ListGridView::scrollableRows() const
{
    if (m_model->hiddenRowCount() > 0)
        return int(m_shownRows.size());
    return qMax(0, m_model->rows() - m_model->fixedRows());
}

int ListGridView::rowAtIndex(int index) const
{
    // An index outside the map gives -1, while the arithmetic below does no range check.
    if (m_model->hiddenRowCount() > 0)
        return m_shownRows.value(index, -1);
    return m_model->fixedRows() + index;
}

int ListGridView::indexOfRow(int row) const
{
    // The map is in ascending order, so a binary search works. A hidden row yields the position of
    // the next shown one: with rows 1, 2, 4 and 5 shown, row 3 gives index 2, which is row 4.
    if (m_model->hiddenRowCount() > 0)
        return int(std::lower_bound(m_shownRows.begin(), m_shownRows.end(), row) - m_shownRows.begin());
    return row - m_model->fixedRows();
}

// Lists the shown rows from top to bottom: the fixed ones first, then those from the scroll
// position on. The last one may reach beyond the lower edge.
QVector<ListGridView::Span> ListGridView::visibleRows() const
{
    ensureLayout();
    QVector<Span> spans;
    int y = 0;
    for (int r = 0; r < qMin(m_model->fixedRows(), m_model->rows()); ++r) {
        if (const int h = rowPixels(r); h > 0) {
            spans.append({r, y, h});
            y += h;
        }
    }
    const int rows = scrollableRows();
    for (int i = verticalScrollBar()->value(); i < rows && y < viewport()->height(); ++i) {
        const int r = rowAtIndex(i);
        if (const int h = rowPixels(r); h > 0) {
            spans.append({r, y, h});
            y += h;
        }
    }
    return spans;
}

QVector<ListGridView::Span> ListGridView::visibleCols() const
{
    ensureLayout();
    QVector<Span> spans;
    int x = 0;
    const int pinned = qMin(m_model->fixedCols() + m_model->frozenCols(), m_model->cols());
    for (int c = 0; c < pinned; ++c) {
        if (const int w = colPixels(c); w > 0) {
            spans.append({c, x, w});
            x += w;
        }
    }
    // No test for zero width is needed here, since ensureLayout puts only columns wider than 0
    // into m_scrollCols.
    for (int i = horizontalScrollBar()->value(); i < m_scrollCols.size() && x < viewport()->width(); ++i) {
        const int w = colPixels(m_scrollCols[i]);
        spans.append({m_scrollCols[i], x, w});
        x += w;
    }
    return spans;
}

// A span owns its first pixel but not the one after its end, so neighbouring spans never both
// match. The empty area past the last cell gives -1.
int ListGridView::spanAt(const QVector<Span>& spans, int pos) const
{
    for (const Span& s : spans) {
        if (pos >= s.pos && pos < s.pos + s.size)
            return s.index;
    }
    return -1;
}

// Gives the cell's own rectangle, without any merging, and an empty one when the cell is scrolled
// away or hidden.
QRect ListGridView::cellRect(int row, int col) const
{
    const QVector<Span> rows = visibleRows();
    const QVector<Span> cols = visibleCols();
    auto find = [](const QVector<Span>& spans, int index) {
        return std::find_if(spans.begin(), spans.end(), [index](const Span& s) { return s.index == index; });
    };
    const auto r = find(rows, row);
    const auto c = find(cols, col);
    if (r == rows.end() || c == cols.end())
        return QRect();
    return QRect(c->pos, r->pos, c->size, r->size);
}

// ---- scrolling --------------------------------------------------------------------------------

int ListGridView::topRow() const
{
    ensureLayout();
    const int row = rowAtIndex(verticalScrollBar()->value());
    // The map is empty when every data row is hidden; the first data row is then reported.
    return row < 0 ? m_model->fixedRows() : row;
}

void ListGridView::setTopRow(int row)
{
    ensureLayout();
    // The scroll bar limits the value to its range, so a row near the end may end up below the
    // top.
    verticalScrollBar()->setValue(indexOfRow(qMax(row, m_model->fixedRows())));
}

int ListGridView::leftCol() const
{
    ensureLayout();
    // The fallback applies when no column scrolls: the first one after the pinned columns, limited
    // to the last column.
    return m_scrollCols.value(horizontalScrollBar()->value(), qMin(m_model->fixedCols() + m_model->frozenCols(),
                                                                    m_model->cols() - 1));
}

void ListGridView::setLeftCol(int col)
{
    ensureLayout();
    // For a pinned or hidden column this finds the next scrolling column to its right.
    const auto it = std::lower_bound(m_scrollCols.begin(), m_scrollCols.end(), col);
    horizontalScrollBar()->setValue(int(it - m_scrollCols.begin()));
}

// Moves each scroll bar only if the cell is not already whole in view. Fixed and hidden rows are
// skipped, and pinned columns are not in m_scrollCols, so neither causes scrolling.
void ListGridView::showCell(int row, int col)
{
    ensureLayout();
    if (row >= m_model->fixedRows() && !m_model->rowFlag(row, ListGridModel::RowHidden)) {
        const int index = indexOfRow(row);
        QScrollBar* vbar = verticalScrollBar();
        if (index < vbar->value()) {
            vbar->setValue(index);
        } else {
            // Scrolls just far enough for the row to be whole at the bottom.
            const int height = viewport()->height() - m_fixedHeight;
            // Walks upwards from the row for as long as whole rows fit, which leaves top one above
            // the first that does. With a height of 100, rows of 30 pixels and index 10, it takes
            // 10, 9 and 8 and ends with top at 7, so the new position is 8.
            int used = 0;
            int top = index;
            while (top >= 0 && used + rowPixels(rowAtIndex(top)) <= height)
                used += rowPixels(rowAtIndex(top--));
            // qMax leaves the position alone when the row is already whole. qMin covers a row
            // taller than the view, where top + 1 would be index + 1 and scroll past it.
            vbar->setValue(qMax(vbar->value(), qMin(top + 1, index)));
        }
    }
    const int index = int(m_scrollCols.indexOf(col));
    if (index >= 0) {
        QScrollBar* hbar = horizontalScrollBar();
        if (index < hbar->value()) {
            hbar->setValue(index);
        } else {
            const int width = viewport()->width() - m_fixedWidth;
            int used = 0;
            int left = index;
            while (left >= 0 && used + colPixels(m_scrollCols[left]) <= width)
                used += colPixels(m_scrollCols[left--]);
            hbar->setValue(qMax(hbar->value(), qMin(left + 1, index)));
        }
    }
}

void ListGridView::scrollContentsBy(int, int)
{
    // The distances passed in are rows and columns, not pixels, and the fixed part must stay put,
    // so the whole viewport is redrawn.
    viewport()->update();
    queueFetchNearEnd();
}

// The next block is read once the user comes within two screens of the last row read; after
// the scroll has settled, never from inside a layout pass.
void ListGridView::queueFetchNearEnd()
{
    // The flag allows one pending fetch, however many scroll events arrive before the timer fires.
    if (m_fetchQueued || !m_grid->canFetchMore())
        return;
    // With a maximum of 500 and a page of 20, fetching starts at position 460.
    const QScrollBar* vbar = verticalScrollBar();
    if (vbar->value() + 2 * vbar->pageStep() < vbar->maximum())
        return;
    m_fetchQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_fetchQueued = false;
        // Asked again because the answer may have changed between queueing and running.
        if (m_grid->canFetchMore())
            m_grid->fetchMore();
    });
}

void ListGridView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The layout is redone at once and not queued, because how many rows fit depends on the new
    // size and the fetch test below reads the resulting range.
    m_layoutDirty = true;
    ensureLayout();
    queueFetchNearEnd();
}

// ---- painting ---------------------------------------------------------------------------------

void ListGridView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    // Automatic background filling is off, so this also clears the area beyond the last row and
    // column.
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Window));
    const QVector<Span> rows = visibleRows();
    const QVector<Span> cols = visibleCols();
    paintCells(painter, rows, cols);
    paintSortMark(painter, rows, cols);
    const ListGridCursor& cursor = *m_grid->m_cursor;
    if (hasFocus() && !cursor.parked() && cursor.mode() == VSFlexGrid::SelectionFree) {
        const QRect focus = cellRect(cursor.row(), cursor.col());
        if (!focus.isEmpty()) {
            painter.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
            // drawRect with a one-pixel pen reaches one pixel further right and down than its
            // rectangle, so -2 keeps the dots off the grid lines.
            painter.drawRect(focus.adjusted(1, 1, -2, -2));
        }
    }
}

// Works on visible cells only, in three steps: plain rectangles, merging that enlarges the first
// cell of a run and marks the rest as covered, then painting. Both arrays are indexed by visible
// row * nc + visible column.
void ListGridView::paintCells(QPainter& painter, const QVector<Span>& rows, const QVector<Span>& cols)
{
    const int nr = int(rows.size());
    const int nc = int(cols.size());
    QVector<QRect> rects(nr * nc);
    QVector<bool> covered(nr * nc, false);
    for (int i = 0; i < nr; ++i) {
        for (int j = 0; j < nc; ++j)
            rects[i * nc + j] = QRect(cols[j].pos, rows[i].pos, cols[j].size, rows[i].size);
    }

    // Merging joins neighbours of equal text within the fixed part or within the data part.
    const int merge = m_grid->m_mergeCells;
    if (merge != VSFlexGrid::MergeNever) {
        const int fixedRows = m_model->fixedRows();
        const int fixedCols = m_model->fixedCols();
        // Under MergeFixedOnly, cells outside the fixed rows and columns neither start nor join a
        // run.
        auto mergeable = [&](int row, int col) {
            return merge != VSFlexGrid::MergeFixedOnly || row < fixedRows || col < fixedCols;
        };
        for (int j = 0; j < nc; ++j) {
            const int col = cols[j].index;
            if (!m_model->column(col).merge)
                continue;
            for (int i = 0; i < nr; ++i) {
                const int row = rows[i].index;
                // Empty cells never start a run, so blank stretches keep their grid lines. As runs
                // begin among the visible rows, a merged block scrolled half away still shows its
                // text.
                if (covered[i * nc + j] || !mergeable(row, col) || m_model->isEmpty(row, col))
                    continue;
                const QString text = m_model->displayText(row, col);
                for (int k = i + 1; k < nr; ++k) {
                    const int next = rows[k].index;
                    // A run ends at the border between fixed and data rows even when the texts
                    // agree, and at the first differing text.
                    if ((next < fixedRows) != (row < fixedRows) || !mergeable(next, col)
                        || m_model->displayText(next, col) != text)
                        break;
                    covered[k * nc + j] = true;
                    rects[i * nc + j] = rects[i * nc + j].united(rects[k * nc + j]);
                }
            }
        }
        // Rows are merged after columns, and a cell already covered by a vertical run neither
        // starts nor joins a horizontal one.
        for (int i = 0; i < nr; ++i) {
            const int row = rows[i].index;
            if (!m_model->rowFlag(row, ListGridModel::RowMerge))
                continue;
            for (int j = 0; j < nc; ++j) {
                const int col = cols[j].index;
                if (covered[i * nc + j] || !mergeable(row, col) || m_model->isEmpty(row, col))
                    continue;
                const QString text = m_model->displayText(row, col);
                for (int k = j + 1; k < nc; ++k) {
                    const int next = cols[k].index;
                    if (covered[i * nc + k] || (next < fixedCols) != (col < fixedCols) || !mergeable(row, next)
                        || m_model->displayText(row, next) != text)
                        break;
                    covered[i * nc + k] = true;
                    rects[i * nc + j] = rects[i * nc + j].united(rects[i * nc + k]);
                }
            }
        }
    }

    for (int i = 0; i < nr; ++i) {
        for (int j = 0; j < nc; ++j) {
            if (!covered[i * nc + j])
                paintCell(painter, rects[i * nc + j], rows[i].index, cols[j].index);
        }
    }
}

// Colours are settled in rising priority: the grid's colours for fixed or data cells, the cell's
// own format, then the selection, which overrides both.
void ListGridView::paintCell(QPainter& painter, const QRect& rect, int row, int col)
{
    using Format = ListGridModel::CellFormat;
    const ListGridModel::CellFormat* format = m_model->cellFormat(row, col);
    const bool fixed = row < m_model->fixedRows() || col < m_model->fixedCols();
    const bool selected = m_grid->m_cursor->isCellSelected(row, col);
    const QPalette& pal = palette();

    quint32 back = fixed ? m_grid->m_backColorFixed : m_grid->m_backColor;
    quint32 fore = fixed ? m_grid->m_foreColorFixed : m_grid->m_foreColor;
    if (format && (format->has & Format::HasBack))
        back = format->back;
    if (format && (format->has & Format::HasFore))
        fore = format->fore;
    if (selected) {
        back = m_grid->m_backColorSel;
        fore = m_grid->m_foreColorSel;
    }
    painter.fillRect(rect, ListGridOle::toColor(back, pal));

    const QColor line = fixed ? pal.color(QPalette::Dark) : ListGridOle::toColor(m_grid->m_gridColor, pal);
    painter.setPen(line);
    // Only the right and bottom edges are drawn; the neighbours above and to the left supply the
    // other two, so lines are not doubled.
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());

    // Placed after the background and lines, which an empty cell needs as well.
    if (m_model->isEmpty(row, col))
        return;
    const QString text = m_model->displayText(row, col);
    const ListGridModel::ColumnInfo& info = m_model->column(col);
    // The column's alignment gives way to its fixed alignment in fixed rows, and a cell format
    // overrides both. Fixed columns follow the column's plain alignment.
    int alignment = info.alignment;
    if (row < m_model->fixedRows() && info.fixedAlignment >= 0)
        alignment = info.fixedAlignment;
    if (format && (format->has & Format::HasAlignment))
        alignment = format->alignment;
    bool number = false;
    // Just the success flag is wanted. Explicit alignments skip the parsing, as they do not depend
    // on the content.
    if (alignment >= VSFlexGrid::AlignGeneralTop)
        EditTextRules::parseNumber(text, &number);

    const bool bold = format && (format->has & Format::HasBold) && format->bold;
    // The font must be set before the text is shortened below, because painter.fontMetrics()
    // measures with the painter's current font.
    if (bold) {
        QFont font = painter.font();
        font.setBold(true);
        painter.setFont(font);
    }
    painter.setPen(ListGridOle::toColor(fore, pal));
    const int flags = int(qtAlignment(alignment, number)) | (m_grid->m_wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine);
    const QRect area = rect.adjusted(VSFlexGrid::CellTextPadding, 1, -VSFlexGrid::CellTextPadding, -1);
    // A text its cell does not hold on its line ends in "…": a date cut to "2026-12-1" would read
    // as another date.
    const QString shown = m_grid->m_wordWrap ? text : painter.fontMetrics().elidedText(text, Qt::ElideRight, area.width());
    painter.drawText(area, flags, shown);
    // The painter is shared by all cells, so bold would otherwise carry over to the next one.
    if (bold)
        painter.setFont(font());
}

// Draws a small triangle at the right end of the lowest fixed row, in the sorted column.
void ListGridView::paintSortMark(QPainter& painter, const QVector<Span>& rows, const QVector<Span>& cols)
{
    if (!(m_grid->m_explorerBar & 4) || m_grid->m_sortCol < 0 || m_model->fixedRows() == 0)
        return;
    const int titleRow = m_model->fixedRows() - 1;
    const QRect cell = cellRect(titleRow, m_grid->m_sortCol);
    if (cell.isEmpty() || rows.isEmpty() || cols.isEmpty())
        return;
    // Odd sort settings ascend, the same rule as ListGridSorter::isAscending.
    const bool ascending = m_grid->m_sortOrder % 2 == 1;
    const int size = qMin(7, cell.height() / 2);
    const QPoint c(cell.right() - size - 2, cell.center().y());
    QPainterPath arrow;
    // Pixel rows grow downwards, so for an ascending sort the base lies below the tip and the
    // triangle points up.
    arrow.moveTo(c.x() - size / 2.0, c.y() + (ascending ? size / 4.0 : -size / 4.0));
    arrow.lineTo(c.x() + size / 2.0, c.y() + (ascending ? size / 4.0 : -size / 4.0));
    arrow.lineTo(c.x(), c.y() + (ascending ? -size / 4.0 : size / 4.0));
    arrow.closeSubpath();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(arrow, palette().color(QPalette::Dark));
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void ListGridView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void ListGridView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// ---- mouse ------------------------------------------------------------------------------------

void ListGridView::trackMouse(const QPoint& pos)
{
    m_mouseRow = spanAt(visibleRows(), pos.y());
    m_mouseCol = spanAt(visibleCols(), pos.x());
    // Either both are valid or both are -1, so callers may test just one of them.
    if (m_mouseRow < 0 || m_mouseCol < 0)
        m_mouseRow = m_mouseCol = -1;
}

void ListGridView::emitMouse(int kind, QMouseEvent* event)
{
    // Handlers get positions relative to the grid widget and in twips: 10 pixels become 150.
    const QPoint at = viewport()->mapTo(m_grid, event->position().toPoint());
    const float x = float(ListGridOle::twipsFromPixels(at.x()));
    const float y = float(ListGridOle::twipsFromPixels(at.y()));
    const int shift = ControlCodes::shiftState(event->modifiers());
    // A move event has no button of its own, so the held ones are reported; press and release name
    // the button that changed.
    const int button = ControlCodes::buttonCode(kind == Move ? event->buttons() : Qt::MouseButtons(event->button()));
    if (kind == Down)
        emit m_grid->MouseDown(button, shift, x, y);
    else if (kind == Move)
        emit m_grid->MouseMove(button, shift, x, y);
    else
        emit m_grid->MouseUp(button, shift, x, y);
}

// Tests whether pos lies on a draggable border and, if so, also arms the drag. It reads
// m_fixedHeight directly, which is current because both callers run trackMouse first, and that
// updates the layout.
bool ListGridView::startResize(const QPoint& pos)
{
    const int setting = m_grid->m_allowUserResizing;
    if ((setting & VSFlexGrid::ResizeColumns) && pos.y() < m_fixedHeight) {
        for (const Span& s : visibleCols()) {
            // The border belongs to the column on its left, whose left edge becomes the origin
            // from which the new width is measured.
            if (qAbs(pos.x() - (s.pos + s.size)) <= ResizeGrip) {
                m_drag = Drag::ColumnSize;
                m_dragIndex = s.index;
                m_dragOrigin = s.pos;
                return true;
            }
        }
    }
    // Summed afresh because m_fixedWidth includes the frozen columns, where rows cannot be
    // resized.
    int fixedColsWidth = 0;
    for (int c = 0; c < qMin(m_model->fixedCols(), m_model->cols()); ++c)
        fixedColsWidth += colPixels(c);
    if ((setting & VSFlexGrid::ResizeRows) && pos.x() < fixedColsWidth) {
        for (const Span& s : visibleRows()) {
            if (qAbs(pos.y() - (s.pos + s.size)) <= ResizeGrip) {
                m_drag = Drag::RowSize;
                m_dragIndex = s.index;
                m_dragOrigin = s.pos;
                return true;
            }
        }
    }
    return false;
}

void ListGridView::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    trackMouse(pos);
    const QPoint at = viewport()->mapTo(m_grid, pos);
    bool cancel = false;
    emit m_grid->BeforeMouseDown(ControlCodes::buttonCode(event->button()), ControlCodes::shiftState(event->modifiers()),
                                 float(ListGridOle::twipsFromPixels(at.x())),
                                 float(ListGridOle::twipsFromPixels(at.y())), &cancel);
    setFocus(Qt::MouseFocusReason);
    const int row = m_mouseRow;
    const int col = m_mouseCol;
    // The order of the tests matters: a cancelled press must not reach startResize, and a press
    // that starts a resize must not move the cursor as well.
    if (!cancel && event->button() == Qt::LeftButton && !startResize(pos) && row >= 0) {
        if (row < m_model->fixedRows()) {
            // Pressing a title only remembers the column; the sort waits for the release.
            if (col >= m_model->fixedCols() && (m_grid->m_explorerBar & VSFlexGrid::ExplorerSort)) {
                m_drag = Drag::Title;
                m_dragIndex = col;
            }
        } else {
            // A press on a row's fixed cell keeps the column the cursor is in.
            const int target = col < m_model->fixedCols() ? qMax(m_grid->m_cursor->col(), m_model->fixedCols()) : col;
            if (target < m_model->cols()) {
                m_grid->m_cursor->press(row, target, event->modifiers(), m_grid->m_allowSelection);
                m_drag = m_grid->m_allowSelection ? Drag::Select : Drag::None;
                showCell(row, target);
            }
        }
    }
    viewport()->update();
    // MouseDown is sent even when the press was cancelled, and after the cursor has moved, so
    // handlers see the new cell.
    emitMouse(Down, event);
}

void ListGridView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    trackMouse(pos);
    if (m_drag == Drag::ColumnSize) {
        // With the column's left edge at 40 and the mouse at 100, the width becomes 60 pixels or
        // 900 twips. Dragging left of the edge stops at 0.
        m_model->column(m_dragIndex).width = ListGridOle::twipsFromPixels(qMax(0, pos.x() - m_dragOrigin));
        invalidateLayout();
    } else if (m_drag == Drag::RowSize) {
        const int twips = ListGridOle::twipsFromPixels(qMax(0, pos.y() - m_dragOrigin));
        // A stored height of 0 means the default, so 1 is added to keep a row dragged shut from
        // springing back; 1 twip still rounds to 0 pixels. The cap at 0xFFFE makes the largest
        // result 0xFFFF, which just fits 16 bits.
        m_model->rowInfo(m_dragIndex).height = quint16(qMin(twips, 0xFFFE) + 1);
        invalidateLayout();
    } else if (m_drag == Drag::Select && m_mouseRow >= m_model->fixedRows() && m_mouseCol >= m_model->fixedCols()) {
        m_grid->m_cursor->extend(m_mouseRow, m_mouseCol);
        viewport()->update();
    } else if (m_drag == Drag::None) {
        // Shows where a border can be dragged.
        const Drag was = m_drag;
        // Used purely as a probe here.
        const bool grip = startResize(pos);
        const Qt::CursorShape shape = !grip                      ? Qt::ArrowCursor
                                      : m_drag == Drag::RowSize ? Qt::SizeVerCursor
                                                                : Qt::SizeHorCursor;
        // Without putting the old state back, merely passing over a border would begin a resize.
        m_drag = was;
        viewport()->setCursor(shape);
    }
    emitMouse(Move, event);
}

void ListGridView::mouseReleaseEvent(QMouseEvent* event)
{
    trackMouse(event->position().toPoint());
    // Sorts only if the mouse is let go over the title that was pressed, so sliding off it first
    // calls the sort off.
    if (m_drag == Drag::Title && m_mouseRow >= 0 && m_mouseRow < m_model->fixedRows() && m_mouseCol == m_dragIndex)
        m_grid->userSortByColumn(m_dragIndex);
    // Cleared before the signals go out, so that a handler which lets further mouse events through
    // finds no drag under way.
    m_drag = Drag::None;
    emitMouse(Up, event);
    if (event->button() == Qt::LeftButton)
        emit m_grid->Click();
}

void ListGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers the second press of a double click as this event and not as a press, so the cell
    // under the mouse is updated here as well.
    trackMouse(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        emit m_grid->DblClick();
}

// ---- keys -------------------------------------------------------------------------------------

int ListGridView::nextRow(int row, int step) const
{
    const int first = m_model->fixedRows();
    const int last = m_model->rows() - 1;
    int found = row;
    // Hidden rows do not count as steps: from row 5 with row 6 hidden, a step of 2 ends at row 8.
    // If the grid ends first, the last shown row reached is returned, or the start row if there
    // was none.
    for (int r = row, moved = 0; moved < qAbs(step);) {
        r += step > 0 ? 1 : -1;
        if (r < first || r > last)
            break;
        if (!m_model->rowFlag(r, ListGridModel::RowHidden)) {
            found = r;
            ++moved;
        }
    }
    return found;
}

int ListGridView::nextCol(int col, int step) const
{
    // The start itself is not range-checked, which lets navigate begin one column outside the grid
    // and step in.
    int found = col;
    for (int c = col + step; c >= m_model->fixedCols() && c < m_model->cols(); c += step) {
        if (colPixels(c) > 0)
            return c;
    }
    return found;
}

// Returns true when the key was used for moving, even if the cursor could go no further; false
// lets keyPressEvent treat it as a character.
bool ListGridView::navigate(int key, Qt::KeyboardModifiers modifiers)
{
    ListGridCursor& cursor = *m_grid->m_cursor;
    if (m_model->rows() <= m_model->fixedRows() || m_model->cols() <= m_model->fixedCols())
        return false;
    const bool extend = (modifiers & Qt::ShiftModifier) && m_grid->m_allowSelection;
    // With Shift the moving end of the selection advances while its start stays; otherwise the
    // cursor itself is the base. A parked cursor counts as being on the first data row.
    const int baseRow = cursor.parked() ? m_model->fixedRows() : (extend ? cursor.rowSel() : cursor.row());
    const int baseCol = qMax(m_model->fixedCols(), extend ? cursor.colSel() : cursor.col());
    const int page = qMax(1, verticalScrollBar()->pageStep());
    int row = baseRow;
    int col = baseCol;
    switch (key) {
    case Qt::Key_Up: row = nextRow(baseRow, -1); break;
    case Qt::Key_Down: row = nextRow(baseRow, 1); break;
    case Qt::Key_PageUp: row = nextRow(baseRow, -page); break;
    case Qt::Key_PageDown: row = nextRow(baseRow, page); break;
    case Qt::Key_Left: col = nextCol(baseCol, -1); break;
    case Qt::Key_Right: col = nextCol(baseCol, 1); break;
    case Qt::Key_Home:
        // Starts one row above the data so that nextRow also tests the first data row and skips it
        // if hidden. End does the same from one past the last row.
        if (modifiers & Qt::ControlModifier)
            row = nextRow(m_model->fixedRows() - 1, 1);
        else
            col = nextCol(m_model->fixedCols() - 1, 1);
        break;
    case Qt::Key_End:
        if (modifiers & Qt::ControlModifier)
            row = nextRow(m_model->rows(), -1);
        else
            col = nextCol(m_model->cols(), -1);
        break;
    default:
        return false;
    }
    // When every data row is hidden, the search returns its start, which may lie in the fixed rows
    // or past the end; the row then stays where it was.
    if (row < m_model->fixedRows() || row >= m_model->rows() || m_model->rowFlag(row, ListGridModel::RowHidden))
        row = baseRow;
    cursor.press(row, col, extend ? Qt::ShiftModifier : Qt::NoModifier, m_grid->m_allowSelection);
    showCell(row, col);
    viewport()->update();
    return true;
}

// A key passes through up to four stages: the KeyDown signal, navigation, the KeyPress signal and
// the search for a row by typing. Each stage can end its journey.
void ListGridView::keyPressEvent(QKeyEvent* event)
{
    const int original = ListGridOle::keyCode(event->key());
    int code = original;
    emit m_grid->KeyDown(&code, ControlCodes::shiftState(event->modifiers()));
    // A handler swallows the key by setting the code to 0. Keys without a code start at 0, so they
    // are not mistaken for swallowed ones. Other changes to the code have no effect, as navigation
    // reads the event.
    if (original != 0 && code == 0) {
        event->accept();
        return;
    }
    if (navigate(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    const QString text = event->text();
    // Tab carries a text too, but is left to the base class together with keys that have none, so
    // it raises no KeyPress.
    if (text.isEmpty() || event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    int ascii = text.at(0).unicode();
    emit m_grid->KeyPress(&ascii);
    // A handler stops the search by setting the character to 0; control characters below 32, such
    // as Backspace, never search. An unchanged character passes on the whole text of the event, a
    // changed one replaces it.
    if (ascii != 0 && ascii >= 32 && m_grid->m_autoSearch != VSFlexGrid::AutoSearchNone)
        m_grid->autoSearch(ascii == text.at(0).unicode() ? text : QString(QChar(ascii)));
    event->accept();
}

void ListGridView::keyReleaseEvent(QKeyEvent* event)
{
    int code = ListGridOle::keyCode(event->key());
    // Whatever a handler writes into the code is not read afterwards.
    emit m_grid->KeyUp(&code, ControlCodes::shiftState(event->modifiers()));
    event->accept();
}

#include "moc_ListGridView.cpp"
