#pragma once

#include <QString>
#include <QVariant>

#include "FindCriteria.h"
#include "SqlCondition.h"

class Dialect;

// The criteria of the editor's find and filter dialogs as a condition of the member forms, read
// by the shared FindCriteria: criteria without a value are left out, a field that is no plain
// column name or an operator that is not known refuses the whole kind, and every value stays a
// bound placeholder.
namespace EditorCriteria {

enum Kind { FilterKind = FindCriteria::FilterKind, FindKind = FindCriteria::FindKind };

// Null or empty data gives an empty, valid condition. Placeholders are named `prefix` + 1, 2 …
SqlCondition build(const QVariant& pvData, Kind kind, const Dialect& dialect, const QString& prefix);

} // namespace EditorCriteria
