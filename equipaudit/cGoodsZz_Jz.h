#pragma once

#include "AuditorBase.h"

// At a period close: the employee tool ledger's rows of the period being closed that still hold
// tools are copied into the next period as its opening rows, their 上月 columns filled from the
// closing ones, after the next period's earlier copies are removed.
// The copies keep their batch, so that postings in the new period find them by their key, and
// take their ids from the id counter like every other ledger row.
class cGoodsZz_Jz : public AuditorBase
{
    Q_OBJECT

public:
    explicit cGoodsZz_Jz(QObject* parent = nullptr);

    Q_INVOKABLE bool CarryForward(int lOldKj, int lNewKj);

protected:
    bool runCheck(int plProgID, int plID, int pemCheckAction) override;
};
