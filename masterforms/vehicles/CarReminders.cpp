/*
 * Fills the vehicle card's reminder grid from t_zx and writes the grid back to t_zx and its date
 * rows in t_zxmx. A stored vehicle comes in through load, while offerItems fills in item names
 * without ids, which save then inserts. Between load and save the class remembers the due date it
 * showed for each reminder, and save compares with it to decide whether the open dates are
 * replaced. Save runs inside the caller's transaction and keeps its new ids and dates aside;
 * accept moves them into the grid and the remembered dates, and must follow the commit.
 */
#include "CarReminders.h"

#include "Database.h"
#include "EditTextRules.h"
#include "GridColumnSetup.h"
#include "ProgramAttributes.h"
#include "RecordHelper.h"
#include "ValueConverter.h"
#include "jqGrid.h"

#include <limits>

namespace {

// The stored form of "no date".
const QDate NoDate(1900, 1, 1);

// A count of the reminder columns: a whole number from zero to the most the column keeps.
constexpr NumberDomain ReminderCount{Money(), Money::fromUnits(qint64(std::numeric_limits<qint32>::max()) * Money::unitsPerOne), 0};

} // namespace

void CarReminders::setUp()
{
    // The captions stand in the order of the Column enum, from 0 for the row number to 5 for the
    // id; moving one means moving the other.
    m_grid->setFormatString(QStringLiteral("序号|摘要              |到期日期        |周期(月)    |预警天数|ID"));
    m_grid->setRowNumbers(true);
    m_grid->setColWidth(ColNumber, 500);
    GridColumnSetup* date = m_grid->ColumnSetupOf(ColDate);
    date->setDataType(7);
    date->setFormat(QStringLiteral("yyyy-mm-dd"));
    date->setErrorMessage(QStringLiteral("输入的日期错误，请重试?"));
    // A cycle in months and the days of warning are counts, kept in whole-number columns: never
    // below zero, never past what the column holds (the save would clamp it).
    for (int col : {ColCycle, ColWarning}) {
        GridColumnSetup* count = m_grid->ColumnSetupOf(col);
        count->setDataType(EditTextRules::TypeLong);
        count->setDomain(ReminderCount);
    }
    // Save chooses between insert and update by this cell, so the user can neither see nor edit
    // it.
    m_grid->ColumnSetupOf(ColId)->setEditable(false);
    m_grid->setColHidden(ColId, true);
}

// The remembered dates go together with the rows, so dates of the vehicle shown before are not
// compared with those of the next one.
void CarReminders::clear()
{
    m_grid->Clear();
    m_shownDates.clear();
}

bool CarReminders::load(Database& db, int cardProgram, qint64 vehicleId, QString& error)
{
    clear();
    SqlCommand command = db.Command(QStringLiteral("SELECT * FROM t_zx WHERE 前置单据=:prog and 前置单据ID=:id order by 杂项ID"));
    command.bind(QStringLiteral("prog"), cardProgram);
    command.bind(QStringLiteral("id"), vehicleId);
    Recordset rs = command.Recordset();
    if (!rs.isValid()) {
        error = db.Errors().Description();
        return false;
    }
    int row = m_grid->FirstDataRow();
    for (; !rs.Eof(); rs.MoveNext(), ++row) {
        if (m_grid->Rows() <= row)
            m_grid->setRows(row + 1);
        const qint64 id = rs.Fields(QStringLiteral("杂项ID")).toLongLong();
        const QString date = RecordHelper::DateText(rs.Fields(QStringLiteral("提醒日期")));
        m_grid->SetCell(row, ColItem, ValueConverter::ToText(rs.Fields(QStringLiteral("摘要"))));
        m_grid->SetCell(row, ColDate, date);
        m_grid->SetCell(row, ColCycle, ValueConverter::ToText(rs.Fields(QStringLiteral("提醒周期"))));
        m_grid->SetCell(row, ColWarning, ValueConverter::ToText(rs.Fields(QStringLiteral("预警天数"))));
        m_grid->SetCell(row, ColId, QString::number(id));
        // The date is read back from the cell through dueDate, just as save will read it. An
        // untouched cell therefore compares equal later, even when it is blank and both readings
        // give 1900-01-01.
        m_shownDates.insert(id, dueDate(row));
    }
    return true;
}

bool CarReminders::offerItems(Database& db, int cardProgram, QString& error)
{
    ProgramAttributes attributes(db, cardProgram);
    Recordset rs = attributes.items(QStringLiteral("车辆预警项目"));
    if (!rs.isValid()) {
        error = attributes.lastError();
        return false;
    }
    // Filling starts at the first data row and sets no id, so on an emptied grid these rows count
    // as new reminders in save.
    int row = m_grid->FirstDataRow();
    for (; !rs.Eof(); rs.MoveNext(), ++row) {
        if (m_grid->Rows() <= row)
            m_grid->setRows(row + 1);
        m_grid->SetCell(row, ColItem, ValueConverter::ToText(rs.Fields(QStringLiteral("caption"))));
    }
    return true;
}

// A cell that does not convert to a valid date counts as 1900-01-01, so the statements in save are
// bound to a real date and not to an invalid one.
QDate CarReminders::dueDate(int row) const
{
    const QDateTime typed = ValueConverter::toDateTime(m_grid->CellValue(row, ColDate));
    return typed.isValid() ? typed.date() : NoDate;
}

bool CarReminders::save(Database& db, int cardProgram, qint64 vehicleId, const QList<qint64>& removed,
                        const QDate& workDate, const QString& userName, QString& error)
{
    // Runs one statement and turns a negative result into the database's error text. Save stops at
    // the first failure, and undoing the statements already run is left to the caller's
    // transaction.
    auto run = [&](SqlCommand command) {
        if (command.Execute() < 0) {
            error = db.Errors().Description();
            return false;
        }
        return true;
    };

    // Only the removed items go; the vehicle's other items and other vehicles' items stay.
    for (const qint64 id : removed) {
        // The date rows go before the reminder itself, because the subquery finds them through the
        // t_zx row. In the other order it would match nothing and the dates would stay behind.
        SqlCommand dates = db.Command(QStringLiteral(
            "Delete from t_zxmx where 杂项ID in(select 杂项ID from t_zx Where 前置单据=:prog and 前置单据ID=:vid and 杂项ID=:id)"));
        dates.bind(QStringLiteral("prog"), cardProgram).bind(QStringLiteral("vid"), vehicleId).bind(QStringLiteral("id"), id);
        SqlCommand item = db.Command(QStringLiteral("Delete from t_zx Where 前置单据=:prog and 前置单据ID=:vid and 杂项ID=:id"));
        item.bind(QStringLiteral("prog"), cardProgram).bind(QStringLiteral("vid"), vehicleId).bind(QStringLiteral("id"), id);
        if (!run(dates) || !run(item))
            return false;
    }

    // An earlier save that was rolled back may have left entries here. Without this, accept would
    // put ids into the grid that the database does not hold.
    m_newIds.clear();
    m_savedDates.clear();
    RecordHelper ids(&db);
    for (int row = m_grid->FirstDataRow(); row < m_grid->Rows(); ++row) {
        const QString item = ValueConverter::ToText(m_grid->CellValue(row, ColItem)).trimmed();
        // A row without an item text is passed over, which leaves the blank rows of the grid
        // unwritten.
        if (item.isEmpty())
            continue;
        qint64 id = ValueConverter::ToLong(m_grid->CellValue(row, ColId));
        const QDate due = dueDate(row);
        const int cycle = ValueConverter::ToLong(m_grid->CellValue(row, ColCycle));
        const int warning = ValueConverter::ToLong(m_grid->CellValue(row, ColWarning));
        const bool isNew = id <= 0;
        if (isNew) {
            // NewID hands the id back through its last argument and returns an error text, empty
            // on success.
            error = ids.NewID(QStringLiteral("t_zx"), QStringLiteral("杂项ID"), id);
            if (!error.isEmpty())
                return false;
            SqlCommand insert = db.Command(QStringLiteral(
                " InSert Into t_zx(杂项ID,前置单据,前置单据ID,摘要,提醒日期,提醒周期,预警天数,progid,smark,操作日期,制单人,制单日期)"
                " Values (:id,:prog,:vid,:item,:due,:cycle,:warning,0,'01',:work,:user,:work)"));
            insert.bind(QStringLiteral("id"), id).bind(QStringLiteral("prog"), cardProgram)
                .bind(QStringLiteral("vid"), vehicleId).bind(QStringLiteral("item"), item)
                .bind(QStringLiteral("due"), due).bind(QStringLiteral("cycle"), cycle)
                .bind(QStringLiteral("warning"), warning).bind(QStringLiteral("work"), workDate)
                .bind(QStringLiteral("user"), userName);
            if (!run(insert))
                return false;
            // The id is noted by row and not yet written to the grid. If the transaction failed
            // after that, the row would look stored, and the next save would update a record that
            // does not exist.
            m_newIds.insert(row, id);
        } else {
            SqlCommand update = db.Command(QStringLiteral(
                "Update t_zx set 前置单据=:prog,前置单据ID=:vid,摘要=:item,提醒日期=:due,提醒周期=:cycle,预警天数=:warning"
                " WHERE 杂项ID=:id"));
            update.bind(QStringLiteral("prog"), cardProgram).bind(QStringLiteral("vid"), vehicleId)
                .bind(QStringLiteral("item"), item).bind(QStringLiteral("due"), due)
                .bind(QStringLiteral("cycle"), cycle).bind(QStringLiteral("warning"), warning)
                .bind(QStringLiteral("id"), id);
            if (!run(update))
                return false;
        }
        // A due date the user left as it was keeps what the processing window recorded: the
        // handled dates with their results and the next date it scheduled. A new or changed due
        // date replaces the open dates only.
        if (!isNew && m_shownDates.value(id) == due)
            continue;
        // With a handled date of 1 February and an open one of 1 March, changing the due date to 1
        // April deletes the March row, keeps the February row with its result and adds an open
        // April row.
        SqlCommand open = db.Command(QStringLiteral("Delete from t_zxmx where 杂项ID=:id and 是否处理<>1"));
        open.bind(QStringLiteral("id"), id);
        // The insert leaves 是否处理 to the column's default. That default must not be null or 1, or
        // the condition 是否处理<>1 would not find the new date.
        SqlCommand next = db.Command(QStringLiteral(" InSert Into t_zxmx(杂项ID,日期) Values (:id,:due)"));
        next.bind(QStringLiteral("id"), id).bind(QStringLiteral("due"), due);
        if (!run(open) || !run(next))
            return false;
        m_savedDates.insert(id, due);
    }
    return true;
}

// The ids are stored by row number, so rows must not be added, removed or moved between save and
// this call. Updating the shown dates lets a second save without a reload compare with what is now
// stored.
void CarReminders::accept()
{
    for (auto it = m_newIds.cbegin(); it != m_newIds.cend(); ++it)
        m_grid->SetCell(it.key(), ColId, QString::number(it.value()));
    for (auto it = m_savedDates.cbegin(); it != m_savedDates.cend(); ++it)
        m_shownDates.insert(it.key(), it.value());
    m_newIds.clear();
    m_savedDates.clear();
}
