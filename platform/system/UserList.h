#pragma once

#include <QList>
#include <QString>

// One user as the user list shows it.
struct UserInfo
{
    int UserID = 0;
    QString UserName;
    QString FullName;
};

// The users of the account set, in list order. Item counts from 1.
class UserList
{
public:
    UserList() = default;
    explicit UserList(const QList<UserInfo>& users) : m_users(users) {}

    int Count() const { return int(m_users.size()); }
    // The user at that position (1 … Count); an empty UserInfo outside that range.
    UserInfo Item(int index) const
    {
        return index >= 1 && index <= m_users.size() ? m_users.at(index - 1) : UserInfo{};
    }

private:
    QList<UserInfo> m_users;
};
