#pragma once

#include <QList>
#include <QPair>
#include <QString>

// Where a Database connects. The password is never read from the configuration file: libpq
// finds it in PGPASSWORD, the user's pgpass file or the file named by `passfile`.
struct ConnectionSettings
{
    QString driver;     // "sqlite" or "pgsql"
    QString file;       // sqlite: database file path
    QString host;
    int port = 5432;
    QString user;
    QString password;   // only for code that was handed one; never stored or logged
    QString database;
    QString options;    // pgsql: extra libpq connect options ("sslmode=require;…")
    QString passfile;   // pgsql: a pgpass-format file holding the password
    bool createIfMissing = false;  // sqlite: create a missing file (new account sets, tests); otherwise a missing file is an error
    int busyTimeoutMs = 5000;      // sqlite: how long a statement waits for another writer before "database is locked"
    bool gathersStatistics = true; // sqlite: tables found without the planner's statistics are analysed (SqliteStatistics)

    bool isSqlite() const { return driver == QLatin1String("sqlite"); }
    bool isPgsql() const { return driver == QLatin1String("pgsql"); }

    // "host=… port=… user=… dbname=… password=… passfile=…" (libpq key=value text) with the database
    // replaced by `database` when it is not empty.
    static ConnectionSettings fromPgEnv(const QString& keyValues, const QString& database);

    // The key=value pairs of `options` as libpq receives them: QtSql hands the text on with every
    // ';' made a blank, and libpq reads blank-separated pairs whose values may be quoted. `whole`,
    // when given, tells whether every pair was read: a key without '=' or a quote left open ends
    // the pairs, where libpq refuses the text.
    static QList<QPair<QString, QString>> optionPairs(const QString& options, bool* whole = nullptr);

    // pgsql: the options a connection hands libpq, `options` after the limits on how long a server
    // host that stops answering holds a workstation, each unless `options` sets its own: TCP
    // keepalives that find a silent host within a minute while a statement waits for its answer,
    // tcp_user_timeout for a minute of what was sent going unacknowledged, and connect_timeout for
    // connecting again. TCP alone would wait for a quarter of an hour and more.
    //
    // The session's own bounds go to the server in libpq's `options` (its startup packet), each
    // unless the shop's `options` key (or, without one, PGOPTIONS) names that setting itself: a
    // transaction left idle ends the session after a minute, the server's TCP keepalives and user
    // timeout find a workstation gone silent within about a minute, and a lock is waited for ten
    // seconds at most. Set at the start, they are the session's defaults, to which SET ... DEFAULT
    // and RESET return.
    QString serverOptions() const;

    // The settings that the server's startup options ("-c name=value", "-cname=value",
    // "--name=value", split at blanks no backslash escapes) give, names folded as the server folds
    // them (lower case, '-' read as '_'), in their order.
    static QList<QPair<QString, QString>> serverSettings(const QString& startupOptions);

    // A value as libpq's key=value text takes it: quoted, with its quotes and backslashes escaped,
    // so that nothing in it reads as a further option.
    static QString quoted(const QString& value);
};
