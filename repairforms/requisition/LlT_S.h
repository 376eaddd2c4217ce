#pragma once

#include "LlForm.h"

// "配件领用退料单": requisitioned parts given back against the requisition lines they came from; a
// program of its own, which names the requisition's program in its option llprogid.
class LlT_S : public LlForm
{
    Q_OBJECT

public:
    explicit LlT_S(QWidget* parent = nullptr) : LlForm(LlFamily::stockReturn(), parent) {}
};
