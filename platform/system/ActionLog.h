#pragma once

#include <QString>

#include "LogLevel.h"

class Database;

// The action log of what users did (SU_Action): one row per action with the program number,
// a title, the text, the user and the server's time.
class ActionLog
{
public:
    static constexpr int ActionLevel = LogLevelAction;

    // userId 0 writes a row without a user id (actions before anyone signed in).
    static bool write(Database& db, int progId, const QString& title, const QString& text, int userId,
                      const QString& userName, QString* error = nullptr);
};
