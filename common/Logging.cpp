#include "Logging.h"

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

}  // namespace

void Logging::install(LogWriter* writer, SecurityObject* security)
{
    g_writer = writer;
    g_security = security;
}

void Logging::setSecurity(SecurityObject* security)
{
    g_security = security;
}

void Logging::uninstall()
{
    g_writer = nullptr;
    g_security = nullptr;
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
