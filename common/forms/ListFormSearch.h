#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

class Dialect;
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

    // Both backends ignore the case of ASCII letters alike; a letter beyond them with a case of
    // its own is left to the grid's search, which folds every letter.
    static bool foldsAlikeInSql(const QString& text);

    // The condition that keeps, of a list's statement, the rows the grid's search of `text` over
    // `columns` can find, its value bound as :searched in `values`. `storedText` gives the
    // statement's expression of a column whose cells show the stored text as it is, or empty
    // for the others. Empty when the database cannot decide alike (no text, a column shown
    // otherwise than stored, a letter only the grid folds, a text no LIKE pattern can hold as
    // typed): the grid must then read every row.
    // `rowNumberColumn` holds the numbers the list gives its rows as it reads them, no stored
    // text: it is left out of the condition when no part of the text can lie in a row number.
    static QString sqlCondition(const Dialect& dialect, const QList<int>& columns, const QString& text,
                                const std::function<QString(int)>& storedText, QVariantMap* values,
                                int rowNumberColumn = -1);

    // Whether the grid's search of `text` may find it in a cell of digits only, as a row number:
    // inside one cell when the text holds no "%", across cells when it does.
    static bool mayLieInRowNumber(const QString& text);
};
