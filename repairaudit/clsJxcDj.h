#pragma once

#include "AuditorBase.h"

class Recordset;

// The audit of a stock document (a parts requisition or its return): the document is marked
// audited and dated, its header and lines take the accounting period of the document date, and its
// stock journal rows (jxcgoodslist) are written again from the stored document, one per line with
// a product. Cancelling marks it filled again and leaves the journal rows; the next audit
// replaces them. It runs first in the programs' audit runs, so that the repair-order hooks after
// it count the document as audited, and in the run's transaction, so a failure leaves nothing.
class clsJxcDj : public AuditorBase
{
    Q_OBJECT

public:
    explicit clsJxcDj(QObject* parent = nullptr);

    Q_INVOKABLE bool FHDj(qint64 pID, int plProgID, const QString& psName, int pemCheckAction);

protected:
    bool runCheck(int plProgID, int plID, int pemCheckAction) override;

private:
    bool audit(qint64 id, const QString& auditor);
    bool cancel(qint64 id);
    bool writeJournal(const Recordset& header, qint64 id, int period, const QString& auditor, const QDate& auditDate);
};
