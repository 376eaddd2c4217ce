#pragma once

#include <QSet>
#include <QString>

class Database;

// Writes the users and their rights (su_user, su_rights). Passwords are stored only as
// PasswordHash texts. Every call reports a failure through its result and *error.
class UserAccounts
{
public:
    // The new user's id, or 0 when the name is empty or taken, or the write fails.
    static int createUser(Database& db, const QString& userName, const QString& password, bool isAdmin,
                          const QString& fullName = QString(), QString* error = nullptr);
    // The same with the password already in its stored form (PasswordHash::make).
    static int createUserHashed(Database& db, const QString& userName, const QString& storedHash, bool isAdmin,
                                const QString& fullName = QString(), QString* error = nullptr);
    static bool setPassword(Database& db, int userId, const QString& password, QString* error = nullptr);
    static bool setPasswordHash(Database& db, int userId, const QString& storedHash, QString* error = nullptr);
    // Grants the rights on one program (replacing what the user had on it); an empty set
    // removes the program from the user's menus altogether.
    static bool setRights(Database& db, int userId, int progId, const QSet<int>& rights, QString* error = nullptr);
    static QSet<int> rights(Database& db, int userId, int progId);
    // Every right on every program the user has no row for yet.
    static bool grantAllPrograms(Database& db, int userId, QString* error = nullptr);
    // 0 when there is no such user.
    static int userId(Database& db, const QString& userName);
};
