#include "DatabaseError.h"

void DatabaseError::clear()
{
    m_description.clear();
    m_sql.clear();
    m_nativeCode = 0;
    m_nativeText.clear();
}

void DatabaseError::set(const QString& description, const QString& sql, const QString& nativeText)
{
    m_description = description;
    m_sql = sql;
    m_nativeText = nativeText;
    bool ok = false;
    const int code = nativeText.toInt(&ok);
    m_nativeCode = ok ? code : 0;
}
