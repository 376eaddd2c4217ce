/*
 * Voids the selected repair order in one transaction and tells the open lists. Action turns away a
 * missing selection or database, then voidOrder locks the order's row, tests it for what forbids
 * voiding, updates it and commits. The lock comes before the tests so that they and the update
 * work on the same state of the order. Refusals inside the transaction are held back until it has
 * ended, and SendMessage goes out only after the commit.
 */
#include "cQx_Zf.h"

#include "Database.h"
#include "DialogService.h"
#include "FormMessage.h"
#include "ProgramNumbers.h"
#include "RepairOrderRow.h"
#include "RepairToolsClasses.h"
#include "SqlCommand.h"
#include "TransactionGuard.h"

REPAIRTOOLS_CLASS(cQx_Zf);

namespace {

// Found under the order's lock: told once the tool's transaction is rolled back.
void refuseVoid(const QString& text)
{
    DialogService::tellAfterTransactions(text, DialogService::Exclamation, QStringLiteral("提示："));
}

} // namespace

cQx_Zf::cQx_Zf(QObject* parent) : OrderTool(parent) {}

bool cQx_Zf::Action(const QString&)
{
    // Without a selected order there is nothing to void: the update would change no row and the
    // lists would be told of a void that never happened.
    if (documentId() <= 0) {
        DialogService::MsgBox(RepairOrderTexts::notSelected(), DialogService::Information, QStringLiteral("提示:"));
        return false;
    }
    Database* db = database();
    if (!db)
        return failUnexpectedly(QStringLiteral("没有数据库连接"));
    const bool done = voidOrder(*db, documentId());
    // Reached after success and refusal alike, when voidOrder's guard has already gone out of
    // scope.
    db->ReleaseConnection();
    return done;
}

bool cQx_Zf::voidOrder(Database& db, qint64 id)
{
    TransactionGuard transaction(db);
    const RepairOrderRow order = RepairOrderRow::lock(db, id);
    if (!db.Errors().Description().isEmpty())
        return failUnexpectedly(db.Errors().Description());
    // An order that no longer exists gets the same text as a missing selection.
    if (!order.found) {
        DialogService::tellAfterTransactions(RepairOrderTexts::notSelected(), DialogService::Information, QStringLiteral("提示:"));
        return false;
    }
    if (order.voided()) {
        refuseVoid(QStringLiteral("该维修委托单已经作废，不需要再次作废"));
        return false;
    }
    // The first test that applies decides.
    const struct
    {
        QString sql;
        const char* text;
    } refusals[] = {
        {QStringLiteral("SELECT 单据ID FROM jxcdj WHERE 前置单据ID = :id AND progid = %1").arg(ProgramNumber::Requisition),
         "该维修委托单已领料，不能作废"},
        {QStringLiteral("SELECT 单据ID FROM qxjs WHERE 汽修ID = :id"), "该维修委托单已经结算，不能作废"},
        {QStringLiteral("SELECT 派工ID FROM qxdjmxpg WHERE 汽修ID = :id"), "该维修委托单已经派工，不能作废"},
    };
    for (const auto& refusal : refusals) {
        const bool applies = RepairOrderRow::hasRow(db, refusal.sql, id);
        // The error is tested before the answer, so a failed query cannot pass for an order
        // without dependent rows.
        if (!db.Errors().Description().isEmpty())
            return failUnexpectedly(db.Errors().Description());
        if (applies) {
            refuseVoid(QString::fromUtf8(refusal.text));
            return false;
        }
    }
    const qint64 changed = db.Command(QStringLiteral("UPDATE qxdj SET smark = '20', status = '作废' WHERE 单据ID = :id"))
                               .bind(QStringLiteral(":id"), id)
                               .Execute();
    // A negative count means the update failed; then, or when the commit fails, neither the lists
    // nor the user are told of a void.
    if (!commitOrShow(transaction, db, changed >= 0))
        return false;
    emit SendMessage(progId(), FormMessageDocument, QString::number(id), DocumentActionChangedByTool);
    DialogService::MsgBox(QStringLiteral("设置作废成功！"), DialogService::Information, QStringLiteral("提示："));
    return true;
}

#include "moc_cQx_Zf.cpp"
