#pragma once

#include "ListPicker.h"

// The batch picker ("pdmpc"): the batches of one product with their stock in one accounting
// period, from the period totals; the caller names the product ("产品ID"), the period ("会计期间")
// and, when it has one, the warehouse ("仓库ID"). A choice gives the batch as Value and Text, and
// Validate finds a typed batch among them.
class SelPc : public ListPicker
{
    Q_OBJECT

public:
    explicit SelPc(QWidget* parent = nullptr);

    bool Validate(const QString& psSqlString, const QString& psField_Code, const QString& psField_Name,
                  const QString& psText, QString& sReturnField_Code, QString& sReturnField_Name) override;

protected:
    QString listQuery(QVariantMap& values) const override;
    QList<Column> columns() const override;
    void take(const Record& record) override;
    QString textField() const override { return QStringLiteral("产品批次"); }

private:
    QString batches(QVariantMap& values, const QString& more) const;
};
