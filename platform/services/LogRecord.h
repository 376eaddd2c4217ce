#pragma once

#include <QString>

#include "LogLevel.h"

// One record for the LogWriter. It carries texts only, never a password: callers put what a user
// did into Message, not the secrets they typed.
struct LogRecord
{
    QString Source;       // the title; who reports
    int Level = LogLevelInformation;
    QString Message;
    QString ErrorSource;  // where a caught failure came from, when there was one
};
