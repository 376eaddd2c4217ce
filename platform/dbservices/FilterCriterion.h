#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// One condition of a find or filter: a field, a comparison and the value the user typed.
// `field` is a column name for a database condition; `fieldIndex` the position of the field in
// the list the filter dialog was given (-1 when the criterion did not come from the dialog).
struct FilterCriterion
{
    enum Operator { Contains, Equal, NotEqual, Greater, GreaterOrEqual, Less, LessOrEqual };

    QString field;
    int fieldIndex = -1;
    Operator op = Contains;
    QVariant value;

    // Null and the empty text: the criterion is left out.
    bool hasValue() const;

    // Reads the field-and-operator text of the editor's find and filter dialogs ("车牌号=",
    // "公司名称 like", "送修日期>="). Only a plain column name ("name" or "table.name") followed by
    // one of like, =, <>, !=, >, >=, <, <= is taken; anything else is refused with the reason,
    // so that no other text can reach a statement.
    static bool fromFieldOperator(const QVariant& value, const QString& fieldAndOperator, FilterCriterion* out,
                                  QString* error = nullptr);
    static bool isPlainColumnName(const QString& name);

    // The words the filter dialog shows, in Operator order.
    static QStringList operatorCaptions();
    // The SQL operator; Contains gives "LIKE" (the caller asks its dialect for the form to use).
    static QString sqlOperator(Operator op);

    // A grid cell's text against this criterion: numbers compare as numbers and dates as dates
    // when both sides read as such, other texts without regard to case.
    bool matches(const QString& cellText) const;
};
