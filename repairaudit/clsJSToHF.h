#pragma once

#include "FollowUpAuditor.h"

// "结算写入回访单": carries the audit of a settlement that asks for a follow-up (是否回访) into the
// follow-up plan. The audit asks the clerk for the visit in frmHF and inserts the settlement's
// first visit, not yet visited; a settlement that has its visit already is left alone. Cancelling
// the audit removes the settlement's visits while none of them has been visited or refused.
class clsJSToHF : public FollowUpAuditor
{
    Q_OBJECT

public:
    explicit clsJSToHF(QObject* parent = nullptr);

    // pID: the settlement's 单据ID; plProgID is not used; pemCheckAction 0 plans, any other value removes.
    Q_INVOKABLE bool FHDj(qint64 pID, int plProgID, int pemCheckAction);

protected:
    bool runCheck(int plProgID, int plID, int pemCheckAction) override;

private:
    bool plan(qint64 settlementId);
    bool removePlan(qint64 settlementId);
};
