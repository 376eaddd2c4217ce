#pragma once

#include "ListPicker.h"

// The document-nature picker ("pdmdjxz"): the natures a document program offers, kept as its
// xt_billattribute rows of attribute '单据性质' (code, caption), for the program of the parameter
// "ProgID" (the asking program when it is not given). A choice gives the nature's code (Value)
// and caption (Text). Validate resolves a typed caption or code; text it does not know gives two
// empty texts, and the forms then keep what was typed.
class SelDjxz : public ListPicker
{
    Q_OBJECT

public:
    explicit SelDjxz(QWidget* parent = nullptr);

    bool Validate(const QString& psSqlString, const QString& psField_Code, const QString& psField_Name,
                  const QString& psText, QString& sReturnField_Code, QString& sReturnField_Name) override;

protected:
    QString listQuery(QVariantMap& values) const override;
    QList<Column> columns() const override;
    void take(const Record& record) override;
    QString textField() const override { return QStringLiteral("caption"); }
    QString importedList() const override { return QStringLiteral("单据性质"); }

private:
    // The program's natures, the values to bind put into values.
    QString natures(QVariantMap& values) const;
};
