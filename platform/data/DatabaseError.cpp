#include "DatabaseError.h"

void DatabaseError::clear()
{
    m_description.clear();
    m_sql.clear();
    m_nativeCode = 0;
    m_nativeText.clear();
    m_detail.clear();
    m_kind = Kind::Driver;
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
    m_kind = Kind::Driver;
}

void DatabaseError::setOwnWords(Kind kind, const QString& text, const QString& detail, const QString& sql,
                                const QString& nativeText)
{
    set(text, sql, nativeText);
    m_detail = detail;
    m_kind = kind;
}

void DatabaseError::addNote(const QString& note)
{
    if (m_kind == Kind::Driver)
        m_description += note;
    else
        m_detail += note;
}

// The clerk can do nothing with the driver's "database is locked" but wait and save again.
QString DatabaseError::busyText()
{
    return QStringLiteral("其他用户正在保存数据，数据库暂时不能写入：本次的修改没有保存，请稍后再试。");
}

void DatabaseError::setBusy(const QString& detail, const QString& sql, const QString& nativeText)
{
    setOwnWords(Kind::Busy, busyText(), detail, sql, nativeText);
}

// Nothing of the work is left half-written: the server rolled all of it back, and the same work
// done again normally goes through.
QString DatabaseError::conflictText()
{
    return QStringLiteral("其他用户同时在修改相同的数据，数据库撤销了本次操作：本次的修改没有保存，可以重新操作。");
}

void DatabaseError::setConflict(const QString& detail, const QString& sql, const QString& nativeText)
{
    setOwnWords(Kind::Conflict, conflictText(), detail, sql, nativeText);
}

// The work is rolled back whole; the same work goes through once room is made on the disk of the
// file database or of the server, which the clerk or whoever keeps the computers can do.
QString DatabaseError::diskFullText()
{
    return QStringLiteral("数据库所在的磁盘空间已满，数据不能写入：本次的修改没有保存，请腾出磁盘空间后再试。");
}

void DatabaseError::setDiskFull(const QString& detail, const QString& sql, const QString& nativeText)
{
    setOwnWords(Kind::DiskFull, diskFullText(), detail, sql, nativeText);
}
