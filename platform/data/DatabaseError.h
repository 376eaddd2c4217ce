#pragma once

#include <QString>

// The last failure of a Database. Every successful statement clears it, so callers test
// Description().isEmpty() after each step of their work.
class DatabaseError
{
public:
    QString Description() const { return m_description; }
    QString sql() const { return m_sql; }
    int nativeCode() const { return m_nativeCode; }
    QString nativeText() const { return m_nativeText; }  // the driver's code as text (PostgreSQL: the SQLSTATE)
    bool isEmpty() const { return m_description.isEmpty(); }

    void clear();
    void set(const QString& description, const QString& sql = QString(), const QString& nativeText = QString());

private:
    QString m_description;
    QString m_sql;
    int m_nativeCode = 0;
    QString m_nativeText;
};
