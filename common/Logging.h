#pragma once

#include <QString>

#include "LogLevel.h"

class LogWriter;
class SecurityObject;

// The log and action records of the program and of the control libraries. The program installs
// its writer once the log step of start-up has run and its SecurityObject once it exists; until
// then (and after uninstalling) records are dropped, so a library may log at any time. While a
// writer is installed, a trouble of the database that the data layer tells in words of its own is
// written with the driver's words behind them.
class Logging
{
public:
    static constexpr const char* defaultTitle = "Veltrasoft";
    static constexpr int actionLevel = LogLevelAction;

    static void install(LogWriter* writer, SecurityObject* security = nullptr);
    static void setSecurity(SecurityObject* security);
    static void uninstall();
    static LogWriter* writer();

    // One record with the caller's level (a LogLevel); an empty title writes the default title.
    static void Log(const QString& message, int level, const QString& title = QString());
    // One action record (LogLevelAction) of what the signed-in user did to program progId.
    static void LogAction(const QString& message, int progId, const QString& title = QString());

    // The message of an action record. The user name and the message are escaped, so that neither
    // can end its element early or forge another one.
    static QString actionText(int progId, const QString& userName, const QString& message);
};

// The form the control libraries call.
inline void Log(const QString& message, int level, const QString& title = QString())
{
    Logging::Log(message, level, title);
}
