/*
 * Builds and runs a modal list from which repair-order rows are chosen, while the derived class
 * supplies the statement, the column layout and the returned record. open() stores the run,
 * restores the saved form state, loads the rows and shows the dialog. LoadData() asks statement()
 * for the SQL and its bound values and hands both to a grid source that reads in blocks. Searching
 * works on the grid, hiding rows or moving the current one, and leaves the query alone. A choice
 * is either the current row or the rows marked in MarkCol, and returnSelected() runs before
 * accept() so that the caller finds the result.
 */
#include "frmSelQx.h"

#include "Button2.h"
#include "Database.h"
#include "DialogService.h"
#include "FormState.h"
#include "LayoutFile.h"
#include "ListFormSearch.h"
#include "ListGridQuerySource.h"
#include "ListGridOle.h"
#include "PickerField.h"
#include "PickerService.h"
#include "SearchBinding.h"
#include "SearchBox.h"
#include "SearchField.h"
#include "SqlCondition.h"
#include "SystemObject.h"
#include "TextBoxSetup.h"
#include "ThemeManager.h"
#include "VSFlexGrid.h"
#include "ValueConverter.h"
#include "jqTxt_S.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The mark is both what the user sees and the stored state: isMarked() compares the cell with this
// text, so setting and testing must share it.
const QString SelQxMark = QStringLiteral("√");
constexpr int SelQxNumberType = 5;
// These indexes are part of the object names, as in "jqTxt(1)", and box() finds the boxes by them;
// they are not positions in m_boxes.
constexpr int PlateBox = 1;
constexpr int OwnerBox = 0;
constexpr int NumberBox = 2;
constexpr int LimitBox = 6;

} // namespace

const QString frmSelQx::OrderJoins = QStringLiteral(
    " LEFT JOIN pdmcar ON qxdj.车牌ID = pdmcar.ID LEFT JOIN pdmwldw ON qxdj.客户ID = pdmwldw.往来ID");

// The order of the steps matters: setUpTextBoxes() and setUpGrid() work on controls that
// buildControls() creates. Nothing is loaded here, because statement() belongs to the derived
// class, which is not constructed yet; loading waits for open().
frmSelQx::frmSelQx(const Shape& shape, QWidget* parent) : QDialog(parent), m_shape(shape)
{
    setObjectName(shape.name);
    setWindowTitle(shape.caption);
    setModal(true);
    Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (!shape.resizable)
        flags |= Qt::MSWindowsFixedSizeDialogHint;
    setWindowFlags(flags);
    buildControls();
    setUpTextBoxes();
    setUpGrid();
    // Bound once the grid has its columns, so that the field list names them.
    m_search->setSettings(1, QStringLiteral("500"));
    m_search->Binding()->Bind(m_grid);
    // The toggled signal comes only with a change, so the search box is given the check box's
    // starting state here.
    m_search->setFilter(m_chkFind->isChecked());
    const QSize size(ListGridOle::pixelsFromTwips(11400), ListGridOle::pixelsFromTwips(7200));
    if (shape.resizable)
        resize(size);
    else
        setFixedSize(size);
}

frmSelQx::~frmSelQx() = default;

void frmSelQx::buildControls()
{
    auto* outer = new QVBoxLayout(this);

    auto* searchRow = new QHBoxLayout;
    m_lblSearch = new QLabel(QStringLiteral("搜索(&F):"), this);
    m_lblSearch->setObjectName(QStringLiteral("lblSearch"));
    m_search = new SearchBox(this);
    m_search->setObjectName(QStringLiteral("SearchBox1"));
    m_search->setMinimumWidth(200);
    m_lblSearch->setBuddy(m_search->editor());
    m_chkFind = new QCheckBox(QStringLiteral("过滤"), this);
    m_chkFind->setObjectName(QStringLiteral("ChkFind"));
    m_lblFind = new QLabel(QStringLiteral("*"), this);
    m_lblFind->setObjectName(QStringLiteral("lblFind"));
    auto* limit = new jqTxt_S(this);
    limit->setObjectName(QStringLiteral("jqTxt(%1)").arg(LimitBox));
    limit->setCaption(QStringLiteral("显示最大记录数"));
    limit->setText(QStringLiteral("100"));
    limit->setValue(QStringLiteral("100"));
    searchRow->addWidget(m_lblSearch);
    searchRow->addWidget(m_search);
    searchRow->addWidget(m_chkFind);
    searchRow->addWidget(m_lblFind);
    searchRow->addStretch(1);
    searchRow->addWidget(limit);
    outer->addLayout(searchRow);

    m_frame = new QGroupBox(QStringLiteral("前置单据"), this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    auto* frameLayout = new QGridLayout(m_frame);
    m_option = new QRadioButton(m_shape.source, m_frame);
    m_option->setObjectName(QStringLiteral("Opt(2)"));
    m_option->setChecked(true);
    auto makeBox = [this](int index, const QString& caption) {
        auto* box = new jqTxt_S(m_frame);
        box->setObjectName(QStringLiteral("jqTxt(%1)").arg(index));
        box->setCaption(caption);
        return box;
    };
    jqTxt_S* plate = makeBox(PlateBox, QStringLiteral("车牌号码:"));
    jqTxt_S* number = makeBox(NumberBox, QStringLiteral("维修单号:"));
    jqTxt_S* owner = makeBox(OwnerBox, QStringLiteral("车主姓名:"));
    // The limit box stands at position 3 but carries index 6, which is why box() goes by name
    // instead of position.
    m_boxes = {owner, plate, number, limit};
    for (int index : {2, 3}) {
        m_cmd[index] = new Button2(index == 2 ? QStringLiteral("重查(Q)") : QStringLiteral("清除(L)"), m_frame);
        m_cmd[index]->setObjectName(QStringLiteral("Cmd(%1)").arg(index));
    }
    frameLayout->addWidget(m_option, 0, 0, 2, 1);
    frameLayout->addWidget(plate, 0, 1);
    frameLayout->addWidget(number, 0, 2);
    frameLayout->addWidget(owner, 1, 1);
    frameLayout->addWidget(m_cmd[2], 0, 3);
    frameLayout->addWidget(m_cmd[3], 1, 3);
    frameLayout->setColumnStretch(1, 1);
    frameLayout->setColumnStretch(2, 1);
    outer->addWidget(m_frame);

    m_grid = new VSFlexGrid(this);
    m_grid->setObjectName(QStringLiteral("jqGrid1"));
    outer->addWidget(m_grid, 1);
    m_empty = new QLabel(this);
    m_empty->setObjectName(QStringLiteral("lblEmpty"));
    m_empty->setWordWrap(true);
    m_empty->hide();
    outer->addWidget(m_empty);

    auto* bottom = new QHBoxLayout;
    m_bottomLeft = new QHBoxLayout;
    // Without marks m_cmd[4] stays null, so its use further down is guarded and command(4) returns
    // null.
    if (m_shape.marks) {
        m_cmd[4] = new Button2(QStringLiteral("全清(&N)"), this);
        m_cmd[4]->setObjectName(QStringLiteral("Cmd(4)"));
        m_bottomLeft->addWidget(m_cmd[4]);
    }
    bottom->addLayout(m_bottomLeft);
    bottom->addStretch(1);
    for (int index : {0, 1}) {
        m_cmd[index] = new Button2(index == 0 ? QStringLiteral("确定(&O)") : QStringLiteral("取消(&U)"), this);
        m_cmd[index]->setObjectName(QStringLiteral("Cmd(%1)").arg(index));
        bottom->addWidget(m_cmd[index]);
    }
    outer->addLayout(bottom);

    // The choice is stored before accept() ends the modal run, since the caller reads PickedItems
    // as soon as the picker returns.
    connect(m_cmd[0], &Button2::Click, this, [this](int) {
        returnSelected();
        accept();
    });
    connectKeys();
    connect(m_cmd[1], &Button2::Click, this, [this](int) { reject(); });
    connect(m_cmd[2], &Button2::Click, this, [this](int) { LoadData(); });
    // Empties the three filter boxes but leaves the row limit as it is, then loads the unfiltered
    // list.
    connect(m_cmd[3], &Button2::Click, this, [this](int) {
        for (int index : {PlateBox, OwnerBox, NumberBox})
            box(index)->setText(QString());
        LoadData();
    });
    if (m_cmd[4])
        connect(m_cmd[4], &Button2::Click, this, [this](int) { SetAllChecks(false); });
    connect(m_option, &QRadioButton::clicked, this, [this] {
        // The state restore may click it before the first load.
        if (m_loaded)
            LoadData();
    });
    // The flag is passed on to the search box first, because later searches read it back from
    // there; the current text is then searched again under the new mode.
    connect(m_chkFind, &QCheckBox::toggled, this, [this](bool on) {
        m_search->setFilter(on);
        search(m_search->Text(), on);
    });
    connect(m_search, &SearchBox::Search, this, [this](const QString& text, bool) { search(text, m_search->Filter()); });
    connect(m_search, &SearchBox::Reset, this, [this] {
        for (int row = m_grid->FixedRows(); row < m_grid->Rows(); ++row)
            m_grid->setRowHidden(row, false);
    });
    // A search may move the current cell. Without the m_searching test the label would follow that
    // move instead of the column the user chose.
    connect(m_grid, &VSFlexGrid::AfterRowColChange, this, [this](int, int, int, int col) {
        if (!m_searching && col >= 0 && col < m_grid->Cols())
            m_lblFind->setText(m_grid->TextMatrix(0, col));
    });
    connect(m_grid, &VSFlexGrid::RowsFetched, this, [this](int first, int last) { numberRows(first, last); });
    // A double-click counts only on a data row; one on the titles, or in a list without rows,
    // changes no mark.
    connect(m_grid, &VSFlexGrid::DblClick, this, [this] {
        const int row = m_grid->Row();
        if (m_shape.marks && m_grid->Rows() > m_grid->FixedRows() && row >= m_grid->FixedRows())
            toggleMark(row);
    });
}

// Down from the search box goes into the list; Enter there or in the list picks the row shown
// current (the first the search left) as 确定 does, in the pickers that choose one row.
void frmSelQx::connectKeys()
{
    PickerService::closeOnEscape(this);
    // The handler answers by writing through the key pointer, so it must run before the signal
    // returns; a queued call would write too late. That is why the connection is direct.
    connect(m_search, &SearchBox::KeyDown, this, [this](int* key, int shift) {
        // Down together with Alt is left to the search box.
        if (*key == Qt::Key_Down && !(shift & Qt::AltModifier)) {
            *key = 0;
            enterList();
        } else if ((*key == Qt::Key_Return || *key == Qt::Key_Enter) && !m_shape.marks) {
            *key = 0;
            // Text typed a moment ago is searched before the choice, not after it.
            if (m_search->Text() != m_searched)
                search(m_search->Text(), m_search->Filter());
            pickCurrent();
        }
    }, Qt::DirectConnection);
    connect(m_grid, &VSFlexGrid::KeyPress, this, [this](int* key) {
        // 13 is the carriage return character; this signal passes a character code, not a Qt key
        // value as KeyDown does.
        if (*key == 13 && !m_shape.marks) {
            *key = 0;
            pickCurrent();
        }
    }, Qt::DirectConnection);
}

// False for the title row, for a row number past the end and for a row the search has hidden, so
// callers can use it as the one test before acting on the current row.
bool frmSelQx::currentShown() const
{
    const int row = m_grid->Row();
    return row >= m_grid->FixedRows() && row < m_grid->Rows() && !m_grid->RowHidden(row);
}

// Keeps the current row if it is shown, otherwise goes to the first shown data row. When no row is
// shown the current row stays as it was and only the focus moves.
void frmSelQx::enterList()
{
    if (!currentShown()) {
        for (int row = m_grid->FixedRows(); row < m_grid->Rows(); ++row) {
            if (!m_grid->RowHidden(row)) {
                m_grid->setRow(row);
                break;
            }
        }
    }
    m_grid->setFocus();
}

// With no shown current row, as after a filter that matches nothing, Enter does nothing and the
// dialog stays open.
void frmSelQx::pickCurrent()
{
    if (!currentShown())
        return;
    returnSelected();
    accept();
}

void frmSelQx::setUpTextBoxes()
{
    connectLookup(box(PlateBox), QStringLiteral("pdmcar"));
    connectLookup(box(OwnerBox), QStringLiteral("pdmwldw"));
    // The number and the limit have no picker behind them, so their check goes to the system
    // object's LookupText. It fills value and display through references to the sender's
    // variables, which again needs a direct connection.
    for (int index : {NumberBox, LimitBox}) {
        jqTxt_S* plain = box(index);
        connect(plain, &jqTxt_S::ValidateText, this,
                [this, plain](int, const QString& text, const QString& text2, const QString& text3, QVariant* value,
                              QString* display) {
                    if (m_system)
                        m_system->LookupText(text, text2, text3, plain->Text(), *value, *display);
                },
                Qt::DirectConnection);
    }
    // Each box forwards its popup request to the system object; the result is not used here.
    for (jqTxt_S* each : std::as_const(m_boxes)) {
        connect(each, &jqTxt_S::PopupRequest, this,
                [this](int, const QVariant& v, const QVariant& a, const QVariant& b, const QVariant& c) {
                    QVariant result;
                    if (m_system)
                        m_system->ShowPopup(v.toString(), a, b, c, -1, result);
                });
    }
}

void frmSelQx::connectLookup(jqTxt_S* lookup, const QString& pickerName)
{
    TextBoxSetup* setup = lookup->Setup();
    setup->setHelpFlag(true);
    setup->setHelpMenuFlag(true);
    setup->setHelpType(TextBoxSetup::LookupHelp);
    setup->setJudgeType(TextBoxSetup::JudgeByEvent);
    // The caption leads the message, colon included: for the plate box it reads
    // "车牌号码:输入有误，请重新输入！".
    setup->setErrorMessage(lookup->Caption().trimmed() + QStringLiteral("输入有误，请重新输入！"));
    // The system object and the program id are passed as functions, not values, because the boxes
    // are bound in the constructor and open() sets both only later.
    PickerField{.name = pickerName, .parameters = {{QStringLiteral("属性"), 2}}, .typed = PickerField::NameWhenFound}
        .bindBox(lookup, [this] { return m_system.data(); }, [this] { return m_progId; });
}

void frmSelQx::setUpGrid()
{
    VSFlexGrid* g = m_grid;
    g->setRedraw(VSFlexGrid::RedrawNone);
    g->setFixedRows(1);
    g->setFixedCols(1);
    g->setRows(1);
    g->setAllowUserResizing(VSFlexGrid::ResizeBoth);
    g->setSelectionMode(VSFlexGrid::SelectionListBox);
    g->setExplorerBar(VSFlexGrid::ExplorerSortShow);
    g->setToolTipText(QStringLiteral("提示：双击或按回车键选择完毕！"));
    // The titles define the columns, so the format string has to be set before the loop below,
    // which runs to Cols() and sets each column's alignment, type and visibility.
    g->setFormatString(m_shape.format);
    g->setFrozenCols(m_shape.frozenCols);
    for (int col = 0; col < g->Cols(); ++col) {
        g->setFixedAlignment(col, VSFlexGrid::AlignCenterCenter);
        const bool centred = col == 0 || m_shape.centredCols.contains(col);
        g->setColAlignment(col, centred ? VSFlexGrid::AlignCenterCenter : VSFlexGrid::AlignLeftCenter);
        if (m_shape.numberCols.contains(col))
            g->setColDataType(col, SelQxNumberType);
        g->setColHidden(col, m_shape.hidden.contains(col));
    }
    g->setRedraw(VSFlexGrid::RedrawBuffered);
}

// Returns null for an index no box carries. The code here uses the result unchecked, so a box must
// keep its object name and each index constant needs its box.
jqTxt_S* frmSelQx::box(int index) const
{
    for (jqTxt_S* each : m_boxes) {
        if (each->objectName() == QStringLiteral("jqTxt(%1)").arg(index))
            return each;
    }
    return nullptr;
}

Button2* frmSelQx::command(int index) const
{
    return index >= 0 && index < 5 ? m_cmd[index] : nullptr;
}

QString frmSelQx::layoutFile() const
{
    return GetLayoutFileName(m_shape.name + QString::number(m_progId), m_system);
}

// The system and program id come first because layoutFile() is built from them. m_loaded is false
// during the restore so that a click on the source option does not load early. The number is
// entered after the restore, which therefore cannot overwrite it, and before LoadData(), so that
// the first list is already filtered by it; a null number leaves the box alone.
void frmSelQx::open(SystemObject* system, int progId, const QString* number)
{
    m_system = system;
    m_progId = progId;
    m_loaded = false;
    RestoreFormState(layoutFile(), this, true, system);
    if (number)
        box(NumberBox)->setText(*number);
    LoadData();
    m_loaded = true;
    DialogService::showModal(this);
}

bool frmSelQx::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && m_system && m_system->Theme())
        m_system->Theme()->ApplyToForm(this);
    return QDialog::event(event);
}

// QDialog sends both accept() and reject() through done(), so the form state is saved after a
// cancel as well as after a choice.
void frmSelQx::done(int result)
{
    if (m_system)
        SaveFormState(layoutFile(), this, false);
    QDialog::done(result);
}

// --- loading ------------------------------------------------------------------------------------

int frmSelQx::rowLimit() const
{
    // Returns 0, meaning no limit, for a number below 1. A typed 12.7 gives 12 and 0.5 gives 0;
    // the negated comparison also turns NaN into 0. Values from 1e9 up are held at 1000000000, so
    // the conversion to int cannot overflow.
    const double typed = ValueConverter::leadingNumber(box(LimitBox)->Text());
    if (!(typed >= 1))
        return 0;
    return typed >= 1e9 ? 1000000000 : int(std::floor(typed));
}

// Besides returning the SQL text it adds the matching values to the map, so both must reach the
// same query. The suffix lets one statement use the filters twice: with "0" the plate is bound as
// :plate0, with "1" as :plate1. It needs a system object with a database, which LoadData() checks
// before calling statement().
QString frmSelQx::filters(const QString& suffix, QVariantMap* values) const
{
    struct Filter
    {
        int box;
        const char* column;
        const char* name;
    };
    static const Filter order[] = {
        {PlateBox, "pdmcar.车牌号", "plate"},
        {NumberBox, "qxdj.维修单号", "number"},
        {OwnerBox, "pdmwldw.公司名称", "owner"},
    };
    QString sql;
    for (const Filter& filter : order) {
        const QString text = box(filter.box)->Text();
        if (text.isEmpty())
            continue;
        const QString name = QStringLiteral(":%1%2").arg(QLatin1String(filter.name), suffix);
        sql += QStringLiteral(" AND ") + SqlCondition::sameText(m_system->Database()->dialect(),
                                                               QString::fromUtf8(filter.column), name);
        values->insert(name, text);
    }
    return sql;
}

void frmSelQx::LoadData()
{
    VSFlexGrid* g = m_grid;
    g->setRedraw(VSFlexGrid::RedrawNone);
    // The old rows go first, so a missing database or a failed query leaves an empty grid rather
    // than rows that no longer fit the filters.
    g->setRows(g->FixedRows());
    Database* db = m_system ? m_system->Database() : nullptr;
    if (!db) {
        g->setRedraw(VSFlexGrid::RedrawBuffered);
        return;
    }
    // The first screen is painted from the first block; the rest is read as the list is scrolled,
    // searched or marked whole.
    QVariantMap values;
    const int limit = rowLimit();
    // The limit is applied in exactly one place: by the statement when ownLimit is set, otherwise
    // by the grid source. The other side gets 0. With a limit of 100 and no ownLimit, statement()
    // receives 0 and the source 100.
    const QString sql = statement(m_shape.ownLimit ? limit : 0, &values);
    QString error;
    if (!g->LoadSource(std::make_unique<ListGridQuerySource>(db, sql, values, m_shape.ownLimit ? 0 : limit), &error)) {
        // Painting is turned on again before the message box, which keeps the window on screen
        // while it waits for an answer.
        g->setRedraw(VSFlexGrid::RedrawBuffered);
        if (m_shape.plainDatabaseError)
            DialogService::MsgBox(error);
        else
            DialogService::MsgBox(error, DialogService::Exclamation, QStringLiteral("错误:"));
        return;
    }
    g->setRedraw(VSFlexGrid::RedrawBuffered);
    // An empty list says why, rather than leaving the user to guess.
    const QString why = emptyText();
    m_empty->setText(why);
    m_empty->setVisible(g->Rows() <= g->FixedRows() && !why.isEmpty());
}

// Runs for each block of rows as it arrives. The number comes from the row's position and not from
// a counter, so blocks continue each other: with one fixed row, row 1 gets 1 and row 101 gets 101.
void frmSelQx::numberRows(int first, int last)
{
    if (!m_shape.rowNumbers)
        return;
    for (int row = first; row <= last; ++row)
        m_grid->setTextMatrix(row, 0, QString::number(row - m_grid->FixedRows() + 1));
}

// --- searching and marking ----------------------------------------------------------------------

void frmSelQx::search(const QString& text, bool filter)
{
    VSFlexGrid* g = m_grid;
    m_searching = true;
    // Remembered so that Enter in the search box can tell whether the typed text has been searched
    // yet.
    m_searched = text;
    g->setRedraw(VSFlexGrid::RedrawNone);
    // The column the cursor is in comes first, followed by the columns of the search box's own
    // fields.
    QList<int> columns{g->Col()};
    for (const SearchField* field : m_search->SearchFields())
        columns << field->Column();
    ListFormSearch::apply(g, columns, text, filter);
    g->setRedraw(VSFlexGrid::RedrawBuffered);
    m_searching = false;
}

bool frmSelQx::isMarked(int row) const
{
    return m_grid->TextMatrix(row, MarkCol) == SelQxMark;
}

QList<int> frmSelQx::markedRows() const
{
    QList<int> marked;
    for (int row = m_grid->FixedRows(); row < m_grid->Rows(); ++row) {
        // A marked row that the filter hides keeps its mark but is not returned until it is shown
        // again.
        if (!m_grid->RowHidden(row) && isMarked(row))
            marked << row;
    }
    return marked;
}

void frmSelQx::setMark(int row, bool marked)
{
    m_grid->setTextMatrix(row, MarkCol, marked ? SelQxMark : QString());
}

// Hidden rows are included, so clearing leaves no mark that would reappear when the filter is
// taken off.
void frmSelQx::SetAllChecks(bool checked)
{
    for (int row = m_grid->FixedRows(); row < m_grid->Rows(); ++row)
        setMark(row, checked);
}

// One order's rows at a time: marking a row takes the marks off the rows of every other order,
// hidden rows included.
void frmSelQx::toggleMark(int row)
{
    // Taking a mark off touches this row alone; the other marks of the order stay.
    if (isMarked(row)) {
        setMark(row, false);
        return;
    }
    // With rows of order A marked, marking a row of order B clears those of A first, while marks
    // already on B remain.
    const QString order = orderOf(row);
    for (int other = m_grid->FixedRows(); other < m_grid->Rows(); ++other) {
        if (orderOf(other) != order)
            setMark(other, false);
    }
    setMark(row, true);
}

QString frmSelQx::orderOf(int row) const
{
    return m_grid->TextMatrix(row, OrderCol);
}

QString frmSelQx::cellText(int row, int col) const
{
    return m_grid->TextMatrix(row, col);
}

double frmSelQx::cellNumber(int row, int col) const
{
    return ValueConverter::leadingNumber(m_grid->TextMatrix(row, col));
}

int frmSelQx::cellId(int row, int col) const
{
    return int(ValueConverter::ToId(m_grid->TextMatrix(row, col)));
}

#include "moc_frmSelQx.cpp"
