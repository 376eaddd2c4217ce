#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "FilterCriterion.h"

class Dialect;
class SqlCommand;

// A WHERE fragment built from what the user asked for: the column names and operators are
// checked and written into the text, every value stays out of it as a named placeholder whose
// value travels in `values` (keys without the colon). A "contains" criterion becomes a
// case-insensitive LIKE of the escaped text, so that % and _ typed by the user match themselves;
// a text no backend can search for as typed (SearchFilter::containsPattern) refuses the criteria.
// Text compared for equality ignores letter case too, and a date given without a time of day
// stands for that whole day, whatever time a stored value carries (the file database keeps
// some dates without one).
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

    // "lower(expr) = lower(:name)": a typed text against a stored one, letter case aside.
    static QString sameText(const Dialect& dialect, const QString& expr, const QString& placeholder);
    // "(… OR …)": the typed text equal, letter case aside, to the text of any of the columns.
    static QString sameTextInAny(const Dialect& dialect, const QStringList& columns, const QString& placeholder);
    // A date column as a value that compares with a bound date or date and time on both
    // backends, also where the file database holds the date alone ("2024-06-19").
    static QString dateValue(const Dialect& dialect, const QString& column);
    // A date column compared with whole days, and a day to compare it with ("column >= day" holds
    // from the day's first moment, "column < day" before it), as the backend's dialect compares
    // them (Dialect::dayColumn, Dialect::dayValue).
    static QString dayColumn(const Dialect& dialect, const QString& column);
    static QVariant dayBound(const Dialect& dialect, const QDate& day);
};
