/*
 * Writes the tool's error records through a log writer that is opened only when the first record
 * comes. The public writers put the message text together and pass it to one private method, which
 * finds the folder, sets the writer up and keeps it for later records. Naming a configuration
 * drops the writer, so the next record opens the log anew.
 */
#include "ToolLog.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "LogLevel.h"
#include "LogRecord.h"
#include "LogSettings.h"
#include "LogWriter.h"

ToolLog::ToolLog() = default;

// Defined here, where LogSettings and LogWriter are complete: the header only declares them, and
// unique_ptr needs the full type to delete it.
ToolLog::~ToolLog() = default;

void ToolLog::useConfiguration(const QString& configFile)
{
    m_configFile = configFile;
    m_writer.reset();
}

QString ToolLog::write(const QString& message, const QString& text)
{
    return writeRecord(message + QStringLiteral(" 原因：") + text);
}

QString ToolLog::writeNotice(const QString& text)
{
    return writeRecord(QStringLiteral("数据库服务器的消息：") + text);
}

QString ToolLog::writeRecord(const QString& message)
{
    if (!m_writer) {
        auto writer = std::make_unique<LogWriter>();
        auto settings = std::make_unique<LogSettings>();
        const bool configured = !m_configFile.isEmpty() && QFileInfo(m_configFile).isFile();
        if (configured)
            writer->Open(m_configFile);
        const QString folder = configured ? QFileInfo(m_configFile).absolutePath() : QCoreApplication::applicationDirPath();
        if (!writer->Init(folder, *settings))
            return QString();
        // Nobody sits at a box here: the record is the report.
        settings->setShowToUser(false);
        // Kept only once Init has succeeded, so after a failure the next record tries the whole
        // opening again.
        m_settings = std::move(settings);
        m_writer = std::move(writer);
    }
    LogRecord record;
    record.Source = QCoreApplication::applicationName();
    record.Level = LogLevelError;
    record.Message = message;
    return m_writer->Write(record) ? m_writer->fileName() : QString();
}
