#include "LineGridDelegate.h"

#include "BoxLineEdit.h"
#include "GridColumnSetup.h"
#include "LineGridModel.h"
#include "jqGrid.h"

#include <QAction>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScopedValueRollback>

#include <optional>

namespace {

QIcon lookupIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("…"));
    return QIcon(pixmap);
}

}  // namespace

LineGridDelegate::LineGridDelegate(jqGrid* grid, const LineGridModel* model, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_grid(grid)
    , m_model(model)
{
}

QWidget* LineGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // A cell keeps a text of any length, on one line as the box's own line edit keeps it; the save
    // tests it against its column.
    auto* editor = new BoxLineEdit(parent);
    editor->setObjectName(QStringLiteral("cellEditor"));
    editor->setFrame(false);
    editor->setAlignment(Qt::Alignment(m_model->data(index, Qt::TextAlignmentRole).toInt()));
    const GridColumnSetup* setup = m_model->column(index.column());
    if (setup && setup->Lookup()) {
        QAction* help = editor->addAction(lookupIcon(), QLineEdit::TrailingPosition);
        help->setObjectName(QStringLiteral("cellHelp"));
        connect(help, &QAction::triggered, m_grid, [grid = m_grid] { grid->helpFromEditor(); });
    }
    m_editor = editor;
    m_index = index;
    return editor;
}

void LineGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // The cell's text as it stands: what it holds is no insertion to put on one line.
    if (auto* line = qobject_cast<BoxLineEdit*>(editor))
        line->showWhole(m_model->data(index, Qt::EditRole).toString());
}

void LineGridDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    // Nothing reaches the cells unjudged: the grid checks the type, raises CellValidateText and
    // stores what it accepts.
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        m_grid->commitTyped(index.row() + 1, index.column(), line->text());
}

bool LineGridDelegate::eventFilter(QObject* watched, QEvent* event)
{
    // A refusal box of the grid takes the focus while the typed text is judged: the editor stays
    // open behind it, for the correction, instead of being committed and closed by the focus loss.
    if (watched == m_editor && event->type() == QEvent::FocusOut) {
        if (m_grid->m_committing)
            return false;
        // Whatever takes the focus (another cell, a line tab, a toolbar's page, a box) has the text
        // judged and the editor closed here; the view keeps a refused one open.
        const QScopedValueRollback<std::optional<Qt::FocusReason>> leaving(
            m_grid->m_focusLeaving, static_cast<QFocusEvent*>(event)->reason());
        const bool handled = QStyledItemDelegate::eventFilter(watched, event);
        // An editor still open after this holds a refused cell for the correction and has the
        // focus back: the line edit takes no focus-out, which would drop its selection.
        return handled || (m_grid->m_keepEditor && currentEditor() == watched);
    }
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_grid->commitEditor(true);
            return true;
        }
        if (key == Qt::Key_F3) {
            m_grid->helpFromEditor();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

#include "moc_LineGridDelegate.cpp"
