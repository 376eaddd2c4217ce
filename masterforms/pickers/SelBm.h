#pragma once

#include "CodeNamePicker.h"

// The department picker ("pdmbm"): departments and warehouses, which share one table, in the
// order of their ids; a choice gives the department's id and name, and Validate resolves a typed
// name. The table keeps no kind of department, so the callers' "pdmbmsfmx" and "pdmbmzzlx"
// narrow nothing.
class SelBm : public CodeNamePicker
{
    Q_OBJECT

public:
    explicit SelBm(QWidget* parent = nullptr);
};
