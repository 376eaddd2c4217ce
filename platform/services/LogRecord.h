#pragma once

#include <QString>

// Levels of log records; an action record (48) is what a user did.
enum LogLevel { LogInformation = 1, LogNotice = 2, LogWarning = 4, LogError = 8, LogAction = 48 };

// One record for the LogWriter. It carries texts only, never a password: callers put what a user
// did into Message, not the secrets they typed.
struct LogRecord
{
    QString Source;       // the title; who reports
    int Level = LogInformation;
    QString Message;
    QString ErrorSource;  // where a caught failure came from, when there was one
};
