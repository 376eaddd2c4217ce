#pragma once

#include <QVector>

class ListGridModel;

// Works out the order of a grid's rows for one sort. Rows marked as subtotals stay where they
// are; the data rows between two of them are sorted on their own, so totals keep totalling the
// rows above them.
class ListGridSorter
{
public:
    // Settings as the grid's Sort property takes them.
    enum Setting {
        None = 0,
        GenericAscending = 1,
        GenericDescending = 2,
        NumericAscending = 3,
        NumericDescending = 4,
        StringNoCaseAscending = 5,
        StringNoCaseDescending = 6,
        StringAscending = 7,
        StringDescending = 8,
    };

    static bool isSorting(int setting) { return setting >= GenericAscending && setting <= StringDescending; }
    static bool isAscending(int setting) { return setting % 2 == 1; }

    // The new order of all rows (new row i is old row result[i]) after sorting the data rows by the
    // columns col1 to col2, compared left to right. The generic settings compare by the column's
    // data type: numbers as numbers, dates as dates, the rest as text in the user's collation.
    // The sort is stable; empty cells come first when ascending.
    static QVector<int> order(const ListGridModel& model, int col1, int col2, int setting);
};
