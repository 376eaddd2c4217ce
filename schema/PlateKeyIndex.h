#pragma once

#include <QString>

class Database;

// The index on pdmcar that answers a look-up of a plate by its key (Dialect::plateKey), as step
// 089 brings every set to it: made beside the index an earlier build left (step 087's, or step
// 088's on the key of a plate's first twenty characters, both named pdmcar_plate_key), which is
// dropped only then. On the server the new index is built while every workstation goes on reading
// vehicles (writes of vehicles wait for it); the drop must have the table to itself until the
// upgrade commits, and waits for the readers of the moment at most DropWaitMs.
class PlateKeyIndex
{
public:
    static inline const QString Name = QStringLiteral("pdmcar_plate_key2");
    static inline const QString Earlier = QStringLiteral("pdmcar_plate_key");
    static constexpr int DropWaitMs = 3000;

    // Makes Name and drops Earlier, inside the caller's transaction. False with the database's
    // error; isBusy() there: the vehicles were in use past the wait.
    static bool replaceEarlier(Database& db);
    // What an upgrade says when that wait ran out: nothing of it was kept.
    static QString inUseText();
};
