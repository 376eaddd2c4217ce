/*
 * Runs a list window: a tree chooses the node, a grid shows that node's records, and a search bar
 * narrows them. Init prepares the grid, Refresh fills the tree and loads the opening node, and
 * loadRows keeps the statement it ran so that a filtering search can run it again with a
 * condition. Later blocks of rows arrive through the grid's RowsFetched signal and are numbered
 * there. New and edit only emit signals that open a card; the card's messages come back through
 * PostMessage, which adds, refreshes or removes the row. Work on the database needs the system
 * that Init stores and Clear drops.
 */
#include "ListForm.h"

#include "GridHelper.h"
#include "ListGridQuerySource.h"
#include "ListFormSearch.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "CommandLine.h"
#include "ControlNames.h"
#include "Database.h"
#include "DialogService.h"
#include "FormBackColor.h"
#include "FormMessage.h"
#include "FormState.h"
#include "GridLayout.h"
#include "LayoutFile.h"
#include "ListRows.h"
#include "LogLevel.h"
#include "MouseWheel.h"
#include "ParameterCollection.h"
#include "PopupMenu.h"
#include "ProgramRecord.h"
#include "RecordDelete.h"
#include "Recordset.h"
#include "SearchBinding.h"
#include "SearchBox.h"
#include "SearchField.h"
#include "SqlCommand.h"
#include "UserRights.h"
#include "SystemObject.h"
#include "VSFlexGrid.h"
#include "ValueConverter.h"
#include "cTreeView.h"

ListForm::ListForm(const Model& model, const Layout& layout, QWidget* parent) : QWidget(parent), m_model(model)
{
    paintOwnBackground(this);
    m_parameters = new ParameterCollection(this);
    buildControls(layout);
    if (!m_tree)
        return;
    m_treeView = new cTreeView(this);
    m_treeView->HookCtrl(m_tree);
    // Copied out of the layout because the handlers outlive the constructor's reference. In this
    // mode one click can be reported both as a selection and as a change of the current node, so
    // the test against m_loadedNode reads the rows once; without it, selecting the shown node
    // again reloads its rows.
    const bool followCurrent = layout.followCurrentNode;
    connect(m_treeView, &cTreeView::Selected, this, [this, followCurrent](QTreeWidgetItem* node) {
        if (!followCurrent || node != m_loadedNode)
            loadRows(node);
    });
    if (followCurrent) {
        connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
            // Each node added while the tree fills becomes current in turn; the rows are read
            // once, for the node the list opens on.
            if (node && node != m_loadedNode && !m_fillingTree)
                loadRows(node);
        });
    }
}

ListForm::~ListForm()
{
    // The tree is a child widget, deleted only after this body has run, so the hook is released
    // while the tree still exists.
    if (m_treeView)
        m_treeView->UnHookCtrl();
}

void ListForm::buildControls(const Layout& layout)
{
    if (!layout.size.isEmpty())
        resize(layout.size);
    auto* outer = new QVBoxLayout(this);
    // A negative left margin stands for no margins given, and the style's own are kept.
    if (layout.margins.left() >= 0)
        outer->setContentsMargins(layout.margins);
    m_caption = new QLabel(layout.caption, this);
    m_caption->setObjectName(QStringLiteral("lblCaption"));
    QFont captionFont = m_caption->font();
    captionFont.setBold(true);
    captionFont.setPointSize(captionFont.pointSize() + layout.captionGrowth);
    m_caption->setFont(captionFont);
    outer->addWidget(m_caption);

    if (layout.tree) {
        m_splitter = new QSplitter(Qt::Horizontal, this);
        m_splitter->setObjectName(QStringLiteral("Sp"));
        m_tree = new QTreeWidget(m_splitter);
        m_tree->setObjectName(QStringLiteral("TV"));
        m_tree->setHeaderHidden(true);
        m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }

    // With a tree the frame lives in the splitter beside it; without one it fills the form
    // directly.
    m_frame = new QFrame(m_splitter ? static_cast<QWidget*>(m_splitter) : this);
    m_frame->setObjectName(QStringLiteral("fra"));
    auto* inner = new QVBoxLayout(m_frame);
    inner->setContentsMargins(layout.frameMargins);
    if (layout.searchBar)
        buildSearchBar(inner);
    m_grid = new VSFlexGrid(m_frame);
    m_grid->setObjectName(QStringLiteral("Vs"));
    inner->addWidget(m_grid, 1);
    if (m_splitter) {
        m_splitter->addWidget(m_tree);
        m_splitter->addWidget(m_frame);
        // Index 1 is the frame, as the tree was added first: the rows take the extra width when
        // the window grows.
        m_splitter->setStretchFactor(1, 1);
        if (!layout.splitterSizes.isEmpty())
            m_splitter->setSizes(layout.splitterSizes);
        outer->addWidget(m_splitter, 1);
    } else {
        outer->addWidget(m_frame, 1);
    }

    connect(m_grid, &VSFlexGrid::DblClick, this, [this] { rowDoubleClicked(); });
    connect(m_grid, &VSFlexGrid::RowsFetched, this, [this](int firstRow, int lastRow) {
        // Numbering starts again at 1 only for a block that begins at the first data row; a later
        // block continues the count. During loadRows rowsLoaded is held back, because loadRows
        // calls it itself once the saved layout is restored.
        numberRows(firstRow, lastRow, firstRow == m_grid->FixedRows());
        if (!m_loading)
            rowsLoaded(firstRow, lastRow);
        // The wheel counts in steps of m_scrollRate rows: 101 rows with the header at a rate of 5
        // give a maximum of (101 - 1) / 5 = 20. It is set again for each block, since the grid
        // grows as rows are read.
        if (m_wheel)
            m_wheel->setMaximum((m_grid->Rows() - 1) / m_scrollRate);
    });
    connect(m_grid, &VSFlexGrid::MouseDown, this,
            [this](int button, int shift, float x, float y) { emit VsMouseDown(button, shift, x, y, m_grid); });

    // The wheel over the grid moves it by the scroll rate's rows per notch.
    m_wheel = new MouseWheel(this);
    connect(m_grid, &VSFlexGrid::MouseMove, this, [this](int, int, float, float) {
        // The wheel is attached when the mouse first moves over the grid, and again after Clear
        // has detached it; the test spares the other moves.
        if (m_wheel->attachedWindow() != m_grid)
            m_wheel->Attach(m_grid);
    });
    connect(m_wheel, &MouseWheel::Wheel, this, [this](int n) {
        const int top = n < m_scrollRate ? n : n * m_scrollRate;
        m_grid->setTopRow(qMin(top, m_grid->Rows() - 1));
    });
    connect(m_grid, &VSFlexGrid::AfterRowColChange, this, [this](int oldRow, int, int newRow, int newCol) {
        // A hidden column (the record's id) has no caption the clerk knows: its header is only
        // the column's name.
        if (!m_searching && m_lblFind)
            m_lblFind->setText(m_grid->ColHidden(newCol) ? QString() : m_grid->TextMatrix(0, newCol).trimmed());
        // Keeps the wheel's position in step when the keyboard or a search has scrolled the grid,
        // so the next notch goes on from the rows in view.
        m_wheel->setScrollRows(m_grid->TopRow() / m_scrollRate);
        // A row reached by a search is the current record as much as one clicked.
        if (oldRow != newRow)
            raiseCurrentRow();
    });
}

void ListForm::buildSearchBar(QVBoxLayout* inner)
{
    m_searchBar = new QHBoxLayout;
    auto* searchLabel = new QLabel(QStringLiteral("搜索(&F):"), m_frame);
    searchLabel->setObjectName(QStringLiteral("lblSearch"));
    m_search = new SearchBox(m_frame);
    m_search->setObjectName(QStringLiteral("SearchBox1"));
    // The label's Alt+F shortcut puts the cursor in the box's editor.
    searchLabel->setBuddy(m_search->editor());
    m_chkFind = new QCheckBox(QStringLiteral("过滤"), m_frame);
    m_chkFind->setObjectName(QStringLiteral("ChkFind"));
    m_lblFind = new QLabel(m_frame);
    m_lblFind->setObjectName(QStringLiteral("lblFind"));
    m_count = new QLabel(m_frame);
    m_count->setObjectName(QStringLiteral("lblcount"));
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_searchBar->addWidget(searchLabel);
    m_searchBar->addWidget(m_search, 1);
    m_searchBar->addWidget(m_chkFind);
    m_searchBar->addWidget(m_lblFind);
    m_searchBar->addStretch(1);
    m_searchBar->addWidget(m_count);
    inner->addLayout(m_searchBar);

    // Each search reads the check box at that moment, so the same text either filters the rows or
    // only looks for them.
    connect(m_search, &SearchBox::Search, this, [this](const QString& text, bool) {
        search(text, m_chkFind->isChecked());
    });
    connect(m_search, &SearchBox::Reset, this, [this] {
        // An emptied box shows every row: those a search left unread are read again.
        narrowTo(QString(), {}, false);
        // narrowTo reads nothing when the last search had not narrowed the statement, yet the
        // grid's own filter may have hidden rows, so they are shown again here.
        for (int row = m_grid->FixedRows(); row < m_grid->Rows(); ++row)
            m_grid->setRowHidden(row, false);
        showCount();
    });
    // Switching the filter repeats the search with the text already in the box. Switching it off
    // also brings back the rows a narrowed statement had left out.
    connect(m_chkFind, &QCheckBox::toggled, this, [this](bool on) {
        m_search->setFilter(on);
        search(m_search->Text(), on);
    });
}

Database* ListForm::database() const
{
    // Null before Init and after Clear; callers test for it before they touch the database.
    return m_system ? m_system->Database() : nullptr;
}

bool ListForm::Init(SystemObject* pcSystem, int plCzID, int)
{
    // Refused before anything is stored, so a failed call leaves the list without a system.
    if (!pcSystem || !pcSystem->Database())
        return false;
    m_system = pcSystem;
    m_progId = plCzID;
    m_scrollRate = ValueConverter::ToLong(
        pcSystem->Setting(QStringLiteral("mouseeventscrollrate"), QStringLiteral("system")).Value());
    // The rate divides row counts in the wheel's handlers, so a missing, zero or negative setting
    // must not get through.
    if (m_scrollRate <= 0)
        m_scrollRate = 5;
    m_wheel->setScrollRate(m_scrollRate);
    // The caption comes from the parameters copied by setDesignParameters, which therefore has to
    // run before Init to have an effect here.
    if (m_parameters->Exists(QStringLiteral("object.progName")))
        m_caption->setText(ValueConverter::ToText(m_parameters->value(QStringLiteral("object.progName"))));

    m_grid->setRows(1);
    m_grid->setFixedRows(1);
    m_grid->setFixedCols(1);
    // The columns are made here, so the alignment loop below can count them. That loop overrides
    // any alignment setUpGrid gives: the number column is centred and the others are left-aligned
    // under centred headers.
    setUpGrid();
    m_grid->setFixedAlignment(0, VSFlexGrid::AlignCenterCenter);
    m_grid->setColAlignment(0, VSFlexGrid::AlignCenterCenter);
    for (int col = 1; col < m_grid->Cols(); ++col) {
        m_grid->setFixedAlignment(col, VSFlexGrid::AlignCenterCenter);
        m_grid->setColAlignment(col, VSFlexGrid::AlignLeftCenter);
    }
    // Hidden but still read: edit, delete, rowOf and the current-record property take the record's
    // id from this column.
    m_grid->setColHidden(m_model.idColumn, true);
    m_grid->setRowHeightMin(300);
    m_grid->setSelectionMode(VSFlexGrid::SelectionByRow);

    if (m_search) {
        m_search->Binding()->Bind(m_grid);
        m_search->setFilter(m_chkFind->isChecked());
        m_search->setSettings(1, QStringLiteral("500"));
    }

    CommandLine options;
    ProgramRecord program(pcSystem->Database());
    // A program record that cannot be loaded is not a failure; initList then works with empty
    // options.
    if (program.Load(m_progId))
        options.Parse(program.CommandLine());
    return initList(options);
}

bool ListForm::Clear()
{
    m_wheel->Detach();
    if (m_treeView)
        m_treeView->UnHookCtrl();
    m_parameters->Clear();
    // From here database() gives null, so Refresh, loadRows, FileDelete and PostMessage return
    // without doing anything.
    m_system = nullptr;
    return true;
}

void ListForm::setDesignParameters(ParameterCollection* RHS)
{
    if (!RHS) {
        m_parameters->Clear();
        return;
    }
    // A collection with a back colour is taken as a colour change only: the parameters stored
    // earlier stay, and nothing else in this collection is read.
    if (RHS->Exists(QStringLiteral("backcolor"))) {
        applyBackColor(this, RHS);
        return;
    }
    // A copy: the host's collection may be gone before the list asks for its caption.
    m_parameters->Clear();
    // The collection counts its items from 1.
    for (int i = 1; i <= RHS->Count(); ++i) {
        const Parameter parameter = RHS->Item(i);
        m_parameters->Add(parameter.Name(), parameter.Value(), parameter.Attribute());
    }
}

QWidgetList ListForm::Controls()
{
    return FormControls(this);
}

QString ListForm::layoutFile() const
{
    // The program number is part of the name, so programs sharing one kind of list keep separate
    // layouts: a layoutName of Goods in program 12 gives Goods12.
    return GetLayoutFileName(m_model.layoutName + QString::number(m_progId), m_system);
}

void ListForm::numberRows(int firstRow, int lastRow, bool restart)
{
    // m_rowNumber lives across blocks. If the first block holds 50 rows they get 1 to 50, and the
    // next block starts at 51, so blocks have to arrive in row order.
    if (restart)
        m_rowNumber = 0;
    for (int row = firstRow; row <= lastRow; ++row)
        m_grid->setTextMatrix(row, 0, QString::number(++m_rowNumber));
    // The numbers grow as more rows are read: a clipped one would read as another number.
    GridHelper::WidenColumnToText(m_grid, 0, QString::number(m_rowNumber));
}

bool ListForm::isDataRow(int row) const
{
    // With one header row, row 0 fails, and so does a current row of -1 or any row of an empty
    // grid.
    return row >= m_grid->FixedRows() && row < m_grid->Rows();
}

void ListForm::showCount()
{
    ListRows::showCount(m_count, m_grid);
}

// --- the tree and the rows --------------------------------------------------------------------

bool ListForm::Refresh()
{
    Database* db = database();
    if (!db)
        return false;
    m_treeView->Redraw(false);
    // Clearing the tree deletes its nodes, so the remembered pointer must go first. A null here
    // also makes sure that the opening node counts as not yet loaded.
    m_loadedNode = nullptr;
    m_treeView->ClearTreeView();
    m_fillingTree = true;
    QTreeWidgetItem* root = fillTree();
    m_fillingTree = false;
    m_treeView->Redraw(true);
    if (!root) {
        emit ErrMessage(db->Errors().Description(), LogLevelError, m_model.listTitle);
        db->ReleaseConnection();
        return false;
    }
    root->setExpanded(true);
    QTreeWidgetItem* first = openingNode(root);
    m_tree->setCurrentItem(first);
    // Making the node current has already loaded its rows when the list follows the current node;
    // otherwise they are loaded here. Either way they are read once.
    if (m_loadedNode != first)
        loadRows(first);
    QApplication::processEvents();
    emit FormRefreshed(nullptr);
    m_wheel->setMaximum((m_grid->Rows() - 1) / m_scrollRate);
    m_wheel->setMinimum(m_grid->FixedRows());
    db->ReleaseConnection();
    return true;
}

void ListForm::loadRows(QTreeWidgetItem* node)
{
    Database* db = database();
    if (!db || !node)
        return;
    m_loadedNode = node;
    m_grid->setRows(m_grid->FixedRows());
    QVariantMap values;
    const QString sql = rowsStatement(node, &values);
    // Kept without any search condition, so that narrowTo starts from the node's full statement
    // each time instead of adding one condition to another. Clearing m_narrowedBy records that the
    // grid now holds the unfiltered rows.
    m_rowsSql = sql;
    m_rowsValues = values;
    m_narrowedBy.clear();
    // The first screen is painted from the first block; the rest is read as the list needs it.
    m_loading = true;
    m_grid->setRedraw(VSFlexGrid::RedrawNone);
    QString error;
    const bool loaded = m_grid->LoadSource(std::make_unique<ListGridQuerySource>(db, sql, values), &error);
    if (!loaded) {
        // Both switches are undone on failure too, or the grid would stay unpainted and later
        // blocks would never reach rowsLoaded.
        m_loading = false;
        m_grid->setRedraw(VSFlexGrid::RedrawBuffered);
        emit ErrMessage(error, LogLevelError, m_model.libraryTitle);
        db->ReleaseConnection();
        return;
    }
    m_grid->setRedraw(VSFlexGrid::RedrawBuffered);
    // The restore steps through every column to give each its sort; the search and the clerk's
    // keys go on from the column that was current.
    const int col = m_grid->Col();
    RestoreGridLayout(layoutFile(), m_grid, false, m_system);
    if (col >= 0 && col < m_grid->Cols())
        m_grid->setCol(col);
    // After the saved layout: layouts are saved on every close, with widths nobody chose.
    GridHelper::WidenColumnsToValues(m_grid);
    m_loading = false;
    // Covers the rows read while m_loading held the signal's own call back. It comes after the
    // layout and widths are settled; later blocks call rowsLoaded from the RowsFetched handler.
    if (m_grid->Rows() > m_grid->FixedRows())
        rowsLoaded(m_grid->FixedRows(), m_grid->Rows() - 1);
    showCount();
    raiseCurrentRow();
    db->ReleaseConnection();
}

QVariant ListForm::rowProperty(const QString& idText) const
{
    // No id gives an invalid value, which tells the listener that no record is current.
    return idText.isEmpty() ? QVariant() : QVariant(idText);
}

void ListForm::raiseCurrentRow()
{
    const int row = m_grid->Row();
    // Sent for the header or an empty grid as well, with an empty id, so that the host does not go
    // on holding the record shown before.
    emit Property(m_model.idProperty, rowProperty(isDataRow(row) ? m_grid->TextMatrix(row, m_model.idColumn) : QString()),
                  true);
}

void ListForm::search(const QString& text, bool filter)
{
    // While this is set, column moves made by the search leave the caption beside the box alone.
    m_searching = true;
    m_grid->setRedraw(VSFlexGrid::RedrawNone);
    // The current column comes first, then the columns of the box's search fields.
    QList<int> columns{m_grid->Col()};
    for (const SearchField* field : m_search->SearchFields())
        columns << field->Column();
    // Must come before the grid's search: it may replace the rows, and the hiding and finding have
    // to work on the rows that remain.
    narrowTo(text, columns, filter);
    ListFormSearch::apply(m_grid, columns, text, filter);
    m_grid->setRedraw(VSFlexGrid::RedrawBuffered);
    m_searching = false;
    showCount();
}

// A filtering search reads only the rows the statement finds for it instead of every row before
// the grid looks at them; the grid's search then decides as it always does. The current row and
// column stay where they were when the rows read again hold them.
void ListForm::narrowTo(const QString& text, const QList<int>& columns, bool filter)
{
    Database* db = database();
    if (!db || !m_loadedNode || m_rowsSql.isEmpty())
        return;
    // A copy, because sqlCondition adds its own bound values; the node's values have to stay as
    // loadRows left them.
    QVariantMap values = m_rowsValues;
    const QString condition =
        filter ? ListFormSearch::sqlCondition(db->dialect(), columns, text, [this](int col) { return storedTextColumn(col); },
                                              &values, rowNumberColumn())
               : QString();
    // The text is part of the key because it can sit in the bound values, where two different
    // searches would have the same condition. An empty key means all rows: a search that does not
    // filter, on rows never narrowed, matches at once and reads nothing.
    const QString key = condition.isEmpty() ? QString() : condition + QLatin1Char('\n') + text;
    if (key == m_narrowedBy)
        return;
    m_narrowedBy = key;
    QString sql = m_rowsSql;
    if (!condition.isEmpty()) {
        // The condition goes before the last order by, so one inside an earlier subquery is passed
        // over: "where a = 1 order by b" becomes "where a = 1 and ... order by b". As it is joined
        // with "and", the statement from rowsStatement must already end in a where clause.
        const qsizetype order = sql.lastIndexOf(QStringLiteral(" order by "), -1, Qt::CaseInsensitive);
        sql.insert(order < 0 ? sql.size() : order, QStringLiteral(" and ") + condition);
    }
    // Remembered by id, since dropping the rows loses the position and the same record may come
    // back in another row.
    const QString current = isDataRow(m_grid->Row()) ? m_grid->TextMatrix(m_grid->Row(), m_model.idColumn) : QString();
    const int col = m_grid->Col();
    m_grid->setRows(m_grid->FixedRows());
    QString error;
    if (!m_grid->LoadSource(std::make_unique<ListGridQuerySource>(db, sql, values), &error)) {
        m_narrowedBy.clear();
        emit ErrMessage(error, LogLevelError, m_model.libraryTitle);
        db->ReleaseConnection();
        return;
    }
    m_grid->setCol(col);
    // The record may stand in a block not read yet, and rowOf sees only rows in the grid, so all
    // blocks are read first. When the narrowed rows no longer hold it, the current row is left as
    // the load set it.
    if (!current.isEmpty() && m_grid->FetchAll()) {
        const int row = rowOf(current.toLongLong());
        if (row >= 0)
            m_grid->setRow(row);
    }
    db->ReleaseConnection();
}

// --- new, edit, delete ------------------------------------------------------------------------

bool ListForm::FileNew()
{
    ParameterCollection parameters;
    // Row -1 tells addCardParameters that no row stands behind the new card.
    addCardParameters(&parameters, -1);
    parameters.Add(QStringLiteral("lProgID"), m_progId);
    // The collection is a local one: a receiver may use the pointer only during the signal.
    emit filenew(m_cardProgram, &parameters);
    parameters.Clear();
    return false;
}

void ListForm::rowDoubleClicked()
{
    editRow(false);
}

bool ListForm::FileEdit()
{
    editRow(true);
    return false;
}

void ListForm::editRow(bool clearAfter)
{
    // The menu and a double click both end here, and a double click can fall on the header, so the
    // row is tested before its id is read.
    const int row = m_grid->Row();
    if (!isDataRow(row)) {
        DialogService::MsgBox(QStringLiteral("没有选择数据行,不能进行编辑!"), DialogService::Information,
                              QStringLiteral("提示："));
        return;
    }
    ParameterCollection parameters;
    addCardParameters(&parameters, row);
    parameters.Add(QStringLiteral("lProgID"), m_progId);
    emit fileedit(m_cardProgram, ValueConverter::ToLong(m_grid->TextMatrix(row, m_model.idColumn)), &parameters);
    if (clearAfter)
        parameters.Clear();
}

bool ListForm::FileDelete()
{
    Database* db = database();
    if (!db)
        return false;
    const int row = m_grid->Row();
    if (!isDataRow(row)) {
        DialogService::MsgBox(QStringLiteral("记录不存在，不能删除！"), DialogService::Information, QStringLiteral("提示："));
        return false;
    }
    const qint64 id = ValueConverter::ToLong(m_grid->TextMatrix(row, m_model.idColumn));
    // Tested before the question, so the clerk is not asked to confirm a deletion that would be
    // refused anyway. The run below applies the same tests again, as the record may come into use
    // while the question is open.
    if (!mayDelete(*db, id))
        return false;
    if (DialogService::MsgBox(QStringLiteral("是否删除当前记录:") + rowName(row),
                              DialogService::Question | DialogService::YesNo, QStringLiteral("提示:"))
        != DialogService::Yes)
        return false;

    const RecordDelete outcome = RecordDelete::run(
        *db, id, deleteTests(), [this](qint64 record, QStringList* done, QString* why) { return deleteRecord(record, done, why); });
    db->ReleaseConnection();
    if (!outcome.deleted) {
        // A use found under the lock (a document saved meanwhile) is told as the one found before.
        if (outcome.level != LogLevelNotice)
            emit ErrMessage(outcome.error, outcome.level, m_model.listTitle);
        else if (!outcome.error.isEmpty())
            DialogService::MsgBox(outcome.error, DialogService::Information, QStringLiteral("提示:"));
        return false;
    }
    // Told only after the commit, when the record is really gone; the last step is the notice.
    const QStringList& done = outcome.done;
    // Three finished steps, for example, give two plain messages and then one notice; an empty
    // list gives none.
    for (int i = 0; i < done.size(); ++i) {
        if (i + 1 < done.size())
            emit Message(done.at(i));
        else
            emit ErrMessage(done.at(i), LogLevelInformation, m_model.listTitle);
    }
    m_grid->RemoveItem(row);
    // The records behind the deleted one move up in the query's result. After 100 rows read, the
    // next unread record stood at offset 100 and now stands at 99; without the shift the next
    // block would skip it.
    m_grid->shiftFetchOffset(-1);
    showCount();
    return true;
}

RecordDelete::Tests ListForm::deleteTests()
{
    // One set of tests serves both the early check in mayDelete and the one inside the deletion,
    // so the two cannot disagree about what counts as use.
    return {m_model.master, [this](qint64 record, bool* isUsed, QString* why) { return inUse(record, isUsed, why); },
            m_model.inUseText};
}

bool ListForm::mayDelete(Database& db, qint64 id)
{
    bool used = false;
    QString refusal;
    QString error;
    // A test that could not be carried out counts as a refusal and is reported as an error. A
    // record in use is refused with its text, or silently when the text is empty.
    if (!RecordDelete::test(db, id, deleteTests(), &used, &refusal, &error)) {
        emit ErrMessage(error, LogLevelError, m_model.listTitle);
        return false;
    }
    if (used && !refusal.isEmpty())
        DialogService::MsgBox(refusal, DialogService::Information, QStringLiteral("提示:"));
    return !used;
}

// --- find and moves ---------------------------------------------------------------------------

bool ListForm::Find(const QVariant& pvData)
{
    QString refusal;
    // A result means the request carried criteria and the grid has answered it, even if the answer
    // is false. Only a request without criteria goes on to the tree.
    if (const std::optional<bool> result = ListRows::find(m_grid, pvData, &refusal)) {
        if (!refusal.isEmpty())
            emit ErrMessage(refusal, LogLevelError, m_model.listTitle);
        return *result;
    }
    // Asked without criteria, the list looks for a node of its tree.
    QTreeWidgetItem* found = nullptr;
    QString text;
    m_treeView->NodeFind(found, text, QString(), true);
    return true;
}

bool ListForm::RecordPrevious()
{
    // The moves step through the nodes of the tree, not through the grid's rows.
    m_treeView->MoveNodePrevious();
    return true;
}

bool ListForm::RecordNext()
{
    m_treeView->MoveNodeNext();
    return true;
}

void ListForm::DoGetFormStatus()
{
    RestoreFormState(layoutFile(), this, true, m_system);
    // The restored node may be the one shown already; its rows take the restored layout too.
    if (QTreeWidgetItem* node = m_tree->currentItem())
        loadRows(node);
}

void ListForm::DoSaveFormStatus()
{
    // The same file that DoGetFormStatus and loadRows restore from.
    SaveFormState(layoutFile(), this, false);
}

// --- the cards' messages ----------------------------------------------------------------------

// Only the cards this list opens (they send its number) and its card program itself speak for
// its records, unless the list hears every sender.
bool ListForm::follows(int sender) const
{
    // The card program is compared only when it is set, or a sender of 0 would match a list that
    // has none.
    return m_model.anySender || sender == m_progId || (m_cardProgram > 0 && sender == m_cardProgram);
}

int ListForm::rowOf(qint64 id) const
{
    const QString text = QString::number(id);
    for (int row = m_grid->FixedRows(); row < m_grid->Rows(); ++row) {
        // Ids are compared as text, so the column must hold plain digits. Only rows already read
        // are searched; a record further down is not found.
        if (m_grid->TextMatrix(row, m_model.idColumn) == text)
            return row;
    }
    return -1;
}

bool ListForm::fillRow(int row, qint64 id)
{
    SqlCommand command = database()->Command(rowStatement());
    command.bind(QStringLiteral("id"), id);
    Recordset rs = command.Recordset();
    if (!rs.isValid() || rs.Eof())
        return false;
    // Field 0 goes to column 1, as column 0 holds the row number. The fields of rowStatement must
    // therefore come in the order of the grid's columns; surplus fields or columns are left out.
    for (int field = 0; field < rs.FieldCount() && field + 1 < m_grid->Cols(); ++field)
        m_grid->setTextMatrix(row, field + 1, ValueConverter::ToText(rs.Fields(field)));
    return true;
}

// A record a card added comes in above the current row, marked "*" once its row is read.
void ListForm::addRow(qint64 id)
{
    int row = m_grid->Row();
    if (m_grid->Rows() <= m_grid->FixedRows()) {
        m_grid->setRows(m_grid->FixedRows() + 1);
        row = m_grid->FixedRows();
    } else {
        // With the header current, the new row goes in front of the first record rather than among
        // the fixed rows.
        if (!isDataRow(row))
            row = m_grid->FixedRows();
        m_grid->AddItem(QString(), row);
    }
    m_grid->setRow(row);
    if (fillRow(row, id))
        m_grid->setTextMatrix(row, 0, QStringLiteral("*"));
    showCount();
}

int ListForm::PostMessage(int hWnd, int wMsg, const QString& wParam, const QVariant&)
{
    bool isNumber = false;
    const qint64 id = wParam.trimmed().toLongLong(&isNumber);
    // hWnd carries the sender's program number and wParam the record's id as text. Anything that
    // is not a positive whole number is ignored, as is every message once Clear has dropped the
    // system.
    if (!m_system || !follows(hWnd) || !isNumber || id <= 0)
        return 0;
    if (wMsg == FormMessageDocument) {
        // A new record is shown only when it belongs to the node on display; other nodes read it
        // when they are loaded.
        if (belongsToShownNode(id))
            addRow(id);
    } else if (wMsg == FormMessageRecordChanged) {
        if (const int row = rowOf(id); row >= 0)
            fillRow(row, id);
    } else if (wMsg == FormMessageRecordDeleted) {
        if (const int row = rowOf(id); row >= 0) {
            m_grid->RemoveItem(row);
            m_grid->shiftFetchOffset(-1);
            showCount();
        }
    }
    database()->ReleaseConnection();
    return 0;
}

QString ListForm::chooseTreeMenuItem(QTreeWidgetItem* node)
{
    if (!system() || !node)
        return QString();
    // Built on first use and kept. The rights are read again each time it opens, so the enabled
    // items follow the clerk's present rights.
    if (!m_treeMenu) {
        m_treeMenu = new PopupMenu(this);
        m_treeMenu->setOwnerWindow(tree());
        m_treeMenu->setOfficeXPStyle(true);
        m_treeMenu->addItem(QStringLiteral("新增"), QStringLiteral("mnuNew"));
        m_treeMenu->addItem(QStringLiteral("新增下级"), QStringLiteral("mnuNewNext"));
        m_treeMenu->addItem(QStringLiteral("修改"), QStringLiteral("mnuEdit"));
        m_treeMenu->addItem(QStringLiteral("-"), QStringLiteral("mnuSep"));
        m_treeMenu->addItem(QStringLiteral("删除"), QStringLiteral("mnuDelete"));
    }
    const UserRights rights = system()->Rights(progId());
    const struct { const char* key; int right; } offered[] = {{"mnuNew", UserRights::Add},
                                                              {"mnuNewNext", UserRights::Add},
                                                              {"mnuEdit", UserRights::Edit},
                                                              {"mnuDelete", UserRights::Delete}};
    for (const auto& item : offered)
        m_treeMenu->setEnabled(m_treeMenu->IndexForKey(QString::fromLatin1(item.key)), rights.HasRight(item.right));
    // The menu takes its place in twips, as the controls' own coordinates.
    const QPoint at = tree()->mapFromGlobal(QCursor::pos());
    // Fifteen twips to a pixel: a click 100 pixels from the left edge opens the menu at 1500.
    const int chosen = m_treeMenu->ShowAt(at.x() * 15, at.y() * 15);
    return chosen > 0 ? m_treeMenu->ItemKey(chosen) : QString();
}

void ListForm::enableGroupMenu(const QString& rootKey)
{
    m_groupRootKey = rootKey;
    // Each call adds a connection, so this is to be called once per list; a second call would show
    // the menu twice.
    connect(treeView(), &cTreeView::ContextMenu, this, [this](QTreeWidgetItem* node, float, float) {
        const QString key = chooseTreeMenuItem(node);
        if (!key.isEmpty())
            runTreeMenu(key);
    });
}

QString ListForm::selectedGroupCode() const
{
    QTreeWidgetItem* node = tree()->currentItem();
    // A node's key is the root key followed by the group's code: with the root key K, the key
    // K0102 gives 0102. The root itself gives an empty code, as does a tree with no current node.
    return node ? treeView()->nodeKey(node).mid(m_groupRootKey.size()) : QString();
}

bool ListForm::openGroupDialog(GroupWork, const QString&, qint64)
{
    // No dialog is opened here, so the add and edit choices of runTreeMenu end in false with this
    // version.
    return false;
}

bool ListForm::runTreeMenu(const QString& key)
{
    if (!system())
        return false;
    QTreeWidgetItem* node = tree()->currentItem();
    const UserRights rights = system()->Rights(progId());
    // No current node counts as the root: groups may be added there, but there is nothing to edit
    // or delete.
    const bool isRoot = !node || !node->parent();
    if (key == QLatin1String("mnuNew") || key == QLatin1String("mnuNewNext")) {
        // Tested here as well as in the menu, because the key may come from a caller that never
        // showed the menu.
        if (!rights.HasRight(UserRights::Add))
            return false;
        return openGroupDialog(key == QLatin1String("mnuNew") ? GroupWork::AddBeside : GroupWork::AddBelow,
                               selectedGroupCode(), 0);
    }
    if (key == QLatin1String("mnuEdit")) {
        if (!rights.HasRight(UserRights::Edit) || isRoot)
            return false;
        // The node's tag holds the group's id, the same value showReturnedGroup gives to NodeAdd.
        return openGroupDialog(GroupWork::Edit, selectedGroupCode(), ValueConverter::ToLong(node->data(0, cTreeView::TagRole)));
    }
    if (key == QLatin1String("mnuDelete")) {
        if (!rights.HasRight(UserRights::Delete) || isRoot)
            return false;
        deleteGroup();
        return true;
    }
    return false;
}

void ListForm::showReturnedGroup(qint64 id, const QString& parentCode, const QString& code, const QString& name, bool edited)
{
    QTreeWidgetItem* node = tree()->currentItem();
    const QString text = code + QStringLiteral("  ") + name;
    if (edited) {
        if (node)
            node->setText(0, text);
        return;
    }
    QTreeWidgetItem* parent = node;
    // The node's text starts with its code. With "01  Tools" current and a parent code of 01, the
    // new group goes below that node; with "0102  Saws" current the codes differ, so it goes
    // beside it, under that node's parent. The root is never left this way, as it has no parent.
    if (node && node->parent() && node->text(0).section(QLatin1Char(' '), 0, 0).trimmed() != parentCode)
        parent = node->parent();
    if (!parent)
        parent = treeView()->nodeByKey(m_groupRootKey);
    // The key is built from the root key and the code, which is what selectedGroupCode relies on
    // when it cuts the code out again.
    treeView()->NodeAdd(parent, cTreeView::tvwChild, m_groupRootKey + code, text, 1, 2, id, false, false, false, true);
}

#include "moc_ListForm.cpp"
