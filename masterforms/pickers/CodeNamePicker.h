#pragma once

#include "ListPicker.h"

// A picker over one small table of named records: the list shows the code (where the table has
// one) and the name, a choice gives the record's id (Value) and name (Text), and Validate
// resolves a typed name or code. The table and its fields are written in the code of each picker.
class CodeNamePicker : public ListPicker
{
    Q_OBJECT

public:
    struct Table
    {
        QString table;
        QString idField;
        QString codeField;  // empty: the records have no code
        QString nameField;
        QString codeCaption;
    };

    bool Validate(const QString& psSqlString, const QString& psField_Code, const QString& psField_Name,
                  const QString& psText, QString& sReturnField_Code, QString& sReturnField_Name) override;

protected:
    CodeNamePicker(const QString& name, const QString& title, const Table& table, QWidget* parent);

    QString listQuery(QVariantMap& values) const override;
    QList<Column> columns() const override;
    void take(const Record& record) override;
    QString textField() const override { return m_table.nameField; }
    // What the caller's parameters narrow the records to, as a condition on the table's fields
    // with its values bound into `values`; empty: every record.
    virtual QString narrowing(QVariantMap& values) const;

private:
    QString records() const;
    QString order() const;

    Table m_table;
};
