#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include "FilterCriterion.h"

class Recordset;
class VSFlexGrid;

// Find, find-next and filter on a list grid, its standard look and loading rows into it. Find
// and filter ask the user through the find and filter dialogs (UiHelper) over the grid's window.
//
// Searches look at the stored texts of the data rows that are not hidden, without regard to
// case: in one column, or in every visible non-fixed column when the column is -1. The search
// position is the 1-based number of the data row where the next search starts.
class GridHelper
{
public:
    enum Style { StandardStyle = 0, LedgerStyle = 1 };
    enum FindMode { FindGivenText = 0, AskForText = 1 };

    // The style PrepareGrid applies.
    int DefaultStyle() const { return m_defaultStyle; }
    void setDefaultStyle(int style) { m_defaultStyle = style; }

    // The standard list look: whole-row selection, resizable columns, sorting by a click on a
    // title with its mark, a minimum row height that fits Chinese text, the default style.
    void PrepareGrid(VSFlexGrid* grid) const;
    // Colours of a Style, of the fixed cells too when `includeFixed`; false (and *ok false) for
    // a style that does not exist, which changes nothing.
    bool ApplyStyle(VSFlexGrid* grid, int style, bool includeFixed, bool* ok = nullptr) const;

    // Every row of the recordset, from its first, one grid row each, fields from the first
    // non-fixed column on; answers the number of rows loaded.
    int LoadRows(VSFlexGrid* grid, const Recordset& rows) const;

    // Makes a data row the current row and scrolls it into view; false for a row that is not a
    // data row.
    bool ShowRow(VSFlexGrid* grid, int row) const;

    // AskForText first shows the find dialog with `text` (cancelling ends it, false). Searches
    // from `position`; a match becomes the current row and `position` moves past it. Without a
    // match the user is told, and position stays.
    bool Find(VSFlexGrid* grid, int column, int mode, QString& text, int& position);
    // Goes on from `position` with the same text; asks for a text when there is none yet. A column
    // past the grid's last one counts as -1.
    bool FindNext(VSFlexGrid* grid, int column, QString& text, int& position);

    // Shows the filter dialog over the grid's columns (the last filter of this grid filled in,
    // else `column` chosen in the first row) and hides the data rows that do not meet every
    // condition; total rows stay. Confirming without conditions shows every row again. False when
    // the user cancelled.
    bool Filter(VSFlexGrid* grid, int column);

    // Hides the rows of `grid` that do not meet `criteria`, whose fieldIndex is taken as the
    // column (-1: any visible column).
    static void applyFilter(VSFlexGrid* grid, const QList<FilterCriterion>& criteria);
    // The first shown data row whose cells meet every criterion of `criteria` (fieldIndex: the
    // column; a criterion without one meets no row) becomes the current row, in the column of the
    // first criterion. Without such a row the user is told, and false.
    static bool findRow(VSFlexGrid* grid, const QList<FilterCriterion>& criteria);

    // The field a column stands for in find and filter criteria: the key the form gave the
    // column, else its title (lists load their grids from recordsets, whose column names become
    // the titles). columnOfField is the visible data column of a field, -1 when there is none.
    static QString columnField(const VSFlexGrid* grid, int col);
    static int columnOfField(const VSFlexGrid* grid, const QString& field);

    // Widens each shown data column that is narrower than the longest value its rows hold (a
    // telephone number, a date with its time), up to maxPixels; never narrows one. The widths a
    // title gave are made for the title, not for what is listed under it. A narrower saved width
    // gives way too: the lists save their layout at every close.
    static void WidenColumnsToValues(VSFlexGrid* grid, int maxPixels = 200);
    // Widens one column, fixed ones too, to show the text whole; never narrows it.
    static void WidenColumnToText(VSFlexGrid* grid, int col, const QString& text);

private:
    static QList<int> searchColumns(const VSFlexGrid* grid, int column);
    bool search(VSFlexGrid* grid, int column, const QString& text, int& position) const;

    int m_defaultStyle = StandardStyle;
    QPointer<VSFlexGrid> m_filterGrid;
    QList<FilterCriterion> m_filter;  // fieldIndex holds the grid column
};
