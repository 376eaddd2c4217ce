#pragma once

#include "CodeNamePicker.h"

// The member level picker ("gy_hyjb"): the levels of PDMHyjb in the order of their codes; a choice
// gives the level's id and name, and Validate resolves a typed code or name.
class SelHyjb : public CodeNamePicker
{
    Q_OBJECT

public:
    explicit SelHyjb(QWidget* parent = nullptr);
};
