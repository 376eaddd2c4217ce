#pragma once

#include <QString>
#include <QVariant>

#include <memory>

#include "ConnectionSettings.h"
#include "DatabaseError.h"

class Database;
class FullDisk;

// The database goes away under a connection just as the first statement whose text holds `marker`
// (case counts), or the n-th statement, is about to run, and is there again from the statement
// after it: on the server the
// session ends, as a restart or an administrator ends it (inside a transaction every statement then
// fails until the rollback, outside one the next statement connects again); on the file database
// every read of the disk fails (`disk`, under which the connection was opened), the connection's
// cached pages dropped first so that the statement does read the disk. A read that fails once in
// the middle of a clerk's work is thus put where a test wants it.
class LostAtStatement
{
public:
    // `disk` null: the connection is the server's.
    LostAtStatement(Database& db, const ConnectionSettings& settings, FullDisk* disk, const QString& marker);
    // At the n-th statement run from now (from 1), whatever it holds.
    LostAtStatement(Database& db, const ConnectionSettings& settings, FullDisk* disk, int n);
    ~LostAtStatement();
    LostAtStatement(const LostAtStatement&) = delete;
    LostAtStatement& operator=(const LostAtStatement&) = delete;

    // Empty once the database went away at the statement; otherwise why it did not.
    QString problem() const;
    // What the clerk reads of it: the server's words for a lost connection, or the file database's
    // for a read the disk refused, which SQLite takes for a damaged file.
    static QString words(bool server, DatabaseError::Work work);

private:
    void watch();
    void goAway();
    void comeBack();

    Database& m_db;
    FullDisk* m_disk;
    QString m_marker;
    int m_at = 0;      // the n-th statement; 0: the marker's
    int m_seen = 0;
    std::unique_ptr<Database> m_admin;  // the server: the connection that ends the session
    QVariant m_pid;
    bool m_met = false;
    bool m_gone = false;
    QString m_problem;
};
