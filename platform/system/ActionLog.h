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

    // An action done on one document (a vehicle released from a repair order): the row names the
    // document's program and id and the action's code, and carries a checksum of those facts so
    // that a row edited afterwards can be told.
    struct DocumentAction
    {
        int progId = 0;
        qint64 innerId = 0;
        int action = 0;
        QString manipulation;
        int userId = 0;
        QString userName;
        QString description;
        int level = 0;
    };
    static bool write(Database& db, const DocumentAction& row, QString* error = nullptr);

    // The checksum a document action's row carries: CRC-32 of "user-program-document-action",
    // eight hexadecimal digits.
    static QString checksum(int userId, int progId, qint64 innerId, int action);
};
