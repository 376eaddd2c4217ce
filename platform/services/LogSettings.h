#pragma once

#include <QObject>
#include <QString>

// How a LogWriter writes: which levels, where, how large the file grows before it is rotated, and
// whether warnings and errors are shown to the user as well. The writer fills it from the
// configuration file (element /configuration/system/log, attributes levels, maxsize, files, show)
// in Init and reads it at every write, so a change made afterwards (the application title once it
// is known) applies to the next record.
class LogSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Application READ Application WRITE setApplication)

public:
    explicit LogSettings(QObject* parent = nullptr);

    QString Application() const { return m_application; }
    void setApplication(const QString& name) { m_application = name; }

    // A record is written when its level shares a bit with this mask (48 = 16 + 32 for actions).
    int levels() const { return m_levels; }
    void setLevels(int mask) { m_levels = mask; }

    // The log file grows to this many bytes; then it becomes <name>.1.log and older files move up.
    qint64 maxFileSize() const { return m_maxFileSize; }
    void setMaxFileSize(qint64 bytes) { m_maxFileSize = bytes; }

    // Files kept, the one being written included.
    int maxFiles() const { return m_maxFiles; }
    void setMaxFiles(int count) { m_maxFiles = count; }

    // Warnings and errors also go to the user in a message box: for many refusals (a wrong
    // password at sign-in) the log record is the only report there is.
    bool showToUser() const { return m_showToUser; }
    void setShowToUser(bool show) { m_showToUser = show; }

    QString folder() const { return m_folder; }  // <program folder>/log
    void setFolder(const QString& path) { m_folder = path; }
    QString fileBaseName() const { return m_fileBaseName; }
    void setFileBaseName(const QString& name) { m_fileBaseName = name; }

    static constexpr int allLevels = 0xFF;
    static constexpr qint64 defaultMaxFileSize = 1024 * 1024;
    static constexpr int defaultMaxFiles = 5;

private:
    QString m_application;
    int m_levels = allLevels;
    qint64 m_maxFileSize = defaultMaxFileSize;
    int m_maxFiles = defaultMaxFiles;
    bool m_showToUser = true;
    QString m_folder;
    QString m_fileBaseName;
};
