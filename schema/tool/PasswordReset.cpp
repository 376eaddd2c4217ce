#include "PasswordReset.h"

#include "Database.h"
#include "PasswordHash.h"
#include "Recordset.h"
#include "TransactionGuard.h"
#include "UserAccounts.h"

PasswordReset::PasswordReset(Database& db, const QString& code, const QString& userName)
    : m_db(db), m_code(code), m_userName(userName)
{
}

QString PasswordReset::refusedText(const QString& code, const QString& userName)
{
    return QStringLiteral("帐套[%1]用户[%2]的密码没有改").arg(code, userName);
}

bool PasswordReset::run(const Ask& ask)
{
    if (!found())
        return false;
    QString password;
    if (!ask(&password, &m_error))
        return false;
    // Hashed before the row is locked: the slow hash holds up nobody else's change of it.
    return store(PasswordHash::make(password));
}

Recordset PasswordReset::user(const QString& lock)
{
    return m_db.Command(QStringLiteral("SELECT id FROM su_user WHERE username = :name") + lock)
        .bind(QStringLiteral(":name"), m_userName)
        .Recordset();
}

bool PasswordReset::fail(const QString& error)
{
    m_error = error;
    // Taken before the transaction rolls back, which clears the database's errors.
    m_trouble = m_db.Errors();
    return false;
}

bool PasswordReset::failMissing()
{
    return fail(QStringLiteral("帐套[%1]中没有用户[%2]，密码没有改").arg(m_code, m_userName));
}

bool PasswordReset::found()
{
    ::Recordset rs = user(QString());
    if (!rs.isValid())
        return fail(refusedText(m_code, m_userName));
    if (rs.Eof())
        return failMissing();
    return true;
}

bool PasswordReset::store(const QString& storedHash)
{
    TransactionGuard transaction(m_db);
    if (!transaction.active())
        return fail(refusedText(m_code, m_userName));
    // 修改密码 on a workstation may write the same row at the same moment: the row is locked on
    // the server (for the session's bounded lock wait); the file database's write lock, taken when
    // the transaction began, already keeps every other writer out.
    ::Recordset rs = user(m_db.dialect().forUpdate());
    if (!rs.isValid())
        return fail(refusedText(m_code, m_userName));
    if (rs.Eof())
        return failMissing();
    if (!UserAccounts::setPasswordHash(m_db, rs.Fields(0).toInt(), storedHash) || !transaction.commit())
        return fail(refusedText(m_code, m_userName));
    return true;
}
