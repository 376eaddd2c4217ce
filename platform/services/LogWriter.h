#pragma once

#include <QPointer>
#include <QString>

#include <functional>

#include "LogRecord.h"
#include "LogSettings.h"

// Writes log records, one line each, to <program folder>/log/<name>.log and rotates the file by
// size. Several writers of one process (the program's and the auditor libraries') may share the
// file; writes are serialised. Unless the settings say otherwise, a warning or an error is also
// handed to the user notice handler, which the program installs to show it in a message box titled
// with the record's source; without one (a console tool) it is only written.
class LogWriter
{
public:
    using UserNotice = std::function<void(const LogRecord& record)>;

    LogWriter() = default;

    // One handler for every writer of the process; an empty one shows nothing. It is called on the
    // thread that writes, and leaves alone what it cannot show there.
    static void setUserNotice(UserNotice notice);

    // Reads the log settings of the configuration file; a file or element that is missing leaves
    // the defaults. False when the file cannot be read.
    bool Open(const QString& configFile);
    // Puts the settings read by Open into `settings`, writes below programFolder/log and keeps
    // reading `settings` from then on. False when the log folder cannot be made.
    bool Init(const QString& programFolder, LogSettings& settings);

    // False when the record's level is switched off or the line could not be written; the user
    // notice does not depend on either.
    bool Write(const LogRecord& record);

    QString fileName() const;  // the file being written; empty before Init

private:
    void rotate(const LogSettings& s) const;
    bool writeLine(const LogRecord& record);
    void show(const LogRecord& record) const;

    QPointer<LogSettings> m_settings;
    int m_levels = LogSettings::allLevels;
    qint64 m_maxFileSize = LogSettings::defaultMaxFileSize;
    int m_maxFiles = LogSettings::defaultMaxFiles;
    bool m_show = true;
};
