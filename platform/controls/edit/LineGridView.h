#pragma once

#include <QTableView>

class jqGrid;

// The table inside a jqGrid: it hands the grid's keys (Enter, F3, Delete, Space on a check
// cell), the start of an edit and the mouse gestures to the grid.
class LineGridView : public QTableView
{
    Q_OBJECT

public:
    explicit LineGridView(jqGrid* grid);

    bool isEditing() const { return state() == EditingState; }
    void closeCellEditor(QWidget* editor) { closeEditor(editor, QAbstractItemDelegate::NoHint); }

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    jqGrid* m_grid;
};
