#pragma once

#include <QString>

#include <memory>

class LogSettings;
class LogWriter;

// The account-set tool's log, as the program keeps its own: <program folder>/log/
// garagedesk-newaccount.log, with the log settings of the configuration file. The program folder
// is the configuration file's, or the tool's own where no configuration is named. The console
// shows the tool's words; a driver's or the system's own text goes here.
class ToolLog
{
public:
    ToolLog();
    ~ToolLog();
    ToolLog(const ToolLog&) = delete;
    ToolLog& operator=(const ToolLog&) = delete;

    // The configuration whose folder and settings the log takes; before it, the tool's folder.
    void useConfiguration(const QString& configFile);
    // Writes `message` with `text` behind it; the file written, or empty when it could not be.
    QString write(const QString& message, const QString& text);
    // Writes what the database server said beside a statement's result; the file, as write().
    QString writeNotice(const QString& text);

private:
    QString writeRecord(const QString& message);

    QString m_configFile;
    std::unique_ptr<LogSettings> m_settings;
    std::unique_ptr<LogWriter> m_writer;
};
