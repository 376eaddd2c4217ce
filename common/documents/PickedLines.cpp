/*
 * Finds rows for picked records: spread fills them one by one and asks emptyRow, which scans
 * downwards, for each further row.
 */
#include "PickedLines.h"

#include "jqGrid.h"

namespace PickedLines {

int emptyRow(jqGrid* grid, int from, const HasLine& hasLine)
{
    // A start inside the title rows is moved to the first data row.
    for (int row = qMax(from, grid->FirstDataRow()); row < grid->Rows(); ++row) {
        if (!hasLine(row))
            return row;
    }
    grid->setRows(grid->Rows() + 1);
    return grid->Rows() - 1;
}

QList<int> spread(jqGrid* grid, int row, const QList<QObject*>& records, const HasLine& hasLine, const Fill& fill)
{
    QList<int> filled;
    // This row is not tested with hasLine, so it may already hold a line.
    int at = row;
    for (int i = 0; i < records.size(); ++i) {
        // No row is appended beyond the last record.
        if (i > 0)
            at = emptyRow(grid, at + 1, hasLine);
        if (!fill(at, records.at(i)))
            break;
        filled.append(at);
    }
    return filled;
}

}
