#pragma once

#include "cGoodsZzPosting.h"

// The posting of a tool scrap document: each line into 报损数, a row of its own direction and summary.
class cGoodsZz_Bs : public cGoodsZzPosting
{
    Q_OBJECT

public:
    explicit cGoodsZz_Bs(QObject* parent = nullptr);
};
