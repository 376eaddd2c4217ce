#pragma once

#include "ListPicker.h"

// The employee picker ("pdmgy"): the employees in service, by their numbers, narrowed to one
// department when "部门名称" names it. A choice gives the employee's id (Value) and name (Text);
// with "多选" = 1 several employees may be chosen, and Value and Text then hold their ids and
// names joined by ";", in list order. Validate resolves a typed number or name the same way, in
// "多选" each ";"-separated part; a part it does not know gives "0" and an empty name for the
// whole text, so that no employee is dropped from a dispatch unseen. A stopped employee's number
// or name is known but refused, with a note that says so.
class SelGy : public ListPicker
{
    Q_OBJECT

public:
    explicit SelGy(QWidget* parent = nullptr);

    bool Refresh() override;
    bool Validate(const QString& psSqlString, const QString& psField_Code, const QString& psField_Name,
                  const QString& psText, QString& sReturnField_Code, QString& sReturnField_Name) override;

protected:
    QString listQuery(QVariantMap& values) const override;
    QList<Column> columns() const override;
    void take(const Record& record) override;
    void takeAll(const QList<Record>& records) override;
    QString textField() const override { return QStringLiteral("姓名"); }
    QString importedList() const override;
    QString setAsideQuery(QVariantMap& values) const override;

private:
    bool severalAllowed() const;
    // Those in service (or those stopped), of the department when one is named; without an order.
    QString employees(QVariantMap& values, bool stopped = false) const;
    // The employee of a typed number or name, in service or stopped; an empty record when there is none.
    Record employee(const QString& typed, bool stopped = false) const;
};
