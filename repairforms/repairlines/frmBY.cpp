/*
 * Asks for the date on which one maintenance item of a vehicle falls due next, with the item's
 * past maintenances listed below the box. Ux_Init fills both parts, save() turns the accepted text
 * into m_day and m_ok, and GetData hands these two out once the dialog has closed. Having no date
 * is carried as 1900-01-01 in both directions, so the caller neither passes nor receives a
 * separate flag for it. No value of the history flows into the result.
 */
#include "frmBY.h"

#include "Button2.h"
#include "Database.h"
#include "DialogService.h"
#include "EditTextRules.h"
#include "GridHelper.h"
#include "ListGridOle.h"
#include "MaintenanceGrid.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "TextBoxSetup.h"
#include "VSFlexGrid.h"
#include "ValueConverter.h"
#include "jqTxt_S.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

const QDate ByNoDate(1900, 1, 1);

// The done maintenances of the item on the vehicle, newest first; the item's code and name come
// from the product of the repair line that did it. 间隔天数 holds the previous maintenance's date
// until the load turns it into days.
const QString historyStatement = QStringLiteral(
    "SELECT pdmcar_by.上次保养日期 AS 间隔天数, pdmcar_by.实际保养日期 AS 保养时间, qxdj.公里数 AS 进厂里程,"
    " pdmcpml.物品编码 AS 项目编码, pdmcpml.物品名称 AS 项目名称, pdmcpml.规格 AS 工艺, qxdjmx.备注, qxdj.维修单号"
    " FROM pdmcar_by LEFT JOIN qxdj ON pdmcar_by.汽修ID = qxdj.单据ID"
    " LEFT JOIN qxdjmx ON pdmcar_by.汽修明细ID = qxdjmx.单据明细ID"
    " LEFT JOIN pdmcpml ON qxdjmx.产品ID = pdmcpml.产品ID"
    " WHERE pdmcar_by.车牌ID = :car AND pdmcar_by.保养项目ID = :item AND pdmcar_by.sign = 1"
    " ORDER BY pdmcar_by.id DESC");

// Positions in the select list of historyStatement, counted from 0; the grid column is the
// position plus FixedCols(). LoadData takes the done date from the column right after the
// interval, so these two fields must stay first and adjacent.
enum HistoryField { IntervalField = 0, DoneField = 1 };

} // namespace

frmBY::frmBY(QWidget* parent) : MaintenanceDialog(QStringLiteral("frmBY"), QStringLiteral("保养"), 9390, 6405, parent)
{
    buildControls();
}

frmBY::~frmBY() = default;

void frmBY::buildControls()
{
    m_date = new jqTxt_S(this);
    m_date->setObjectName(QStringLiteral("jqTxt(1)"));
    m_date->setCaption(QStringLiteral("下次保养日期:"));
    m_date->setFixedWidth(ListGridOle::pixelsFromTwips(3600));

    auto* frame = new QGroupBox(QStringLiteral("历史保养记录"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    m_grid = new VSFlexGrid(frame);
    m_grid->setObjectName(QStringLiteral("Vs"));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(m_grid);

    const QString captions[] = {QStringLiteral("保  存&S"), QStringLiteral("取  消&U")};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (int i = 0; i < 2; ++i) {
        m_btn[i] = new Button2(captions[i], this);
        m_btn[i]->setObjectName(QStringLiteral("btn(%1)").arg(i));
        buttons->addWidget(m_btn[i]);
    }
    connect(m_btn[0], &Button2::Click, this, [this] { save(); });
    connect(m_btn[1], &Button2::Click, this, [this] { reject(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_date, 0, Qt::AlignLeft);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);
}

Button2* frmBY::button(int index) const
{
    return index >= 0 && index < 2 ? m_btn[index] : nullptr;
}

// The ids are stored before LoadData runs, because it binds them to its statement. A null dtDay
// sorts before every valid QDate and so leaves the box empty too.
void frmBY::Ux_Init(SystemObject* pcSystem, int plCarID, int plXmID, const QDate& dtDay)
{
    keep(pcSystem);
    m_carId = plCarID;
    m_itemId = plXmID;
    InitTextBoxes();
    m_gridHelper->PrepareGrid(m_grid);
    // The title column only marks the current row.
    m_grid->setColWidth(0, 300);
    LoadData();
    // Until save() replaces it, GetData reports this value and not the dtDay passed in.
    m_day = ByNoDate;
    m_date->setText(dtDay > QDate(1900, 1, 2) ? dtDay.toString(QStringLiteral("yyyy-MM-dd")) : QString());
}

void frmBY::InitTextBoxes()
{
    TextBoxSetup* setup = m_date->Setup();
    setup->setHelpType(TextBoxSetup::DateHelp);
    setup->setHelpFlag(true);
    setup->setDataType(EditTextRules::TypeDate);
    setup->setJudgeType(TextBoxSetup::JudgeByType);
    setup->setFormat(QStringLiteral("yyyy-mm-dd"));
}

void frmBY::LoadData()
{
    Database* db = m_system ? m_system->Database() : nullptr;
    if (!db)
        return;
    // The left joins keep a done maintenance listed even when its order, order line or product row
    // is missing; the columns from those tables are then null.
    Recordset rows = db->Command(historyStatement)
                         .bind(QStringLiteral(":car"), m_carId)
                         .bind(QStringLiteral(":item"), m_itemId)
                         .Recordset();
    if (!rows.isValid()) {
        DialogService::MsgBox(QStringLiteral("LoadData::") + db->Errors().Description(), DialogService::Exclamation,
                              QStringLiteral("错误:"));
        return;
    }
    MaintenanceGrid::load(m_grid, rows, m_grid->FixedCols(), {IntervalField, DoneField}, true);
    const int interval = m_grid->FixedCols() + IntervalField;
    // A row done on 2024-04-09 after a maintenance on 2024-01-10 arrives with 2024-01-10 in the
    // interval column and leaves with 90.
    for (int row = m_grid->FixedRows(); row < m_grid->Rows(); ++row) {
        const QString previous = m_grid->TextMatrix(row, interval);
        // Without a previous maintenance there is nothing to count from, and the interval stays
        // blank.
        if (previous.isEmpty())
            continue;
        const QDate from = QDate::fromString(previous, Qt::ISODate);
        const QDate to = QDate::fromString(m_grid->TextMatrix(row, interval + 1), Qt::ISODate);
        // Without a readable done date the cell is cleared, so that no raw date remains in a
        // column of day counts.
        m_grid->setTextMatrix(row, interval, to.isValid() ? QString::number(from.daysTo(to)) : QString());
    }
}

void frmBY::save()
{
    // The box judges typed text itself and says what is wrong; a text it refused stays open here.
    if (!m_date->IsValid())
        return;
    // Blanks alone count as an empty box.
    const QString text = m_date->Text().trimmed();
    m_day = text.isEmpty() ? ByNoDate : ValueConverter::toDateTime(text).date();
    // Set before accept() closes the dialog, so that the caller finds it when the modal display
    // returns.
    m_ok = true;
    accept();
}

void frmBY::GetData(bool* pbOk, QDate* pdtDay) const
{
    *pbOk = m_ok;
    *pdtDay = m_day;
}

#include "moc_frmBY.cpp"
