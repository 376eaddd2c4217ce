#pragma once

#include "clsLlToQx.h"

// Carries the audit of a requisition return, or its cancellation, into the requisition lines it
// returns against (their 计划数量, the sum of the audited returns) and on into the repair-order
// lines those requisition lines draw for, counted as the requisition's own hook counts them. A
// return is audited only against audited requisitions.
class clsLlTToQx : public clsLlToQx
{
    Q_OBJECT

public:
    explicit clsLlTToQx(QObject* parent = nullptr);

    Q_INVOKABLE bool FHDj(qint64 pID, int plProgID, const QString& psName, const QString& sMod, int pemCheckAction);

protected:
    bool runCheck(int plProgID, int plID, int pemCheckAction) override;

private:
    // Locks what the return's lines name before anything is counted: the requisitions, the
    // requisition lines and the repair-order lines they draw for. An audit (`auditing`) is refused
    // while one of those requisitions is not audited. False after the refusal; throws when a read
    // fails.
    bool lockRequisitions(qint64 returnId, bool auditing);
};
