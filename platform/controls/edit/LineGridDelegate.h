#pragma once

#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

class jqGrid;
class LineGridModel;

// The cell editor of a jqGrid: a line edit (with a lookup button in lookup columns) whose Enter
// and F3 go to the grid, and whose other commits (Tab, leaving the cell) are judged by the grid
// before anything is stored.
class LineGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    LineGridDelegate(jqGrid* grid, const LineGridModel* model, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // The open editor; a closed one is hidden at once and deleted later.
    QLineEdit* currentEditor() const { return m_editor && !m_editor->isHidden() ? m_editor.data() : nullptr; }
    QModelIndex editorIndex() const { return m_index; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    jqGrid* m_grid;
    const LineGridModel* m_model;
    mutable QPointer<QLineEdit> m_editor;
    mutable QPersistentModelIndex m_index;
};
