/*
 * Builds one comma-separated text of phone numbers from the grids and items of a tool's
 * parameters. fromParameters picks out the grids with gridOf and hands each to the collect that
 * fits its type, which finds the phone column by title and appends its cells. All of them add to
 * the same text, so the numbers of several grids run on in one list. Named items are looked at
 * only when that text is still empty.
 */
#include "PhoneNumbers.h"

#include "ControlNames.h"
#include "ToolParameter.h"
#include "ToolParameters.h"
#include "VSFlexGrid.h"
#include "jqGrid.h"

#include <QVariant>

namespace {

const QString phoneTitle = QStringLiteral("手机");

// The comma goes in front of a number and only when the text already holds one, so empty cells
// leave no gap: "138", "" and "139" give "138,139".
void appendIfFilled(QString& numbers, const QString& cell)
{
    if (cell.isEmpty())
        return;
    if (!numbers.isEmpty())
        numbers += QLatin1Char(',');
    numbers += cell;
}

bool collectFromGrid(QObject* grid, QString& numbers)
{
    if (auto* list = qobject_cast<VSFlexGrid*>(grid))
        return PhoneNumbers::collect(*list, numbers);
    if (auto* lines = qobject_cast<jqGrid*>(grid))
        return PhoneNumbers::collect(*lines, numbers);
    return false;
}

} // namespace

int PhoneNumbers::phoneColumn(const VSFlexGrid& grid)
{
    // Titles may take several fixed rows and the last one counts: with 2 fixed rows it is row 1.
    const int titleRow = grid.FixedRows() - 1;
    if (titleRow < 0)
        return -1;
    for (int col = 0; col < grid.Cols(); ++col) {
        if (grid.TextMatrix(titleRow, col).contains(phoneTitle))
            return col;
    }
    return -1;
}

int PhoneNumbers::phoneColumn(const jqGrid& grid)
{
    const int titleRow = grid.FirstDataRow() - 1;
    for (int col = 0; col < grid.Cols(); ++col) {
        if (grid.CellValue(titleRow, col).toString().contains(phoneTitle))
            return col;
    }
    return -1;
}

bool PhoneNumbers::collect(VSFlexGrid& grid, QString& numbers)
{
    const int col = phoneColumn(grid);
    if (col < 0)
        return false;
    // Any selection replaces the whole list, even if the selected rows have no number.
    const int selected = grid.SelectedRows();
    if (selected > 0) {
        for (int i = 0; i < selected; ++i)
            appendIfFilled(numbers, grid.TextMatrix(grid.SelectedRow(i), col));
        return true;
    }
    // "Every row" of a list means the rows it matches, also those not read from the database yet.
    if (grid.canFetchMore())
        grid.FetchAll();
    // Counted after FetchAll, since fetching adds rows.
    const int rows = grid.Rows();
    for (int row = grid.FixedRows(); row < rows; ++row)
        appendIfFilled(numbers, grid.TextMatrix(row, col));
    return true;
}

bool PhoneNumbers::collect(const jqGrid& grid, QString& numbers)
{
    const int col = phoneColumn(grid);
    if (col < 0)
        return false;
    const int rows = grid.Rows();
    for (int row = grid.FirstDataRow(); row < rows; ++row)
        appendIfFilled(numbers, grid.CellValue(row, col).toString());
    return true;
}

QObject* PhoneNumbers::gridOf(const QVariant& value)
{
    QObject* object = value.value<QObject*>();
    if (!object)
        return nullptr;
    const QString type = ControlTypeName(object).toLower();
    return type == QLatin1String("vsflexgrid") || type == QLatin1String("jqgrid") ? object : nullptr;
}

QString PhoneNumbers::fromParameters(const ToolParameters* parameters, bool firstGridOnly)
{
    if (!parameters)
        return QString();
    QString numbers;
    for (int i = 1; i <= parameters->Count(); ++i) {
        QObject* grid = gridOf(parameters->Item(i)->Value());
        if (!grid)
            continue;
        // The result is not needed: a grid without a phone column adds nothing, yet with
        // firstGridOnly it still ends the search.
        collectFromGrid(grid, numbers);
        if (firstGridOnly)
            break;
    }
    if (!numbers.isEmpty())
        return numbers;
    // Items count from 1. The first matching name decides, even if its value is empty.
    for (int i = 1; i <= parameters->Count(); ++i) {
        const ToolParameter* item = parameters->Item(i);
        if (item->Name().contains(phoneTitle))
            return item->Value().toString();
    }
    return QString();
}
