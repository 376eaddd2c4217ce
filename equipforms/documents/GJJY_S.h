#pragma once

#include "ToolDocForm.h"

// "工具借用单": tools leave a warehouse, lent to the employees of a department, one line per employee
// and tool. Its audit writes stock-journal rows '21' and posts into 借用数.
class GJJY_S : public ToolDocForm
{
    Q_OBJECT

public:
    explicit GJJY_S(QWidget* parent = nullptr);

    static const ToolDocKind& toolKind();
};
