#pragma once

#include "ToolDocForm.h"

// "员工工具初始化": each line gives an employee's tool a new opening quantity (现期初数) beside the
// ledger's (原期初数); the difference is posted as 调整数. No warehouse, no prices.
class Init_S : public ToolDocForm
{
    Q_OBJECT

public:
    explicit Init_S(QWidget* parent = nullptr);

    static const ToolDocKind& toolKind();
};
