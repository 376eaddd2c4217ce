#include "ClsChgJz.h"

#include "Database.h"
#include "DialogService.h"
#include "FrmChgJz.h"
#include "RecordHelper.h"
#include "SqlCommand.h"
#include "SystemObject.h"
#include "ValueConverter.h"
#include "Voucher.h"
#include "clsKjType.h"

#include <exception>
#include <memory>
#include <stdexcept>

namespace {

const QString kTitle = QStringLiteral("提示：");

} // namespace

QVariant ClsChgJz::Ux_Init(SystemObject* pcSystem, qint64 plJsID, bool pbCheck)
{
    if (!pcSystem || !pcSystem->Database())
        return QVariant();
    Database* db = pcSystem->Database();
    // The program names the accounts a collection posts to. A read that failed (the connection
    // to the server lost under it) is no program 0 with the accounts of none: it is told, and
    // nothing is done. A settlement that is not there is told by the window or the cancellation.
    const QVariant program =
        db->Command(QStringLiteral("select progid from qxjs where 单据ID=:id")).bind(QStringLiteral(":id"), plJsID).Scalar();
    if (!db->Errors().isEmpty()) {
        DialogService::MsgBox(db->Errors().Description(), DialogService::Critical, kTitle);
        return QVariant();
    }
    clsKjType codes;
    if (!codes.Ux_Init(ValueConverter::ToLong(program), pcSystem))
        return QVariant();
    if (pbCheck) {
        FrmChgJz window;
        window.Ux_Init(pcSystem, plJsID, &codes);
    } else {
        cancel(pcSystem, plJsID);
    }
    return QVariant();
}

QString ClsChgJz::refusal(bool found, const QString& smark, int sign)
{
    if (!found)
        return QStringLiteral("当前结算单不存在，请检查！");
    if (smark == QLatin1String("01"))
        return QStringLiteral("当前结算单未审核，不能取消收款记账！");
    if (smark == QLatin1String("02") && !(sign & 4) && !(sign & 8))
        return QStringLiteral("当前结算单还未收款，不能取消收款记账！");
    return QString();
}

void ClsChgJz::cancel(SystemObject* system, qint64 id)
{
    Database* db = system->Database();
    Recordset row = db->Command(QStringLiteral("select smark,sign from qxjs where 单据ID=:id")).bind(QStringLiteral(":id"), id).Recordset();
    if (!row.isValid()) {
        DialogService::MsgBox(db->Errors().Description(), DialogService::Critical, kTitle);
        return;
    }
    const QString refused = refusal(!row.Eof(), ValueConverter::ToText(row.Fields(0)), ValueConverter::ToLong(row.Fields(1)));
    if (!refused.isEmpty()) {
        DialogService::MsgBox(refused, DialogService::Exclamation, kTitle);
        return;
    }
    if (DialogService::MsgBox(QStringLiteral("是否取消所有的收款记账？"), DialogService::YesNo + DialogService::Information, kTitle)
        != DialogService::Yes)
        return;
    if (UnJs(system, id))
        DialogService::MsgBox(QStringLiteral("取消收款记账成功！"), DialogService::Information, kTitle);
}

// Locked and tested again inside the transaction: a second cashier cancelling or collecting the
// same settlement at this moment waits, and what it changed is seen here. The ledger rows are
// found by the program of the row locked here, as the collection posted them, and by nothing
// read before.
bool ClsChgJz::UnJs(SystemObject* system, qint64 id)
{
    Database* db = system->Database();
    try {
        if (!db->BeginTrans())
            throw std::runtime_error(db->Errors().Description().toStdString());
        RecordHelper helper(db);
        qint64 version = 0;
        const RecordHelper::RowLock lock = helper.LockRow(QStringLiteral("qxjs"), QStringLiteral("单据ID"), id, QString(), &version);
        if (lock == RecordHelper::RowLock::Failed)
            throw std::runtime_error(helper.lastError().toStdString());
        Recordset row =
            db->Command(QStringLiteral("select smark,sign,progid from qxjs where 单据ID=:id")).bind(QStringLiteral(":id"), id).Recordset();
        if (!row.isValid())
            throw std::runtime_error(db->Errors().Description().toStdString());
        const QString refused = refusal(lock == RecordHelper::RowLock::Locked && !row.Eof(), ValueConverter::ToText(row.Fields(0)),
                                        ValueConverter::ToLong(row.Fields(1)));
        if (!refused.isEmpty()) {
            db->RollbackTrans();
            DialogService::MsgBox(refused, DialogService::Exclamation, kTitle);
            return false;
        }
        if (!sfUnCheck(system, id, ValueConverter::ToLong(row.Fields(2)))) {
            db->RollbackTrans();
            return false;
        }
        // The receipts go with the ledger rows they stand for. Audited and collected no more, the
        // settlement owes its whole amount again, as it did from its audit on; a payment window
        // opened on it before is refused when it posts.
        db->Command(QStringLiteral("delete from qxjssk where 单据ID=:id")).bind(QStringLiteral(":id"), id).Execute();
        QString error = db->Errors().Description();
        if (error.isEmpty()) {
            db->Command(QStringLiteral("update qxjs set 收款合计=0,扣款合计=0,代金券=0,折后费用=费用合计,sign=:sign,"
                                       "status='已审核',rowver=rowver+1 where 单据ID=:id"))
                .bind(QStringLiteral(":sign"), 1)
                .bind(QStringLiteral(":id"), id)
                .Execute();
            error = db->Errors().Description();
        }
        if (error.isEmpty() && !db->CommitTrans())
            error = db->Errors().Description();
        if (error.isEmpty())
            return true;
        if (db->InTransaction())
            db->RollbackTrans();
        DialogService::MsgBox(error, DialogService::Critical, kTitle);
        return false;
    } catch (const std::exception& failure) {
        if (db->InTransaction())
            db->RollbackTrans();
        DialogService::MsgBox(QStringLiteral("UnJs:") + QString::fromUtf8(failure.what()), DialogService::Critical, kTitle);
        return false;
    }
}

// Every ledger row of the document is un-audited first; the first refusal keeps them all. It runs
// inside the cancellation's transaction: what it refuses is told once that is rolled back.
bool ClsChgJz::sfUnCheck(SystemObject* system, qint64 id, qint32 progId)
{
    Database* db = system->Database();
    try {
        Recordset rows = db->Command(QStringLiteral("select i_id,iflagperson,ioutprogid,iouti_id,ioutmxi_id,ccode"
                                                    " from gl_accvouch where ioutprogid=:prog and iouti_id=:id order by i_id"))
                             .bind(QStringLiteral(":prog"), progId)
                             .bind(QStringLiteral(":id"), id)
                             .Recordset();
        if (!rows.isValid())
            throw std::runtime_error(db->Errors().Description().toStdString());
        std::unique_ptr<Voucher> voucher;
        for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
            if (!voucher)
                voucher = std::make_unique<Voucher>();
            if (!voucher->UnCheck(system, ValueConverter::ToId(rows.Fields(0)), 0, 0)) {
                DialogService::tellAfterTransactions(voucher->lastError(), DialogService::Exclamation, kTitle);
                return false;
            }
        }
        db->Command(QStringLiteral(" delete from gl_accvouch where ioutprogid=:prog and iouti_id=:id"))
            .bind(QStringLiteral(":prog"), progId)
            .bind(QStringLiteral(":id"), id)
            .Execute();
        const QString error = db->Errors().Description();
        if (!error.isEmpty()) {
            DialogService::tellAfterTransactions(QStringLiteral("数据库操作错误，原因：") + error, DialogService::Critical, kTitle);
            return false;
        }
        return true;
    } catch (const std::exception& failure) {
        DialogService::tellAfterTransactions(QStringLiteral("sfUnCheck::") + QString::fromUtf8(failure.what()),
                                             DialogService::Critical, kTitle);
        return false;
    }
}
