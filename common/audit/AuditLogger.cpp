/*
 * Keeps the auditors' logging state for each thread and sends a reported error first to its
 * holder, then to the log or a message box. A caught failure is parked with setPendingError, and
 * the next ReportError at level 4, 8 or 16 moves it into the holder and clears it. InitLogger has
 * to run before records can be written, since it creates the writer.
 */
#include "AuditLogger.h"

#include "AppInfo.h"
#include "DialogService.h"
#include "LogWriter.h"
#include "SystemObject.h"
#include "clsError.h"

#include <QFileInfo>

#include <memory>

namespace {

struct LoggerState
{
    bool enabled = false;
    bool started = false;
    std::unique_ptr<LogWriter> writer;
    std::unique_ptr<LogSettings> settings;
    QString pendingDescription;
    QString pendingSource;
};

// One per thread: the auditors run on the thread of the window that audits.
LoggerState& state()
{
    // A thread that has not run an Init of its own starts with logging off and no writer, so its
    // errors go to boxes.
    thread_local LoggerState s;
    return s;
}

} // namespace

namespace AuditLogger {

void setEnabled(bool enabled)
{
    state().enabled = enabled;
}

bool enabled()
{
    return state().enabled;
}

bool started()
{
    return state().started;
}

void setPendingError(const QString& description, const QString& source)
{
    state().pendingDescription = description;
    state().pendingSource = source;
}

void clearPendingError()
{
    setPendingError(QString(), QString());
}

} // namespace AuditLogger

void InitLogger(SystemObject* poSystem)
{
    LoggerState& s = state();
    // Turns true only at the end: if a step below throws, it stays false and the next auditor's
    // Init opens the logger again.
    s.started = false;
    s.settings = std::make_unique<LogSettings>();
    s.writer = std::make_unique<LogWriter>();
    const AppInfo* info = poSystem ? poSystem->AppInfo() : nullptr;
    const QString configFile = info ? info->ConfigFileName() : QString();
    s.writer->Open(configFile);
    const QString folder = info && !info->AppPath().isEmpty() ? info->AppPath()
                                                               : QFileInfo(configFile).absolutePath();
    s.writer->Init(folder, *s.settings);
    s.started = true;
}

void ReportError(IError* holder, const QString& message, int level, const QString& /*title*/)
{
    LoggerState& s = state();
    // Lives for this call only, so without a holder the entry is gone on return; the log or box
    // still gets the message.
    clsError fallback;
    IError* target = holder ? holder : &fallback;
    const bool failure = level == 4 || level == 8 || level == 16;
    // Copied for the log record. At failure levels the source goes into the holder's text instead
    // and the record's is left empty.
    QString errorSource = s.pendingSource;
    if (failure) {
        target->Add(0, message, s.pendingDescription + QStringLiteral("源：") + s.pendingSource, QString(), QString());
        AuditLogger::clearPendingError();
        errorSource.clear();
    } else {
        target->Clear();
    }

    if (s.enabled) {
        if (s.writer) {
            LogRecord record;
            record.Source = QStringLiteral("DataAccess");
            record.Level = level;
            record.Message = message;
            record.ErrorSource = errorSource;
            s.writer->Write(record);
        }
        // With logging on no box is shown, whatever the level.
        return;
    }
    // Most errors are reported from inside an audit's or a save's transaction: they are told once it
    // has ended.
    switch (level) {
    case 2:
        DialogService::tellAfterTransactions(message, DialogService::Information, QStringLiteral("提示:"));
        break;
    case 4:
        DialogService::tellAfterTransactions(message, DialogService::Exclamation, QStringLiteral("错误:"));
        break;
    case 8:
        DialogService::tellAfterTransactions(message, DialogService::Critical, QStringLiteral("错误:"));
        break;
    default:
        break;
    }
}

#include "moc_clsError.cpp"
