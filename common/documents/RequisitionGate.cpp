/*
 * Decides from the repair order's sign and one settings row whether a requisition's audit or its
 * cancellation must be refused. A database failure answers false with *error; a refusal is still
 * true, with its text in *refused, so callers must look at both.
 */
#include "RequisitionGate.h"

#include "Database.h"
#include "Dialect.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "ValueConverter.h"

namespace {

constexpr qint64 SettledBit = 16;

} // namespace

bool RequisitionGate::refusal(Database& db, int requisitionProgram, qint64 orderId, bool auditing, bool locked,
                              QString* refused, QString* error)
{
    refused->clear();
    // Locked before anything else is read, so that the setting and the sign are read as they stand
    // once a settlement in flight on the order has committed.
    const Recordset order = db.Command(QStringLiteral("SELECT sign FROM qxdj WHERE 单据ID=:id")
                                       + (locked ? db.dialect().forUpdate() : QString()))
                                .bind(QStringLiteral("id"), orderId)
                                .Recordset();
    if (!order.isValid() || !db.Errors().isEmpty()) {
        *error = db.Errors().Description();
        return false;
    }
    // No such order means nothing can be settled, so the requisition passes.
    if (order.Eof())
        return true;
    const QVariant allowed = db.Command(QStringLiteral("SELECT text FROM xt_billAttribute WHERE caption='结算后仍可操作领料单'"
                                                       " AND progid=:prog"))
                                 .bind(QStringLiteral("prog"), requisitionProgram)
                                 .Scalar();
    if (!db.Errors().isEmpty()) {
        *error = db.Errors().Description();
        return false;
    }
    if (ValueConverter::ToDouble(allowed) != 0)
        return true;
    const qint64 sign = ValueConverter::ToId(order.value(0, 0));
    // Sign 16 refuses both ways. Sign 32 refuses the audit, as 32 is above 16, but lets the
    // cancellation pass, as 32 & 16 is 0.
    if (auditing && sign >= SettledBit)
        *refused = QStringLiteral("维修委托单已经结算，不能审核领料单!");
    else if (!auditing && (sign & SettledBit) != 0)
        *refused = QStringLiteral("维修委托单已经结算，不能取消审核领料单!");
    return true;
}
