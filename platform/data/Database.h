#pragma once

#include <QDateTime>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "ColumnLengths.h"
#include "ConnectionSettings.h"
#include "DatabaseError.h"
#include "Dialect.h"
#include "SqlCommand.h"

class PreparedQueries;
class SqliteStatistics;
struct sqlite3;
class QSqlQuery;

// One connection to the file database (SQLite) or the server (PostgreSQL), with the members the
// forms use (Command, transactions, Errors) and a typed API beside them. Each Database owns its
// own uniquely named QtSql connection.
class Database : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString driver READ driver)

public:
    enum CommandKind { CommandText = 1, StoredProcedure = 4 };
    // What a failed statement means for the transaction level it runs in. By default the level
    // stays usable and nothing of the statement remains, on both backends (PostgreSQL pays a
    // savepoint around each statement for that). A level that fails together is one whose caller
    // gives up and rolls the level back at the first failure (a save): a failed statement there
    // leaves the level failed on PostgreSQL, where nothing but a rollback runs any more and a
    // commit is refused, and it needs no savepoint per statement. Levels opened inside it choose
    // for themselves.
    enum class Level { StatementsRecover, FailsTogether };

    explicit Database(QObject* parent = nullptr);
    ~Database() override;

    // Reads /configuration/system/database of the configuration file; does not connect yet.
    // The file is only ever read; readOnly is accepted for the callers that pass it.
    bool Open(const QString& configFile, bool readOnly = true);
    bool Connect();                                  // true when already connected
    bool openWith(const ConnectionSettings& settings);
    bool OpenDatabase(const QString& name);          // another account set on the same server / in the same folder
    void Close();
    bool isOpen() const;
    // Whether a connection was ever made with these settings (a key session that the server
    // never let in is told apart from one it lost).
    bool everConnected() const { return m_everConnected; }

    QString driver() const;                          // "sqlite" | "pgsql" (empty before Open)
    QVariant Properties(const QString& name) const;  // "driver", "database", "host", "port", "user", "file"
    const Dialect& dialect() const;

    SqlCommand Command(const QString& sql, int kind = CommandText);

    bool BeginTrans(Level level = Level::StatementsRecover);  // nested calls take savepoints
    bool CommitTrans();
    bool RollbackTrans();                            // leaves the error that led to it in Errors()
    bool InTransaction() const;
    int transactionDepth() const { return m_depth; }

    DatabaseError& Errors();
    const DatabaseError& Errors() const;

    void ReleaseConnection();
    QDateTime ServerTime();                          // invalid QDateTime on failure
    // The most characters a text column keeps as its table declares it (varchar(n)); 0 for a
    // column declared without a length or not found. Read once per table and connection.
    int declaredLength(const QString& table, const QString& column) { return m_lengths.of(*this, table, column); }
    // How the database counts a text against a declared length (ColumnLengths::measure).
    ColumnText::Measure textMeasure() { return m_lengths.measure(*this); }
    QSqlDatabase connection() const;
    ConnectionSettings settings() const;
    QString configFile() const { return m_configFile; }

    // The server: this workstation's session for keys (RecordHelper::NewIDs), a second connection
    // to the same database with the same settings, opened at its first statement and kept while
    // this one is. A key taken there commits at once, in one statement, so that no save holds a
    // counter every other workstation's new rows need until its commit: a workstation stopped
    // inside its save then holds up no other's save of another document. Its statements are seen
    // by this connection's statement trace. Null on the file database, whose one writer keeps
    // every other out for the whole save anyway.
    Database* keySession();
    // The key session could not give the running transaction its key for a trouble of the
    // database (its session lost and not made again, a full disk …): the transaction fails as a
    // whole with those words, a lost session told as a change lost, and every statement, level and
    // commit is refused until its outermost level is rolled back, as after a lost connection.
    void failTransaction(const DatabaseError& cause);
    // Whether the running transaction's keys are still taken on the key session: not once this
    // session was lost or the transaction failed (nothing of it can be stored any more, and the key
    // session, behind the same network, would only add a wait of its own before the clerk is told),
    // nor once the key session failed it (keepKeysInside), until the outermost level ends.
    bool takesKeysApart() const { return m_depth > 0 && !m_keysInside && !m_transactionGone && !connectionLost(); }
    // The key session failed for want of a session (lost, never let in, or not let in again): the
    // rest of the running transaction takes its keys itself, so that no key waits for a session
    // the server refuses or a network that is gone.
    void keepKeysInside() { m_keysInside = true; }

    // Sees every statement a command runs, in the drivers' terms ("?" and the values in order),
    // before it runs: the benchmarks run the same statements bare. Empty: none.
    using StatementTrace = std::function<void(const QString& text, const QVariantList& values)>;
    void setStatementTrace(StatementTrace trace) { m_trace = std::move(trace); }

    // Where the driver's words go when a trouble of the database is told in words of our own
    // (DatabaseError::hasOwnWords): the clerk reads Description(), this sees the whole error, on
    // the thread that met it, for every connection of the process. The program gives it its log;
    // empty: nowhere.
    using TroubleLog = std::function<void(const DatabaseError& error)>;
    static void setTroubleLog(TroubleLog log);

    // Where the server's messages beside a statement's result go (a notice, a warning, its word
    // that it ends the session, which libpq reads after the last answer), for every PostgreSQL
    // connection of the process, on the thread that reads them. Empty: standard error, as libpq
    // prints them.
    using NoticeLog = std::function<void(const QString& text)>;
    static void setNoticeLog(NoticeLog log);

signals:
    void errorRaised(const QString& description);

private:
    friend class SqlCommand;
    // Runs one statement with its values bound, the one way every command reaches the database:
    // the connection checked, PostgreSQL's per-statement savepoint inside a transaction, Errors()
    // set on failure and cleared on success. `consume` reads the results of the executed query
    // before the savepoint is released, and may say why it failed when the query's own error does not.
    bool run(const SqlCommand& command, const QString& sqlText, const std::function<bool(QSqlQuery&, QSqlError*)>& consume);
    // One run of a statement in the drivers' terms ("?" placeholders and their values in order).
    // *stale says that a kept statement failed because the server can't run it as prepared any more
    // (it is no longer kept then).
    bool execute(const QString& text, const QVariantList& values, const std::function<bool(QSqlQuery&, QSqlError*)>& consume,
                 QSqlError* error, bool* stale);
    // SQLite: reads the schema's version; when it moved since the kept statements were prepared
    // they go, and the connection loads the schema anew.
    bool followSchemaVersion(QSqlError* error);
    // keep: the statement may stay prepared for the next run.
    bool executeQuery(const QString& text, const QVariantList& values,
                      const std::function<bool(QSqlQuery&, QSqlError*)>& consume, QSqlError* error, bool* stale,
                      bool keep);
    qint64 rowsAffected(QSqlQuery& query) const;
    using Work = DatabaseError::Work;
    Work currentWork() const;                        // writing inside a transaction, else reading
    bool runPlain(const QString& sqlText, Work work);  // statements written in this class; sets or clears Errors()
    QSqlError execRaw(const QString& sqlText);       // leaves Errors() alone
    // Why a connection did not open, in the drivers' words behind ours.
    struct OpenFailure
    {
        QString text;
        QString nativeText;
        QString reason;  // in our own words, when we know why (a password file libpq passed over)
    };
    bool openConnection(const ConnectionSettings& settings, const QString& connectionName, OpenFailure* failure);
    void failOpen(const ConnectionSettings& settings, const OpenFailure& failure);
    // Fails with the open failure's words, or leaves them in *failure when one is given.
    bool connectNow(OpenFailure* failure = nullptr);
    void dropConnection();
    void holdConnection();                           // looks up the connection just opened under m_connectionName
    void loadStatistics();                           // SQLite: plans with what the background analysis gathered
    bool ensureConnected(Work work);
    bool connectionLost() const;                     // PostgreSQL: the server side is gone
    bool serverInTransaction() const;                // what the backend itself says
    bool serverTransactionFailed() const;            // PostgreSQL: a statement failed and the transaction is aborted
    void setSettings(const ConnectionSettings& settings);
    void fail(const QString& description, const QString& sql = QString(), const QString& nativeText = QString());
    void failFrom(const QSqlError& error, const QString& sql);
    void failFrom(const QSqlError& error, const QString& sql, Work work);
    void failLost(Work work, const QString& detail, const QString& nativeText = QString());
    void raiseOwnWords();                            // Errors() holds words of our own: logged and raised
    bool isConnectionLost(const QSqlError& error) const;
    bool isIoError(const QSqlError& error) const;
    bool isUnreadable(const QSqlError& error) const;
    bool isBusy(const QSqlError& error) const;
    bool isConflict(const QSqlError& error) const;
    bool isDiskFull(const QSqlError& error) const;
    bool isCancelled(const QSqlError& error) const;
    bool isDuplicate(const QSqlError& error) const;
    bool isSqlite() const { return m_settings.isSqlite(); }
    bool isPgsql() const { return m_settings.isPgsql(); }
    bool innermostLevelFailsTogether() const;
    // Every change of the depth goes here: the thread's held locks count the outermost level.
    // lost: the transaction ended without the caller's commit or rollback.
    void setDepth(int depth, bool lost = false);
    // RollbackTrans of a level whose transaction the backend ended already.
    bool closeGoneLevel();

    ConnectionSettings m_settings;
    QString m_configFile;
    QString m_connectionName;
    QSqlDatabase m_connection;                       // the open connection of that name, looked up once
    sqlite3* m_sqlite = nullptr;                     // SQLite: its handle
    std::unique_ptr<Dialect> m_dialect;
    std::unique_ptr<PreparedQueries> m_prepared;
    std::unique_ptr<SqliteStatistics> m_statistics;  // SQLite: the analysis of what the file opened without
    std::unique_ptr<QSqlQuery> m_schemaVersionQuery;  // SQLite: PRAGMA schema_version, kept prepared
    std::vector<std::pair<QString, std::unique_ptr<QSqlQuery>>> m_plain;  // SQLite: execRaw's statements, kept prepared
    qint64 m_schemaVersion = -1;                     // SQLite: the version the kept statements were prepared on
    ColumnLengths m_lengths;                         // the tables' declared text lengths, as read so far
    DatabaseError m_error;
    StatementTrace m_trace;
    qint64 m_changesBefore = 0;                      // SQLite total changes before the running statement
    int m_depth = 0;
    // The file database ended the transaction under open levels (a full disk, an interrupted
    // write), or its file failed a read or a write inside it, or the key session failed it
    // (failTransaction): every statement fails until the caller rolls them back, so nothing runs
    // outside the transaction it was written for, as on the server after a lost connection (which
    // its closed session tells).
    bool m_transactionGone = false;
    bool m_keysInside = false;                       // the running transaction takes its keys itself
    std::unique_ptr<Database> m_keys;                // the server: the key session, once asked for
    Database* m_keysOf = nullptr;                    // a key session: the connection whose keys it takes
    quint64 m_failsTogether = 0;                     // bit n: the level at depth n + 1 fails together
    bool m_sessionEnded = false;                     // PostgreSQL: a statement's error said the session ended
    bool m_configured = false;
    bool m_everConnected = false;
    bool m_wantConnected = false;                    // Connect succeeded and Close was not called
};
