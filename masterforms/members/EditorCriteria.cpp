#include "EditorCriteria.h"

#include "FilterCriterion.h"

#include <QVariantList>

namespace EditorCriteria {

SqlCondition build(const QVariant& pvData, Kind kind, const Dialect& dialect, const QString& prefix)
{
    SqlCondition result;
    if (pvData.isNull() || !pvData.isValid())
        return result;
    const QVariantList kinds = pvData.toList();
    if (kind >= kinds.size())
        return result;

    QList<FilterCriterion> criteria;
    for (const QVariant& entry : kinds.at(kind).toList()) {
        const QVariantList pair = entry.toList();
        const QVariant value = pair.value(0);
        if (value.isNull() || value.toString().isEmpty())
            continue;
        FilterCriterion criterion;
        QString error;
        if (!FilterCriterion::fromFieldOperator(value, pair.value(1).toString(), &criterion, &error)) {
            result.error = error;
            return result;
        }
        criteria.append(criterion);
    }
    return SqlCondition::build(criteria, dialect, prefix);
}

} // namespace EditorCriteria
