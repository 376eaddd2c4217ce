/*
 * Runs an editable table of lines with a second table below it for totals, and decides what typed
 * text may enter a cell. An editor's text goes through commitEditor to commitTyped, which checks
 * its type, lets the form look it up through CellValidateText, stores the outcome and, unless the
 * text was refused, raises CellEdited. Rows are counted with the titles as row 0 while model
 * indexes start at the first line, hence the steps of one between them. The handlers answer
 * through pointers and through members that commitTyped resets before the signal and reads right
 * after it.
 */
#include "jqGrid.h"

#include "DialogService.h"
#include "EditTextRules.h"
#include "GridColumnSetup.h"
#include "LineGridDelegate.h"
#include "LineGridModel.h"
#include "LineGridTotals.h"
#include "LineGridView.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

using namespace EditTextRules;

namespace {
constexpr int TwipsPerPixel = 15;
// 1200 twips are 80 pixels.
constexpr int DefaultWidthTwips = 1200;
}  // namespace

// While a cell event runs, Row and Col report the cell of the event: a commit caused by a click
// on another cell must not hand the handler the clicked cell.
class jqGrid::EventCell
{
public:
    // Keeps the event cell it replaces, so an event raised inside another one's handler gives the
    // outer cell back when it ends.
    EventCell(jqGrid* grid, int row, int col)
        : m_grid(grid)
        , m_row(grid->m_eventRow)
        , m_col(grid->m_eventCol)
    {
        grid->m_eventRow = row;
        grid->m_eventCol = col;
    }
    ~EventCell()
    {
        m_grid->m_eventRow = m_row;
        m_grid->m_eventCol = m_col;
    }
    // A copy would restore the saved cell a second time, at the wrong moment.
    EventCell(const EventCell&) = delete;
    EventCell& operator=(const EventCell&) = delete;

private:
    jqGrid* m_grid;
    int m_row;
    int m_col;
};

jqGrid::jqGrid(QWidget* parent)
    : QWidget(parent)
    , m_model(new LineGridModel(this))
    , m_totals(new LineGridTotals(m_model, this))
    , m_view(new LineGridView(this))
    , m_totalsView(new QTableView(this))
    , m_delegate(new LineGridDelegate(this, m_model, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_totalsView);

    m_view->setModel(m_model);
    m_view->setItemDelegate(m_delegate);
    setFocusProxy(m_view);

    m_totalsView->setObjectName(QStringLiteral("totals"));
    m_totalsView->setModel(m_totals);
    m_totalsView->horizontalHeader()->hide();
    m_totalsView->verticalHeader()->hide();
    m_totalsView->setFocusPolicy(Qt::NoFocus);
    m_totalsView->setSelectionMode(QAbstractItemView::NoSelection);
    m_totalsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_totalsView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_totalsView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for exactly one row, plus the frame above and below it.
    m_totalsView->setFixedHeight(m_totalsView->verticalHeader()->defaultSectionSize() + 2 * m_totalsView->frameWidth());
    m_totalsView->hide();

    // The totals table has no scroll bar of its own to use, so it follows the lines sideways to
    // keep each total under its column.
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, m_totalsView->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        // Widths set by applyColumn must not be read back: 20 twips are shown as 1 pixel and would
        // return as 15. A size of 0 comes from a section being hidden and would wipe out the
        // stored width.
        if (m_applyingWidths || size <= 0 || col >= m_widths.size())
            return;
        m_widths[col] = size * TwipsPerPixel;  // the user dragged the column wider or narrower
        m_totalsView->setColumnWidth(col, size);
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // When no cell is current any more the column is remembered, and setRows uses it
                // once there is a line again.
                if (current.isValid())
                    m_currentCol = current.column();
                // Row 0 in this event means that there was, or is, no current line.
                emit AfterMove(Index(), previous.isValid() ? previous.row() + 1 : 0,
                               previous.isValid() ? previous.column() : 0, current.isValid() ? current.row() + 1 : 0,
                               current.isValid() ? current.column() : 0);
                emit CurrentCellChanged(Index());
            });
    connect(m_model, &LineGridModel::checkToggled, this, &jqGrid::storeCheck);
    connect(m_model, &LineGridModel::columnChanged, this, [this](int col) {
        applyColumn(col);
        updateTotalsRow();
    });
}

jqGrid::~jqGrid() = default;

// Sets the columns up from one text. setCols has to come first, because setColWidth ignores a
// column that has no entry in m_widths yet. An empty format still gives one column, with an empty
// title.
void jqGrid::setFormatString(const QString& format)
{
    m_formatString = format;
    const QStringList parts = format.split(QLatin1Char('|'));
    const QFontMetrics metrics(m_view->horizontalHeader()->font());
    setCols(int(parts.size()));
    for (int col = 0; col < parts.size(); ++col) {
        QString title = parts.at(col);
        // Only the blanks at the end are cut; those before a title stay part of it.
        while (title.endsWith(QLatin1Char(' ')))
            title.chop(1);
        m_model->setText(0, col, title);
        // The blanks after a title are the room the column gets beyond it.
        const int pixels = metrics.horizontalAdvance(parts.at(col)) + 12;
        // A title that measures 68 pixels with its blanks gets (68 + 12) * 15 = 1200 twips.
        setColWidth(col, pixels * TwipsPerPixel);
    }
}

int jqGrid::Rows() const
{
    return m_model->gridRows();
}

void jqGrid::setRows(int rows)
{
    m_model->setGridRows(rows);
    // The first row becomes current without scrolling: a grid that lost its rows shows its top.
    if (!m_view->currentIndex().isValid() && Rows() > 1)
        setCurrent(1, m_currentCol, false);
}

int jqGrid::Cols() const
{
    return m_model->gridCols();
}

// Columns that stay keep their widths, new ones start at the default. If there are lines, the
// first one becomes current, in the old column or in the last one left.
void jqGrid::setCols(int cols)
{
    const int before = Cols();
    m_model->setGridCols(cols);
    // Sized by what the model reports rather than by the argument, so that there is one width per
    // column of the model.
    m_widths.resize(Cols());
    for (int col = before; col < Cols(); ++col)
        m_widths[col] = DefaultWidthTwips;
    for (int col = 0; col < Cols(); ++col)
        applyColumn(col);
    updateTotalsRow();
    if (Rows() > 1)
        setCurrent(1, qMin(m_currentCol, qMax(0, Cols() - 1)));
}

// Gives 0 when no line is current, which callers test with row < 1.
int jqGrid::Row() const
{
    if (m_eventRow >= 0)
        return m_eventRow;
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

void jqGrid::setRow(int row)
{
    if (row >= 1 && row < Rows())
        setCurrent(row, Col());
}

int jqGrid::Col() const
{
    return m_eventCol >= 0 ? m_eventCol : m_currentCol;
}

// The column is remembered even without a current line. During a cell event the view moves, but
// Col goes on reporting the event's cell until the event ends.
void jqGrid::setCol(int col)
{
    if (col < 0 || col >= Cols())
        return;
    m_currentCol = col;
    if (Row() >= 1)
        setCurrent(Row(), col);
}

// A row outside the lines is ignored, while a column outside the grid is moved to the nearest one.
// Moving the view's index raises AfterMove and CurrentCellChanged before this returns.
void jqGrid::setCurrent(int row, int col, bool scroll)
{
    if (row < 1 || row >= Rows() || Cols() == 0)
        return;
    col = qBound(0, col, Cols() - 1);
    const QModelIndex index = m_model->index(row - 1, col);
    m_view->setCurrentIndex(index);
    if (scroll)
        m_view->scrollTo(index);
    // Needed when the index was current already: the view then signals no change that would set
    // it.
    m_currentCol = col;
}

bool jqGrid::Editable() const
{
    return m_model->editable();
}

void jqGrid::setEditable(bool on)
{
    // The editor goes first, and what was typed in it is dropped without being judged.
    if (!on)
        closeEditorUnjudged();
    m_model->setEditable(on);
}

void jqGrid::setRedraw(bool on)
{
    m_redraw = on;
    m_model->setHeld(!on);
    // Only the cells are held back: the titles and the totals row repaint themselves when the
    // model tells them of a change, so a grid filled again with the same titles leaves them be.
    m_view->viewport()->setUpdatesEnabled(on);
    // Brings the totals row up to date with what was written while the drawing was held.
    if (on)
        updateTotalsRow();
}

bool jqGrid::RowNumbers() const
{
    return m_model->rowNumbers();
}

void jqGrid::setRowNumbers(bool on)
{
    m_model->setRowNumbers(on);
}

int jqGrid::ColWidth(int col) const
{
    return col >= 0 && col < m_widths.size() ? m_widths.at(col) : 0;
}

// A negative width counts as 0, which collapses the column.
void jqGrid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= m_widths.size())
        return;
    m_widths[col] = qMax(0, twips);
    applyColumn(col);
}

// Reports the column's Visible switch only; a column collapsed by width 0 is not hidden in this
// sense.
bool jqGrid::ColHidden(int col) const
{
    const GridColumnSetup* setup = m_model->column(col);
    return setup && !setup->Visible();
}

void jqGrid::setColHidden(int col, bool hidden)
{
    if (GridColumnSetup* setup = m_model->column(col))
        setup->setVisible(!hidden);
}

QString jqGrid::ColFormat(int col) const
{
    const GridColumnSetup* setup = m_model->column(col);
    return setup ? setup->Format() : QString();
}

void jqGrid::setColFormat(int col, const QString& format)
{
    if (GridColumnSetup* setup = m_model->column(col))
        setup->setFormat(format);
}

GridColumnSetup* jqGrid::ColumnSetupOf(int col) const
{
    return m_model->column(col);
}

// Brings a column's Visible switch and its stored width together and gives both tables the same
// result, so that the totals stay aligned. A column that is not shown keeps its entry in m_widths
// and gets the same width back later.
void jqGrid::applyColumn(int col)
{
    const GridColumnSetup* setup = m_model->column(col);
    if (!setup || col >= m_widths.size())
        return;
    QScopedValueRollback<bool> applying(m_applyingWidths, true);
    const bool shown = setup->Visible() && m_widths.at(col) > 0;
    m_view->setColumnHidden(col, !shown);
    m_totalsView->setColumnHidden(col, !shown);
    if (shown) {
        // 10 twips would divide to 0 pixels; a column whose width is not 0 stays at least 1 pixel
        // wide.
        const int pixels = qMax(1, m_widths.at(col) / TwipsPerPixel);
        m_view->setColumnWidth(col, pixels);
        m_totalsView->setColumnWidth(col, pixels);
    }
}

void jqGrid::updateTotalsRow()
{
    m_totalsView->setVisible(m_totals->hasTotals());
    m_totals->refresh();
}

QVariant jqGrid::CellValue(int row, int col, bool text) const
{
    return text ? QVariant(m_model->text(row, col)) : m_model->value(row, col);
}

void jqGrid::SetCell(int row, int col, const QString& text)
{
    // Counts the writes to the event's own cell, by which commitTyped sees that a handler filled
    // the cell itself.
    if (row == m_eventRow && col == m_eventCol)
        ++m_eventCellWrites;
    m_model->setText(row, col, text);
}

void jqGrid::SetCell(int row, int col, const QString& text, const QVariant& value)
{
    if (row == m_eventRow && col == m_eventCol)
        ++m_eventCellWrites;
    m_model->setCell(row, col, text, value);
}

void jqGrid::Clear()
{
    // The editor is closed before its line is removed under it.
    closeEditorUnjudged();
    m_model->setGridRows(1);
    m_editText.clear();
    m_editValue = QVariant();
}

double jqGrid::Sum(int col) const
{
    return m_totals->sum(col);
}

void jqGrid::SetAmount(int row, int col, Money amount)
{
    if (row == m_eventRow && col == m_eventCol)
        ++m_eventCellWrites;
    m_model->setAmount(row, col, amount);
}

Money jqGrid::Amount(int row, int col) const
{
    return m_model->amount(row, col);
}

Money jqGrid::AmountSum(int col) const
{
    return m_totals->amountSum(col);
}

QString jqGrid::TotalText(int col) const
{
    return m_totals->totalText(col);
}

bool jqGrid::IsActive() const
{
    return isEnabled() && Editable();
}

// Checks in three steps: the open editor, then the cells whose text was not found, then the
// numbers outside their domain. The first failure becomes the current cell and ends the check, so
// the clerk deals with one cell at a time.
bool jqGrid::IsValid()
{
    if (m_delegate->currentEditor() && !commitEditor(false))
        return false;
    int row = 0;
    int col = 0;
    // Text the look-up did not find is looked up again, cell by cell: the list may hold it by now
    // (an entry the administrator imported since). The first cell still not found has said why.
    while (m_model->firstUnmatched(&row, &col)) {
        const quint64 toldBefore = DialogService::messageBoxesShown();
        // A cell that takes no input just now is not looked up again; it stays unmatched and ends
        // the check below.
        commitTyped(row, col, m_model->text(row, col));
        if (!m_model->unmatched(row, col))
            continue;
        setCurrent(row, col);
        // Shows the column's error only if the new look-up has shown no message box, so that
        // nothing is said twice.
        if (DialogService::messageBoxesShown() == toldBefore)
            showCellError(col, false);
        m_view->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (!m_model->firstOutsideDomain(&row, &col))
        return true;
    setCurrent(row, col);
    showCellError(col, true);
    m_view->setFocus(Qt::OtherFocusReason);
    return false;
}

int jqGrid::Index() const
{
    return controlIndex(objectName());
}

QTableView* jqGrid::Grid() const
{
    return m_view;
}

bool jqGrid::beginEdit(int row, int col)
{
    if (!isEnabled() || !m_model->cellEditable(row, col))
        return false;
    bool cancel = false;
    emit CellEditing(Index(), row, col, &cancel);
    // Asked again because the handler may have switched the column's Editable off instead of
    // cancelling.
    return !cancel && m_model->cellEditable(row, col);
}

// The column's own ErrorMessage wins. Without one the text is made of the column title and a
// wording for a date, a number or anything else.
void jqGrid::showCellError(int col, bool typeError, const QString& note)
{
    const GridColumnSetup* setup = m_model->column(col);
    QString message = setup ? setup->ErrorMessage() : QString();
    // Only a number or date column refuses by its type.
    typeError = typeError && setup && (setup->DataType() == TypeDate || isNumberType(setup->DataType()));
    if (message.isEmpty()) {
        const QString title = m_model->text(0, col).trimmed();
        message = typeError && setup && setup->DataType() == TypeDate ? title + QStringLiteral("输入的日期有误，请重新输入！")
                  : typeError                                          ? title + QStringLiteral("输入的数字有误，请重新输入！")
                                                                       : title + QStringLiteral("输入有误，请重新输入！");
    }
    if (!note.isEmpty())
        message += QLatin1Char('\n') + note;
    DialogService::MsgBox(message, DialogService::OKOnly + DialogService::Exclamation);
}

// Judges a text and stores it. False has two meanings, told apart by m_keepEditor: when set, the
// text was refused and the cell is unchanged; when clear, the text was not found but is in the
// cell, marked as unmatched. True also covers the cases with nothing to judge.
bool jqGrid::commitTyped(int row, int col, const QString& typed)
{
    // A handler or a message box can lead back here, for instance by taking the focus from the
    // editor. The inner call judges nothing, as the outer one is still at it.
    if (m_committing)
        return true;
    QScopedValueRollback<bool> guard(m_committing, true);
    m_keepEditor = false;

    const GridColumnSetup* setup = m_model->column(col);
    if (!setup || !m_model->cellEditable(row, col))
        return true;
    const QString before = m_model->text(row, col);
    // Unchanged text is not judged again, unless it was not found before: that is how IsValid
    // repeats a look-up.
    if (typed == before && !m_model->unmatched(row, col))
        return true;

    QString text = typed;
    if (!typed.trimmed().isEmpty()) {
        if (setup->DataType() == TypeDate) {
            const QDateTime date = parseDate(typed, true);
            if (!date.isValid())
                return refuseTyped(row, col, col);
            // A time of exactly midnight counts as no time, so the cell then shows the date alone.
            text = dateText(date, date.time() != QTime(0, 0));
        } else if (isNumberType(setup->DataType()) && !acceptsNumber(typed, setup->DataType(), setup->Domain(), &text)) {
            return refuseTyped(row, col, col);
        }
    }

    // From here to the return, Row and Col give the handlers this cell, wherever the view has
    // moved meanwhile.
    const EventCell at(this, row, col);
    if (text.trimmed().isEmpty()) {
        // An emptied cell no longer names anything: nothing to look up.
        m_model->setCell(row, col, QString(), QVariant());
        // Emptying a cell raises CellEdited without CellValidateText before it.
        emit CellEdited(Index(), row, col);
        return true;
    }

    QVariant value;
    QString display;
    // Only the difference matters: the counter is not reset, so it is compared with its state
    // before the signal.
    const int writesBefore = m_eventCellWrites;
    m_refusedCol = -1;
    const quint64 toldBefore = DialogService::messageBoxesShown();
    m_notFoundNote.clear();
    {
        const QScopedValueRollback<bool> judging(m_judging, true);
        // The handler gets the text as the type check left it, which for a date is the rewritten
        // form, not the raw typing.
        emit CellValidateText(Index(), text, setup->HelpKey(), setup->HelpQuery(), before, &value, &display);
    }
    if (m_refusedCol >= 0) {
        // The form refused the text (a line amount that would not fit): as a refusal of its type.
        return refuseTyped(row, col, m_refusedCol);
    }

    bool accepted = true;
    // The order decides. A display text from the handler comes first, even if the handler also
    // wrote the cell; then the handler's own writes; then the refusal of a lookup column that must
    // match; else the text is kept with an empty value. A handler that fills value but leaves
    // display empty does not count as having found anything.
    if (!display.isEmpty()) {
        m_model->setCell(row, col, display, value);
    } else if (m_eventCellWrites != writesBefore) {
        // The handler filled the cell itself.
    } else if (setup->Lookup() && setup->MustMatch()) {
        // The last argument marks the cell as not found, which is what unmatched and
        // firstUnmatched go by.
        m_model->setCell(row, col, text, QVariant(), true);
        // A form that told why nothing was found (the database could not be read) has said it all.
        if (DialogService::messageBoxesShown() == toldBefore)
            showCellError(col, false, m_notFoundNote);
        // m_keepEditor stays false here, so commitEditor closes the editor and only IsValid holds
        // the form back.
        accepted = false;
    } else {
        m_model->setCell(row, col, text, QVariant());
    }
    // Raised for text that was not found as well, since the cell has changed in that case too.
    emit CellEdited(Index(), row, col);
    return accepted;
}

// Returns false in every case, so that commitTyped can pass the refusal straight on.
bool jqGrid::refuseTyped(int row, int col, int shownCol)
{
    // Once the clerk has read why, the editor shows the cell's last good value again, selected:
    // what is typed next replaces it, and leaving the cell as it stands is no second refusal.
    m_keepEditor = true;
    showCellError(shownCol, true);
    QLineEdit* editor = m_delegate->currentEditor();
    const QModelIndex index = m_delegate->editorIndex();
    // IsValid also judges cells that have no editor; an editor open on another cell must not be
    // refilled.
    if (editor && index.row() + 1 == row && index.column() == col) {
        m_delegate->setEditorData(editor, index);
        editor->selectAll();
    }
    return false;
}

// During a judgement the refusal is only noted; commitTyped acts on it once the handler has
// returned, so the message appears after the handler's work is done.
void jqGrid::RefuseEdit(int col)
{
    // Never below 0, because -1 in m_refusedCol stands for no refusal. During a judgement Col is
    // the column being judged.
    const int shownCol = qMax(0, col >= 0 ? col : Col());
    if (m_judging)
        m_refusedCol = shownCol;
    else
        showCellError(shownCol, true);
}

// Ends the edit without passing the text to commitTyped.
void jqGrid::closeEditorUnjudged()
{
    if (QLineEdit* editor = m_delegate->currentEditor())
        m_view->closeCellEditor(editor);
}

// Judges the open editor. Refused text keeps the editor open and focused; text that was not found
// closes it but still gives false, and moveOn then has no effect. Without an editor there is
// nothing to judge, and the answer is true.
bool jqGrid::commitEditor(bool moveOn)
{
    QLineEdit* editor = m_delegate->currentEditor();
    if (!editor)
        return true;
    const QModelIndex index = m_delegate->editorIndex();
    // The cell under the editor is gone, so its text has nowhere to go.
    if (!index.isValid()) {
        closeEditorUnjudged();
        return true;
    }
    const bool accepted = commitTyped(index.row() + 1, index.column(), editor->text());
    // The editor is asked for again, as a handler may have closed it during the judgement.
    if (!accepted && m_keepEditor && m_delegate->currentEditor()) {
        editor->selectAll();
        editor->setFocus(Qt::OtherFocusReason);
        return false;
    }
    closeEditorUnjudged();
    if (accepted && moveOn)
        moveNext();
    return accepted;
}

// Opens the look-up with the text typed so far. Text and index are taken before the editor closes,
// and the typed text is not judged.
void jqGrid::helpFromEditor()
{
    QLineEdit* editor = m_delegate->currentEditor();
    const QModelIndex index = m_delegate->editorIndex();
    if (!editor || !index.isValid())
        return;
    const QString typed = editor->text();
    closeEditorUnjudged();
    raiseHelp(index.row() + 1, index.column(), typed);
}

void jqGrid::helpFromCell()
{
    const int row = Row();
    raiseHelp(row, Col(), m_model->text(row, Col()));
}

void jqGrid::raiseHelp(int row, int col, const QString& startText)
{
    const GridColumnSetup* setup = m_model->column(col);
    if (!isEnabled() || !setup || !setup->Lookup() || !m_model->cellEditable(row, col))
        return;
    const EventCell at(this, row, col);
    // These hold what is stored in the cell, while text starts as what the clerk typed, which may
    // differ.
    m_editText = m_model->text(row, col);
    m_editValue = m_model->value(row, col);
    const QVariant startValue = m_editValue;
    QString text = startText;
    QVariant value = startValue;
    emit CellHelpRequest(Index(), setup->HelpKey(), setup->HelpQuery(), &text, &value);
    // If the handler changes neither text nor value, the cell stays as it was: with "ab" typed
    // over "abc" and the picker cancelled, "abc" remains. The row is checked again because the
    // handler may have removed lines.
    if ((text != startText || value != startValue) && row < Rows()) {
        m_model->setCell(row, col, text, value);
        emit CellEdited(Index(), row, col);
    }
}

// A column collapsed to width 0 cannot be seen, so Enter must not stop there.
bool jqGrid::stopsAt(int row, int col) const
{
    return m_model->cellEditable(row, col) && ColWidth(col) > 0;
}

// Goes to the next cell to the right that takes input, else to the line below, adding one at the
// end if the form allows it. Without a current line it offers the first one.
void jqGrid::moveNext()
{
    const int row = Row();
    if (row < 1) {
        ensureFirstRow();
        return;
    }
    if (!Editable() || !isEnabled()) {
        // A grid that takes no input just steps down; on the last line setRow ignores the number
        // and the current cell stays.
        setRow(row + 1);
        return;
    }
    for (int col = Col() + 1; col < Cols(); ++col)
        if (stopsAt(row, col)) {
            setCurrent(row, col);
            return;
        }
    // With Rows() at 4 the last line is 3, and 3 + 1 >= 4 asks for a new one. If that is turned
    // down, the current cell stays where it is.
    if (row + 1 >= Rows() && !addLine(row))
        return;
    enterLine(row + 1);
}

bool jqGrid::newLineBelow()
{
    const int row = Row();
    if (row < 1 || row + 1 < Rows() || !Editable() || !isEnabled())
        return false;
    if (addLine(row))
        enterLine(row + 1);
    // True even when the form turned the line down: the key has been dealt with and the view must
    // not move as well.
    return true;
}

// Goes to the first cell that takes input, or keeps the column when the line has none.
void jqGrid::enterLine(int row)
{
    for (int col = 0; col < Cols(); ++col)
        if (stopsAt(row, col)) {
            setCurrent(row, col);
            return;
        }
    setCurrent(row, Col());
}

// Adds one line at the end if the handlers agree. afterRow is 0 for the first line of an empty
// grid, and RowQuery is then skipped because no line is being left.
bool jqGrid::addLine(int afterRow)
{
    if (afterRow >= 1) {
        bool answer = true;
        emit RowQuery(Index(), afterRow, &answer);
        if (!answer)
            return false;
    }
    bool allow = true;
    // Rows() is the number the new line will have. Both signals share one flag, so the handler
    // that writes it last decides.
    emit RowAdding(Index(), Rows(), &allow);
    emit BeforeInsertRow(Index(), Rows(), &allow);
    if (!allow)
        return false;
    setRows(Rows() + 1);
    return true;
}

void jqGrid::ensureFirstRow()
{
    // An empty grid that takes input offers its first line, so there is a cell to type into.
    if (Rows() > 1 || !Editable() || !isEnabled() || Cols() == 0)
        return;
    if (!addLine(0))
        return;
    for (int col = 0; col < Cols(); ++col)
        if (stopsAt(1, col)) {
            setCurrent(1, col);
            return;
        }
}

void jqGrid::deleteCurrentRow()
{
    const int row = Row();
    if (!Editable() || !isEnabled() || row < 1)
        return;
    bool allow = false;
    emit RowDeleting(Index(), row, &allow);
    emit BeforeDeleteRow(Index(), row, &allow);
    // The handlers may have removed lines themselves, so the row is checked again before it goes.
    if (!allow || row >= Rows())
        return;
    m_model->removeGridRow(row);
    // The number is the one the line had; by now it may belong to the line that followed it.
    emit RowDeleted(Index(), row);
    emit AfterDeleteRow(Index(), row);
}

// False says that the column holds no check. True is also returned when storeCheck leaves the cell
// alone because it takes no input.
bool jqGrid::toggleCurrentCheck()
{
    const int row = Row();
    const int col = Col();
    if (!m_model->isBoolean(col))
        return false;
    storeCheck(row, col, m_model->data(m_model->index(row - 1, col), Qt::CheckStateRole).toInt() != Qt::Checked);
    return true;
}

// Serves both the model's checkToggled and toggleCurrentCheck. A check has no text to judge, so
// CellEdited follows without CellValidateText.
void jqGrid::storeCheck(int row, int col, bool checked)
{
    if (!isEnabled() || !m_model->cellEditable(row, col))
        return;
    const EventCell at(this, row, col);
    m_model->setText(row, col, checked ? QStringLiteral("1") : QStringLiteral("0"));
    emit CellEdited(Index(), row, col);
}

void jqGrid::rowClicked()
{
    emit RowClick(Index());
}

void jqGrid::doubleClicked()
{
    emit DblClick(Index());
    emit CellActivate(Index());
}

// Needs a current line but not an editable grid, so the popup can also be asked for where nothing
// can be typed.
void jqGrid::popupRequested()
{
    const int row = Row();
    const int col = Col();
    const GridColumnSetup* setup = m_model->column(col);
    if (!setup || row < 1)
        return;
    emit CellPopupRequest(Index(), m_model->value(row, col), setup->HelpKey(), setup->HelpQuery(),
                          m_model->text(row, col));
}

#include "moc_jqGrid.cpp"
