#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include "FilterCriterion.h"

class Dialect;
class SqlCommand;

// A WHERE fragment built from what the user asked for: the column names and operators are
// checked and written into the text, every value stays out of it as a named placeholder whose
// value travels in `values` (keys without the colon). A "contains" criterion becomes a
// case-insensitive LIKE of the escaped text, so that % and _ typed by the user match themselves.
struct SqlCondition
{
    QString text;        // "a = :f1 AND b ILIKE :f2 ESCAPE '\'"; empty when nothing narrows
    QVariantMap values;  // "f1" → value …
    QString error;       // why the criteria were refused; the text is empty then

    bool isValid() const { return error.isEmpty(); }
    bool isEmpty() const { return text.isEmpty(); }

    // Criteria without a value are left out. Placeholders are named `prefix` followed by 1, 2 …
    static SqlCondition build(const QList<FilterCriterion>& criteria, const Dialect& dialect,
                              const QString& prefix = QStringLiteral("f"));
    // Binds the values to a command made from a statement that holds the text.
    void bindTo(SqlCommand& command) const;
};
