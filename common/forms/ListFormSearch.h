#pragma once

#include <QList>
#include <QString>

class VSFlexGrid;

// The search of a list or picker grid as the search box asks for it: a row matches when the
// text lies, letter case aside, in its cells of the given columns joined by "%" (so that a "%"
// typed joins neighbouring fields). Every list and picker shares it, so that "zw" finds "ZW" in
// each of them alike.
class ListFormSearch
{
public:
    static bool rowMatches(const VSFlexGrid* grid, int row, const QList<int>& columns, const QString& text);

    // Filtering hides the rows that do not match and shows the others; otherwise every row is
    // shown and the first match becomes current. Either way the current row ends on a row the
    // user can see when one matches, so that Enter picks what is shown. The first matching row
    // is returned, -1 when none matches.
    static int apply(VSFlexGrid* grid, const QList<int>& columns, const QString& text, bool filter);
};
