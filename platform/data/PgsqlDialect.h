/*
 * Words the program's SQL for PostgreSQL: the methods only build text, keep no state and run
 * nothing. Expressions and table names go into that text as given, so callers must pass SQL, not
 * raw values.
 */
#pragma once

#include "Dialect.h"

// The PostgreSQL server. Timestamps are "timestamp without time zone" in the shop's local time.
class PgsqlDialect : public Dialect
{
public:
    QString name() const override;
    // Starts with a blank, as the row-lock clauses do, so it can be appended directly to a
    // statement.
    QString limit(int n) const override;
    QString forUpdate() const override;
    QString forKeyShare() const override;
    QString forNoKeyUpdate() const override;
    // Empty for no tables, so there may be no statement to run.
    QString lockTablesAgainstWrites(const QStringList& tables) const override;
    QString lockWork(const QString& keyPlaceholder) const override;
    QString tableLocksOfOthers(const QStringList& tables) const override;
    QString limitLockWait(int milliseconds) const override;
    QString unlimitLockWait() const override;
    // The first two result columns are the old settings, to be bound in that order to
    // planAsBefore's two placeholders.
    QString searchIndexes() const override;
    QString planAsBefore() const override;
    QString amongSelected(const QString& expr, const QString& select) const override;
    QString dateLiteral(const QDateTime& value) const override;
    QString addDays(const QString& dateExpr, const QString& daysExpr) const override;
    QString serverNow() const override;
    QString dateOnly(const QString& expr) const override;
    QString year(const QString& dateExpr) const override;
    QString month(const QString& dateExpr) const override;
    QString day(const QString& dateExpr) const override;
    // Times of day are dropped before subtracting: 23:00 to 01:00 the next day is 1; negative when
    // `toExpr` is earlier.
    QString daysBetween(const QString& fromExpr, const QString& toExpr) const override;
    QString dateText(const QString& dateExpr) const override;
    QString toNumeric(const QString& expr) const override;
    QString toTimestamp(const QString& expr) const override;
    QString caseInsensitiveLike() const override;
    QString withoutCharactersLatinUpper(const QString& expr, const QString& removed) const override;
    QString autoIdColumn() const override;
    QString numericType() const override;
    QString timestampType() const override;
    QString blobType() const override;
    QString columnTypes() const override;
};
