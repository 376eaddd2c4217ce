#pragma once

#include "ListPicker.h"

// The category picker ("pdmcplb"): the product categories of the kinds that 对应科目编号 names
// (every kind when it names none), with "pdmsfmx" = 1 only those without categories below them,
// where products are filed. The choice goes back as the category's id (Value) and name (Text);
// Validate finds a typed code or name among the same categories.
class SelCplb : public ListPicker
{
    Q_OBJECT

public:
    explicit SelCplb(QWidget* parent = nullptr);

    bool Validate(const QString& psSqlString, const QString& psField_Code, const QString& psField_Name,
                  const QString& psText, QString& sReturnField_Code, QString& sReturnField_Name) override;

protected:
    QString listQuery(QVariantMap& values) const override;
    QList<Column> columns() const override;
    void take(const Record& record) override;
    QString textField() const override { return QStringLiteral("类别名称"); }

private:
    QString categoryQuery(QVariantMap& values) const;
};
