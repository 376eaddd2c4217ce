#pragma once

#include "ToolDocForm.h"

// "工具报损单": tools that employees hold are written off. No warehouse, no stock-journal rows;
// "选单(&S)" picks lines from an employee's holding.
class GJBS_S : public ToolDocForm
{
    Q_OBJECT

public:
    explicit GJBS_S(QWidget* parent = nullptr);

    static const ToolDocKind& toolKind();
};
