#pragma once

#include <QObject>

class VSFlexGrid;

// The outline of a report grid whose rows are marked as outline nodes (IsSubtotal, with their
// level in RowOutlineLevel): a node's rows are those below it of a deeper level, down to the next
// node of its level or higher. A click on a node's cell in the outline column folds its rows away
// or shows them again; the cell shows "－" before its text while open and "＋" while folded.
class ReportOutline : public QObject
{
    Q_OBJECT

public:
    ReportOutline(VSFlexGrid* grid, int column, QObject* parent);

    // After the grid was filled: every node open, the nodes with rows marked.
    void reset();
    // Folds an open node or opens a folded one; false for a row that is no node with rows.
    bool toggle(int row);
    bool isCollapsed(int row) const;
    // The cell's text without the fold mark.
    static QString plainText(const QString& text);

private:
    int lastChildRow(int node) const;
    bool isNode(int row) const;
    void mark(int row, bool collapsed);
    void showRows(int first, int last);

    VSFlexGrid* m_grid;
    int m_column;
};
