#pragma once

#include "CodeNamePicker.h"

// The department picker ("pdmbm"): departments and warehouses, which share one table, in the
// order of their ids; a choice gives the department's id and name, and Validate resolves a typed
// name. The caller's "pdmbmzzlx" narrows the list and the look-up to one kind: 1 departments, 2
// warehouses, any other value (or none) both. "pdmbmsfmx" asks for rows without sub-rows, which
// the flat table has none of.
class SelBm : public CodeNamePicker
{
    Q_OBJECT

public:
    explicit SelBm(QWidget* parent = nullptr);

    // Titled "仓库" while the caller asks for warehouses, else "部门".
    bool Refresh() override;

protected:
    QString narrowing(QVariantMap& values) const override;
    QString importedList() const override;
    // The name column is headed 仓库名称 while the caller asks for warehouses.
    QList<Column> columns() const override;

private:
    int kindAsked() const;
};
