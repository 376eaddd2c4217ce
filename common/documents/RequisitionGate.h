#pragma once

#include <QString>

class Database;

// Whether a requisition may be audited, or its audit cancelled, as its repair order stands: a
// settled order has billed what was drawn for it, so parts no longer leave or come back into stock
// against it, unless the requisition's program allows it (its settings row
// 结算后仍可操作领料单). An audit is refused from sign 16 on (settled, or released), a
// cancellation only while bit 16 (settled) is set. The form asks it before the audit run, for its
// consent; the run asks it again inside its transaction with `locked`, the order's row locked
// first (FOR UPDATE on the server), where a settlement audited meanwhile on another workstation is
// seen. A requisition without a repair order passes.
struct RequisitionGate
{
    // The refusal (empty: it may), or false with the database's reason in *error.
    static bool refusal(Database& db, int requisitionProgram, qint64 orderId, bool auditing, bool locked,
                        QString* refused, QString* error);
};
