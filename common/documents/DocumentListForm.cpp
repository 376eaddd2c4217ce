/*
 * Shows the documents of one program as a list with filter boxes, toolbar and row colours, and
 * below it the lines of the current document, all steered by a DocumentListModel. The constructor
 * builds the widgets; initList then applies what needs the system object, such as rights. Every
 * reload ends in load, which takes its SQL from listStatement, fills the grid, restores the saved
 * layout and then brings lines, count and colours up to date. Toolbar keys are sorted out in
 * onButton, while messages about changed documents pass through PostMessage to react, which
 * changes single rows where it can. currentId is the link between list, lines and audit.
 */
#include "DocumentListForm.h"

#include "GridHelper.h"
#include "ListGridQuerySource.h"

#include "ClassRegistry.h"
#include "ColorLegend.h"
#include "CommandLine.h"
#include "Database.h"
#include "DialogService.h"
#include "DocumentLinesPane.h"
#include "DocumentPrint.h"
#include "FindCriteria.h"
#include "FormMessage.h"
#include "FormState.h"
#include "GridLayout.h"
#include "IniFile.h"
#include "LayoutFile.h"
#include "ListFilterBoxes.h"
#include "ListRows.h"
#include "ListSplitLimits.h"
#include "LogLevel.h"
#include "MouseWheel.h"
#include "NavToolbar.h"
#include "NavToolbarButton.h"
#include "ParameterCollection.h"
#include "ProgramRecord.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "ToolMenu.h"
#include "ToolMenuItem.h"
#include "VSFlexGrid.h"
#include "ValueConverter.h"

#include <QApplication>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Positions exchanged with callers are in twips, Qt's own are in pixels; at this fixed rate 30
// twips make 2 pixels.
constexpr int TwipsPerPixel = 15;
// The state code audit and CheckStatus compare with. stateDisplayOptions writes the same code into
// its SQL, so the two have to change together.
const QString AuditedMark = QStringLiteral("02");
// Entry in the layout file's Form section. DoSaveFormStatus writes it and DoGetFormStatus reads
// it; under another key the saved choices would no longer be found.
const QString DisplayKey = QStringLiteral("显示记录");

// Called while the base class is being constructed, before m_doc exists, so it works from the
// constructor's argument. The same goes for listLayout.
ListForm::Model listModel(const DocumentListModel& model)
{
    ListForm::Model list;
    list.listTitle = model.formName;
    list.libraryTitle = model.formName;
    list.idColumn = model.idColumn;
    list.idProperty = model.idProperty;
    list.layoutName = model.layoutName;
    return list;
}

ListForm::Layout listLayout(const DocumentListModel& model)
{
    ListForm::Layout layout;
    layout.caption = model.caption;
    layout.tree = false;
    layout.searchBar = false;
    layout.margins = QMargins(4, 2, 4, 4);
    return layout;
}

// The rows a display option keeps, appended to the list's condition.
QString displayCondition(const DocumentListModel& model, int display)
{
    // A value that no option carries adds nothing and all records show, which is how 0 works with
    // the options of stateDisplayOptions. The leading AND counts on the WHERE that listStatement
    // has written before it.
    for (const DocumentListModel::DisplayOption& option : model.displayOptions) {
        if (option.value == display)
            return QStringLiteral(" AND ") + option.condition;
    }
    return QString();
}

} // namespace

// m_rows is given m_doc and not the argument, so m_doc has to be declared ahead of m_rows: members
// are initialised in the order of their declaration.
DocumentListForm::DocumentListForm(const DocumentListModel& model, QWidget* parent)
    : ListForm(listModel(model), listLayout(model), parent), m_doc(model), m_rows(m_doc, grid())
{
    buildFrame();
}

// --- the frame ------------------------------------------------------------------------------------

void DocumentListForm::buildFrame()
{
    // The base class must have set a vertical layout, for the result of the cast is used untested.
    // The toolbar goes in first at 0, so index 2 for the filter row means below the toolbar and
    // one item of the base's own.
    auto* outer = qobject_cast<QVBoxLayout*>(layout());
    buildToolbar();
    outer->insertWidget(0, m_toolbar);

    auto* filterRow = new QHBoxLayout;
    m_filterRow = filterRow;
    m_filters = new ListFilterBoxes(m_doc.filters, m_doc.dateCaption, this, filterRow);
    outer->insertLayout(2, filterRow);
    connect(m_filters, &ListFilterBoxes::changed, this, [this] { LoadData(); });

    // The list area: the grid, and under it the legend of the row colours and the count.
    QFrame* holder = listFrame();
    holder->setObjectName(QStringLiteral("picHolder"));
    grid()->setObjectName(QStringLiteral("Vs(3)"));
    // The editor's find and filter offer the list's columns, not those of a line tab.
    setProperty("listGrid", grid()->objectName());
    auto* legendRow = new QHBoxLayout;
    auto* above = new QLabel(QStringLiteral("以上单据："), holder);
    above->setObjectName(QStringLiteral("lbl(0)"));
    m_legend = new ColorLegend(holder);
    m_count = new QLabel(QStringLiteral("符合条件共**条记录"), holder);
    m_count->setObjectName(QStringLiteral("lbl(2)"));
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    legendRow->addWidget(above);
    legendRow->addWidget(m_legend);
    legendRow->addStretch(1);
    legendRow->addWidget(m_count);
    qobject_cast<QVBoxLayout*>(holder->layout())->addLayout(legendRow);
    // The scheme is handed the legend, which therefore has to be created first.
    m_scheme = ListColorScheme(m_legend);

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("picSplitter_b"));
    m_splitter->setToolTip(QStringLiteral("moving up or down"));
    // The splitter takes the frame's place in the layout first, and only then is the frame moved
    // into it. The other way round the frame would already have left the layout, with no place to
    // take over.
    outer->replaceWidget(holder, m_splitter);
    m_splitter->addWidget(holder);
    m_lines = new DocumentLinesPane(m_doc.lines, m_doc.linesCaption, m_splitter);
    m_splitter->addWidget(m_lines);
    m_splitter->setStretchFactor(0, 3);
    m_splitter->setStretchFactor(1, 2);
    // Neither pane is dragged out of sight: the bar stops at the limits instead.
    m_splitter->setChildrenCollapsible(false);
    // SizeControls may leave the list and the lines a narrow strip; their contents are clipped then
    // rather than widening the list past its window.
    holder->setMinimumWidth(1);
    m_lines->setMinimumWidth(1);
    outer->setStretchFactor(m_splitter, 1);

    // Moves within a row raise this signal too, and the lines need no reading for them. m_quiet
    // holds the reading back while react removes a row.
    connect(grid(), &VSFlexGrid::AfterRowColChange, this, [this](int oldRow, int, int newRow, int) {
        if (oldRow != newRow && !m_quiet)
            LoadDataMx();
    });
    // Rows read after the load take the colours of the scheme as the loaded ones did.
    connect(grid(), &VSFlexGrid::RowsFetched, this, [this](int firstRow, int lastRow) {
        // During a load nothing is done here: load itself colours the whole list and sets the
        // wheel range at its end.
        if (isLoading())
            return;
        m_scheme.colourFetchedRows(progId(), grid(), system(), firstRow, lastRow);
        setWheelRange();
    });
    // A press on the row numbers switches between free and list-box selection.
    connect(grid(), &VSFlexGrid::BeforeMouseDown, this, [this](int, int, float, float, bool*) {
        // Only presses left of the first ordinary column count. Any mode other than free becomes
        // free, so list-box and by-row selection both end there. The direct connection lets the
        // mode change before the grid goes on with the press.
        VSFlexGrid* list = grid();
        if (list->MouseCol() < 0 || list->MouseCol() >= list->FixedCols())
            return;
        list->setSelectionMode(list->SelectionMode() == VSFlexGrid::SelectionFree ? VSFlexGrid::SelectionListBox
                                                                                   : VSFlexGrid::SelectionFree);
    }, Qt::DirectConnection);
    connect(grid(), &VSFlexGrid::MouseDown, this, [this](int, int, float, float) { wheel()->Detach(); });
    for (VSFlexGrid* lineGrid : m_lines->grids()) {
        connect(lineGrid, &VSFlexGrid::MouseDown, this, [this, lineGrid](int button, int shift, float x, float y) {
            wheel()->Detach();
            emit VsMouseDown(button, shift, x, y, lineGrid);
        });
        connect(lineGrid, &VSFlexGrid::MouseMove, this, [this](int, int, float, float) { wheel()->Detach(); });
        if (m_doc.linesOpenDocument)
            connect(lineGrid, &VSFlexGrid::DblClick, this, [this] { rowDoubleClicked(); });
    }
    // Find, filter and the grid menu act on the grid that last had the focus.
    m_focused = grid();
    // Focus that goes elsewhere, to a toolbar button or a dialog, leaves m_focused alone;
    // otherwise the command given there would lose its grid. Focus on a child widget, such as a
    // cell editor, counts for the grid around it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now)
            return;
        QList<VSFlexGrid*> grids = m_lines->grids();
        grids.prepend(grid());
        for (VSFlexGrid* candidate : std::as_const(grids)) {
            if (candidate == now || candidate->isAncestorOf(now))
                m_focused = candidate;
        }
    });
}

void DocumentListForm::buildToolbar()
{
    m_toolbar = new NavToolbar(this);
    m_toolbar->setObjectName(QStringLiteral("NavToolbar"));
    // A caption of "-" makes a separator. Hiding a button here only sets its start: if a right
    // applies to it, initList sets its visibility again from that right.
    for (const DocumentListModel::Button& button : std::as_const(m_doc.buttons)) {
        NavToolbarButton* added = button.caption == QLatin1String("-") ? m_toolbar->AddSeparator()
                                                                      : m_toolbar->AddButton(button.caption, button.key);
        if (added && button.hidden)
            added->setVisible(false);
    }
    connect(m_toolbar, &NavToolbar::ButtonClick, this, &DocumentListForm::onButton);
}

void DocumentListForm::setUpGrid()
{
    VSFlexGrid* list = grid();
    list->setRedraw(VSFlexGrid::RedrawNone);
    list->setFormatString(m_doc.gridFormat);
    list->setAllowUserResizing(VSFlexGrid::ResizeBoth);
    list->setExplorerBar(VSFlexGrid::ExplorerSortShow);
    // Hidden after the format string is set, since that string is what lays out the columns.
    for (int col : std::as_const(m_doc.hiddenColumns))
        list->setColHidden(col, true);
    list->setRedraw(VSFlexGrid::RedrawBuffered);
}

bool DocumentListForm::initList(const CommandLine& options)
{
    grid()->setRowHeightMin(320);
    m_filters->setSystem(system(), progId());
    m_lines->setUp();

    // The sisters are set before entryProgram asks for the number of the first of them.
    m_sisters = sisterPrograms(options, m_doc.sisters);
    setCardProgram(entryProgram());

    m_toolbar->SetRedraw(false);
    const UserRights rights = system()->Rights(progId());
    for (const DocumentListModel::Button& button : std::as_const(m_doc.buttons)) {
        // A right named by the button comes first. Without one, "new" needs the right to add and
        // "js" the right to edit; any other key gives 0 and the button stays as buildToolbar left
        // it.
        const int right = button.right != 0                ? button.right
                          : button.key == QLatin1String("new") ? int(UserRights::Add)
                          : button.key == QLatin1String("js")  ? int(UserRights::Edit)
                                                               : 0;
        if (right == 0)
            continue;
        if (NavToolbarButton* shown = m_toolbar->Button(button.key))
            shown->setVisible(rights.HasRight(right));
    }
    // Comes after the rights and so has the last word on them. Arrange follows once it is settled
    // which buttons show.
    setUpButtons();
    m_toolbar->Arrange();
    m_toolbar->SetRedraw(true);

    // The legend of the row colours comes with the first load, from the scheme it colours by.
    m_display = 0;
    m_firstRefresh = true;
    return true;
}

// The first sister in the model is the program new documents are opened with, and its number is
// also what listStatement selects the documents by. Without sisters the result is 0, which
// programAvailable refuses.
int DocumentListForm::entryProgram() const
{
    return m_doc.sisters.isEmpty() ? 0 : sisterProgram(m_doc.sisters.constFirst().key);
}

// The program a double click opens: the sister named by openKey, or the entry program if the model
// names none.
int DocumentListForm::openProgram() const
{
    return m_doc.openKey.isEmpty() ? entryProgram() : sisterProgram(m_doc.openKey);
}

// Takes back the system that initList gave the filter boxes before the base class clears. The
// base's result is not passed on.
bool DocumentListForm::Clear()
{
    emit Message(QString());
    grid()->Clear();
    if (m_filters)
        m_filters->setSystem(nullptr, 0);
    ListForm::Clear();
    return false;
}

// --- loading --------------------------------------------------------------------------------------

bool DocumentListForm::Refresh()
{
    // The first Refresh after initList only uses up the flag. If DoGetFormStatus comes next, the
    // list is read once, with the saved filters in place. DoGetFormStatus and Action clear the
    // flag as well, so a Refresh after either of them does load.
    if (m_firstRefresh) {
        m_firstRefresh = false;
        return true;
    }
    LoadData();
    return true;
}

// Joins the statement in a fixed order: select, program, display option, filter boxes,
// ownConditions, sorting. Each condition after the program's has to bring its own leading AND.
// When the filters do not apply, the boxes add neither conditions nor a row limit, but the display
// option still holds. Values are bound by name through *values.
bool DocumentListForm::listStatement(QString* sql, QVariantMap* values, int* limit, QString* error)
{
    const bool filtered = filtersApply();
    *limit = filtered ? m_filters->rowLimit() : 0;
    QString conditions;
    if (filtered && !m_filters->conditions(*database(), m_doc.dateColumn, &conditions, values, error))
        return false;
    values->insert(QStringLiteral(":program"), entryProgram());
    // Narrowed to a few keys (one vehicle's orders), the list is read through the index of those
    // keys whatever the planner's statistics say: the program is then compared as an expression,
    // which no index serves, so that no plan walks every document of the program in key order
    // instead (statistics from a sample counted 401 orders per program where there were 200 000).
    const QString program = filtered && m_filters->narrowsByKey() ? QStringLiteral("+") + m_doc.programColumn
                                                                   : m_doc.programColumn;
    *sql = m_doc.select + QStringLiteral(" WHERE ") + program + QStringLiteral(" = :program")
           + displayCondition(m_doc, m_display) + conditions + ownConditions() + listOrder();
    return true;
}

// Highest key first. react depends on this order: it takes an added document to stand in the first
// row under the titles.
QString DocumentListForm::listOrder() const
{
    return QStringLiteral(" ORDER BY ") + m_doc.keyColumn + QStringLiteral(" DESC");
}

// Reads the layout file anew each time. DoGetFormStatus calls load directly because it already
// holds the file.
bool DocumentListForm::LoadData()
{
    const IniFile layout(layoutFile());
    return load(layout);
}

// Works in stages: the first block of rows, the saved layout, numbers for rows that came late, the
// first row made current, then lines, count and colours. The loading flag stays up until the
// colours are done and redraw comes back last, so that the user sees only the finished list.
// Without a database it returns false and changes nothing.
bool DocumentListForm::load(const IniFile& layout)
{
    Database* db = database();
    if (!db)
        return false;
    VSFlexGrid* list = grid();
    QString sql;
    QVariantMap values;
    int limit = 0;
    QString error;
    bool any = false;
    if (listStatement(&sql, &values, &limit, &error)) {
        // The rows are replaced in code: the current row is told once they stand. The first
        // screen comes from the first block; the rest is read as the list needs it.
        const QSignalBlocker quiet(list);
        setLoading(true);
        list->setRedraw(VSFlexGrid::RedrawNone);
        list->setRows(list->FixedRows());
        // Numbers just the rows the grid holds by now. Rows that follow within this load get
        // theirs from workOutUnnumberedRows.
        if (list->LoadSource(std::make_unique<ListGridQuerySource>(db, sql, values, limit), &error))
            numberRows(list->FixedRows(), list->Rows() - 1, true);
    }
    // The text alone tells failure from success, so whatever refuses in listStatement or
    // LoadSource has to fill it. If the statement could not be composed, the old rows are still
    // there; if reading failed, they had already been cut away.
    if (!error.isEmpty()) {
        setLoading(false);
        list->setRedraw(VSFlexGrid::RedrawBuffered);
        db->ReleaseConnection();
        DialogService::MsgBox(QStringLiteral("LoadData::") + error);
        return false;
    }
    {
        const QSignalBlocker quiet(list);
        if (list->Rows() > list->FixedRows())
            rowsLoaded(list->FixedRows(), list->Rows() - 1);
        // Kept for comparison: if the grid grows from 101 to 351 rows while the layout is
        // restored, the new data rows have neither numbers nor worked-out cells yet.
        const int read = list->Rows();
        RestoreGridLayout(layout, list, false, system());
        // Totals of the saved layout read every row, while the grid's events were held back.
        if (list->Rows() != read)
            workOutUnnumberedRows();
        // After the saved layout: layouts are saved on every close, with widths nobody chose.
        GridHelper::WidenColumnsToValues(list);
        any = list->Rows() > list->FixedRows();
        // Signals are still blocked, so this change of row does not load the lines by itself.
        // loadLines does it once below, with the layout file already at hand.
        if (any)
            list->setRow(list->FixedRows());
    }
    if (any) {
        loadLines(layout);
        emit Property(m_doc.idProperty, rowProperty(list->TextMatrix(list->Row(), m_doc.idColumn)), true);
    } else {
        m_lines->clearLines();
    }
    showRecordCount();
    m_scheme.colourLoadedList(progId(), list, system());
    setLoading(false);
    setWheelRange();
    list->setRedraw(VSFlexGrid::RedrawBuffered);
    db->ReleaseConnection();
    return true;
}

// Rows read during the load after its first block carry no number yet: they are numbered on from
// the rows above them (totals rows not counted) and worked out in runs between the totals rows.
void DocumentListForm::workOutUnnumberedRows()
{
    VSFlexGrid* list = grid();
    // Example: rows 1 to 3 are numbered, row 4 is a totals row, rows 5 and 6 are bare. Rows 5 and
    // 6 get the numbers 4 and 5, and rowsLoaded is called once, for 5 to 6. A totals row between
    // the two would give two calls.
    int number = 0;
    int runStart = -1;
    auto endRun = [&](int row) {
        if (runStart >= 0)
            rowsLoaded(runStart, row - 1);
        runStart = -1;
    };
    for (int row = list->FixedRows(); row < list->Rows(); ++row) {
        if (list->IsSubtotal(row)) {
            endRun(row);
            continue;
        }
        ++number;
        // A number already present marks a row that has been worked out. It ends the run but has
        // been counted, so the rows below go on from it.
        if (!list->TextMatrix(row, 0).isEmpty()) {
            endRun(row);
            continue;
        }
        list->setTextMatrix(row, 0, QString::number(number));
        if (runStart < 0)
            runStart = row;
    }
    endRun(list->Rows());
}

// For changes of the current document outside load, such as another row chosen or a message about
// the one shown.
bool DocumentListForm::LoadDataMx()
{
    const IniFile layout(layoutFile());
    return loadLines(layout);
}

// Tells an error to the user, whereas readLines only hands it back. A missing database gives false
// without a text and so passes silently.
bool DocumentListForm::loadLines(const IniFile& layout)
{
    QString error;
    const bool loaded = readLines(layout, &error);
    if (!loaded && !error.isEmpty())
        emit ErrMessage(error, LogLevelError, m_doc.formName);
    return loaded;
}

// Without a current document the statements run with id 0 and are not skipped. The connection is
// released whether or not the read succeeded.
bool DocumentListForm::readLines(const IniFile& layout, QString* error)
{
    Database* db = database();
    if (!db)
        return false;
    const bool loaded = m_lines->load(db, currentId(), layout, system(), error);
    db->ReleaseConnection();
    return loaded;
}

// Stored status, then the caller's own reading, then the lines: the first failure ends the chain.
// An empty function counts as nothing more to read. The reason in error is dropped on purpose, and
// tellNotReadAgain speaks in its place.
bool DocumentListForm::readCurrentAgain(const std::function<bool(QString*)>& more)
{
    QString error;
    const bool read = showStoredStatus(&error) && (!more || more(&error)) && readLines(IniFile(layoutFile()), &error);
    if (database())
        database()->ReleaseConnection();
    if (!read)
        tellNotReadAgain();
    return read;
}

void DocumentListForm::showRecordCount()
{
    VSFlexGrid* list = grid();
    // The rows that match, those not read yet included.
    int records = list->MatchedRows();
    // A totals row at the end is no document: 41 matched rows with a total below them are shown as
    // 40.
    if (records > 0 && m_rows.isTotalRow(list->Rows() - 1))
        --records;
    QString prefix;
    for (const DocumentListModel::DisplayOption& option : std::as_const(m_doc.displayOptions)) {
        if (option.value == m_display)
            prefix = option.countPrefix;
    }
    m_count->setText(prefix + QStringLiteral("符合条件共%1条记录").arg(records));
}

// Runs after every load and every fetched block, because the range follows the number of rows held
// so far. With 301 rows and a rate of 3 the maximum is 100. qMax keeps a rate of 0 from dividing
// by zero.
void DocumentListForm::setWheelRange()
{
    const int rate = qMax(1, scrollRate());
    wheel()->setMaximum((grid()->Rows() - 1) / rate);
    wheel()->setMinimum(grid()->FixedRows());
}

// --- the current document -------------------------------------------------------------------------

int DocumentListForm::currentRow() const
{
    const int row = grid()->Row();
    return isDataRow(row) ? row : -1;
}

// Gives 0 when the current row is not a data row. documentMark and rowDoubleClicked take every id
// not above 0 as no document.
qint64 DocumentListForm::currentId() const
{
    const int row = currentRow();
    return row < 0 ? 0 : ValueConverter::ToLong(grid()->TextMatrix(row, m_doc.idColumn));
}

int DocumentListForm::GetID()
{
    return int(currentId());
}

// Blank text gives an invalid QVariant and not 0, so that a listener can tell a missing id from a
// number.
QVariant DocumentListForm::rowProperty(const QString& idText) const
{
    return idText.trimmed().isEmpty() ? QVariant() : QVariant(ValueConverter::ToLong(idText));
}

// Asks the database each time and not the grid. The result is trimmed, so a code padded with
// blanks still equals AuditedMark. It is empty without a database, an id or a markStatement, and
// audit then treats the document as not audited.
QString DocumentListForm::documentMark(qint64 id) const
{
    Database* db = database();
    if (!db || id <= 0 || m_doc.markStatement.isEmpty())
        return QString();
    return ValueConverter::ToText(db->Command(m_doc.markStatement).bind(QStringLiteral(":id"), id).Scalar()).trimmed();
}

// For any name other than "check" the answer is false, which then says nothing about the
// document's state.
bool DocumentListForm::CheckStatus(const QString& psStatusName)
{
    // The editor learns from it whether the audit run it is about to start changes the state.
    return psStatusName.compare(QLatin1String("check"), Qt::CaseInsensitive) == 0
           && documentMark(currentId()) == AuditedMark;
}

// The result is false in every case, also after a successful read; a failed one shows only in the
// warning.
bool DocumentListForm::DoSetStatus(const QString& psStatusName, bool)
{
    if (psStatusName.compare(QLatin1String("change"), Qt::CaseInsensitive) != 0)
        return false;
    // Asked after an audit run, which is stored whatever this read meets.
    QString error;
    if (!showStoredStatus(&error))
        tellNotReadAgain();
    return false;
}

// The reader's own words would say that what was just done was not done: the change is the tool's
// or the audit's to tell, the list says only that it could not show it.
void DocumentListForm::tellNotReadAgain()
{
    emit ErrMessage(QStringLiteral("重新读取当前单据时出错，列表中显示的可能不是它现在的内容：请稍后刷新。"), LogLevelWarning,
                    m_doc.formName);
}

// Brings status text and colours of the current row up to date. Having no database or no current
// row counts as success, so callers give no warning when there is nothing to show.
bool DocumentListForm::showStoredStatus(QString* error)
{
    Database* db = database();
    const int row = currentRow();
    if (!db || row < 0)
        return true;
    VSFlexGrid* list = grid();
    // Failure is judged by the error list below and not by the value.
    const QVariant stored = db->Command(m_doc.statusStatement).bind(QStringLiteral(":id"), currentId()).Scalar();
    if (!db->Errors().isEmpty()) {
        *error = db->Errors().Description();
        db->ReleaseConnection();
        return false;
    }
    list->setTextMatrix(row, m_doc.statusColumn, ValueConverter::ToText(stored));
    // Clear works on the selection, so this is first made to cover exactly the current row: by-row
    // mode with RowSel on the same row. With the old formatting gone the row is coloured for its
    // new status; otherwise colours of the old status could remain. The user's selection mode is
    // put back in between.
    const int mode = list->SelectionMode();
    list->setSelectionMode(VSFlexGrid::SelectionByRow);
    list->setRowSel(row);
    list->Clear(VSFlexGrid::ClearSelection, VSFlexGrid::ClearFormatting);
    list->setSelectionMode(mode);
    sfSetColorSchemeByRow(progId(), list, row, system());
    db->ReleaseConnection();
    return true;
}

// Returns false on every path, so the result does not tell whether anything was printed. A failure
// to get the print file is reported; an empty list or a model without a printWriter ends silently.
bool DocumentListForm::DoPrint(bool)
{
    QString error;
    if (!documentPrintFile(system(), progId(), &m_printName, &error)) {
        emit ErrMessage(error, LogLevelError, m_doc.formName);
        return false;
    }
    VSFlexGrid* list = grid();
    if (list->Rows() <= list->FixedRows() || !m_doc.printWriter)
        return false;
    // If the current row is not a data row, such as a title or totals row, the first row under the
    // titles is printed instead.
    const int row = isDataRow(list->Row()) ? list->Row() : list->FixedRows();
    m_doc.printWriter(system(), ValueConverter::ToLong(list->TextMatrix(row, m_doc.idColumn)), m_printName);
    return false;
}

// Names without an answer here give a null string. "99" has to match exactly, "showprintcount" in
// any case.
QString DocumentListForm::Attributes(const QString& psName)
{
    if (psName == QLatin1String("99"))
        return QStringLiteral("nomenu");
    if (psName.compare(QLatin1String("showprintcount"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("false");
    return QString();
}

// --- form state -----------------------------------------------------------------------------------

void DocumentListForm::DoGetFormStatus()
{
    // One read of the layout file serves the boxes, the display option and the grids of the load.
    const IniFile layout(layoutFile());
    // Must come before load, which composes its statement from what the filter boxes hold.
    RestoreFormState(layout, this, true, system());
    // Without a saved entry this gives 0, all records.
    m_display = ValueConverter::ToLong(layout.ReadValue(QStringLiteral("Form"), DisplayKey, QStringLiteral("0")));
    // Loads whether or not the editor's first Refresh came before: a list restored first would
    // otherwise stay empty until the user refreshed it.
    m_firstRefresh = false;
    load(layout);
}

// The display option lives in m_display and in no widget, so it is written separately from the
// form state.
void DocumentListForm::DoSaveFormStatus()
{
    const QString file = layoutFile();
    SaveFormState(file, this, false);
    WriteSetting(file, QStringLiteral("Form"), DisplayKey, QString::number(m_display));
}

// --- layout ---------------------------------------------------------------------------------------

void DocumentListForm::resizeEvent(QResizeEvent* event)
{
    // The base class goes first; the limits depend on the form's new height and on where the
    // splitter lies in it.
    ListForm::resizeEvent(event);
    limitSplitter();
}

void DocumentListForm::limitSplitter()
{
    using ListSplitLimits::DragMargin;
    const int margin = qRound(DragMargin / TwipsPerPixel);
    const QRect area = m_splitter->geometry();
    const int handle = m_splitter->handleWidth();
    // The limit is measured from the edges of the form, so space already taken outside the
    // splitter is deducted. With a margin of 100 pixels and the splitter starting at 60, the list
    // keeps at least 40. With a form 600 high, area.bottom() at 595 and a handle of 5, 4 pixels
    // lie below and the lines keep 100 - 4 - 5 = 91. The extra 1 is there because QRect::bottom()
    // is the last row inside the rectangle.
    m_splitter->widget(0)->setMinimumHeight(qMax(0, margin - area.top()));
    m_splitter->widget(1)->setMinimumHeight(qMax(0, margin - (height() - area.bottom() - 1) - handle));
}

void DocumentListForm::SizeControls(float x, float Y, bool bReSize)
{
    // The clamps calculate in twips, so the form's size is converted for them and their results
    // are converted back to pixels.
    const double scaleWidth = double(width()) * TwipsPerPixel;
    const double scaleHeight = double(height()) * TwipsPerPixel;
    // The list and the lines start where the caller asks, the filter boxes above them with them as
    // far as the row leaves them room.
    const int left = qRound((ListSplitLimits::clampLeft(x, scaleWidth) + 30) / TwipsPerPixel);
    // left is measured from the form's edge, and the distance at which the splitter already stands
    // is deducted: 50 with the splitter at 4 gives an indent of 46.
    const int indent = qMax(0, left - m_splitter->x());
    m_splitter->setContentsMargins(indent, 0, 0, 0);
    // The margin of the last call is removed first. It would count in the row's minimum size, and
    // the room worked out next would be too small by the old indent.
    m_filterRow->setContentsMargins(0, 0, 0, 0);
    const int room = layout()->contentsRect().width() - m_filterRow->minimumSize().width();
    m_filterRow->setContentsMargins(qBound(0, indent, qMax(0, room)), 0, 0, 0);
    // Applies the new margins at once, so that the geometry read below is no longer the old one.
    layout()->activate();

    const QRect area = m_splitter->geometry();
    const int handle = m_splitter->handleWidth();
    const QList<int> sizes = m_splitter->sizes();
    const int total = area.height() - handle;
    int top = 0;
    // On a resize the lines keep their height and the list takes the rest: of 500 pixels with 200
    // for the lines, the list gets 300. Otherwise the handle goes to Y, converted from the form's
    // coordinates to the splitter's.
    if (bReSize) {
        top = total - (sizes.size() > 1 ? sizes.at(1) : 0);
    } else {
        const int handleTop = qRound(ListSplitLimits::clampHandleTop(Y, scaleHeight) / TwipsPerPixel);
        top = handleTop - area.top();
    }
    top = qBound(0, top, total);
    m_splitter->setSizes({top, total - top});
    grid()->update();
}

// --- find and filter ------------------------------------------------------------------------------

VSFlexGrid* DocumentListForm::focusedGrid() const
{
    // The list's grid stands in when no grid is remembered.
    return m_focused ? m_focused.data() : grid();
}

bool DocumentListForm::Find(const QVariant& pvData)
{
    // The editor's criteria name the list's columns; only the grid's own asking follows the focus.
    VSFlexGrid* target = pvData.isNull() ? focusedGrid() : grid();
    // An optional with a value means the search has been dealt with, whether or not it found
    // anything. Only an empty one leads on to the grid helper.
    QString refusal;
    // The editor's find dialog names fields and values; without them the grid helper asks.
    if (const std::optional<bool> found = ListRows::find(target, pvData, &refusal)) {
        if (!refusal.isEmpty())
            emit ErrMessage(refusal, LogLevelError, m_doc.formName);
        return true;
    }
    // A hidden column is not searched by itself, so -1 is passed in its place. Column, text and
    // position stay in members because FindNext goes on from them.
    m_findColumn = target->ColHidden(target->Col()) ? -1 : target->Col();
    m_findPosition = 1;
    m_gridHelper.Find(target, m_findColumn, GridHelper::AskForText, m_findText, m_findPosition);
    return true;
}

bool DocumentListForm::FindNext()
{
    VSFlexGrid* target = focusedGrid();
    // The focus may have moved to a grid with fewer columns since Find: column 12 of the list does
    // not exist in a line grid with 8.
    if (m_findColumn >= target->Cols())
        m_findColumn = -1;
    m_gridHelper.FindNext(target, m_findColumn, m_findText, m_findPosition);
    return true;
}

bool DocumentListForm::Filter(const QVariant& pvData)
{
    // As in Find, criteria that come with the call go to the list, and only a call without data
    // follows the focus.
    VSFlexGrid* target = pvData.isNull() ? focusedGrid() : grid();
    QList<FilterCriterion> criteria;
    QString refusal;
    if (!FindCriteria::read(pvData, FindCriteria::FilterKind, &criteria, &refusal)) {
        emit ErrMessage(refusal, LogLevelError, m_doc.formName);
        return true;
    }
    if (!pvData.isNull()) {
        // The criteria name their fields, so each name is first turned into a column of the target
        // grid.
        for (FilterCriterion& criterion : criteria)
            criterion.fieldIndex = GridHelper::columnOfField(target, criterion.field);
        GridHelper::applyFilter(target, criteria);
        return true;
    }
    m_findColumn = target->ColHidden(target->Col()) ? -1 : target->Col();
    m_findPosition = 1;
    m_gridHelper.Filter(target, m_findColumn);
    return true;
}

// --- tools menu -----------------------------------------------------------------------------------

ToolMenu* DocumentListForm::Tools()
{
    // Built anew at each call, so the check marks follow m_display. The menu has no parent and
    // nothing here keeps it: it passes to the caller.
    auto* menu = new ToolMenu;
    ToolMenuItem* display = menu->AddItem(QStringLiteral("记录显示选项..."), QStringLiteral("display"));
    ToolMenu* choices = display->SubItems();
    choices->AddItem(QStringLiteral("显示全部记录"), QStringLiteral("displayall"), -1, m_display == 0);
    for (const DocumentListModel::DisplayOption& option : std::as_const(m_doc.displayOptions))
        choices->AddItem(option.caption, option.key, -1, m_display == option.value);
    return menu;
}

// Handles the keys of the display options that Tools offers. With any other key chosen stays -1
// and nothing is loaded. The result is false either way.
bool DocumentListForm::Action(const QString& psKey)
{
    int chosen = -1;
    if (psKey == QLatin1String("displayall"))
        chosen = 0;
    for (const DocumentListModel::DisplayOption& option : std::as_const(m_doc.displayOptions)) {
        if (option.key == psKey)
            chosen = option.value;
    }
    if (chosen < 0)
        return false;
    m_display = chosen;
    // The list is loaded now, so the next Refresh must not be swallowed as the first one.
    m_firstRefresh = false;
    LoadData();
    // The parameters live on the stack: receivers may use the pointer during the signal but must
    // not keep it. The same holds for those sent by onButton and rowDoubleClicked.
    ParameterCollection parameters;
    parameters.Add(QStringLiteral("checkstatus"), true);
    emit FormRefreshed(&parameters);
    return false;
}

// --- colours --------------------------------------------------------------------------------------

bool DocumentListForm::sfSetColorScheme(int plCzID, QObject* pVs, SystemObject* pcSystem)
{
    return m_scheme.sfSetColorScheme(plCzID, pVs, pcSystem);
}

bool DocumentListForm::sfSetColorSchemeByRow(int plCzID, QObject* pVs, int lRow, SystemObject* pcSystem)
{
    return m_scheme.sfSetColorSchemeByRow(plCzID, pVs, lRow, pcSystem);
}

bool DocumentListForm::sfSetColorDemo(int plCzID, QObject* pVs, SystemObject* pcSystem)
{
    return m_scheme.sfSetColorDemo(plCzID, pVs, pcSystem);
}

// --- buttons and opening --------------------------------------------------------------------------

void DocumentListForm::onButton(NavToolbarButton* button)
{
    if (!button || !system())
        return;
    const QString key = button->Key();
    // Buttons the model marks as own win over the built-in keys: an own button with the key
    // "print" goes to buttonClicked and not to the print command. Keys that no branch knows end up
    // there too.
    const auto own = std::find_if(m_doc.buttons.cbegin(), m_doc.buttons.cend(),
                                  [&key](const DocumentListModel::Button& b) { return b.own && b.key == key; });
    if (own != m_doc.buttons.cend()) {
        buttonClicked(key);
    } else if (key == QLatin1String("new")) {
        ParameterCollection parameters;
        parameters.Add(QStringLiteral("lProgID"), progId());
        openNew(entryProgram(), &parameters);
    } else if (key == QLatin1String("find") || key == QLatin1String("filter") || key == QLatin1String("preview")
               || key == QLatin1String("print")) {
        // The key itself is the name of the command, and the flag that comes back is not used.
        raiseCommand(key, QString(), progId(), true);
    } else if (key == QLatin1String("tool")) {
        // Under the button, 6 pixels down, in the list's own coordinates.
        const QPoint at = button->mapTo(this, QPoint(0, button->height() + 6));
        // The position travels as text in twips: the point 40, 60 in pixels becomes "x=600,y=900".
        raiseCommand(key,
                     QStringLiteral("x=%1,y=%2").arg(at.x() * TwipsPerPixel).arg(at.y() * TwipsPerPixel),
                     progId(), true);
    } else if (key == QLatin1String("refresh")) {
        Refresh();
    } else if (key == QLatin1String("close")) {
        bool close = true;
        emit UnLoad(&close);
    } else if (key == QLatin1String("check")) {
        // The button cancels the audit of a document it finds audited.
        button->guardSecondClick();
        audit();
    } else {
        buttonClicked(key);
    }
}

// Goes by the document's stored state code rather than the row's text, which another window may
// have changed meanwhile. Without a current document the editor is still asked to audit (it
// finds nothing to audit and says so), unless the list asks only for its documents.
void DocumentListForm::audit()
{
    VSFlexGrid* list = grid();
    // An empty list ends here without a word. Otherwise, if no document is current, the first row
    // is made so; signals are not blocked, so its lines are loaded along with it.
    if (m_doc.auditNeedsDocument) {
        if (list->Rows() <= list->FixedRows())
            return;
        if (currentRow() < 0)
            list->setRow(list->FixedRows());
    }
    // Read just before the decision, and handed to refusesAudit, which can still stop the run.
    const QString mark = documentMark(currentId());
    if (refusesAudit(mark))
        return;
    // Only the mark "02" leads to "uncheck"; every other one, the empty one included, leads to
    // "check". The parameter is the grid row and not the document's id.
    raiseCommand(mark == AuditedMark ? QStringLiteral("uncheck") : QStringLiteral("check"), list->Row(),
                 auditProgram(), false);
}

// The flag is question and answer in one: a receiver can change it through the pointer while the
// signal runs. Without a receiver the caller gets its own value back.
bool DocumentListForm::raiseCommand(const QString& name, const QVariant& parameter, int program, bool cancel)
{
    bool flag = cancel;
    emit Command(name, parameter, program, &flag);
    return flag;
}

// The keys have to agree with the branches of onButton. "ls" and "zf" have no branch there and
// reach buttonClicked, and buildToolbar turns each "-" into a separator.
QList<DocumentListModel::Button> DocumentListForm::closingButtons()
{
    const QString separator = QStringLiteral("-");
    return {
        {QStringLiteral("查找"), QStringLiteral("find")},
        {QStringLiteral("过滤"), QStringLiteral("filter")},
        {separator, QString()},
        {QStringLiteral("预览"), QStringLiteral("preview")},
        {QStringLiteral("打印"), QStringLiteral("print")},
        {separator, QString()},
        {QStringLiteral("维修历史"), QStringLiteral("ls"), true},
        {QStringLiteral("作废"), QStringLiteral("zf"), true},
        {separator, QString(), true},
        {QStringLiteral("刷新 "), QStringLiteral("refresh")},
        {separator, QString()},
        {QStringLiteral("工具"), QStringLiteral("tool")},
        {separator, QString()},
        {QStringLiteral("退出 "), QStringLiteral("close")},
    };
}

// The name passed in is put in front of column names, so it must be the name or alias by which the
// model's select knows the table: "A" gives A.维修类型.
QList<DocumentListModel::FilterBox> DocumentListForm::vehicleFilters(const QString& table)
{
    using FilterBox = DocumentListModel::FilterBox;
    return {
        {1, QStringLiteral("从"), FilterBox::DateFrom},
        {2, QStringLiteral("至"), FilterBox::DateTo},
        {4, QStringLiteral("车牌号码"), FilterBox::Lookup, QStringLiteral("pdmcar.车牌号"), QStringLiteral("pdmcar"),
         QStringLiteral("属性"), 2, false, false, table + QStringLiteral(".车牌ID"), QStringLiteral("pdmcar"),
         QStringLiteral("ID")},
        {0, QStringLiteral("车主姓名"), FilterBox::Lookup, QStringLiteral("pdmwldw.公司名称"),
         QStringLiteral("pdmwldw"), QStringLiteral("属性"), 2},
        {5, QStringLiteral("维修类型"), FilterBox::Lookup, table + QStringLiteral(".维修类型"), QStringLiteral("sel_sjzd"),
         QStringLiteral("Lx"), QStringLiteral("维修类型")},
        {6, QStringLiteral("记录数"), FilterBox::RowCount},
        {3, QStringLiteral("车名"), FilterBox::Lookup, QStringLiteral("pdmcar.车名"), QStringLiteral("sel_sjzd"),
         QStringLiteral("Lx"), QStringLiteral("车名"), true, true},
    };
}

// The numbers 1 and 2 are stored in layout files as the display option, so they have to keep their
// meaning. 0 must stay free, since Tools and Action use it for all records.
QList<DocumentListModel::DisplayOption> DocumentListForm::stateDisplayOptions(const QString& table)
{
    return {
        {1, QStringLiteral("display01"), QStringLiteral("只显示未审核记录"), table + QStringLiteral(".smark = '01'"),
         QStringLiteral("未审核单据 ")},
        {2, QStringLiteral("display02"), QStringLiteral("只显示已审核记录"), table + QStringLiteral(".smark = '02'"),
         QStringLiteral("已审核单据 ")},
    };
}

void DocumentListForm::refuse(const QString& text)
{
    DialogService::MsgBox(text, DialogService::Information, QStringLiteral("操作提示"));
}

// A program can be opened only if its record loads, names a class, and that class is registered in
// this application. openDocument and openNew show a message otherwise and raise no signal.
bool DocumentListForm::programAvailable(int program) const
{
    Database* db = database();
    if (!db || program <= 0)
        return false;
    ProgramRecord record(db);
    return record.Load(program) && !record.ClassName().isEmpty()
           && ClassRegistry::instance().isRegistered(record.ClassName());
}

void DocumentListForm::openDocument(int program, qint64 id, ParameterCollection* parameters)
{
    if (!programAvailable(program)) {
        DialogService::MsgBox(QStringLiteral("该菜单功能未完成！"), DialogService::Exclamation, QStringLiteral("提示："));
        return;
    }
    emit Detaile(program, int(id), parameters);
}

void DocumentListForm::openNew(int program, ParameterCollection* parameters)
{
    if (!programAvailable(program)) {
        DialogService::MsgBox(QStringLiteral("该菜单功能未完成！"), DialogService::Exclamation, QStringLiteral("提示："));
        return;
    }
    emit filenew(program, parameters);
}

// Also reached from the line grids when the model sets linesOpenDocument; what opens is still the
// list's current document.
void DocumentListForm::rowDoubleClicked()
{
    const qint64 id = currentId();
    if (id <= 0)
        return;
    ParameterCollection parameters;
    parameters.Add(QStringLiteral("lProgID"), progId());
    // Disabled while the signal is handled, so that further clicks on the list cannot open a
    // second document meanwhile.
    grid()->setEnabled(false);
    openDocument(openProgram(), id, &parameters);
    grid()->setEnabled(true);
}

// Uses the same select as the list, so the columns agree with the grid's. The display and filter
// conditions are left out: a document is found even if it no longer meets them.
QString DocumentListForm::rowStatement() const
{
    return m_doc.select + QStringLiteral(" WHERE ") + m_doc.keyColumn + QStringLiteral(" = :id");
}

// Refuses every time and touches neither the database nor the grid.
bool DocumentListForm::deleteRecord(qint64, QStringList*, QString* error)
{
    *error = QStringLiteral("单据列表不删除单据");
    return false;
}

// --- document messages ----------------------------------------------------------------------------

const DocumentListModel::Reaction* DocumentListForm::reactionTo(int sender, int wMsg, int action) const
{
    // The first match wins, so the order of the reactions matters. An empty list of actions
    // accepts any action. A reaction with a sender matches that sister's program number, under
    // either of the two message numbers.
    for (const DocumentListModel::Reaction& reaction : m_doc.reactions) {
        if (!reaction.actions.isEmpty() && !reaction.actions.contains(action))
            continue;
        // A tool run for the list's own document answers with the list's number, 1025 only.
        const bool follows = reaction.sender.isEmpty()
                                 ? sender == progId() && wMsg == FormMessageDocument
                                 : sender == sisterProgram(reaction.sender)
                                       && (wMsg == FormMessageDocument || wMsg == FormMessageDocumentCompat);
        if (follows)
            return &reaction;
    }
    return nullptr;
}

bool DocumentListForm::react(const DocumentListModel::Reaction& reaction, qint64 id, QString* error)
{
    Database* db = database();
    // The id in the message may belong to another record. documentOf then looks up the list's
    // document for it, and everything below works with that id.
    if (!reaction.documentOf.isEmpty()) {
        const QVariant owner = db->Command(reaction.documentOf).bind(QStringLiteral(":id"), id).Scalar();
        if (!db->Errors().Description().isEmpty()) {
            *error = db->Errors().Description();
            return false;
        }
        id = ValueConverter::ToLong(owner);
        // A record without a document in this list is no error; there is simply no row to change.
        if (id <= 0)
            return true;
    }
    switch (reaction.effect) {
    // The count stays as the last load made it: messages change rows, not the count. A row read
    // again has its cells worked out as the load works out the rows it reads.
    case DocumentListModel::Reaction::AddRow:
        if (!m_rows.add(db, id, error))
            return false;
        // Only the first row under the titles is worked out, the place of the highest key in
        // listOrder.
        rowsLoaded(grid()->FixedRows(), grid()->FixedRows());
        return true;
    case DocumentListModel::Reaction::RewriteRow: {
        // rewrite reports the rows it wrote. They need not be adjacent, so each is worked out by
        // itself.
        QList<int> rewritten;
        if (!m_rows.rewrite(db, id, error, &rewritten))
            return false;
        for (int row : std::as_const(rewritten))
            rowsLoaded(row, row);
        // The lines under the list are the current document's: what changed it may have changed them.
        if (id == currentId())
            LoadDataMx();
        return true;
    }
    case DocumentListModel::Reaction::RemoveRow: {
        // Removing a row can move the grid's current row, and the handler of AfterRowColChange
        // would then read the lines. It is held back for this one call, and afterwards the lines
        // are read once, and only if the current document was the one removed.
        m_quiet = true;
        const bool wasCurrent = m_rows.remove(id);
        m_quiet = false;
        if (wasCurrent)
            LoadDataMx();
        return true;
    }
    case DocumentListModel::Reaction::ShowStatus:
        m_rows.showStatus(id, reaction.status);
        return true;
    // PostMessage carries out a reload itself before it gets to react, so nothing is left to do
    // here.
    case DocumentListModel::Reaction::Reload:
        return true;
    }
    return true;
}

// hWnd holds the number of the sending program and not a window handle; wParam carries the
// document's id and lParam the action. The result is 0 in every case, and a failure shows only in
// the message box.
int DocumentListForm::PostMessage(int hWnd, int wMsg, const QString& wParam, const QVariant& lParam)
{
    Database* db = database();
    if (!db)
        return 0;
    const DocumentListModel::Reaction* reaction = reactionTo(hWnd, wMsg, ValueConverter::ToLong(lParam));
    const qint64 id = ValueConverter::ToId(wParam);
    // Tested ahead of the id, so a message without a usable id can still reload the list.
    if (reaction && reaction->effect == DocumentListModel::Reaction::Reload) {
        LoadData();
        return 0;
    }
    if (!reaction || id <= 0)
        return 0;
    QString error;
    if (!react(*reaction, id, &error))
        DialogService::MsgBox(QStringLiteral("运行时错误，原因:") + error, DialogService::Exclamation,
                              QStringLiteral("错误：“"));
    db->ReleaseConnection();
    return 0;
}

#include "moc_DocumentListForm.cpp"
