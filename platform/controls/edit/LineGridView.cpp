#include "LineGridView.h"

#include "jqGrid.h"
#include "LineGridDelegate.h"
#include "LineGridHeader.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

namespace {

// The rest of a click whose press took the focus from a refused cell, held back from every
// widget: the press itself (it is on its way to the widget clicked), a double click and the
// release. A press that comes once the event loop has run is the clerk's next click.
class HeldClick : public QObject
{
public:
    explicit HeldClick(QObject* parent)
        : QObject(parent)
    {
        qApp->installEventFilter(this);
        QTimer::singleShot(0, this, [this] { m_pressOver = true; });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Windows pass their mouse events on to a widget, where they are held.
        if (m_over || !watched->isWidgetType())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (!m_pressOver)
                return true;
            end();  // the release was lost (to a message box): this is the next click
            return false;
        case QEvent::MouseButtonRelease:
            end();
            return true;
        default:
            return false;
        }
    }

private:
    void end()
    {
        m_over = true;
        deleteLater();
    }

    bool m_pressOver = false;
    bool m_over = false;
};

}  // namespace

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
    // Tab and Backtab commit the text and then move on to the next cell; whatever else takes the
    // focus (a click on another cell, on a line tab, on 保存) commits it as it goes. A refused text
    // keeps the clerk in its cell, as after Enter: typed on, the correction would otherwise land
    // elsewhere, or nowhere. The click is held back with it. Only a cell hidden away with its grid
    // (its window closed, another page brought forward) lets go.
    const bool movesOn = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    if ((movesOn || m_grid->m_focusLeaving) && m_grid->m_keepEditor && editor == m_grid->m_delegate->currentEditor()
        && editor->isVisible()) {
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->selectAll();
        editor->setFocus(Qt::OtherFocusReason);
        if (m_grid->m_focusLeaving == Qt::MouseFocusReason)
            new HeldClick(this);
        return;
    }
    QTableView::closeEditor(editor, hint);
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
