#pragma once

#include "LlForm.h"

// "配件领用单": parts drawn from a warehouse for the part lines of a repair order (program 500012).
class Ll_S : public LlForm
{
    Q_OBJECT

public:
    explicit Ll_S(QWidget* parent = nullptr) : LlForm(LlFamily::requisition(), parent) {}
};
