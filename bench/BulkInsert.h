/*
 * Gathers rows as one flat list of values and writes them with a prepared INSERT whenever a full
 * batch is there. Rows left over go out through a shorter statement in finish, so a caller that
 * leaves out that last call loses them. Both paths share one run step, which empties the buffer
 * and keeps the error text.
 */
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

#include <algorithm>
#include <utility>

// Rows added to one table through a prepared multi-row INSERT, many rows to a statement.
class BulkInsert
{
public:
    BulkInsert(const QSqlDatabase& connection, QString table, QStringList columns)
        : m_connection(connection), m_table(std::move(table)), m_columns(std::move(columns)),
          m_full(m_connection)
    {
        // Well under SQLite's 32766 bound values and PostgreSQL's 65535 parameters.
        m_rowsPerStatement = std::max(1, 8000 / int(m_columns.size()));
        // With 6 columns a full statement takes 1333 rows, which is 7998 placeholders.
        m_full.prepare(statement(m_rowsPerStatement));
    }

    bool add(const QVariantList& row)
    {
        // A row must bring one value per column in column order, as the test below counts values,
        // not rows.
        m_values += row;
        if (m_values.size() == qsizetype(m_rowsPerStatement) * m_columns.size())
            return run(m_full);
        return true;
    }

    bool finish()
    {
        if (m_values.isEmpty())
            return true;
        QSqlQuery rest(m_connection);
        rest.prepare(statement(int(m_values.size() / m_columns.size())));
        return run(rest);
    }

    QString error() const { return m_error; }

private:
    QString statement(int rows) const
    {
        const QString one = QLatin1Char('(') + QStringList(m_columns.size(), QStringLiteral("?")).join(QLatin1Char(','))
                            + QLatin1Char(')');
        return QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(m_table, m_columns.join(QLatin1Char(',')))
               + QStringList(rows, one).join(QLatin1Char(','));
    }

    bool run(QSqlQuery& query)
    {
        for (qsizetype i = 0; i < m_values.size(); ++i)
            query.bindValue(int(i), m_values.at(i));
        // Emptied before the outcome is known, so a failed batch is not sent again.
        m_values.clear();
        if (query.exec())
            return true;
        m_error = m_table + QStringLiteral(": ") + query.lastError().text();
        return false;
    }

    // Declared ahead of m_full, which is constructed from it.
    QSqlDatabase m_connection;
    QString m_table;
    QStringList m_columns;
    QSqlQuery m_full;
    int m_rowsPerStatement = 1;
    QVariantList m_values;
    QString m_error;
};
