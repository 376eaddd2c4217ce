/*
 * Runs a modal pick list over the employee tool ledger. The constructor only builds the widgets;
 * ux_SubProgram does the work of an opening: it takes the system and program, restores the saved
 * state, loads the rows and shows the window. LoadData fills the grid for the current period, and
 * search then hides rows or moves the current one. Marks live in the grid's own mark column, so
 * hiding a row does not unmark it, and CollectPicked reads them back on confirm into the list
 * shared through PickedItems. Two flags, m_loaded and m_searching, quiet handlers during a restore
 * and a search.
 */
#include "FrmJY.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "Database.h"
#include "DialogService.h"
#include "FormState.h"
#include "LayoutFile.h"
#include "SearchBinding.h"
#include "SearchBox.h"
#include "SearchField.h"
#include "ThemeManager.h"
#include "GridColumnSetup.h"
#include "PickerField.h"
#include "ProductBoxText.h"
#include "Recordset.h"
#include "SqlCondition.h"
#include "SystemObject.h"
#include "SystemSettings.h"
#include "TextBoxSetup.h"
#include "ValueConverter.h"
#include "clsJY.h"
#include "jqGrid.h"
#include "jqTxt_S.h"

namespace {

// The mark is compared as text, so the click handler, MarkAllRows and CollectPicked must all go on
// using this one constant.
const QString Marked = QStringLiteral("√");

} // namespace

FrmJY::FrmJY(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmJY"));
    setWindowTitle(QStringLiteral("选单"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    resize(10965 / 15, 6555 / 15);
    auto* outer = new QVBoxLayout(this);
    // The position in this array is the index that buttonClicked switches on and that command()
    // takes, so a new caption belongs at the end. The buttons are made before the frames because
    // buildFilterFrame places numbers 2 and 3.
    const char* captions[] = {"确认(&D)", "取消(C)", "重查(Q)", "清除(L)", "全清(&N)", "全选(&A)"};
    for (int i = 0; i < 6; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(captions[i]), this);
        button->setObjectName(QStringLiteral("Command(%1)").arg(i));
        connect(button, &QPushButton::clicked, this, [this, i] { buttonClicked(i); });
        m_commands.append(button);
    }
    buildSearchRow();
    buildFilterFrame();
    buildGrid();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // Only the display order is set here; the remaining two buttons already sit in the filter
    // frame.
    for (int index : {5, 4, 0, 1})
        buttons->addWidget(m_commands[index]);
    outer->addLayout(buttons);
    // Bound once the grid has its columns, so that the search offers them as fields.
    m_search->setSettings(1, QStringLiteral("500"));
    m_search->Binding()->Bind(m_grid);
    // Starts the search line in the same mode as the check box; after this the toggled handler
    // keeps the two in step.
    m_search->setFilter(m_chkFind->isChecked());
}

void FrmJY::buildSearchRow()
{
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("搜索(&F):"), this);
    label->setObjectName(QStringLiteral("lblSearch"));
    m_search = new SearchBox(this);
    m_search->setObjectName(QStringLiteral("SearchBox1"));
    m_search->setMinimumWidth(200);
    label->setBuddy(m_search->editor());
    m_chkFind = new QCheckBox(QStringLiteral("过滤"), this);
    m_chkFind->setObjectName(QStringLiteral("ChkFind"));
    m_lblFind = new QLabel(QStringLiteral("*"), this);
    m_lblFind->setObjectName(QStringLiteral("lblFind"));
    row->addWidget(label);
    row->addWidget(m_search);
    row->addWidget(m_chkFind);
    row->addWidget(m_lblFind);
    row->addStretch(1);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);

    // Searching again at once applies the new mode to the text already typed. Switching the filter
    // off brings hidden rows back, because search shows all rows before it does anything else.
    connect(m_chkFind, &QCheckBox::toggled, this, [this](bool on) {
        m_search->setFilter(on);
        search(m_search->Text());
    });
    connect(m_search, &SearchBox::Search, this, [this](const QString& text, bool) { search(text); });
    connect(m_search, &SearchBox::Reset, this, [this] { showAllRows(); });
}

void FrmJY::buildFilterFrame()
{
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* frameLayout = new QHBoxLayout(frame);
    auto* source = new QGroupBox(QStringLiteral("前置单据"), frame);
    source->setObjectName(QStringLiteral("Frame2"));
    auto* sourceLayout = new QHBoxLayout(source);
    m_option = new QRadioButton(QStringLiteral("员工工具库"), source);
    m_option->setObjectName(QStringLiteral("Opt(0)"));
    m_option->setChecked(true);
    sourceLayout->addWidget(m_option);
    frameLayout->addWidget(source);
    m_tool = new jqTxt_S(frame);
    m_tool->setObjectName(QStringLiteral("jqTxt(1)"));
    m_tool->setCaption(QStringLiteral("物品信息"));
    m_employee = new jqTxt_S(frame);
    m_employee->setObjectName(QStringLiteral("jqTxt(2)"));
    m_employee->setCaption(QStringLiteral("  员  工"));
    for (jqTxt_S* box : {m_tool, m_employee}) {
        box->Setup()->setJudgeTime(1);
        box->Setup()->setErrorMessage(box->Caption().trimmed() + QStringLiteral("输入有误，请重新输入！"));
        frameLayout->addWidget(box, 1);
    }
    // Both are read at the moment of a lookup, not now: the boxes are bound in the constructor,
    // while m_system and m_progId are set later by ux_SubProgram.
    const auto systemOf = [this] { return m_system.data(); };
    const auto programOf = [this] { return m_progId; };
    PickerField{.name = QStringLiteral("pdmcpml"), .parameters = {{QStringLiteral("single"), 1}}, .typed = PickerField::IdWhenFound}
        .bindBox(m_tool, systemOf, programOf);
    PickerField{.name = QStringLiteral("pdmgy"), .typed = PickerField::IdWhenFound}.bindBox(m_employee, systemOf, programOf);
    // Qt runs slots in the order they were connected, so this has to follow the picker's bindBox:
    // the description is looked up from the value the picker has found.
    showToolDescription(m_tool, systemOf);
    frameLayout->addWidget(m_commands[2]);
    frameLayout->addWidget(m_commands[3]);
    static_cast<QVBoxLayout*>(layout())->addWidget(frame);
    connect(m_option, &QRadioButton::clicked, this, [this] {
        // The state restore may click it before the first load.
        if (m_loaded)
            LoadData();
    });
}

void FrmJY::buildGrid()
{
    m_grid = new jqGrid(this);
    m_grid->setObjectName(QStringLiteral("jqGrid"));
    m_grid->setFormatString(QStringLiteral("  |选择|物品编码     |物品名称          |规格       |单位    |员工        |工具存量     "
                                           "|产品ID|员工ID|批次号"));
    m_grid->setCols(ColCount);
    m_grid->setEditable(false);
    // These columns are hidden from the user but still filled, since CollectPicked takes the two
    // ids and the batch from them.
    for (int col : {ColProduct, ColEmployeeId, ColBatch})
        m_grid->setColHidden(col, true);
    m_grid->ColumnSetupOf(ColHeld)->setAlignment(GridColumnSetup::AlignRight);
    // The current column is the first one a search looks in, so a fresh window searches by tool
    // code.
    m_grid->setCol(ColCode);
    // A click turns the mark of the current row on or off. The range check keeps the title row and
    // an empty grid from being marked.
    connect(m_grid, &jqGrid::RowClick, this, [this](int) {
        const int row = m_grid->Row();
        if (row >= m_grid->FirstDataRow() && row < m_grid->Rows())
            m_grid->SetCell(row, ColMark, m_grid->CellValue(row, ColMark).toString() == Marked ? QString() : Marked);
    });
    // The label names the column a search will look in. While search itself moves the current row,
    // m_searching keeps this handler still.
    connect(m_grid, &jqGrid::AfterMove, this, [this](int, int, int, int, int col) {
        if (!m_searching && col >= 0 && col < m_grid->Cols())
            m_lblFind->setText(m_grid->CellValue(0, col).toString().trimmed());
    });
    static_cast<QVBoxLayout*>(layout())->addWidget(m_grid, 1);
}

// An index outside the list gives a null pointer rather than a failed access, as QList::value
// returns a default value.
QPushButton* FrmJY::command(int index) const
{
    return m_commands.value(index);
}

// The system must not be null, as its period setting is read at once. System and program are
// stored before the restore because layoutFile builds the file name from both. m_loaded stays
// false until the first load is done, so a radio button clicked by the restore does not start a
// load of its own.
void FrmJY::ux_SubProgram(SystemObject* poSystem, int plCzID)
{
    m_system = poSystem;
    m_progId = plCzID;
    m_period = SystemSettings::leadingNumber(poSystem->Setting(QStringLiteral("period"), QStringLiteral("system")).Value());
    m_loaded = false;
    RestoreFormState(layoutFile(), this, false, poSystem);
    if (m_option->isChecked())
        LoadData();
    m_loaded = true;
    DialogService::showModal(this);
}

// The program number is part of the name, so each calling program has its own saved state: program
// 12 uses FrmJY12.
QString FrmJY::layoutFile() const
{
    return GetLayoutFileName(QStringLiteral("FrmJY") + QString::number(m_progId), m_system);
}

bool FrmJY::event(QEvent* event)
{
    // The theme is applied at every activation of the window, and the event still goes on to
    // QDialog.
    if (event->type() == QEvent::WindowActivate && m_system && m_system->Theme())
        m_system->Theme()->ApplyToForm(this);
    return QDialog::event(event);
}

// Every close keeps the state: 确认, 取消 and the close box alike.
void FrmJY::done(int result)
{
    // m_system is a QPointer and turns null if the system object is destroyed; then there is no
    // layout to save to and the window just closes.
    if (m_system)
        SaveFormState(layoutFile(), this, false);
    QDialog::done(result);
}

// Returns false without a system or when the read fails, and the grid has been cleared by then.
// showAllRows walks the rows that exist, so it comes before Clear, to keep rows hidden by an
// earlier filter from carrying over.
bool FrmJY::LoadData()
{
    showAllRows();
    m_grid->Clear();
    if (!m_system)
        return false;
    Database& db = *m_system->Database();
    // The selected fields stand in the order of the Column enum from ColCode on, and the fill loop
    // relies on it; change both together. The inner joins leave out ledger rows whose tool or
    // employee has no master row.
    QString sql = QStringLiteral("SELECT pdmcpml.物品编码,pdmcpml.物品名称,pdmcpml.规格,pdmcpml.库存单位,pdmgy.姓名,"
                                 "EQGoodsZzTz.库存数量,EQGoodsZzTz.产品ID,EQGoodsZzTz.员工ID,EQGoodsZzTz.产品批次 FROM "
                                 "(EQGoodsZzTz INNER JOIN pdmcpml ON EQGoodsZzTz.产品ID=pdmcpml.产品ID) INNER JOIN pdmgy ON "
                                 "EQGoodsZzTz.员工ID=pdmgy.雇员ID WHERE EQGoodsZzTz.会计期间=:kj");
    // An id of 0 or less means no restriction. The same test guards the condition and its bind, so
    // a placeholder is bound only when the statement contains it.
    const qint64 tool = ValueConverter::ToId(m_tool->Value());
    const qint64 employee = ValueConverter::ToId(m_employee->Value());
    if (tool > 0)
        sql += QStringLiteral(" AND EQGoodsZzTz.产品ID=:cp");
    if (employee > 0)
        sql += QStringLiteral(" AND EQGoodsZzTz.员工ID=:gy");
    SqlCommand read = db.Command(sql + QStringLiteral(" ORDER BY pdmcpml.物品编码,pdmgy.姓名,EQGoodsZzTz.产品批次"));
    read.bind(QStringLiteral(":kj"), m_period);
    if (tool > 0)
        read.bind(QStringLiteral(":cp"), tool);
    if (employee > 0)
        read.bind(QStringLiteral(":gy"), employee);
    const Recordset rs = read.Recordset();
    if (!rs.isValid() || !db.Errors().isEmpty()) {
        DialogService::MsgBox(db.Errors().Description());
        db.ReleaseConnection();
        return false;
    }
    m_grid->setRedraw(false);
    m_grid->setRows(m_grid->FirstDataRow() + rs.RecordCount());
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const int row = m_grid->FirstDataRow() + i;
        m_grid->SetCell(row, ColRow, QString::number(i + 1));
        // Field 0 goes to ColCode (2) and field 5, the quantity, to ColHeld (7), which is written
        // as Quantity text instead of plain text.
        for (int col = ColCode; col < ColCount; ++col) {
            const QVariant value = rs.value(i, col - ColCode);
            m_grid->SetCell(row, col, col == ColHeld ? Quantity::fromVariant(value).text() : ValueConverter::ToText(value));
        }
    }
    m_grid->setRedraw(true);
    db.ReleaseConnection();
    // A list read again under a filter still set shows only what the filter lets through.
    if (m_search->Filter() && !m_search->Text().isEmpty())
        search(m_search->Text());
    return true;
}

void FrmJY::buttonClicked(int index)
{
    // The numbers are the caption positions from the constructor; 4 and 5 share a branch, and only
    // 5 sets marks.
    switch (index) {
    case 0:
        CollectPicked();
        accept();
        break;
    case 1:
        reject();
        break;
    case 3:
        for (jqTxt_S* box : {m_tool, m_employee}) {
            // The value has to go to 0 along with the text, since LoadData narrows by the value
            // alone.
            box->setValue(0);
            box->setText(QString());
        }
        LoadData();
        break;
    case 2:
        LoadData();
        break;
    case 4:
    case 5:
        MarkAllRows(index == 5);
        break;
    default:
        break;
    }
}

// Rows hidden by the filter are marked too; they are left out later, when CollectPicked skips what
// is not shown.
void FrmJY::MarkAllRows(bool mark)
{
    for (int row = m_grid->FirstDataRow(); row < m_grid->Rows(); ++row)
        m_grid->SetCell(row, ColMark, mark ? Marked : QString());
}

// Appends to the shared list without emptying it, so the caller has to run ResetPickedItems before
// opening the window, or earlier picks stay in front of the new ones.
void FrmJY::CollectPicked()
{
    for (int row = m_grid->FirstDataRow(); row < m_grid->Rows(); ++row) {
        if (rowHidden(row) || m_grid->CellValue(row, ColMark).toString() != Marked)
            continue;
        auto text = [&](int col) { return m_grid->CellValue(row, col).toString(); };
        clsJY item;
        item.s物品编码 = text(ColCode);
        item.s物品名称 = text(ColName);
        item.s规格 = text(ColSpec);
        item.s单位 = text(ColUnit);
        item.l产品ID = ValueConverter::ToId(text(ColProduct));
        item.s员工 = text(ColEmployee);
        item.l员工ID = ValueConverter::ToId(text(ColEmployeeId));
        item.s批次 = text(ColBatch);
        item.d工具存量 = Quantity::leadingNumber(text(ColHeld));
        PickedItems().append(item);
    }
}

// --- searching ----------------------------------------------------------------------------------

bool FrmJY::rowHidden(int row) const
{
    // The inner view counts data rows only, so the title rows are subtracted: with one title row,
    // grid row 3 is view row 2. A title row is reported as not hidden.
    return row >= m_grid->FirstDataRow() && m_grid->Grid()->isRowHidden(row - m_grid->FirstDataRow());
}

void FrmJY::setRowHidden(int row, bool hidden)
{
    // Takes a grid row that is at least FirstDataRow; a smaller one would give a negative view
    // row.
    m_grid->Grid()->setRowHidden(row - m_grid->FirstDataRow(), hidden);
}

void FrmJY::showAllRows()
{
    for (int row = m_grid->FirstDataRow(); row < m_grid->Rows(); ++row)
        setRowHidden(row, false);
}

// A row's text is its cell in the current column and, after a "%" each, its cells in the fields
// the search line is set to; letter case aside, as every list searches.
void FrmJY::search(const QString& text)
{
    // Raised before the current row can move, so that AfterMove leaves the column label alone.
    m_searching = true;
    const bool filter = m_search->Filter();
    m_grid->setRedraw(false);
    showAllRows();
    const int current = m_grid->Col();
    for (int row = m_grid->FirstDataRow(); row < m_grid->Rows(); ++row) {
        // With the current cell "A10" and one search field holding "扳手" the row text is "A10%扳手",
        // so typing "10%扳" finds it across both cells.
        QString rowText = m_grid->CellValue(row, current).toString();
        for (const SearchField* field : m_search->SearchFields())
            rowText += QLatin1Char('%') + m_grid->CellValue(row, field->Column()).toString();
        // Empty text is contained in every row: in filter mode all rows then stay visible,
        // otherwise the first data row becomes current.
        const bool found = rowText.contains(text, Qt::CaseInsensitive);
        // Without the filter the first hit ends the loop; if nothing matches, the current row
        // stays where it was.
        if (found && !filter) {
            m_grid->setRow(row);
            break;
        }
        if (filter)
            setRowHidden(row, !found);
    }
    m_grid->setRedraw(true);
    m_searching = false;
}

#include "moc_FrmJY.cpp"
