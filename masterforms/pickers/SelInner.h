#pragma once

#include "ListPicker.h"

// The general picker ("sel_inner") over a statement the calling form writes: "SQL" lists the
// records (the first field is the text shown and given back, the second, where there is one,
// the value), "Order" the fields they are ordered by, "Valid" the condition that finds typed text,
// with '@' standing for the text, and "FieldName" the caption of the first column. Typed text is
// bound, never written into the statement; a statement that is not one plain select offers nothing.
class SelInner : public ListPicker
{
    Q_OBJECT

public:
    explicit SelInner(QWidget* parent = nullptr);

    bool Refresh() override;
    bool Validate(const QString& psSqlString, const QString& psField_Code, const QString& psField_Name,
                  const QString& psText, QString& sReturnField_Code, QString& sReturnField_Name) override;

protected:
    QString listQuery(QVariantMap& values) const override;
    void take(const Record& record) override;
    // The caller's order need not be on unique keys, and its lists are short.
    bool readsInBlocks() const override { return false; }

private:
    // The caller's records as a derived table, empty when "SQL" is not one plain select.
    QString records() const;
    QString orderBy() const;
};
