#pragma once

#include <QString>

#include "UserList.h"

class Database;

// The users that may sign in (active su_user rows), for the sign-in window's user list.
class UserDirectory
{
public:
    explicit UserDirectory(Database* db = nullptr) : m_db(db) {}

    // Ordered by the users' list order, then name; empty when the read fails (lastError()).
    UserList Users() const;
    QString lastError() const { return m_error; }

private:
    Database* m_db = nullptr;
    mutable QString m_error;
};
