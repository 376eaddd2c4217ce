#pragma once

#include <QString>
#include <QVariant>

#include "SqlCondition.h"

class Dialect;

// The criteria of the editor's find and filter dialogs as a condition of the member forms. The
// array has three levels: the kind (1 find, 0 filter), the criteria, and per criterion the value
// (0) and the field-and-operator text (1), such as "会员卡号=" or "cdigest like". Criteria
// without a value are left out; a field that is no plain column name or an operator that is not
// known refuses the whole array, and every value stays a bound placeholder.
namespace EditorCriteria {

enum Kind { FilterKind = 0, FindKind = 1 };

// Null or empty data gives an empty, valid condition. Placeholders are named `prefix` + 1, 2 …
SqlCondition build(const QVariant& pvData, Kind kind, const Dialect& dialect, const QString& prefix);

} // namespace EditorCriteria
