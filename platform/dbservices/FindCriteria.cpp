/*
 * Turns the criteria kept per kind into a nested QVariant array and back into criteria or an SQL
 * condition. toVariant writes each field text through fieldOperatorText, read parses it again, and
 * condition builds on read, passing a refusal on as the result's error.
 */
#include "FindCriteria.h"

#include <QVariantList>

bool FindCriteria::read(const QVariant& data, Kind kind, QList<FilterCriterion>* out, QString* error)
{
    out->clear();
    if (data.isNull() || !data.isValid())
        return true;
    const QVariantList kinds = data.toList();
    // Collected aside, so a refusal at the third criterion doesn't hand out the first two.
    QList<FilterCriterion> result;
    for (const QVariant& entry : kinds.value(kind).toList()) {
        const QVariantList pair = entry.toList();
        const QVariant value = pair.value(0);
        FilterCriterion criterion;
        criterion.value = value;
        // Tested before the field text is parsed, so a blank row can't refuse the array.
        if (!criterion.hasValue())
            continue;
        if (!FilterCriterion::fromFieldOperator(value, pair.value(1).toString(), &criterion, error))
            return false;
        result.append(criterion);
    }
    *out = result;
    return true;
}

SqlCondition FindCriteria::condition(const QVariant& data, Kind kind, const Dialect& dialect, const QString& prefix)
{
    QList<FilterCriterion> criteria;
    QString error;
    if (!read(data, kind, &criteria, &error)) {
        SqlCondition refused;
        refused.error = error;
        return refused;
    }
    return SqlCondition::build(criteria, dialect, prefix);
}

QString FindCriteria::fieldOperatorText(const FilterCriterion& criterion)
{
    // sqlOperator's "LIKE" has no leading space and would run into the column name.
    if (criterion.op == FilterCriterion::Contains)
        return criterion.field + QStringLiteral(" like");
    return criterion.field + FilterCriterion::sqlOperator(criterion.op);
}

void FindCriteria::setCriteria(Kind kind, const QList<FilterCriterion>& criteria)
{
    m_criteria[kind].clear();
    for (const FilterCriterion& criterion : criteria) {
        if (criterion.hasValue())
            m_criteria[kind].append(criterion);
    }
}

void FindCriteria::clear()
{
    m_criteria[FilterKind].clear();
    m_criteria[FindKind].clear();
}

QVariant FindCriteria::toVariant() const
{
    QVariantList kinds;
    // An empty kind still adds its empty list, which keeps the find at index 1.
    for (const QList<FilterCriterion>& criteria : m_criteria) {
        QVariantList rows;
        // Without the QVariant wrapper, append would splice the pair's elements into rows.
        for (const FilterCriterion& criterion : criteria)
            rows.append(QVariant(QVariantList{criterion.value, fieldOperatorText(criterion)}));
        kinds.append(QVariant(rows));
    }
    return kinds;
}
