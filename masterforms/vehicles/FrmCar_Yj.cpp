/*
 * Shows the open due dates of the chosen reminders in a modal window, marks them handled with a
 * result, and schedules the next date where the reminder goes on. Each ux_Init loads the grid
 * afresh and then shows the window, so one window serves many calls. Beside the grid, m_dueDates
 * holds the stored date of each row under the same row number, and DoSave needs it to find the
 * exact record. Closing the window stores the column widths and forgets the system, after which
 * nothing can be saved until the next load.
 */
#include "FrmCar_Yj.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Database.h"
#include "DialogService.h"
#include "FormState.h"
#include "GridColumnSetup.h"
#include "LayoutFile.h"
#include "LogLevel.h"
#include "MasterFormsTitle.h"
#include "RecordHelper.h"
#include "ReminderRows.h"
#include "SystemObject.h"
#include "ThemeManager.h"
#include "TransactionGuard.h"
#include "ValueConverter.h"
#include "jqGrid.h"

namespace {

const QString WindowTitle = QStringLiteral("预警到期处理");

} // namespace

FrmCar_Yj::FrmCar_Yj(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCar_Yj"));
    setWindowTitle(WindowTitle);
    // The divisions come out even, at 767 by 436.
    resize(11505 / 15, 6540 / 15);
    auto* outer = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("到期车辆信息处理"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont font = title->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 4);
    title->setFont(font);
    outer->addWidget(title);
    m_grid = new jqGrid(this);
    m_grid->setObjectName(QStringLiteral("jqGrid"));
    outer->addWidget(m_grid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_process = new QPushButton(QStringLiteral("处理(&S)"), this);
    m_process->setObjectName(QStringLiteral("cmdSave"));
    m_close = new QPushButton(QStringLiteral("关闭(&Q)"), this);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    buttons->addWidget(m_process);
    buttons->addWidget(m_close);
    outer->addLayout(buttons);
    // The window closes only after a successful save; on failure it stays open with what the user
    // entered. The signal goes out before accept, so a listener runs while the window is still
    // open.
    connect(m_process, &QPushButton::clicked, this, [this] {
        if (DoSave()) {
            emit ReturnData();
            accept();
        }
    });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

QString FrmCar_Yj::layoutFile() const
{
    return GetLayoutFileName(QStringLiteral("FrmCar_Yj"), m_system);
}

void FrmCar_Yj::ux_Init(SystemObject* system, const QString& ids)
{
    load(system, ids);
    DialogService::showModal(this, parentWidget());
}

// Loading is kept apart from showing, so the grid can be filled without opening the modal window.
// The system must be set first, since both later steps read it.
void FrmCar_Yj::load(SystemObject* system, const QString& ids)
{
    m_system = system;
    initGrid();
    loadData(ids);
}

void FrmCar_Yj::initGrid()
{
    m_grid->setRedraw(false);
    m_grid->Clear();
    m_grid->setFormatString(QStringLiteral("行号|车牌号      |预警项目                |本次到期日期|周期(月)|下次到期日期|处理结果            |是否延续下次|"
                                           "车名    |车型          |车辆类型|车辆颜色|车主姓名|车主电话    |驾驶人姓名|驾驶人电话|ID"));
    m_grid->setRowNumbers(true);
    // Both colours keep -1 when there is no system to read the settings from.
    qint64 fore = -1;
    qint64 back = -1;
    if (m_system) {
        fore = ValueConverter::ToDouble(m_system->Setting(QStringLiteral("readonlyforecolor"), QStringLiteral("system")).Value());
        back = ValueConverter::ToDouble(m_system->Setting(QStringLiteral("readonlybackcolor"), QStringLiteral("system")).Value());
    }
    for (int col = 1; col < ColumnCount; ++col) {
        GridColumnSetup* setup = m_grid->ColumnSetupOf(col);
        // The window is reused, so what an earlier load set on the column is dropped before the
        // new settings are applied.
        setup->Reset();
        // The user may change just the result and the choice to continue; the other columns take
        // the read-only colours below.
        const bool editable = col == ColResult || col == ColContinue;
        setup->setEditable(editable);
        if (col == ColContinue)
            setup->setDataType(11);
        if (!editable) {
            setup->setForeColor(fore);
            setup->setBackColor(back);
        }
    }
    m_grid->setColHidden(ColId, true);
    m_grid->setRedraw(true);
    // The dates belong to the rows just cleared. Left in place, they could be matched with rows of
    // the next load.
    m_dueDates.clear();
    // The widths come last, once the format string has created the columns they apply to.
    RestoreCardGridWidths(layoutFile(), this);
}

void FrmCar_Yj::loadData(const QString& ids)
{
    if (!m_system)
        return;
    // The ids come from the report's hidden column; each is bound as a number.
    QStringList holders;
    QVariantList values;
    for (const QString& part : ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = part.trimmed().toLongLong(&ok);
        // A part that is not a number is skipped and takes no placeholder. From 12,x,15 come :i0
        // and :i1, bound to 12 and 15, because the number in the name is the count of values so
        // far.
        if (!ok)
            continue;
        holders.append(QStringLiteral(":i%1").arg(values.size()));
        values.append(id);
    }
    // With no usable id the statement would contain an empty in(), which is not valid SQL on
    // common servers.
    if (values.isEmpty())
        return;
    Database* db = m_system->Database();
    SqlCommand command = db->Command(ReminderRows::select(true)
                                     + QStringLiteral(" where A.杂项ID in(%1) and B.是否处理<>1 Order by %2")
                                           .arg(holders.join(QLatin1Char(',')),
                                                db->dialect().coalesce(QStringLiteral("车牌号"), QStringLiteral("''"))));
    for (int i = 0; i < values.size(); ++i)
        command.bind(QStringLiteral("i%1").arg(i), values.at(i));
    Recordset rs = command.Recordset();
    if (!rs.isValid()) {
        emit ErrMessage(QStringLiteral("LoadData:") + db->Errors().Description(), LogLevelError, WindowTitle);
        return;
    }
    m_grid->setRedraw(false);
    int row = m_grid->FirstDataRow();
    auto text = [&rs](const char* field) { return ValueConverter::ToText(rs.Fields(QString::fromUtf8(field))); };
    for (; !rs.Eof(); rs.MoveNext(), ++row) {
        if (m_grid->Rows() <= row)
            m_grid->setRows(row + 1);
        const QVariant due = rs.Fields(QStringLiteral("到期日期"));
        const int cycle = ValueConverter::ToLong(rs.Fields(QStringLiteral("提醒周期")));
        const QDate dueDay = ValueConverter::toDateTime(due).date();
        // The list grows along with the rows, so its index is the grid row; entries before the
        // first data row stay empty.
        m_dueDates.resize(row + 1);
        // The value is kept as the database gave it. The grid cell holds formatted text, and a
        // time of day lost there would make the comparison with 日期 in DoSave fail.
        m_dueDates[row] = due;
        m_grid->SetCell(row, ColPlate, text("车牌号"));
        m_grid->SetCell(row, ColItem, text("摘要"));
        m_grid->SetCell(row, ColDue, RecordHelper::DateText(due));
        m_grid->SetCell(row, ColCycle, QString::number(cycle));
        // Calendar months: the 31st of January and one month gives the last day of February.
        m_grid->SetCell(row, ColNext, dueDay.isValid() ? dueDay.addMonths(cycle).toString(QStringLiteral("yyyy-MM-dd")) : QString());
        m_grid->SetCell(row, ColResult, QString());
        // Continuing is the default; DoSave tests this cell for the value 1.
        m_grid->SetCell(row, ColContinue, QStringLiteral("1"));
        m_grid->SetCell(row, 8, text("车名"));
        m_grid->SetCell(row, 9, text("车型"));
        m_grid->SetCell(row, 10, text("车辆类型"));
        m_grid->SetCell(row, 11, text("颜色"));
        m_grid->SetCell(row, 12, text("公司名称"));
        m_grid->SetCell(row, 13, text("电话号码"));
        m_grid->SetCell(row, 14, text("驾驶人姓名"));
        m_grid->SetCell(row, 15, text("驾驶人电话"));
        m_grid->SetCell(row, ColId, text("杂项ID"));
    }
    m_grid->setRedraw(true);
    db->ReleaseConnection();
}

bool FrmCar_Yj::DoSave()
{
    if (!m_system)
        return false;
    Database* db = m_system->Database();
    // Returning before the commit rolls back the whole grid, so no row is left handled while a
    // later one failed.
    TransactionGuard transaction(*db);
    for (int row = m_grid->FirstDataRow(); row < m_grid->Rows(); ++row) {
        const qint64 id = ValueConverter::ToLong(m_grid->CellValue(row, ColId));
        // Rows without a reminder id, and rows beyond those that loadData filled, have no stored
        // date to mark.
        if (id <= 0 || row >= m_dueDates.size())
            continue;
        const QVariant due = m_dueDates.at(row);
        // Reminder and date together pick out the record, and 是否处理<>1 leaves out one that is
        // already handled. Execute then reports 0 rows, which is how the code below notices it.
        SqlCommand handled = db->Command(QStringLiteral(
            "update t_zxmx set 是否处理=1,处理结果=:result where 是否处理<>1 and 杂项ID=:id and 日期=:due"));
        handled.bind(QStringLiteral("result"), ValueConverter::ToText(m_grid->CellValue(row, ColResult)))
            .bind(QStringLiteral("id"), id)
            .bind(QStringLiteral("due"), due);
        const qint64 marked = handled.Execute();
        if (marked < 0) {
            // Told once the guard has rolled back.
            DialogService::tellAfterTransactions(db->Errors().Description(), DialogService::OKOnly, masterFormsTitle());
            return false;
        }
        // A date handled meanwhile (by another user, or twice in this grid) schedules nothing
        // again; a cycle of 0 months has no next date, so the reminder ends.
        const int cycle = ValueConverter::ToLong(m_grid->CellValue(row, ColCycle));
        const bool goesOn = ValueConverter::ToLong(m_grid->CellValue(row, ColContinue)) == 1;
        if (marked != 1 || !goesOn || cycle <= 0)
            continue;
        // The next date counts from the stored due date and not from today, so late handling does
        // not shift the cycle. A shortened month does carry on: 31 January with a cycle of 1 gives
        // the last day of February, and that day, say the 28th, then leads to 28 March.
        const QDate next = ValueConverter::toDateTime(due).date().addMonths(cycle);
        SqlCommand schedule = db->Command(QStringLiteral("insert into t_zxmx (杂项ID,日期) Values (:id,:next)"));
        schedule.bind(QStringLiteral("id"), id).bind(QStringLiteral("next"), next);
        if (schedule.Execute() < 0) {
            DialogService::tellAfterTransactions(db->Errors().Description(), DialogService::OKOnly, masterFormsTitle());
            return false;
        }
    }
    if (!transaction.commit()) {
        emit ErrMessage(QStringLiteral("DoSave:") + db->Errors().Description(), LogLevelError, WindowTitle);
        return false;
    }
    db->ReleaseConnection();
    return true;
}

void FrmCar_Yj::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The theme is applied at each showing, since the system is handed over by load and is not
    // known in the constructor.
    if (m_system && m_system->Theme())
        m_system->Theme()->ApplyToForm(this);
}

void FrmCar_Yj::done(int result)
{
    // Both accept and reject end here, so the widths are kept either way. This must come before
    // m_system is cleared, because layoutFile builds the file name from it.
    SaveCardGridWidths(layoutFile(), this);
    // The next ux_Init hands the window its system again.
    m_system = nullptr;
    QDialog::done(result);
}

#include "moc_FrmCar_Yj.cpp"
