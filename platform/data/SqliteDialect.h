/*
 * Builds the SQL fragments that differ between backends, in SQLite's form. The methods keep no
 * state and run nothing: they paste the expressions they are given into a text, so values belong
 * in placeholders.
 */
#pragma once

#include "Dialect.h"

// The file database. Dates are ISO text "yyyy-MM-dd HH:mm:ss", so SQLite's own date functions
// produce and read them; no extra SQL function is needed.
class SqliteDialect : public Dialect
{
public:
    QString name() const override;
    QString limit(int n) const override;
    QString rare(const QString& condition) const override;
    QString dateLiteral(const QDateTime& value) const override;
    QString addDays(const QString& dateExpr, const QString& daysExpr) const override;
    QString serverNow() const override;
    // The placeholder is repeated in the result, so it must be a named one; `len` must be the
    // prefix's length in characters, 2 for "AB", or the SUBSTR comparison fails.
    QString startsWith(const QString& expr, const QString& placeholder, int len) const override;
    QString dateOnly(const QString& expr) const override;
    QString dayColumn(const QString& column) const override;
    QVariant dayValue(const QDate& day) const override;
    QString year(const QString& dateExpr) const override;
    QString month(const QString& dateExpr) const override;
    QString day(const QString& dateExpr) const override;
    // Both ends are cut to their day first, so 23:00 to 01:00 the next day counts as 1.
    QString daysBetween(const QString& fromExpr, const QString& toExpr) const override;
    QString dateText(const QString& dateExpr) const override;
    QString toNumeric(const QString& expr) const override;
    QString toTimestamp(const QString& expr) const override;
    QString caseInsensitiveLike() const override;
    QString autoIdColumn() const override;
    QString numericType() const override;
    QString timestampType() const override;
    QString blobType() const override;
    QString columnTypes() const override;
};
