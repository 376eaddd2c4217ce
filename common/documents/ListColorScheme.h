#pragma once

#include <QPointer>
#include <QString>

class ColorLegend;
class QObject;
class RenderScheme;
class SystemObject;
class VSFlexGrid;

// The row colours of a document list: the colour scheme stored for the list's program (the grid
// menu's "表格着色器设置" writes it) coloured onto the list grid, and its legend. Each group of
// the scheme tests the grid column whose title is the group's title; each of its rules colours the
// rows, or only the tested cell, whose text equals (or with the logic "<>" differs from) the rule's
// text. Rules apply in order, so a later rule's colours win over an earlier one's where it sets
// them. A list calls colourLoadedList after each load (its rows, and its legend the first time, from
// one read of the scheme) and sfSetColorSchemeByRow when one row's state changed.
//
// Every method does nothing for an object that is no list grid. Failures (a colour that is no
// colour, a database error, a legend built twice) are shown as "sfSelColor:" and the reason; the
// colours set before stay.
class ListColorScheme
{
public:
    // The legend that sfSetColorDemo fills; none for a list that shows none.
    explicit ListColorScheme(ColorLegend* legend = nullptr);

    // Every data row of the grid but its subtotal and total rows.
    bool sfSetColorScheme(int plCzID, QObject* pVs, SystemObject* pcSystem);
    // The one row, whatever it holds.
    bool sfSetColorSchemeByRow(int plCzID, QObject* pVs, int lRow, SystemObject* pcSystem);
    // One legend entry per rule of each group with a title, whether or not the grid has its column.
    bool sfSetColorDemo(int plCzID, QObject* pVs, SystemObject* pcSystem);
    // sfSetColorScheme, and sfSetColorDemo unless the legend was asked for before, on one read of
    // the scheme.
    bool colourLoadedList(int plCzID, VSFlexGrid* grid, SystemObject* pcSystem);
    // sfSetColorScheme over the rows a list read after its load (firstRow to lastRow).
    bool colourFetchedRows(int plCzID, VSFlexGrid* grid, SystemObject* pcSystem, int firstRow, int lastRow);

    // Colours the grid by a scheme: row -1 for every data row but subtotal and total rows. False
    // with the reason for a colour that is no colour.
    static bool apply(const RenderScheme& scheme, VSFlexGrid* grid, int row, QString* error);
    // The title of a column as the scheme names it: the texts of the title rows joined, a text
    // merged over several title rows counted once.
    static QString columnTitle(const VSFlexGrid* grid, int col);

private:
    // The program's scheme; false after a failure, which has been shown. An empty scheme when
    // the program has none or its text is no scheme.
    bool readScheme(int progId, SystemObject* system, RenderScheme* scheme) const;
    bool buildLegend(const RenderScheme& scheme, QString* error);
    static bool applyRows(const RenderScheme& scheme, VSFlexGrid* grid, int firstRow, int lastRow, bool allRows,
                          QString* error);

    QPointer<ColorLegend> m_legend;
    bool m_legendAsked = false;  // a failed build is not tried again: its first entries stand
};
