/*
 * Counts the rows a list grid shows for its label, and resolves the editor's find criteria to grid
 * columns before handing them to the shared row search.
 */
#include "ListRows.h"

#include "FindCriteria.h"
#include "GridHelper.h"
#include "VSFlexGrid.h"

#include <QLabel>

namespace ListRows {

void showCount(QLabel* label, const VSFlexGrid* grid)
{
    if (!label || !grid)
        return;
    // Rows not read yet all match: they count as shown.
    int shown = grid->MatchedRows() - (grid->Rows() - grid->FixedRows());
    // With 100 rows matched, 40 read and 5 of those hidden, the count starts at 60 and this loop
    // adds 35, giving 95.
    for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
        if (!grid->RowHidden(row))
            ++shown;
    }
    label->setText(QStringLiteral("共%1条记录").arg(shown));
}

std::optional<bool> find(VSFlexGrid* grid, const QVariant& pvData, QString* refusal)
{
    QList<FilterCriterion> criteria;
    if (!FindCriteria::read(pvData, FindCriteria::FindKind, &criteria, refusal))
        return false;
    if (criteria.isEmpty())
        return std::nullopt;
    for (FilterCriterion& criterion : criteria)
        criterion.fieldIndex = GridHelper::columnOfField(grid, criterion.field);
    return GridHelper::findRow(grid, criteria);
}

} // namespace ListRows
