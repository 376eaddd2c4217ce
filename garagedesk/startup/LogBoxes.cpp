#include "LogBoxes.h"

#include "DialogService.h"
#include "LogRecord.h"
#include "Logging.h"
#include "LogWriter.h"

#include <QApplication>
#include <QThread>

void LogBoxes::install()
{
    LogWriter::setUserNotice(&LogBoxes::show);
}

void LogBoxes::uninstall()
{
    LogWriter::setUserNotice({});
}

void LogBoxes::show(const LogRecord& record)
{
    int icon = 0;
    if (record.Level == LogLevelError)
        icon = DialogService::Critical;
    else if (record.Level == LogLevelWarning)
        icon = DialogService::Exclamation;
    else
        return;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread())
        return;
    // A record without a title of its own carries the log's maker name: the clerk reads the
    // program's title instead.
    const QString title = record.Source == QLatin1String(Logging::defaultTitle) ? QString() : record.Source;
    // Errors are often logged from inside a save's or an audit's transaction: shown once it ended.
    DialogService::tellAfterTransactions(record.Message, icon, title);
}
