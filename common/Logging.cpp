#include "Logging.h"

#include "Database.h"
#include "LogRecord.h"
#include "LogWriter.h"
#include "SecurityObject.h"

#include <QPointer>

namespace {

LogWriter* g_writer = nullptr;
QPointer<SecurityObject> g_security;

QString titleOrDefault(const QString& title)
{
    return title.isEmpty() ? QString::fromLatin1(Logging::defaultTitle) : title;
}

// The clerk reads the data layer's own words for a trouble of the database; the driver's words
// behind them are kept here. At the notice level: the clerk's box comes from the form that met the
// trouble, with its own frame, and a second box in the driver's words would only repeat it.
void logDatabaseTrouble(const DatabaseError& error)
{
    Logging::Log(error.Description() + QStringLiteral(" 原因：") + error.detail(), LogLevelNotice, QStringLiteral("Database"));
}

}  // namespace

void Logging::install(LogWriter* writer, SecurityObject* security)
{
    g_writer = writer;
    g_security = security;
    Database::setTroubleLog(writer ? logDatabaseTrouble : Database::TroubleLog());
}

void Logging::setSecurity(SecurityObject* security)
{
    g_security = security;
}

void Logging::uninstall()
{
    g_writer = nullptr;
    g_security = nullptr;
    Database::setTroubleLog({});
}

LogWriter* Logging::writer()
{
    return g_writer;
}

void Logging::Log(const QString& message, int level, const QString& title)
{
    if (!g_writer)
        return;
    LogRecord record;
    record.Source = titleOrDefault(title);
    record.Level = level;
    record.Message = message;
    g_writer->Write(record);
}

void Logging::LogAction(const QString& message, int progId, const QString& title)
{
    if (!g_writer)
        return;
    LogRecord record;
    record.Source = titleOrDefault(title);
    record.Level = actionLevel;
    record.Message = actionText(progId, g_security ? g_security->UserName() : QStringLiteral("system"), message);
    g_writer->Write(record);
}

QString Logging::actionText(int progId, const QString& userName, const QString& message)
{
    return QStringLiteral("<log><progid>%1</progid><user>%2</user><message>%3</message></log>")
        .arg(QString::number(progId), userName.toHtmlEscaped(), message.toHtmlEscaped());
}
