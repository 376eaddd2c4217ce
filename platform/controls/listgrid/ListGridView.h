#pragma once

#include <QAbstractScrollArea>
#include <QVector>

class ListGridModel;
class VSFlexGrid;
class QPainter;

// Draws a list grid and turns mouse and keys into the grid's cursor moves, sorting, resizing
// and events. Only the rows and columns on screen are visited, so a grid of any length draws
// at the same speed. The fixed rows stay at the top and the fixed and frozen columns at the
// left; the scroll bars count rows and columns, as TopRow and LeftCol do.
class ListGridView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    ListGridView(VSFlexGrid* grid, ListGridModel* model);

    int topRow() const;
    void setTopRow(int row);
    int leftCol() const;
    void setLeftCol(int col);
    void showCell(int row, int col);
    int mouseRow() const { return m_mouseRow; }
    int mouseCol() const { return m_mouseCol; }

    // Sizes, hidden rows or columns or the row structure changed.
    void invalidateLayout();
    void setDrawing(bool on);

    // Where the cell is drawn, in viewport coordinates; empty when it is off screen.
    QRect cellRect(int row, int col) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct Span
    {
        int index;
        int pos;
        int size;
    };
    enum class Drag { None, Select, ColumnSize, RowSize, Title };

    void ensureLayout() const;
    int rowPixels(int row) const;
    int colPixels(int col) const;
    int scrollableRows() const;
    int rowAtIndex(int index) const;
    int indexOfRow(int row) const;  // the next shown row at or after row
    QVector<Span> visibleRows() const;
    QVector<Span> visibleCols() const;
    int spanAt(const QVector<Span>& spans, int pos) const;
    int nextRow(int row, int step) const;
    int nextCol(int col, int step) const;

    void paintCells(QPainter& painter, const QVector<Span>& rows, const QVector<Span>& cols);
    void paintCell(QPainter& painter, const QRect& rect, int row, int col);
    void paintSortMark(QPainter& painter, const QVector<Span>& rows, const QVector<Span>& cols);

    void trackMouse(const QPoint& pos);
    void emitMouse(int kind, QMouseEvent* event);
    bool startResize(const QPoint& pos);
    bool navigate(int key, Qt::KeyboardModifiers modifiers);
    void queueFetchNearEnd();

    VSFlexGrid* m_grid;
    ListGridModel* m_model;
    bool m_drawing = true;
    bool m_layoutQueued = false;
    bool m_fetchQueued = false;
    mutable bool m_layoutDirty = true;
    mutable quint64 m_rowsRevision = ~quint64(0);
    mutable QVector<int> m_shownRows;   // scrollable rows that are not hidden, when some are
    mutable QVector<int> m_scrollCols;  // scrollable columns that are shown
    mutable int m_fixedHeight = 0;
    mutable int m_fixedWidth = 0;       // fixed and frozen columns
    int m_mouseRow = -1;
    int m_mouseCol = -1;
    Drag m_drag = Drag::None;
    int m_dragIndex = -1;
    int m_dragOrigin = 0;
};
