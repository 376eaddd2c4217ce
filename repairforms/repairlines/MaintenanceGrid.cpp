/*
 * Fills a grid from a recordset, optionally taking titles from the field names. Redrawing is off
 * from start to end, so the grid is not painted half filled.
 */
#include "MaintenanceGrid.h"

#include "Database.h"
#include "RecordHelper.h"
#include "Recordset.h"
#include "VSFlexGrid.h"
#include "ValueConverter.h"

namespace {

// Wide enough for a whole day, "2024-12-31".
constexpr int kDateWidth = 1400;

} // namespace

void MaintenanceGrid::load(VSFlexGrid* grid, Recordset& rows, int first, const QList<int>& dateFields, bool titles)
{
    grid->setRedraw(VSFlexGrid::RedrawNone);
    if (titles) {
        // With first 1 and 5 fields the grid needs 6 columns; a wider grid keeps its extra ones.
        if (grid->Cols() < first + rows.FieldCount())
            grid->setCols(first + rows.FieldCount());
        for (int f = 0; f < rows.FieldCount(); ++f) {
            grid->setTextMatrix(0, first + f, rows.FieldName(f));
            if (dateFields.contains(f))
                grid->setColWidth(first + f, kDateWidth);
        }
        for (int c = 0; c < grid->Cols(); ++c)
            grid->setFixedAlignment(c, VSFlexGrid::AlignCenterCenter);
        grid->setRowHeight(0, 500);
    }
    // Room for all records is made before any cell is written; with no records only the fixed rows
    // remain.
    grid->setRows(grid->FixedRows() + rows.RecordCount());
    int row = grid->FixedRows();
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext(), ++row) {
        // Without titles the grid is not widened, so fields beyond its last column are left out.
        for (int f = 0; f < rows.FieldCount() && first + f < grid->Cols(); ++f) {
            const QVariant value = rows.Fields(f);
            grid->setTextMatrix(row, first + f,
                                dateFields.contains(f) ? RecordHelper::DateText(value) : ValueConverter::ToText(value));
        }
    }
    grid->setRedraw(VSFlexGrid::RedrawBuffered);
}
