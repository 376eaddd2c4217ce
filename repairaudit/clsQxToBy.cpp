/*
 * Keeps the vehicles' maintenance rows in pdmcar_by in step with a repair order, where sign 0 is
 * an open row and sign 1 a done one. An audit makes two passes: the questions store the chosen due
 * row in the order line's 保养ID, then post reads the lines afresh and writes the schedule from
 * them. Cancellation reads the lines through the same query and undoes those writes line by line.
 * Two columns make this possible: 汽修明细ID names the line that did a row, 上次汽修明细ID the line that
 * scheduled it. A false result from any step stops the run.
 */
#include "clsQxToBy.h"

#include "AuditRows.h"
#include "CheckAction.h"
#include "Database.h"
#include "HeldLocks.h"
#include "Dialect.h"
#include "DialogService.h"
#include "RecordHelper.h"
#include "RepairAuditClasses.h"
#include "ValueConverter.h"

REPAIRAUDIT_CLASS(clsQxToBy);

namespace {

// The empty date a reopened due row keeps as 实际保养日期.
const QDateTime EmptyDate(QDate(1900, 1, 1), QTime(0, 0));

} // namespace

// One line of the order as both passes of the audit and the cancellation read it.
struct clsQxToBy::Line
{
    // Used twice by the audit: as the day the maintenance was done and as the last-done date of
    // the next row.
    QVariant repairDate;     // qxdj.送修日期
    QString mileage;         // qxdj.公里数, as typed
    qint64 vehicle = 0;      // qxdj.车牌ID
    qint64 lineId = 0;       // qxdjmx.单据明细ID
    qint64 product = 0;      // qxdjmx.产品ID
    qint64 dueRow = 0;       // qxdjmx.保养ID: the due row it fulfils, 0 or less for none
    bool maintenance = false; // qxdjmx.是否保养 = 1
    // Passed on unconverted as the 预计保养日期 of the next open row.
    QVariant nextDate;       // qxdjmx.保养日期

    // Expects a row of flaggedLines, whose query gives the line id under the alias 汽修明细ID; a
    // column dropped or renamed there must be changed here too.
    explicit Line(const Recordset& row)
        : repairDate(row.Fields(QStringLiteral("送修日期"))),
          mileage(ValueConverter::ToText(row.Fields(QStringLiteral("公里数")))),
          vehicle(ValueConverter::ToId(row.Fields(QStringLiteral("车牌ID")))),
          lineId(ValueConverter::ToId(row.Fields(QStringLiteral("汽修明细ID")))),
          product(ValueConverter::ToId(row.Fields(QStringLiteral("产品ID")))),
          dueRow(ValueConverter::ToId(row.Fields(QStringLiteral("保养ID")))),
          maintenance(ValueConverter::ToId(row.Fields(QStringLiteral("是否保养"))) == 1),
          nextDate(row.Fields(QStringLiteral("保养日期")))
    {
    }
};

clsQxToBy::clsQxToBy(QObject* parent) : AuditorBase(QStringLiteral("维修单审核修改保养状态"), {}, {}, parent) {}

bool clsQxToBy::runCheck(int plProgID, int plID, int pemCheckAction)
{
    return FHDj(plID, plProgID, userName(), QStringLiteral("ST"), pemCheckAction);
}

bool clsQxToBy::FHDj(qint64 pID, int /*plProgID*/, const QString& /*psName*/, const QString& /*sMod*/,
                     int pemCheckAction)
{
    // One frame holds the questions and the writes, so the rows locked while asking still belong
    // to the run that later marks them done.
    return frame([&] {
        if (isAuditCancel(pemCheckAction))
            return cancel(pID);
        // The questions must come first: post tells a linked line from an unlinked one by the 保养ID
        // they store. Answering No does not stop the audit; false comes from a failed write.
        return askForEarlyMaintenance(pID) && post(pID);
    });
}

bool clsQxToBy::askForEarlyMaintenance(qint64 orderId)
{
    // Lines that already carry a link are left out. Cancellation does not clear 保养ID, so a line
    // linked at an earlier audit is not asked about again when the order is audited anew.
    Recordset items = auditRows(command(QStringLiteral("SELECT qxdj.车牌ID, qxdjmx.单据明细ID AS 汽修明细ID, qxdjmx.产品ID,"
                                                       " qxdjmx.保养ID FROM qxdjmx INNER JOIN qxdj ON qxdjmx.单据ID = qxdj.单据ID"
                                                       " WHERE qxdjmx.单据ID = :order AND qxdjmx.类型 = 0"
                                                       " AND qxdjmx.保养ID <= 0 ORDER BY qxdjmx.单据明细ID"))
                                    .bind(QStringLiteral(":order"), orderId),
                                database());
    for (items.MoveFirst(); !items.Eof(); items.MoveNext()) {
        if (!askForLine(items))
            return false;
    }
    return true;
}

// Returns true when there is nothing to offer, when the clerk declines and when the link is
// stored, so the loop goes on to the next item in all three cases.
bool clsQxToBy::askForLine(const Recordset& row)
{
    const qint64 vehicle = ValueConverter::ToId(row.Fields(QStringLiteral("车牌ID")));
    const qint64 product = ValueConverter::ToId(row.Fields(QStringLiteral("产品ID")));
    // The vehicle's due rows are shared by all its orders: the open ones of the item are locked
    // before one is offered, so an order audited meanwhile on another workstation that did the row
    // is waited for and the row, done by then, is neither offered nor done a second time.
    const QVariant dueDate = scalar(command(locking(QStringLiteral("SELECT 预计保养日期 FROM pdmcar_by WHERE 车牌ID = :vehicle"
                                                                   " AND 保养项目ID = :product AND sign = 0 ORDER BY id"),
                                                    database()))
                                        .bind(QStringLiteral(":vehicle"), vehicle)
                                        .bind(QStringLiteral(":product"), product));
    // An empty text covers both an item with no open row and an open row without a due date;
    // neither can be put as a question.
    const QString dueText = ValueConverter::ToText(dueDate);
    if (dueText.isEmpty())
        return true;
    Recordset item = auditRows(command(QStringLiteral("SELECT 物品名称, 规格 FROM pdmcpml WHERE 产品ID = :product"))
                                   .bind(QStringLiteral(":product"), product),
                               database());
    // A product missing from pdmcpml only leaves the name blank in the question; the question is
    // still asked.
    item.MoveFirst();
    const QString name = item.Eof() ? QString()
                                    : ValueConverter::ToText(item.Fields(QStringLiteral("物品名称"))) + QLatin1Char(' ')
                                          + ValueConverter::ToText(item.Fields(QStringLiteral("规格")));
    const QString question = name + QStringLiteral(" 在 ") + dueText
                             + QStringLiteral(" 有一次保养要做，此次维修算作保养的提前吗？") + QChar(13)
                             + QStringLiteral("(选择是，将不再提醒做保养；选择否，到期后仍会提醒做保养)");
    {
        // The clerk's answer decides what this audit writes, so it is asked with the run's rows held.
        HeldLocks::AuditQuestion asked;
        // Any answer but Yes leaves the line unlinked and the due row open, so a later order can
        // be asked about it again.
        if (DialogService::MsgBox(question, DialogService::YesNo + DialogService::Information) != DialogService::Yes)
            return true;
    }
    // The due date read above finds its own row again as a date, whatever text form it is kept in.
    const Dialect& dialect = database()->dialect();
    // Should several open rows of the item share the date, the order by id settles on the lowest
    // one.
    const qint64 dueRow = scalarId(
        command(QStringLiteral("SELECT id FROM pdmcar_by WHERE 车牌ID = :vehicle AND 保养项目ID = :product AND sign = 0"
                               " AND %1 = %2 ORDER BY id")
                    .arg(dialect.toTimestamp(QStringLiteral("预计保养日期")), dialect.toTimestamp(QStringLiteral(":due"))))
            .bind(QStringLiteral(":vehicle"), vehicle)
            .bind(QStringLiteral(":product"), product)
            .bind(QStringLiteral(":due"), dueDate));
    // Only the order line changes here. The due row keeps sign 0 until postLine reads this link
    // and marks it done.
    return write(command(QStringLiteral("UPDATE qxdjmx SET 保养ID = :due WHERE 单据明细ID = :line"))
                     .bind(QStringLiteral(":due"), dueRow)
                     .bind(QStringLiteral(":line"), ValueConverter::ToId(row.Fields(QStringLiteral("汽修明细ID")))));
}

// A line qualifies by its flag or by its link, since either one makes the audit write something.
// Post and cancel must share this selection: a line that post handled but cancel did not read
// would leave its schedule rows behind. The join repeats the order's date, mileage and vehicle on
// each line.
Recordset clsQxToBy::flaggedLines(qint64 orderId)
{
    return auditRows(command(QStringLiteral("SELECT qxdj.送修日期, qxdj.公里数, qxdj.车牌ID, qxdjmx.单据明细ID AS 汽修明细ID,"
                                            " qxdjmx.产品ID, qxdjmx.保养ID, qxdjmx.是否保养, qxdjmx.保养日期"
                                            " FROM qxdjmx INNER JOIN qxdj ON qxdjmx.单据ID = qxdj.单据ID"
                                            " WHERE qxdjmx.单据ID = :order AND (qxdjmx.是否保养 = 1 OR qxdjmx.保养ID > 0)"
                                            " ORDER BY qxdjmx.单据明细ID"))
                         .bind(QStringLiteral(":order"), orderId),
                     database());
}

bool clsQxToBy::post(qint64 orderId)
{
    Recordset lines = flaggedLines(orderId);
    // The loop writes to pdmcar_by alone, so the lines being walked are not altered by their own
    // posting.
    for (lines.MoveFirst(); !lines.Eof(); lines.MoveNext()) {
        if (!postLine(Line(lines), orderId))
            return false;
    }
    return true;
}

// What is written depends on link and flag. With 保养ID 7 and no flag, row 7 is marked done and
// nothing else happens. With 保养ID 7 and the flag, row 7 is done and a new open row follows. With
// 保养ID 0 and the flag, a done row and an open row are both inserted.
bool clsQxToBy::postLine(const Line& line, qint64 orderId)
{
    // The done date is the order's 送修日期, not the moment of the audit, and the line id stored here
    // leads back to the work that did the row.
    if (line.dueRow > 0
        && !write(command(QStringLiteral("UPDATE pdmcar_by SET 实际保养日期 = :done, 汽修明细ID = :line, 汽修ID = :order,"
                                         " sign = 1 WHERE id = :due"))
                      .bind(QStringLiteral(":done"), line.repairDate)
                      .bind(QStringLiteral(":line"), line.lineId)
                      .bind(QStringLiteral(":order"), orderId)
                      .bind(QStringLiteral(":due"), line.dueRow)))
        return false;
    // A line that is merely linked fulfils an earlier schedule but sets no next date, so it ends
    // here.
    if (!line.maintenance)
        return true;
    // Unscheduled maintenance has no due row to close, so it gets a row that is done from the
    // start and carries no 预计保养日期. A linked line skips this, or the same work would be recorded
    // twice.
    if (line.dueRow == 0
        && !insertRow(command(QStringLiteral("INSERT INTO pdmcar_by (id, 车牌ID, 保养项目ID, 实际保养日期, 汽修明细ID, 汽修ID, sign)"
                                             " VALUES (:id, :vehicle, :product, :done, :line, :order, 1)"))
                          .bind(QStringLiteral(":vehicle"), line.vehicle)
                          .bind(QStringLiteral(":product"), line.product)
                          .bind(QStringLiteral(":done"), line.repairDate)
                          .bind(QStringLiteral(":line"), line.lineId)
                          .bind(QStringLiteral(":order"), orderId)))
        return false;
    // The row is open and names this line in 上次汽修明细ID, not in 汽修明细ID: it was scheduled by the
    // line, not done by it. Later orders of the vehicle find it in askForLine, and cancelLine
    // finds it by that column.
    return insertRow(command(QStringLiteral("INSERT INTO pdmcar_by (id, 车牌ID, 保养项目ID, 上次保养日期, 上次公里数,"
                                            " 上次汽修明细ID, 预计保养日期, sign)"
                                            " VALUES (:id, :vehicle, :product, :last, :mileage, :line, :next, 0)"))
                         .bind(QStringLiteral(":vehicle"), line.vehicle)
                         .bind(QStringLiteral(":product"), line.product)
                         .bind(QStringLiteral(":last"), line.repairDate)
                         .bind(QStringLiteral(":mileage"), line.mileage)
                         .bind(QStringLiteral(":line"), line.lineId)
                         .bind(QStringLiteral(":next"), line.nextDate));
}

bool clsQxToBy::cancel(qint64 orderId)
{
    Recordset lines = flaggedLines(orderId);
    for (lines.MoveFirst(); !lines.Eof(); lines.MoveNext()) {
        if (!cancelLine(Line(lines)))
            return false;
    }
    return true;
}

// Mirrors postLine with the same tests on link and flag, so a change to the cases of one must be
// made in the other.
bool clsQxToBy::cancelLine(const Line& line)
{
    // A linked row existed before the audit, so it is reopened and not deleted. Clearing both
    // order columns along with sign removes its tie to this order.
    if (line.dueRow > 0
        && !write(command(QStringLiteral("UPDATE pdmcar_by SET 实际保养日期 = :empty, 汽修明细ID = 0, 汽修ID = 0, sign = 0"
                                         " WHERE id = :due"))
                      .bind(QStringLiteral(":empty"), EmptyDate)
                      .bind(QStringLiteral(":due"), line.dueRow)))
        return false;
    if (!line.maintenance)
        return true;
    // Without a link, the row naming this line in 汽修明细ID is the done row postLine inserted, so it
    // can go entirely.
    if (line.dueRow == 0
        && !write(command(QStringLiteral("DELETE FROM pdmcar_by WHERE 汽修明细ID = :line"))
                      .bind(QStringLiteral(":line"), line.lineId)))
        return false;
    // Only the open rows this line scheduled go: one that a later order has done since is that
    // order's maintenance record, and its line's 保养ID names it.
    return write(command(QStringLiteral("DELETE FROM pdmcar_by WHERE 上次汽修明细ID = :line AND sign = 0"))
                     .bind(QStringLiteral(":line"), line.lineId));
}

// The new id is bound last, after the callers have bound their own values. If no id can be
// obtained, the statement is not run at all.
bool clsQxToBy::insertRow(SqlCommand statement)
{
    qint64 id = 0;
    const QString error = recordHelper()->NewID(QStringLiteral("pdmcar_by"), QStringLiteral("id"), id);
    if (!error.isEmpty()) {
        DialogService::tellAfterTransactions(error);
        return false;
    }
    return write(statement.bind(QStringLiteral(":id"), id));
}

bool clsQxToBy::write(SqlCommand statement)
{
    // Execute's own result is not used; the error text is read straight afterwards, before another
    // statement can run on the connection. An empty text counts as success, even if the statement
    // matched no row, which is why deleting rows that are already gone does not stop a
    // cancellation.
    statement.Execute();
    const QString error = database()->Errors().Description();
    if (error.isEmpty())
        return true;
    DialogService::tellAfterTransactions(error);
    return false;
}

#include "moc_clsQxToBy.cpp"
