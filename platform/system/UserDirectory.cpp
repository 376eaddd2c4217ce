/*
 * Reads the active users in a single query and copies them into a UserList, so the result does not
 * depend on the recordset afterwards.
 */
#include "UserDirectory.h"

#include "Database.h"

UserList UserDirectory::Users() const
{
    // Cleared on every call, so lastError() speaks only of the latest read.
    m_error.clear();
    if (!m_db) {
        m_error = QStringLiteral("用户列表没有数据库连接");
        return {};
    }
    ::Recordset rs = m_db->Command(QStringLiteral("SELECT id, username, fullname FROM su_user WHERE inactive = 0"
                                                  " ORDER BY userorder, username"))
                         .Recordset();
    if (!rs.isValid()) {
        m_error = m_db->Errors().Description();
        return {};
    }
    QList<UserInfo> users;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        users.append(UserInfo{rs.Fields(0).toInt(), rs.Fields(1).toString(), rs.Fields(2).toString()});
    return UserList(users);
}
