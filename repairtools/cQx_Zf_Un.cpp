/*
 * Takes back the void of the selected repair order. unvoidOrder locks the row, checks that it is
 * voided and resets its state and audit fields in the same transaction; the open lists are told
 * after the commit.
 */
#include "cQx_Zf_Un.h"

#include "Database.h"
#include "DialogService.h"
#include "FormMessage.h"
#include "RepairOrderRow.h"
#include "RepairToolsClasses.h"
#include "SqlCommand.h"
#include "TransactionGuard.h"

#include <QDateTime>

REPAIRTOOLS_CLASS(cQx_Zf_Un);

cQx_Zf_Un::cQx_Zf_Un(QObject* parent) : OrderTool(parent) {}

bool cQx_Zf_Un::Action(const QString&)
{
    Database* db = database();
    if (!db)
        return failUnexpectedly(QStringLiteral("没有数据库连接"));
    const bool done = unvoidOrder(*db, documentId());
    // The guard inside unvoidOrder is gone by now, whatever the outcome.
    db->ReleaseConnection();
    return done;
}

// Without a selected order nothing is found voided, so the tool refuses with its own text.
bool cQx_Zf_Un::unvoidOrder(Database& db, qint64 id)
{
    TransactionGuard transaction(db);
    const RepairOrderRow order = RepairOrderRow::lock(db, id);
    // Looked at before voided(), as a failed read could otherwise be reported as an order that is
    // not voided.
    if (!db.Errors().Description().isEmpty())
        return failUnexpectedly(db.Errors().Description());
    if (!order.voided()) {
        // Found under the order's lock: told once the tool's transaction is rolled back.
        DialogService::tellAfterTransactions(QStringLiteral("该维修委托单没有作废，不需要取消作废"), DialogService::Exclamation,
                                             QStringLiteral("提示："));
        return false;
    }
    // 1900-01-01 stands for no date.
    const qint64 changed =
        db.Command(QStringLiteral("UPDATE qxdj SET smark = '01', status = '填单', 审核人 = '', 审核日期 = :noDate"
                                  " WHERE 单据ID = :id"))
            .bind(QStringLiteral(":noDate"), QDateTime(QDate(1900, 1, 1), QTime(0, 0)))
            .bind(QStringLiteral(":id"), id)
            .Execute();
    // The message and the success box wait for the commit, so an update that failed is not
    // announced.
    if (!commitOrShow(transaction, db, changed >= 0))
        return false;
    emit SendMessage(progId(), FormMessageDocument, QString::number(id), DocumentActionUnvoided);
    DialogService::MsgBox(QStringLiteral("取消作废成功！"), DialogService::Information, QStringLiteral("提示："));
    return true;
}

#include "moc_cQx_Zf_Un.cpp"
