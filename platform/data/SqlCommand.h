#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVector>

#include "Recordset.h"

class Database;

// One statement of a Database. Values are bound by name (":name", which may stand in several
// places) or by position ("?"), not both in one statement; the statement runs when Execute, Scalar,
// Recordset or ExecuteInsert is called, and may run again.
class SqlCommand
{
public:
    SqlCommand(Database* db, const QString& sql, int kind);

    SqlCommand& bind(const QString& name, const QVariant& value);
    // An amount, as each backend keeps it exactly (see Money).
    SqlCommand& bind(const QString& name, const Money& value);
    SqlCommand& addValue(const QVariant& value);
    // Room for `count` values by position, for a caller that adds many.
    SqlCommand& reserveValues(qsizetype count)
    {
        m_positional.reserve(count);
        return *this;
    }
    bool bindFile(const QString& name, const QString& path);  // false (and an error) when the file can't be read

    qint64 Execute();                // rows affected; -1 on failure
    QVariant Scalar();               // first column of the first row; null when none or on failure
    ::Recordset Recordset();         // invalid Recordset on failure
    ::Recordset Recordset(const QVariant& parameterText);
    QVariant ExecuteInsert(const QString& idColumn);  // INSERT … RETURNING idColumn; null on failure

    QString sql() const { return m_sql; }
    int kind() const { return m_kind; }

private:
    friend class Database;
    // The text to run: the statement itself, or the call of a stored procedure with one "?" per
    // positional value. Empty with *error set when it can't run on this backend.
    QString statementText(QString* error) const;

    QPointer<Database> m_db;
    QString m_sql;
    int m_kind = 1;
    QVector<QPair<QString, QVariant>> m_named;
    QVector<QVariant> m_positional;
};
