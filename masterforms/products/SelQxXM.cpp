/*
 * Lets the user pick one repair-item line of a single order and hands it back as a clsQxXM record,
 * with the line id as Value and the item code as Text. Init() comes first: it creates the record,
 * lays out the grid, binds the search box to it and reads the remembered search settings, which
 * Clear() writes back. Refresh() then loads the lines of the order named by the QxID parameter,
 * search() narrows or scrolls them, and choose() copies the current row into the record and emits
 * DoSelect. Validate() fills a new record from a typed item code with its own query and leaves the
 * grid alone.
 */
#include "SelQxXM.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

#include "Button2.h"
#include "ControlNames.h"
#include "Database.h"
#include "DialogService.h"
#include "FormBackColor.h"
#include "IniFile.h"
#include "LayoutFile.h"
#include "ListFormSearch.h"
#include "ListGridQuerySource.h"
#include "MasterFormsClasses.h"
#include "MouseWheel.h"
#include "PickerParameter.h"
#include "PickerParameters.h"
#include "Recordset.h"
#include "SearchBinding.h"
#include "SearchBox.h"
#include "SearchField.h"
#include "Setting.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "UiHelper.h"
#include "VSFlexGrid.h"
#include "ValueConverter.h"
#include "clsQxXM.h"

MASTERFORMS_CLASS(SelQxXM);

namespace {

// Shared by DoGetFormStatus() and DoSaveFormStatus(); settings already saved under this section
// are no longer found if the name changes.
const QString StateSection = QStringLiteral("Search");

// The repair-item lines of one order with what the picker shows of their items. The second line
// id in the order keeps two lines of one item in the same order on both backends.
const QString LinesQuery = QStringLiteral(
    " select pdmcpml.物品编码,pdmcpml.物品名称,pdmcpml.规格,qxdjmx.数量,qxdjmx.单价,qxdjmx.折扣率,qxdjmx.实际金额 As 金额,"
    "    qxdjmx.性质,pdmcpml.参考税额,qxdjmx.产品ID,qxdjmx.单据明细ID"
    "  from qxdjmx  left join pdmcpml on qxdjmx.产品ID=pdmcpml.产品ID"
    "  where qxdjmx.单据ID=:qxid and qxdjmx.类型=0");
// Kept apart from LinesQuery so that Validate() can put its extra condition between the where
// clause and the order.
const QString LinesOrder = QStringLiteral(" order by pdmcpml.物品编码,qxdjmx.单据明细ID");

// Qt reports the main Enter key as Key_Return and the one on the keypad as Key_Enter; both have to
// choose.
bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

SelQxXM::SelQxXM(QWidget* parent) : PickerBase(QStringLiteral("SelQxXM"), QStringLiteral("维修项目"), parent)
{
    // Value is the chosen line's id as text, as callers have always read it.
    m_value = QString();
    // 9390 × 6615 twips.
    resize(626, 441);
    buildControls();
}

SelQxXM::~SelQxXM() = default;

// Creates and connects the controls once, from the constructor. The grid gets its columns later,
// in setUpGrid(). Enter and the arrow keys have no connection here because they arrive through
// eventFilter().
void SelQxXM::buildControls()
{
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_lblSearch = new QLabel(QStringLiteral("搜索(&F):"), this);
    m_lblSearch->setObjectName(QStringLiteral("lblSearch"));
    m_search = new SearchBox(this);
    m_search->setObjectName(QStringLiteral("SearchBox1"));
    m_lblSearch->setBuddy(m_search->editor());
    m_check = new QCheckBox(QStringLiteral("过滤(&F)"), this);
    m_check->setObjectName(QStringLiteral("Check"));
    m_check->setChecked(true);
    m_chkFind = new QCheckBox(QStringLiteral("全字匹配(&A)"), this);
    m_chkFind->setObjectName(QStringLiteral("ChkFind"));
    m_chkFind->hide();
    top->addWidget(m_lblSearch);
    top->addWidget(m_search, 1);
    top->addWidget(m_check);
    top->addWidget(m_chkFind);
    outer->addLayout(top);

    m_lblGrid = new QLabel(QStringLiteral("Vs(&V)"), this);
    m_lblGrid->setObjectName(QStringLiteral("lbl(4)"));
    m_lblGrid->hide();
    m_grid = new VSFlexGrid(this);
    m_grid->setObjectName(QStringLiteral("Vs"));
    m_lblGrid->setBuddy(m_grid);
    outer->addWidget(m_grid, 1);

    auto* bottom = new QHBoxLayout;
    m_count = new QLabel(QStringLiteral("**"), this);
    m_count->setObjectName(QStringLiteral("LblCount"));
    m_ok = new Button2(QStringLiteral("确定(&O)"), this);
    m_ok->setObjectName(QStringLiteral("Cmd(0)"));
    m_cancel = new Button2(QStringLiteral("取消(&U)"), this);
    m_cancel->setObjectName(QStringLiteral("Cmd(1)"));
    bottom->addWidget(m_count);
    bottom->addStretch(1);
    bottom->addWidget(m_ok);
    bottom->addWidget(m_cancel);
    outer->addLayout(bottom);

    m_wheel = new MouseWheel(this);

    connect(m_ok, &QPushButton::clicked, this, [this] { choose(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { emit DoCancel(); });
    connect(m_grid, &VSFlexGrid::DblClick, this, [this] { choose(); });
    connect(m_search, &SearchBox::Search, this, [this](const QString& text, bool) { search(text); });
    connect(m_search, &SearchBox::Reset, this, [this] { showAllRows(); });
    // clicked, unlike toggled, is not emitted by setChecked(), so restoring the remembered state
    // does not start a search or move the focus.
    connect(m_check, &QCheckBox::clicked, this, [this] { filterClicked(); });
    connect(m_grid, &VSFlexGrid::MouseMove, this, [this](int, int, float, float) {
        // Runs on every mouse move over the grid, so the wheel is attached only when it is not on
        // this grid already, for instance after Clear() detached it.
        if (m_wheel && m_wheel->attachedWindow() != m_grid)
            m_wheel->Attach(m_grid);
    });
    // Keeps the wheel's position in step when the current cell moves by key or click. Wheel
    // positions are rows divided by m_rate, so top row 20 at rate 5 is position 4.
    connect(m_grid, &VSFlexGrid::AfterRowColChange, this, [this](int, int, int, int) {
        if (m_wheel)
            m_wheel->setScrollRows(int(m_grid->TopRow() / m_rate));
    });
    // The list is read in blocks, so the wheel's upper limit has to grow with each block or the
    // new rows could not be reached with it.
    connect(m_grid, &VSFlexGrid::RowsFetched, this, [this](int, int) {
        m_wheel->setMaximum(int((m_grid->Rows() - 1) / m_rate));
    });
    connect(m_wheel, &MouseWheel::Wheel, this, [this](int position) { wheelMoved(position); });

    // The control sees the keys before its controls do: Enter chooses wherever the focus is, and
    // Up and Down move over the rows the filter leaves.
    const QList<QWidget*> children = findChildren<QWidget*>();
    // findChildren() returns only the widgets that exist at this moment, so this loop has to stay
    // after the creation of all controls; one created later would keep its Enter and arrow keys to
    // itself.
    for (QWidget* child : children) {
        if (!child->isWindow())  // the search box's field menu keeps its own keys
            child->installEventFilter(this);
    }
}

// Gives the grid its headings and column rules and drops any data rows left from an earlier use.
// Drawing is off in between, so the steps are not painted one by one.
void SelQxXM::setUpGrid()
{
    m_grid->setRedraw(VSFlexGrid::RedrawNone);
    m_grid->setCols(ColumnCount);
    m_grid->setFixedRows(1);
    m_grid->setRows(m_grid->FixedRows());
    m_grid->setAllowUserResizing(VSFlexGrid::ResizeBoth);
    m_grid->setFixedCols(0);
    m_grid->setFrozenCols(0);
    m_grid->setSelectionMode(VSFlexGrid::SelectionByRow);
    m_grid->setToolTipText(QStringLiteral("提示：双击或按回车键选择完毕！"));
    m_grid->setAutoSearch(VSFlexGrid::AutoSearchFromTop);
    m_grid->setExplorerBar(VSFlexGrid::ExplorerSortShow);
    // The headings stand in the same order as the select list of LinesQuery: 规格 is shown as 工艺 and
    // 参考税额 as 提成比例%. Adding or moving a column means changing the query, this text and the Col
    // constants together, since choose() reads the cells by those constants.
    m_grid->setFormatString(QStringLiteral(
        "项目编号    |项目名称       |工艺   |数量  |单价  |折扣率 |金额    |性质    |提成比例% |产品ID|单据明细ID"));
    // Hidden from the user but still filled, because choose() takes the craft and both ids from
    // these cells.
    for (int col : {int(ColCraft), int(ColProductId), int(ColLineId)})
        m_grid->setColHidden(col, true);
    for (int col = 0; col < ColumnCount; ++col) {
        m_grid->setFixedAlignment(col, VSFlexGrid::AlignCenterCenter);
        m_grid->setColAlignment(col, VSFlexGrid::AlignLeftCenter);
    }
    m_grid->setAllowSelection(false);
    m_grid->setRowHeight(0, 338);
    m_grid->setRowHeightMin(250);
    m_grid->setRedraw(VSFlexGrid::RedrawDirect);
}

// The order matters: readWheelRate() and stateFile() use m_system, the search box is bound to a
// grid that already has its columns, and the remembered ticks are read once the binding has fields
// to tick.
bool SelQxXM::Init(SystemObject* pcSystem, int plProgID, const QString& psHostName)
{
    PickerBase::Init(pcSystem, plProgID, psHostName);
    m_record = new clsQxXM(this);
    m_qxId = 0;
    readWheelRate();
    setUpGrid();
    m_search->setSettings(1, QStringLiteral("500"));
    m_search->Binding()->Bind(m_grid);
    for (int field : {1, 2}) {
        if (SearchField* searchField = m_search->Binding()->Field(field))
            searchField->setChecked(true);
    }
    m_search->setFilter(m_check->isChecked());
    // The picker service asks for no form state, so the remembered search settings are read here.
    DoGetFormStatus();
    return true;
}

// m_rate divides row counts wherever the wheel limits are worked out, so it must end up above
// zero. Without a system, or with a setting of 0 or -3, it becomes 5.
void SelQxXM::readWheelRate()
{
    m_rate = 0;
    if (m_system)
        m_rate = ValueConverter::ToDouble(
            m_system->Setting(QStringLiteral("mouseeventscrollrate"), QStringLiteral("system")).Value());
    // A negative rate would turn the wheel against the grid; it counts as no setting.
    if (m_rate <= 0)
        m_rate = 5;
    m_wheel->setScrollRate(m_rate);
}

void SelQxXM::Clear()
{
    // Saved before the base class clears itself, because the name of the state file depends on
    // m_system.
    DoSaveFormStatus();
    m_wheel->Detach();
    // Only the pointer is dropped; the record itself is not deleted here, so a caller that still
    // holds it can go on reading it. Until the next Init() or Validate(), choose() has no record
    // to fill.
    m_record = nullptr;
    PickerBase::Clear();
}



// Stores the value as text and nothing more; no row of the grid is selected by it.
void SelQxXM::setValue(const QVariant& RHS)
{
    m_value = ValueConverter::ToText(RHS);
}

void SelQxXM::setText(const QString& RHS)
{
    m_text = RHS;
    // Emptied first so that the new text is a change even when the box already shows the same
    // words.
    m_search->setText(QString());
    m_search->setText(RHS);
}

// Init() and Validate() each put a new record in place and Clear() leaves none, so a pointer
// obtained earlier may not be the current record.
QObject* SelQxXM::Objects()
{
    return m_record;
}



QString SelQxXM::stateFile() const
{
    return GetLayoutFileName(objectName(), m_system);
}


// Reads the order id from the parameters at each call, so a caller can switch orders between two
// refreshes. When QxID is not given, the last id stays in force, which is 0 after Init().
int SelQxXM::repairOrder()
{
    if (m_parameters && m_parameters->Exists(QStringLiteral("QxID")))
        m_qxId = ValueConverter::ToLong(ValueConverter::ToText(m_parameters->Item(QStringLiteral("QxID"))->Value()));
    return m_qxId;
}

// --- loading and choosing ----------------------------------------------------------------------

bool SelQxXM::Refresh()
{
    // Emptied before anything else, so the lines of the previous order do not stay in view when
    // there is no system to load from.
    m_grid->setRows(m_grid->FixedRows());
    const int qxId = repairOrder();
    if (m_system) {
        // Read a block at a time, as every list is: the search reads the rest first.
        QString error;
        if (!m_grid->LoadSource(std::make_unique<ListGridQuerySource>(m_system->Database(), LinesQuery + LinesOrder,
                                                                      QVariantMap{{QStringLiteral("qxid"), qxId}}),
                                &error))
            showError(error);
    }
    // The heading is not counted: 101 rows at rate 5 give (101 - 1) / 5 = 20 as the highest
    // position.
    m_wheel->setMaximum(int((m_grid->Rows() - 1) / m_rate));
    m_wheel->setMinimum(m_grid->FixedRows());
    // MatchedRows() is used because Rows() includes the heading and grows only as blocks are read.
    m_count->setText(QStringLiteral("共:") + QString::number(m_grid->MatchedRows()) + QStringLiteral("条"));
    // The rows are read again, the text in the search box still applies to them.
    if (!m_search->Text().isEmpty())
        search(m_search->Text());
    if (m_grid->isVisible())
        m_grid->setFocus();
    return true;
}

// Ends the picking for the button, the double click and Enter alike. DoSelect is emitted even when
// no line is current; the record has then been reset, and Value and Text are taken from that reset
// record.
void SelQxXM::choose()
{
    // path() yields the directory of the state file without the file name, so the layout is stored
    // beside the search settings.
    UiHelper::SaveLayout(this, QString(), QFileInfo(stateFile()).path());
    const int row = m_grid->Row();
    if (m_record) {
        // Row 0 is the heading, so a current row of 0 or less means that no line is chosen.
        if (m_grid->Rows() <= m_grid->FixedRows() || row <= 0) {
            m_record->reset();
        } else {
            auto text = [&](int col) { return ValueConverter::ToText(m_grid->TextMatrix(row, col)); };
            // The cells hold text, so amounts and quantities are parsed back into their number
            // types here, whereas Validate() converts the database values directly.
            auto quantity = [&](int col) { return Quantity::leadingNumber(m_grid->TextMatrix(row, col)); };
            auto amount = [&](int col) { return Money::leadingNumber(m_grid->TextMatrix(row, col)); };
            auto whole = [&](int col) { return ValueConverter::ToLong(m_grid->TextMatrix(row, col)); };
            m_record->i项目编号 = text(ColCode);
            m_record->i项目名称 = text(ColName);
            m_record->i工艺 = text(ColCraft);
            m_record->i数量 = quantity(ColQuantity);
            m_record->i单价 = amount(ColPrice);
            m_record->i折扣率 = quantity(ColRate);
            m_record->i金额 = amount(ColAmount);
            m_record->i性质 = text(ColNature);
            m_record->i提成比例 = quantity(ColCommission);
            m_record->i产品ID = whole(ColProductId);
            m_record->i单据明细ID = whole(ColLineId);
        }
        m_value = QString::number(m_record->i单据明细ID);
        m_text = m_record->i项目编号;
    }
    emit DoSelect();
}

// Looks up psText as an exact item code within the current order. The SQL and field names passed
// in are not used. The result is found in the new record, Value, Text and the two return strings;
// the return value is false on every path.
bool SelQxXM::Validate(const QString&, const QString&, const QString&, const QString& psText,
                       QString& sReturnField_Code, QString& sReturnField_Name)
{
    const int qxId = repairOrder();
    // A new record: a caller may still hold the one of the last choice.
    auto* record = new clsQxXM(this);
    m_record = record;
    if (!m_system)
        return false;
    SqlCommand command = m_system->Database()->Command(LinesQuery + QStringLiteral(" and 物品编码 =:code") + LinesOrder);
    command.bind(QStringLiteral("qxid"), qxId).bind(QStringLiteral("code"), psText);
    Recordset rs = command.Recordset();
    // When the query fails, Value, Text and the return strings keep what they held, although the
    // record has already been replaced by an empty one.
    if (!rs.isValid())
        return false;
    if (!rs.Eof()) {
        auto text = [&](const char* field) { return ValueConverter::ToText(rs.Fields(QString::fromUtf8(field))); };
        auto quantity = [&](const char* field) { return Quantity::fromVariant(rs.Fields(QString::fromUtf8(field))); };
        auto amount = [&](const char* field) { return Money::fromVariant(rs.Fields(QString::fromUtf8(field))); };
        record->i项目编号 = text("物品编码");
        record->i项目名称 = text("物品名称");
        record->i工艺 = text("规格");
        record->i性质 = text("性质");
        record->i数量 = quantity("数量");
        record->i单价 = amount("单价");
        record->i折扣率 = quantity("折扣率");
        record->i金额 = amount("金额");
        record->i提成比例 = quantity("参考税额");
        record->i产品ID = ValueConverter::ToLong(rs.Fields(QStringLiteral("产品ID")));
        record->i单据明细ID = ValueConverter::ToLong(rs.Fields(QStringLiteral("单据明细ID")));
    }
    rs.Close();
    // Without a match these come from the new record as it was constructed, so the previous choice
    // does not linger.
    m_value = QString::number(record->i单据明细ID);
    m_text = record->i项目编号;
    sReturnField_Code = m_value.toString();
    sReturnField_Name = m_text;
    return false;
}

// --- search, filter and keys -------------------------------------------------------------------

// A row matches when the text lies in its cell of the current column or, joined to it by "%", in
// the cells of the ticked fields; letters compared without regard to case.
void SelQxXM::search(const QString& text)
{
    // Remembered so that eventFilter() can tell whether the box holds text that has not been
    // searched yet.
    m_searched = text;
    m_grid->setRedraw(VSFlexGrid::RedrawNone);
    QList<int> columns{m_grid->Col()};
    for (const SearchField* field : m_search->SearchFields())
        columns.append(field->Column());
    const int first = ListFormSearch::apply(m_grid, columns, text, m_check->isChecked());
    // With the filter on, the list itself is narrowed and no scrolling is needed. Otherwise the
    // first match is brought to the top, and a negative result leaves the view where it is.
    if (first >= 0 && !m_check->isChecked())
        m_grid->setTopRow(first);
    m_grid->setRedraw(VSFlexGrid::RedrawDirect);
}

void SelQxXM::showAllRows()
{
    for (int row = m_grid->FixedRows(); row < m_grid->Rows(); ++row)
        m_grid->setRowHidden(row, false);
}

void SelQxXM::filterClicked()
{
    m_search->setFilter(m_check->isChecked());
    search(m_search->Text());
    if (m_search->isVisible())
        focusSearch();
}

// Steps over hidden rows: from row 4 with rows 5 to 7 hidden, Down lands on row 8. If no shown row
// lies in that direction, the current row stays as it is.
void SelQxXM::moveToShownRow(int step)
{
    // Down past the last row read reads the next block.
    auto inList = [this, step](int row) {
        // The tests run left to right, so a block is fetched only when moving down beyond the last
        // row read, and the row is checked again because the fetch may not have reached it.
        return row < m_grid->Rows() || (step > 0 && m_grid->canFetchMore() && m_grid->fetchMore() && row < m_grid->Rows());
    };
    for (int row = m_grid->Row() + step; row >= m_grid->FixedRows() && inList(row); row += step) {
        if (!m_grid->RowHidden(row)) {
            m_grid->setRow(row);
            m_grid->ShowCell(row, m_grid->Col());
            return;
        }
    }
}

void SelQxXM::focusSearch()
{
    if (m_search->isVisible() && m_search->isEnabled())
        UiHelper::FocusNext(m_search);
}

void SelQxXM::wheelMoved(int position)
{
    // At rate 5, position 3 lies below the rate and is taken as the row itself, while position 7
    // becomes row 35. The next line keeps the result within the rows read so far.
    const int top = m_rate > position ? position : int(std::lround(position * m_rate));
    m_grid->setTopRow(qMin(top, m_grid->Rows() - 1));
}

// Returning true keeps a key from the control that has the focus. Enter and the arrows are
// swallowed on release as well as on press, so no control sees half of a keystroke.
bool SelQxXM::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool press = event->type() == QEvent::KeyPress;
    if (isEnter(key->key())) {
        if (press) {
            // The choice is made on release, and only after a press seen here. An Enter pressed
            // elsewhere, such as the one that opened the picker, therefore chooses nothing when it
            // is let go.
            m_enterDown = true;
        } else if (m_enterDown && !key->isAutoRepeat()) {
            m_enterDown = false;
            // Lets input and signals still waiting in the queue reach the search box before its
            // text is compared.
            QApplication::processEvents();
            // Text typed a moment ago is searched before the choice, not after it.
            if (m_search->Text() != m_searched)
                search(m_search->Text());
            choose();
        }
        return true;
    }
    if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) {
        if (press)
            moveToShownRow(key->key() == Qt::Key_Down ? 1 : -1);
        return true;
    }
    // The modifiers are compared as a whole, so Ctrl+Shift+B is passed on to the control.
    if (press && key->modifiers() == Qt::ControlModifier && (key->key() == Qt::Key_B || key->key() == Qt::Key_L)) {
        focusSearch();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SelQxXM::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (m_search->isVisible())
        focusSearch();
}

// --- the state file ----------------------------------------------------------------------------

void SelQxXM::DoGetFormStatus()
{
    const IniFile ini(stateFile());
    SearchBinding* binding = m_search->Binding();
    bool anyTicked = false;
    // The fields are numbered from 1. A field without an entry in the file counts as not ticked,
    // and the filter without one counts as on.
    for (int i = 1; i <= binding->FieldCount(); ++i) {
        const bool ticked = ini.ReadBoolean(StateSection, QStringLiteral("Field") + QString::number(i), false);
        binding->Field(i)->setChecked(ticked);
        anyTicked = anyTicked || ticked;
    }
    m_check->setChecked(ini.ReadBoolean(StateSection, QStringLiteral("Filter"), true));
    // At least these two fields are searched: on first use, when the file has no entries yet, and
    // also after the user has unticked every field.
    if (!anyTicked) {
        for (int field : {1, 2}) {
            if (SearchField* searchField = binding->Field(field))
                searchField->setChecked(true);
        }
    }
    // Passed on by hand because setChecked() does not emit clicked, so filterClicked() has not
    // run.
    m_search->setFilter(m_check->isChecked());
}

// Writes the same keys that DoGetFormStatus() reads; a key renamed in one of them must be renamed
// in the other.
void SelQxXM::DoSaveFormStatus()
{
    IniFile ini(stateFile());
    SearchBinding* binding = m_search->Binding();
    for (int i = 1; i <= binding->FieldCount(); ++i)
        ini.WriteBoolean(StateSection, QStringLiteral("Field") + QString::number(i), binding->Field(i)->Checked());
    ini.WriteBoolean(StateSection, QStringLiteral("Filter"), m_check->isChecked());
    ini.save();
}

#include "moc_SelQxXM.cpp"
