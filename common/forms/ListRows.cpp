#include "ListRows.h"

#include "DialogService.h"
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
    if (!grid->FetchAll())
        return false;
    QList<int> columns;
    for (const FilterCriterion& criterion : std::as_const(criteria))
        columns.append(GridHelper::columnOfField(grid, criterion.field));

    for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
        if (grid->RowHidden(row))
            continue;
        bool meets = true;
        for (int i = 0; meets && i < criteria.size(); ++i)
            meets = columns.at(i) >= 0 && criteria.at(i).matches(grid->TextMatrix(row, columns.at(i)));
        if (meets) {
            grid->setRow(row);
            const int col = columns.constFirst();
            grid->setCol(col);
            grid->ShowCell(row, col);
            return true;
        }
    }
    DialogService::MsgBox(QStringLiteral("没有找到符合条件的记录！"), DialogService::Information,
                          QStringLiteral("提示："));
    return false;
}

} // namespace ListRows
