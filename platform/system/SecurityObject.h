#pragma once

#include <QObject>
#include <QString>

class Database;
class ErrorInfo;

// Signs a user of the account set in and out and changes the user's password. Passwords are
// checked against their stored hashes only: no member ever hands a password out.
class SecurityObject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString UserName READ UserName WRITE setUserName)
    Q_PROPERTY(bool LoggedIn READ LoggedIn)
    Q_PROPERTY(QString UserID READ UserID)

public:
    // The most characters the sign-in window's password box takes (as Qt counts them, a character
    // outside the basic plane two): a longer password could never be typed there to sign in.
    static constexpr int LongestPassword = 32767;

    explicit SecurityObject(Database* db = nullptr, QObject* parent = nullptr);

    void setDatabase(Database* db) { m_db = db; }

    // The user to sign in. Naming another user than the signed-in one signs that one out.
    QString UserName() const { return m_userName; }
    void setUserName(const QString& name);

    // True when the password is that of the user UserName names and the user is active. A wrong
    // password and an unknown user leave LastError empty alike, so that a refusal does not tell
    // which user names exist.
    Q_INVOKABLE bool Login(const QString& password);
    bool LoggedIn() const { return m_loggedIn; }
    QString UserID() const { return m_loggedIn ? QString::number(m_userId) : QString(); }
    int userId() const { return m_loggedIn ? m_userId : 0; }
    ErrorInfo* LastError() const { return m_error; }

    // Always empty: a password is never handed out (see VerifyPassword and HasPassword).
    Q_INVOKABLE QString Password(const QString& key = QString()) const;
    // Whether the signed-in user has a password other than the empty one.
    Q_INVOKABLE bool HasPassword();
    // Whether the text is the signed-in user's current password.
    Q_INVOKABLE bool VerifyPassword(const QString& password);
    // Changes the signed-in user's password after checking the old one.
    Q_INVOKABLE bool ChangePassword(const QString& oldPassword, const QString& newPassword);
    // False when nobody is signed in or the signed-in user has been switched off since.
    Q_INVOKABLE bool LoginValid();
    // Records the time of the sign-in.
    Q_INVOKABLE bool AfterLogin();
    Q_INVOKABLE void Logout();

private:
    QString storedHash(int userId, bool* inactive);
    void signOut();

    Database* m_db = nullptr;
    ErrorInfo* m_error = nullptr;
    QString m_userName;
    int m_userId = 0;
    bool m_loggedIn = false;
};
