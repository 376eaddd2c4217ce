#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>

// What the run knows about itself: folders and title (set by the start-up) and the signed-in user
// and work date (set by the sign-in). Every value reads back as it was set.
class AppInfo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString AppPath READ AppPath WRITE setAppPath)
    Q_PROPERTY(QString ConfigFileName READ ConfigFileName WRITE setConfigFileName)
    Q_PROPERTY(QString AppTitle READ AppTitle WRITE setAppTitle)
    Q_PROPERTY(QString TempPath READ TempPath WRITE setTempPath)
    Q_PROPERTY(QDate LoginDate READ LoginDate WRITE setLoginDate)
    Q_PROPERTY(QDateTime LoginTime READ LoginTime WRITE setLoginTime)
    Q_PROPERTY(QString UserID READ UserID WRITE setUserID)
    Q_PROPERTY(QString UserName READ UserName WRITE setUserName)

public:
    explicit AppInfo(QObject* parent = nullptr) : QObject(parent) {}

    QString AppPath() const { return m_appPath; }
    void setAppPath(const QString& value) { m_appPath = value; }
    QString ConfigFileName() const { return m_configFileName; }
    void setConfigFileName(const QString& value) { m_configFileName = value; }
    QString AppTitle() const { return m_appTitle; }
    void setAppTitle(const QString& value) { m_appTitle = value; }
    QString TempPath() const { return m_tempPath; }
    void setTempPath(const QString& value) { m_tempPath = value; }

    // The work date chosen at sign-in (the day, no time of day).
    QDate LoginDate() const { return m_loginDate; }
    void setLoginDate(const QDate& value) { m_loginDate = value; }
    QDateTime LoginTime() const { return m_loginTime; }
    void setLoginTime(const QDateTime& value) { m_loginTime = value; }
    // The signed-in user's id as decimal text (SecurityObject::UserID).
    QString UserID() const { return m_userId; }
    void setUserID(const QString& value) { m_userId = value; }
    QString UserName() const { return m_userName; }
    void setUserName(const QString& value) { m_userName = value; }

private:
    QString m_appPath;
    QString m_configFileName;
    QString m_appTitle;
    QString m_tempPath;
    QDate m_loginDate;
    QDateTime m_loginTime;
    QString m_userId;
    QString m_userName;
};
