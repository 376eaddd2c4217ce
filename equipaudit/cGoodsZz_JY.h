#pragma once

#include "cGoodsZzPosting.h"

// The posting of a tool lending document: each line into 借用数 of the employee's holding.
class cGoodsZz_JY : public cGoodsZzPosting
{
    Q_OBJECT

public:
    explicit cGoodsZz_JY(QObject* parent = nullptr);
};
