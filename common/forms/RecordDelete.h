#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "LogLevel.h"
#include "MasterUse.h"

class Database;
class DatabaseError;

// The delete of a record that a card or a list has asked the user about: in one transaction, the
// in-use test asked again inside it (a document may have taken the record since the question),
// then the delete. Nothing is told here; the caller reports what came out once the transaction
// is over.
//
// A record of the master data names its Master: the rows that point at it refuse the delete,
// before the question without locks and inside the transaction after the row is locked
// (MasterUse). The refusal is the form's inUseText, or, where the form has none, words that name
// what uses the record. The form's own in-use test follows.
struct RecordDelete
{
    using InUseTest = std::function<bool(qint64 id, bool* used, QString* error)>;
    using Delete = std::function<bool(qint64 id, QStringList* done, QString* error)>;

    struct Tests
    {
        std::optional<MasterUse::Master> master{};
        InUseTest inUse{};
        QString inUseText{};
    };

    bool deleted = false;
    QStringList done;      // the texts of the steps, to tell after the commit
    QString error;         // what to tell when nothing was deleted, in the program's words where a test failed
    int level = LogLevelInformation;  // the level to tell it with

    // The in-use test failed because the server cancelled its statement (its time bound, an
    // administrator): what the clerk reads, the driver's words going to the log.
    static QString cancelledText();
    // What the clerk reads when an in-use test failed with `reason` while the database reported
    // `trouble`: nothing was deleted. A trouble of the database is told in its own words, the
    // server's cancel as the test's; a failed statement's driver words go to the log, and the clerk
    // reads that the test failed. A reason of the form's own is told as it is.
    static QString failedText(const DatabaseError& trouble, const QString& reason);

    // Before the question, outside a transaction: false with what to tell when a test failed;
    // otherwise whether the record is in use, and what to tell then (empty: the form's own test
    // has told it already).
    static bool test(Database& db, qint64 id, const Tests& tests, bool* used, QString* refusal, QString* error);

    static RecordDelete run(Database& db, qint64 id, const Tests& tests, const Delete& remove);
};
