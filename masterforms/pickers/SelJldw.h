#pragma once

#include "ListPicker.h"

// The unit picker ("pdmjldw"): the units of measure by their codes. A choice gives the unit's id
// (Value) and name (Text); Validate resolves a typed name or code the same way.
class SelJldw : public ListPicker
{
    Q_OBJECT

public:
    explicit SelJldw(QWidget* parent = nullptr);

    bool Validate(const QString& psSqlString, const QString& psField_Code, const QString& psField_Name,
                  const QString& psText, QString& sReturnField_Code, QString& sReturnField_Name) override;

protected:
    QString listQuery(QVariantMap& values) const override;
    QList<Column> columns() const override;
    void take(const Record& record) override;
    QString textField() const override { return QStringLiteral("计量单位"); }
};
