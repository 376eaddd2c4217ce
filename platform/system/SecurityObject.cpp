/*
 * Checks a user against su_user and keeps the outcome in m_userId and m_loggedIn, on which the
 * password checks, the password change and the sign-in time depend. The order is setUserName,
 * Login, then AfterLogin. The stored hash is read again for each check, so a password changed
 * elsewhere counts at once.
 */
#include "SecurityObject.h"

#include "Database.h"
#include "ErrorInfo.h"
#include "PasswordHash.h"
#include "UserAccounts.h"

namespace {

// Checked instead when the user name is unknown, so that both refusals take the same time.
const QString& decoyHash()
{
    // Made on the first call and kept for the rest of the run.
    static const QString hash = PasswordHash::make(QStringLiteral("decoy"));
    return hash;
}

} // namespace

SecurityObject::SecurityObject(Database* db, QObject* parent)
    : QObject(parent), m_db(db), m_error(new ErrorInfo(this))
{
}

void SecurityObject::setUserName(const QString& name)
{
    // The comparison is exact, so a name that differs only in case ends the sign-in too.
    if (m_loggedIn && name != m_userName)
        signOut();
    m_userName = name;
}

void SecurityObject::signOut()
{
    // The user name stays, so Login can be called again without setting it.
    m_loggedIn = false;
    m_userId = 0;
}

// Empty both when the read fails and when the user's row is gone. inactive is written only when a
// row is found, so the caller must give it a value beforehand.
QString SecurityObject::storedHash(int userId, bool* inactive)
{
    ::Recordset rs = m_db->Command(QStringLiteral("SELECT passwordhash, inactive FROM su_user WHERE id = :id"))
                         .bind(QStringLiteral(":id"), userId)
                         .Recordset();
    if (!rs.isValid() || rs.Eof())
        return QString();
    if (inactive)
        *inactive = rs.Fields(1).toInt() != 0;
    return rs.Fields(0).toString();
}

bool SecurityObject::Login(const QString& password)
{
    m_error->Clear();
    // An earlier sign-in is dropped first, so each refusal below leaves nobody signed in.
    signOut();
    if (!m_db) {
        m_error->set(QStringLiteral("没有数据库连接，不能登录"));
        return false;
    }
    ::Recordset rs = m_db->Command(QStringLiteral("SELECT id, passwordhash, inactive FROM su_user WHERE username = :name"))
                         .bind(QStringLiteral(":name"), m_userName)
                         .Recordset();
    if (!rs.isValid()) {
        m_error->set(m_db->Errors().Description());
        return false;
    }
    if (rs.Eof()) {
        PasswordHash::verify(password, decoyHash());
        return false;
    }
    // Comes before the inactive test, so only someone who knows the password learns that the user
    // has been switched off.
    if (!PasswordHash::verify(password, rs.Fields(1).toString()))
        return false;
    if (rs.Fields(2).toInt() != 0) {
        m_error->set(QStringLiteral("用户[%1]已被停用，不能登录").arg(m_userName));
        return false;
    }
    m_userId = rs.Fields(0).toInt();
    m_loggedIn = true;
    return true;
}

QString SecurityObject::Password(const QString& key) const
{
    Q_UNUSED(key)
    return QString();
}

bool SecurityObject::HasPassword()
{
    if (!m_loggedIn || !m_db)
        return false;
    return !PasswordHash::verify(QString(), storedHash(m_userId, nullptr));
}

bool SecurityObject::VerifyPassword(const QString& password)
{
    if (!m_loggedIn || !m_db)
        return false;
    return PasswordHash::verify(password, storedHash(m_userId, nullptr));
}

bool SecurityObject::ChangePassword(const QString& oldPassword, const QString& newPassword)
{
    // LoginValid has already put the reason for a refusal in m_error, and its success means that
    // m_db can be dereferenced below.
    if (!LoginValid())
        return false;
    if (!PasswordHash::verify(oldPassword, storedHash(m_userId, nullptr))) {
        m_error->set(QStringLiteral("旧密码不正确，密码没有修改"));
        return false;
    }
    QString error;
    if (!UserAccounts::setPassword(*m_db, m_userId, newPassword, &error)) {
        m_error->set(error);
        return false;
    }
    return true;
}

bool SecurityObject::LoginValid()
{
    m_error->Clear();
    if (!m_loggedIn || !m_db) {
        m_error->set(QStringLiteral("用户尚未登录"));
        return false;
    }
    bool inactive = false;
    // An empty hash alone does not tell a failed read from a deleted user; the database's error
    // text, when there is one, decides which message is shown.
    if (storedHash(m_userId, &inactive).isEmpty()) {
        const QString dbError = m_db->Errors().Description();
        m_error->set(dbError.isEmpty() ? QStringLiteral("用户[%1]已不存在").arg(m_userName) : dbError);
        return false;
    }
    if (inactive) {
        m_error->set(QStringLiteral("用户[%1]已被停用").arg(m_userName));
        return false;
    }
    return true;
}

bool SecurityObject::AfterLogin()
{
    if (!m_loggedIn || !m_db)
        return false;
    // The server's clock is an SQL expression, so it goes into the statement text; a bound value
    // would be taken as data.
    const qint64 changed = m_db->Command(QStringLiteral("UPDATE su_user SET lastlogin = %1 WHERE id = :id")
                                             .arg(m_db->dialect().serverNow()))
                               .bind(QStringLiteral(":id"), m_userId)
                               .Execute();
    // Only a negative count is a failure; an update that changes no row still returns true.
    if (changed < 0) {
        m_error->set(m_db->Errors().Description());
        return false;
    }
    return true;
}

void SecurityObject::Logout()
{
    signOut();
}

#include "moc_SecurityObject.cpp"
