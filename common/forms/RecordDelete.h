#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "LogLevel.h"

class Database;

// The delete of a record that a card or a list has asked the user about: in one transaction, the
// in-use test asked again inside it (a document may have taken the record since the question),
// then the delete. Nothing is told here; the caller reports what came out once the transaction
// is over.
struct RecordDelete
{
    using InUseTest = std::function<bool(qint64 id, bool* used, QString* error)>;
    using Delete = std::function<bool(qint64 id, QStringList* done, QString* error)>;

    bool deleted = false;
    QStringList done;      // the texts of the steps, to tell after the commit
    QString error;         // what to tell when nothing was deleted
    int level = LogLevelInformation;  // the level to tell it with

    static RecordDelete run(Database& db, qint64 id, const InUseTest& inUse, const Delete& remove,
                            const QString& inUseText);
};
