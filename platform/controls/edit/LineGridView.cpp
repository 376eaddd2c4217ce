#include "LineGridView.h"

#include "jqGrid.h"
#include "LineGridDelegate.h"
#include "LineGridHeader.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include <utility>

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
    // Tab and Backtab commit the text and then move on to the next cell; a click on another cell
    // commits it as the table takes the focus. A refused text keeps the clerk in its cell, as after
    // Enter: typed on, the correction would otherwise land in the cell beside it. The click is held
    // back with it.
    const bool movesOn = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    if ((movesOn || m_grid->m_leavingForCell) && m_grid->m_keepEditor && editor == m_grid->m_delegate->currentEditor()) {
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->selectAll();
        editor->setFocus(Qt::OtherFocusReason);
        if (m_grid->m_leavingForCell) {
            m_holdPress = true;
            // Only the press that took the focus is held; the focus may have come another way.
            QTimer::singleShot(0, this, [this] { m_holdPress = false; });
        }
        return;
    }
    QTableView::closeEditor(editor, hint);
}

bool LineGridView::holdsPress()
{
    return std::exchange(m_holdPress, false);
}

void LineGridView::keyPressEvent(QKeyEvent* event)
{
    // Up, Down and the page keys leave a cell being typed in (its editor passes them on): the text
    // is judged first, so that a refused one keeps the clerk in its cell, as Enter and Tab do.
    const int key = event->key();
    if (isEditing() && (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown)) {
        m_grid->commitEditor(false);
        if (!isEditing())
            QTableView::keyPressEvent(event);
        return;
    }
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
    if (holdsPress())
        return;
    QTableView::mousePressEvent(event);
    if (indexAt(event->position().toPoint()).isValid())
        m_grid->rowClicked();
}

void LineGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (holdsPress())
        return;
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
