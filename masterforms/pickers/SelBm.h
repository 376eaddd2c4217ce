#pragma once

#include "ListPicker.h"

// The department picker ("pdmbm"): departments and warehouses, which share one table. A choice
// gives the department's id (Value) and name (Text); Validate resolves a typed name. The table
// keeps no kind of department, so the callers' "pdmbmsfmx" and "pdmbmzzlx" narrow nothing.
class SelBm : public ListPicker
{
    Q_OBJECT

public:
    explicit SelBm(QWidget* parent = nullptr);

    bool Validate(const QString& psSqlString, const QString& psField_Code, const QString& psField_Name,
                  const QString& psText, QString& sReturnField_Code, QString& sReturnField_Name) override;

protected:
    QString listQuery(QVariantMap& values) const override;
    QList<Column> columns() const override;
    void take(const Record& record) override;
    QString textField() const override { return QStringLiteral("部门名称"); }
};
