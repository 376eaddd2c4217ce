#pragma once

#include <QDateTime>
#include <QString>

#include "AuditorBase.h"

class Recordset;

// The warranty claim's auditor (program 500058): an audit marks the claim audited, marks each
// settlement line it claims (refusing one that is claimed already) and posts one audited
// voucher per claim line on the payables account; a cancel resets the claim, clears the marks
// and reverses the claim's vouchers through sfUnCheck.
class clsSP : public AuditorBase
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit clsSP(QObject* parent = nullptr);

    Q_INVOKABLE bool FHDj(qint64 pID, qint32 plProgID, const QString& psName, int pemCheckAction);
    // Removes every ledger row that the document posted (ioutprogid lCzID, iouti_id lID): each is
    // un-audited through the voucher component, then all are deleted. Refused while a row of
    // another program and another document writes one of them off; a refusal of the voucher
    // component is handed on as the failure reason.
    Q_INVOKABLE bool sfUnCheck(qint64 lID, qint32 lCzID, const QString& psFx = QString(), bool pbHxFx = false);

protected:
    bool runCheck(int plProgID, int plID, int pemCheckAction) override;

private:
    bool audit(qint64 id, const QString& auditor, const QDateTime& auditTime);
    bool cancel(qint64 id, qint32 progId);
    bool markClaimedLines(qint64 id);
    bool postVouchers(qint64 id);
    bool postVoucher(const Recordset& line);
    bool unCheckRows(qint64 lID, qint32 lCzID, const QString& psFx, bool pbHxFx);
    // Whether a row of another program and another document writes the row off: an empty text,
    // or the refusal to report.
    QString writeOffRefusal(const Recordset& row, qint64 lID, qint32 lCzID);
};
