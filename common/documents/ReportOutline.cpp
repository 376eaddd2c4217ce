/*
 * Folds the rows below a subtotal row away by hiding them, and keeps the fold state only in the
 * mark at the start of the node's text in the outline column. A click leads to toggle, which reads
 * that mark, hides or shows the rows and then writes the new mark. Fresh text has no mark and
 * counts as open until reset marks it.
 */
#include "ReportOutline.h"

#include "VSFlexGrid.h"

namespace {

const QString OutlineOpenMark = QStringLiteral("－ ");
const QString OutlineFoldedMark = QStringLiteral("＋ ");

} // namespace

ReportOutline::ReportOutline(VSFlexGrid* grid, int column, QObject* parent) : QObject(parent), m_grid(grid), m_column(column)
{
    connect(grid, &VSFlexGrid::Click, this, [this] {
        if (m_grid->Col() == m_column)
            toggle(m_grid->Row());
    });
}

QString ReportOutline::plainText(const QString& text)
{
    // The two marks are equally long, so the open one's size cuts off either.
    if (text.startsWith(OutlineOpenMark) || text.startsWith(OutlineFoldedMark))
        return text.mid(OutlineOpenMark.size());
    return text;
}

bool ReportOutline::isNode(int row) const
{
    return row >= m_grid->FixedRows() && row < m_grid->Rows() && m_grid->IsSubtotal(row);
}

int ReportOutline::lastChildRow(int node) const
{
    const int level = m_grid->RowOutlineLevel(node);
    int last = node;
    for (int row = node + 1; row < m_grid->Rows(); ++row) {
        // With levels 1, 2, 2, 1 in rows 1 to 4, node 1 stops at row 4 and answers 3; node 2 stops
        // at once and answers itself, having no rows.
        if (m_grid->IsSubtotal(row) && m_grid->RowOutlineLevel(row) <= level)
            break;
        last = row;
    }
    return last;
}

bool ReportOutline::isCollapsed(int row) const
{
    return isNode(row) && m_grid->TextMatrix(row, m_column).startsWith(OutlineFoldedMark);
}

void ReportOutline::mark(int row, bool collapsed)
{
    // The old mark is stripped first, so marks never pile up.
    m_grid->setTextMatrix(row, m_column,
                          (collapsed ? OutlineFoldedMark : OutlineOpenMark) + plainText(m_grid->TextMatrix(row, m_column)));
}

void ReportOutline::reset()
{
    for (int row = m_grid->FixedRows(); row < m_grid->Rows(); ++row) {
        if (!isNode(row))
            continue;
        m_grid->setRowHidden(row, false);
        if (lastChildRow(row) > row)
            mark(row, false);
    }
}

// Opening a node shows its rows, but the rows of a folded node among them stay away.
void ReportOutline::showRows(int first, int last)
{
    for (int row = first; row <= last; ++row) {
        m_grid->setRowHidden(row, false);
        if (isCollapsed(row)) {
            const int end = lastChildRow(row);
            for (int child = row + 1; child <= end; ++child)
                m_grid->setRowHidden(child, true);
            // Jumps over the folded node's rows, which would otherwise be shown by the next pass.
            row = end;
        }
    }
}

bool ReportOutline::toggle(int row)
{
    if (!isNode(row))
        return false;
    const int last = lastChildRow(row);
    if (last == row)
        return false;
    const bool fold = !isCollapsed(row);
    if (fold) {
        for (int child = row + 1; child <= last; ++child)
            m_grid->setRowHidden(child, true);
    } else {
        showRows(row + 1, last);
    }
    mark(row, fold);
    return true;
}

#include "moc_ReportOutline.cpp"
