/*
 * Fills the record from the xt_objects row with the given ProgID, giving a missing connection, a
 * failed query and an absent row each its own error text.
 */
#include "ProgramRecord.h"

#include "Database.h"

// Starts from a blank record that keeps only the connection, so a failed load leaves nothing of an
// earlier program behind.
bool ProgramRecord::Load(int progId)
{
    *this = ProgramRecord(m_db);
    if (!m_db) {
        m_error = QStringLiteral("程序记录没有数据库连接");
        return false;
    }
    ::Recordset rs = m_db->Command(QStringLiteral("SELECT ProgID, ProgType, progName, systemcode, progCommandLine,"
                                                  " progClsID FROM xt_objects WHERE ProgID = :prog"))
                         .bind(QStringLiteral(":prog"), progId)
                         .Recordset();
    // A failed query gives the database's words; an empty result is tested separately below.
    if (!rs.isValid()) {
        m_error = m_db->Errors().Description();
        return false;
    }
    if (rs.Eof()) {
        m_error = QStringLiteral("程序[%1]不存在").arg(progId);
        return false;
    }
    m_progId = rs.Fields(QStringLiteral("ProgID")).toInt();
    m_progType = rs.Fields(QStringLiteral("ProgType")).toInt();
    m_progName = rs.Fields(QStringLiteral("progName")).toString();
    m_systemCode = rs.Fields(QStringLiteral("systemcode")).toString().trimmed();
    m_commandLine = rs.Fields(QStringLiteral("progCommandLine")).toString();
    m_className = rs.Fields(QStringLiteral("progClsID")).toString().trimmed();
    return true;
}
