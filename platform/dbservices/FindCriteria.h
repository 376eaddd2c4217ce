#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "FilterCriterion.h"
#include "SqlCondition.h"

class Dialect;

// What the editor's find and filter dialogs hand to a form's Find and Filter, and the one reader
// of it that every form shares. Both kinds travel together, so that a form that is asked to find
// also learns the filter in force, and the other way round:
//
//   QVariantList                      kind: 0 the filter, 1 the find
//     QVariantList                    the criteria of that kind, 0 … n
//       QVariantList { value, text }  the value and the field-and-operator text ("车牌号 like")
//
// The field-and-operator text is a plain column name followed by like, =, <>, !=, >, >=, < or <=
// (FilterCriterion::fromFieldOperator); anything else refuses the whole array, so that no text
// from the array but a checked column name ever becomes part of a statement. Values are never
// read as SQL: build the condition with SqlCondition, which binds them. A criterion without a
// value (Null or empty text) is left out, whatever its field text.
class FindCriteria
{
public:
    enum Kind { FilterKind = 0, FindKind = 1 };

    // The criteria of one kind that hold a value, in their order. Null, Empty and an array
    // without that kind give none and true; false with the reason when a criterion is refused
    // (*out is then left empty).
    static bool read(const QVariant& data, Kind kind, QList<FilterCriterion>* out, QString* error = nullptr);

    // The condition of one kind with placeholders named `prefix` + 1, 2 … An empty, valid
    // condition when the array holds nothing of that kind; `error` set when it was refused.
    static SqlCondition condition(const QVariant& data, Kind kind, const Dialect& dialect, const QString& prefix);

    // The field-and-operator text of a criterion: "车牌号 like", "金额>=" …
    static QString fieldOperatorText(const FilterCriterion& criterion);

    // Building the array: the editor keeps the last criteria of both kinds here.
    QList<FilterCriterion> criteria(Kind kind) const { return m_criteria[kind]; }
    void setCriteria(Kind kind, const QList<FilterCriterion>& criteria);
    bool isEmpty(Kind kind) const { return m_criteria[kind].isEmpty(); }
    void clear();
    // Both kinds in the shape above; criteria without a value are left out.
    QVariant toVariant() const;

private:
    QList<FilterCriterion> m_criteria[2];
};
