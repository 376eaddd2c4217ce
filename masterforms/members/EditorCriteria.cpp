/*
 * Passes criteria on to FindCriteria; the cast relies on Kind sharing its values.
 */
#include "EditorCriteria.h"

namespace EditorCriteria {

SqlCondition build(const QVariant& pvData, Kind kind, const Dialect& dialect, const QString& prefix)
{
    return FindCriteria::condition(pvData, FindCriteria::Kind(kind), dialect, prefix);
}

} // namespace EditorCriteria
