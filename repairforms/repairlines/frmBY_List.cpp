/*
 * Lets the clerk choose which open maintenance items of a vehicle go into the repair document.
 * Ux_Init only notes the vehicle; the first showEvent after it builds the grid, queries the rows
 * and ticks them. The ticks live in the grid cells alone, where clicks and the two mark-all
 * buttons change them. import() collects the ids of the ticked rows into m_ids, which GetData
 * returns after the dialog has closed.
 */
#include "frmBY_List.h"

#include "Button2.h"
#include "Database.h"
#include "DialogService.h"
#include "GridHelper.h"
#include "MaintenanceGrid.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "VSFlexGrid.h"
#include "ValueConverter.h"

#include <QHBoxLayout>
#include <QStringList>
#include <QVBoxLayout>

namespace {

// The cell text is the whole record of a tick: gridClicked and import compare with exactly this
// string, so whatever sets a tick must write this constant.
const QString Mark = QStringLiteral("√");

// The field order is tied to the grid: the seven fields fill columns 1 to 7 under the titles set
// in setUpGrid, and ID must come first to land in IdCol. The positions in dateFields count from 0
// in this list, so a field added or moved here changes them as well.
const QString openItemsStatement = QStringLiteral(
    "SELECT pdmcar_by.ID, pdmcar_by.上次保养日期, pdmcar_by.上次公里数 AS 进厂里程, pdmcar_by.预计保养日期 AS 保养提醒日期,"
    " pdmcpml.物品编码 AS 项目编码, pdmcpml.物品名称 AS 项目名称, pdmcpml.规格 AS 工艺"
    " FROM pdmcar_by LEFT JOIN pdmcpml ON pdmcar_by.保养项目ID = pdmcpml.产品ID"
    " WHERE pdmcar_by.车牌ID = :car AND pdmcar_by.sign = 0"
    " ORDER BY pdmcar_by.id");

// Fields of the statement that are dates: 上次保养日期 and 保养提醒日期.
const QList<int> dateFields{1, 3};

} // namespace

frmBY_List::frmBY_List(QWidget* parent)
    : MaintenanceDialog(QStringLiteral("frmBY_List"), QStringLiteral("选择保养"), 9030, 5745, parent)
{
    buildControls();
}

frmBY_List::~frmBY_List() = default;

void frmBY_List::buildControls()
{
    m_grid = new VSFlexGrid(this);
    m_grid->setObjectName(QStringLiteral("Vs"));
    connect(m_grid, &VSFlexGrid::Click, this, [this] { gridClicked(); });

    // The numbers are the Cmd indexes, while the list order is the order on screen. Index 3 has no
    // button, and its entry in m_cmd stays null.
    const QList<QPair<int, QString>> captions{{0, QStringLiteral("导入选中项目")},
                                              {2, QStringLiteral("全选(&S)")},
                                              {4, QStringLiteral("全清(&N)")},
                                              {1, QStringLiteral("取  消(&U)")}};
    auto* buttons = new QHBoxLayout;
    for (const auto& [index, caption] : captions) {
        m_cmd[index] = new Button2(caption, this);
        m_cmd[index]->setObjectName(QStringLiteral("Cmd(%1)").arg(index));
        // The stretch sets the cancel button apart at the right edge.
        if (index == 1)
            buttons->addStretch(1);
        buttons->addWidget(m_cmd[index]);
    }
    connect(m_cmd[0], &Button2::Click, this, [this] { import(); });
    connect(m_cmd[1], &Button2::Click, this, [this] { reject(); });
    connect(m_cmd[2], &Button2::Click, this, [this] { markAll(true); });
    connect(m_cmd[4], &Button2::Click, this, [this] { markAll(false); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
}

Button2* frmBY_List::command(int index) const
{
    return index >= 0 && index < 5 ? m_cmd[index] : nullptr;
}

void frmBY_List::Ux_Init(SystemObject* pcSystem, int plCarID)
{
    keep(pcSystem);
    m_carId = plCarID;
    // Makes the next show load again, so a dialog used for a second vehicle does not keep the
    // first one's rows.
    m_loaded = false;
}

void frmBY_List::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can receive several show events; loading again would tick every row anew and lose
    // the clerk's choice.
    if (m_loaded)
        return;
    m_loaded = true;
    setUpGrid();
    LoadData();
    // A result left from an earlier display is dropped here, so cancelling this one cannot return
    // it.
    m_ok = false;
    m_ids.clear();
}

void frmBY_List::setUpGrid()
{
    m_grid->setRedraw(VSFlexGrid::RedrawNone);
    if (m_gridHelper)
        m_gridHelper->PrepareGrid(m_grid);
    // The tick column is a data column: the grid has no row numbers.
    m_grid->setFixedCols(0);
    m_grid->setFormatString(QStringLiteral(
        "选择  |ID|上次保养日期       |进厂里程  |保养提醒日期       |项目编码    |项目名称     |工艺      "));
    for (int c = 0; c < m_grid->Cols(); ++c)
        m_grid->setFixedAlignment(c, VSFlexGrid::AlignCenterCenter);
    m_grid->setRowHeight(0, 500);
    // Hidden but still needed: import() reads the row keys from this column.
    m_grid->setColHidden(IdCol, true);
    m_grid->setColHidden(LastCol, true);
    m_grid->setColAlignment(MarkCol, VSFlexGrid::AlignCenterCenter);
    m_grid->setRedraw(VSFlexGrid::RedrawBuffered);
}

void frmBY_List::LoadData()
{
    Database* db = m_system ? m_system->Database() : nullptr;
    if (!db)
        return;
    Recordset rows = db->Command(openItemsStatement).bind(QStringLiteral(":car"), m_carId).Recordset();
    if (!rows.isValid()) {
        DialogService::MsgBox(QStringLiteral("LoadData::") + db->Errors().Description());
        return;
    }
    // Filling starts at IdCol, which leaves column 0 free for the ticks set below.
    MaintenanceGrid::load(m_grid, rows, IdCol, dateFields, false);
    for (int row = m_grid->FixedRows(); row < m_grid->Rows(); ++row)
        m_grid->setTextMatrix(row, MarkCol, Mark);
    // Moves the current cell off the tick column. gridClicked goes by the current cell, so a click
    // that does not move it changes no tick.
    m_grid->setCol(2);
}

void frmBY_List::gridClicked()
{
    const int row = m_grid->Row();
    // With no data rows, or with the current cell in the title row or another column, there is no
    // tick to change.
    if (m_grid->Rows() <= m_grid->FixedRows() || row < m_grid->FixedRows() || m_grid->Col() != MarkCol)
        return;
    m_grid->setTextMatrix(row, MarkCol, m_grid->TextMatrix(row, MarkCol) == Mark ? QString() : Mark);
}

void frmBY_List::markAll(bool marked)
{
    for (int row = m_grid->FixedRows(); row < m_grid->Rows(); ++row)
        m_grid->setTextMatrix(row, MarkCol, marked ? Mark : QString());
}

void frmBY_List::import()
{
    QStringList ids;
    for (int row = m_grid->FixedRows(); row < m_grid->Rows(); ++row) {
        // Passing the cell through ToLong leaves only whole numbers and commas in the joined text.
        // With rows 7, 8 and 9 and the tick of 8 removed, the result is "7,9".
        if (m_grid->TextMatrix(row, MarkCol) == Mark)
            ids << QString::number(ValueConverter::ToLong(m_grid->TextMatrix(row, IdCol)));
    }
    // The dialog stays open with m_ok still false, so the clerk can tick something or cancel.
    if (ids.isEmpty()) {
        DialogService::MsgBox(QStringLiteral("请选择要导入的项目!"), DialogService::Information, QStringLiteral("操作提示"));
        return;
    }
    m_ids = ids.join(QLatin1Char(','));
    m_ok = true;
    accept();
}

void frmBY_List::GetData(bool* pbOk, QString* psID) const
{
    *pbOk = m_ok;
    *psID = m_ok ? m_ids : QString();
}

#include "moc_frmBY_List.cpp"
