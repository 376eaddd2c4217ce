#pragma once

#include <QString>
#include <QVariant>

#include <optional>

class QLabel;
class VSFlexGrid;

// What the master-data lists (vehicles, partners) do alike with the rows of their grid.
namespace ListRows {

// "共N条记录" with N the data rows the user sees: rows a filter hides are not counted, rows a
// card added are, and so are the matching rows the list has not read yet. Every change of the rows ends here, so the label never tells another number.
void showCount(QLabel* label, const VSFlexGrid* grid);

// The editor's find on a list: the first shown data row that meets every find criterion of
// `pvData` becomes the current row. A criterion names a column by its title (or key); the cells
// are compared as the grid shows them. The answer is Find's result (a miss has been told to the
// user; a refused array leaves the reason in `refusal`), or none when `pvData` holds no find
// criteria and the list searches its own way.
std::optional<bool> find(VSFlexGrid* grid, const QVariant& pvData, QString* refusal);

} // namespace ListRows
