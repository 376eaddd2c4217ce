#include "LineGridView.h"

#include "jqGrid.h"
#include "LineGridDelegate.h"
#include "LineGridHeader.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

LineGridView::LineGridView(jqGrid* grid)
    : QTableView(grid)
    , m_grid(grid)
{
    setObjectName(QStringLiteral("lines"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);
    setHorizontalHeader(new LineGridHeader(horizontalHeader(), this));
    verticalHeader()->hide();
}

bool LineGridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const bool opens = index.isValid() && (index.flags() & Qt::ItemIsEditable) && !isEditing()
                       && (trigger == AllEditTriggers || (editTriggers() & trigger));
    if (opens && !m_grid->beginEdit(index.row() + 1, index.column()))
        return false;
    return QTableView::edit(index, trigger, event);
}

void LineGridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab and Backtab commit the text and then move on to the next cell. Text the grid refused
    // stays in its editor for the correction, as after Enter: typed on, it would otherwise land
    // in the cell beside it.
    const bool movesOn = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    if (movesOn && m_grid->m_keepEditor && editor == m_grid->m_delegate->currentEditor()) {
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->selectAll();
        editor->setFocus(Qt::OtherFocusReason);
        return;
    }
    QTableView::closeEditor(editor, hint);
}

void LineGridView::keyPressEvent(QKeyEvent* event)
{
    if (!isEditing() && event->modifiers() == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            m_grid->moveNext();
            return;
        case Qt::Key_Down:
            if (m_grid->newLineBelow())
                return;
            break;
        case Qt::Key_F3:
            m_grid->helpFromCell();
            return;
        case Qt::Key_Delete:
            m_grid->deleteCurrentRow();
            return;
        case Qt::Key_Space:
            if (m_grid->toggleCurrentCheck())
                return;
            break;
        default:
            break;
        }
    }
    QTableView::keyPressEvent(event);
}

void LineGridView::mousePressEvent(QMouseEvent* event)
{
    QTableView::mousePressEvent(event);
    if (indexAt(event->position().toPoint()).isValid())
        m_grid->rowClicked();
}

void LineGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (indexAt(event->position().toPoint()).isValid())
        m_grid->doubleClicked();
}

void LineGridView::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid()) {
        setCurrentIndex(index);
        m_grid->popupRequested();
    }
    event->accept();
}

void LineGridView::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    m_grid->ensureFirstRow();
}

#include "moc_LineGridView.cpp"
