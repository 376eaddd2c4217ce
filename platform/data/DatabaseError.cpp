#include "DatabaseError.h"

void DatabaseError::clear()
{
    m_description.clear();
    m_sql.clear();
    m_nativeCode = 0;
    m_nativeText.clear();
    m_detail.clear();
    m_busy = false;
}

void DatabaseError::set(const QString& description, const QString& sql, const QString& nativeText)
{
    m_description = description;
    m_sql = sql;
    m_nativeText = nativeText;
    bool ok = false;
    const int code = nativeText.toInt(&ok);
    m_nativeCode = ok ? code : 0;
    m_detail.clear();
    m_busy = false;
}

// The clerk can do nothing with the driver's "database is locked" but wait and save again.
QString DatabaseError::busyText()
{
    return QStringLiteral("其他用户正在保存数据，数据库暂时不能写入：本次的修改没有保存，请稍后再试。");
}

void DatabaseError::setBusy(const QString& detail, const QString& sql, const QString& nativeText)
{
    set(busyText(), sql, nativeText);
    m_detail = detail;
    m_busy = true;
}

// Nothing of the work is left half-written: the server rolled all of it back, and the same work
// done again normally goes through.
QString DatabaseError::conflictText()
{
    return QStringLiteral("其他用户同时在修改相同的数据，数据库撤销了本次操作：本次的修改没有保存，可以重新操作。");
}

void DatabaseError::setConflict(const QString& detail, const QString& sql, const QString& nativeText)
{
    set(conflictText(), sql, nativeText);
    m_detail = detail;
}
