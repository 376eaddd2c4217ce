#pragma once

#include "ListPicker.h"

// The dictionary picker ("sel_sjzd"): the entries of one kind of the dictionary (parameter "Lx":
// 车名, 车型, 颜色, 车辆类型 …) by their codes. The choice goes back as the entry's id (Value) and
// its name (Text); Validate resolves a typed name or code of the kind the same way, and gives "0"
// for text the dictionary does not know, which the callers keep as typed.
class SelSjzd : public ListPicker
{
    Q_OBJECT

public:
    explicit SelSjzd(QWidget* parent = nullptr);

    bool Refresh() override;
    bool Validate(const QString& psSqlString, const QString& psField_Code, const QString& psField_Name,
                  const QString& psText, QString& sReturnField_Code, QString& sReturnField_Name) override;

protected:
    QString listQuery(QVariantMap& values) const override;
    QList<Column> columns() const override;
    void take(const Record& record) override;
    QString textField() const override { return QStringLiteral("名称"); }
    // The kind asked for is the list.
    QString importedList() const override { return parameterText(QStringLiteral("Lx")); }
};
