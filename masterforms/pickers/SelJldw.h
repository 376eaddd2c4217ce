#pragma once

#include "CodeNamePicker.h"

// The unit picker ("pdmjldw"): the units of measure by their codes; a choice gives the unit's id
// and name, and Validate resolves a typed name or code.
class SelJldw : public CodeNamePicker
{
    Q_OBJECT

public:
    explicit SelJldw(QWidget* parent = nullptr);

protected:
    QString importedList() const override { return QStringLiteral("计量单位"); }
};
