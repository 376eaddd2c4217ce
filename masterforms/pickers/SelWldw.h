#pragma once

#include "ListPicker.h"

class clsWldw;

// The partner picker ("pdmwldw"): the active partners filed under contact types without
// sub-types, of the kinds that "属性" lists (comma-separated numbers: 1 suppliers, 2 customers,
// 4 outside shops, 0 others), within the partners the user's staff rights let him see. The choice
// goes back as the partner's id (Value), its name (Text) and a clsWldw record of the partner
// without a vehicle; Validate resolves a typed name or code the same way.
class SelWldw : public ListPicker
{
    Q_OBJECT

public:
    explicit SelWldw(QWidget* parent = nullptr);

    QObject* Objects() override;
    bool Validate(const QString& psSqlString, const QString& psField_Code, const QString& psField_Name,
                  const QString& psText, QString& sReturnField_Code, QString& sReturnField_Name) override;

protected:
    QString listQuery(QVariantMap& values) const override;
    QList<Column> columns() const override;
    void take(const Record& record) override;
    QString textField() const override { return QStringLiteral("公司名称"); }

private:
    QString partnerQuery(QVariantMap& values) const;

    clsWldw* m_record = nullptr;
};
