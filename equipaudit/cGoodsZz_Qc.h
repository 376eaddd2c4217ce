#pragma once

#include "cGoodsZzPosting.h"

// The posting of the employees' opening balances into 调整数. A line of quantity 0 posts no row;
// its ledger row is still made or recomputed. The department is not written.
class cGoodsZz_Qc : public cGoodsZzPosting
{
    Q_OBJECT

public:
    explicit cGoodsZz_Qc(QObject* parent = nullptr);
};
