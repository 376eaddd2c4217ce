#pragma once

#include "cGoodsZzPosting.h"

// The posting of a tool return document: each line into 归还数, under its own direction and
// summary.
class cGoodsZz_Gh : public cGoodsZzPosting
{
    Q_OBJECT

public:
    explicit cGoodsZz_Gh(QObject* parent = nullptr);
};
