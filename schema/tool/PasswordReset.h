#pragma once

#include <QString>

#include <functional>

#include "DatabaseError.h"

class Database;
class Recordset;

// Sets a user's password anew for whoever holds the account set's database, so that a shop whose
// only login's password is forgotten can sign in again: the old password is not asked. The
// password is stored as the sign-in checks it and as 修改密码 stores it.
class PasswordReset
{
public:
    // Gives the new password, or false with the reason in *error.
    using Ask = std::function<bool(QString* password, QString* error)>;

    // The user `userName` of the set `code` whose database `db` is.
    PasswordReset(Database& db, const QString& code, const QString& userName);

    // Looks for the user, asks for the password (only for a user who is there, and before any
    // lock is taken) and stores it; false with the tool's words in error() and the database's
    // trouble, if it met one, in trouble().
    bool run(const Ask& ask);
    // What the tool says when the password of `userName` in set `code` was not set.
    static QString refusedText(const QString& code, const QString& userName);
    QString error() const { return m_error; }
    const DatabaseError& trouble() const { return m_trouble; }

private:
    Recordset user(const QString& lock);
    bool found();
    bool failMissing();
    // Stores `storedHash` (PasswordHash::make) in one transaction that locks the user's row
    // before it reads it.
    bool store(const QString& storedHash);
    bool fail(const QString& error);

    Database& m_db;
    QString m_code;
    QString m_userName;
    QString m_error;
    DatabaseError m_trouble;
};
