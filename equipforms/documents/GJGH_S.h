#pragma once

#include "ToolDocForm.h"

// "工具归还单": employees give tools back into a warehouse; each line keeps its own warehouse, and
// "选单(&S)" picks lines from an employee's holding. Its audit writes stock-journal rows '12'.
class GJGH_S : public ToolDocForm
{
    Q_OBJECT

public:
    explicit GJGH_S(QWidget* parent = nullptr);

    static const ToolDocKind& toolKind();
};
