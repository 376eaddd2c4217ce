#include "Database.h"

#include "HeldLocks.h"

#include <QAtomicInt>
#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTimeZone>

#include <libpq-fe.h>
#include <sqlite3.h>

#include "ConnectionConfigFile.h"
#include "DriverHandle.h"
#include "Passfile.h"
#include "PgsqlDialect.h"
#include "PlaceholderText.h"
#include "PreparedQueries.h"
#include "SqliteDialect.h"
#include "SqliteStatistics.h"

namespace {

// The primary result code of a SQLite failure (the driver reports the extended one); -1 for none.
int sqlitePrimaryCode(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xff) : -1;
}

Database::TroubleLog& troubleLog()
{
    static Database::TroubleLog log;
    return log;
}

Database::NoticeLog& noticeLog()
{
    static Database::NoticeLog log;
    return log;
}

void passNotice(void*, const char* message)
{
    if (const Database::NoticeLog& log = noticeLog())
        log(QString::fromUtf8(message).trimmed());
    else
        std::fputs(message, stderr);
}

QString uniqueConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("garagedesk-db-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

QVariant connectionHandle(const QSqlDatabase& db)
{
    return db.isValid() && db.driver() ? db.driver()->handle() : QVariant();
}

PGconn* pgHandle(const QSqlDatabase& db)
{
    return driverHandle<PGconn>(connectionHandle(db), {"PGconn*", "pg_conn*"});
}

sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    return driverHandle<sqlite3>(connectionHandle(db), {"sqlite3*"});
}

// The file database keeps dates as "yyyy-MM-dd HH:mm:ss" text and both backends take that text
// for a timestamp; flags are integers; a null QString is still a text (QtSql would bind NULL).
QVariant bindable(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return dt.isValid() ? QVariant(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : QVariant();
    }
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        return d.isValid() ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd 00:00:00"))) : QVariant();
    }
    case QMetaType::Bool:
        return *static_cast<const bool*>(value.constData()) ? 1 : 0;
    case QMetaType::QString: {
        // Read in place: every text of every statement passes here, and toString() makes a copy.
        const QString& text = *static_cast<const QString*>(value.constData());
        if (text.isNull())
            return QVariant(QStringLiteral(""));
        return value;
    }
    default:
        return value;
    }
}

// A NUL in a bound text would not reach the database as typed: the server keeps none in a text
// and its driver ends the value there, and the file database's LIKE ends a pattern there. So a
// statement with one is refused before it runs, on both backends alike, rather than storing or
// searching for less than was typed.
bool holdsNul(const QVariantList& values)
{
    for (const QVariant& value : values) {
        if (value.metaType().id() == QMetaType::QString
            && static_cast<const QString*>(value.constData())->contains(QChar(0)))
            return true;
    }
    return false;
}

QString nulRefusal()
{
    return QStringLiteral("输入的文字中含有空字符（NUL），不能用于保存或查找，请删除后重试");
}

// Whether a kept query holds, at a place, the very value that binding it again would give it: the
// drivers bind all the held values at every run, and binding one by position costs them a
// formatted name and a hash look-up. Only plain values are compared, exactly (a double bit for
// bit); any other is bound again.
bool holdsSameValue(const QVariant& held, const QVariant& value)
{
    if (held.metaType() != value.metaType() || held.isNull() || value.isNull())
        return false;
    switch (value.metaType().id()) {
    case QMetaType::Int:
        return *static_cast<const int*>(held.constData()) == *static_cast<const int*>(value.constData());
    case QMetaType::LongLong:
        return *static_cast<const qlonglong*>(held.constData()) == *static_cast<const qlonglong*>(value.constData());
    case QMetaType::Double:
        return std::memcmp(held.constData(), value.constData(), sizeof(double)) == 0;
    case QMetaType::QString:
        return *static_cast<const QString*>(held.constData()) == *static_cast<const QString*>(value.constData());
    default:
        return false;
    }
}

// With TZ unset the C library looks at /etc/localtime again for every local-time conversion, which
// makes loading date columns several times slower. Naming that same file in TZ keeps the zone and
// lets the library read it once.
void pinLocalTimeZone()
{
    static const bool pinned = [] {
        if (qEnvironmentVariableIsEmpty("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime"))) {
            qputenv("TZ", ":/etc/localtime");
            tzset();
        }
        return true;
    }();
    Q_UNUSED(pinned);
}

} // namespace

Database::Database(QObject* parent)
    : QObject(parent),
      m_connectionName(uniqueConnectionName()),
      m_dialect(std::make_unique<SqliteDialect>()),
      m_prepared(std::make_unique<PreparedQueries>())
{
    pinLocalTimeZone();
}

Database::~Database()
{
    Close();
}

void Database::setSettings(const ConnectionSettings& settings)
{
    m_settings = settings;
    m_configured = true;
    if (settings.isPgsql())
        m_dialect = std::make_unique<PgsqlDialect>();
    else
        m_dialect = std::make_unique<SqliteDialect>();
}

bool Database::Open(const QString& configFile, bool readOnly)
{
    Q_UNUSED(readOnly)
    ConnectionSettings settings;
    QString error;
    if (!ConnectionConfigFile::read(configFile, &settings, &error)) {
        fail(error);
        return false;
    }
    Close();
    m_configFile = configFile;
    setSettings(settings);
    m_error.clear();
    return true;
}

bool Database::Connect()
{
    if (isOpen() && !connectionLost()) {
        m_error.clear();
        return true;
    }
    // Inside a transaction a new session would run what follows outside it: ensureConnected
    // refuses, as it does for a statement.
    return m_depth > 0 ? ensureConnected(Work::Writing) : connectNow();
}

bool Database::openWith(const ConnectionSettings& settings)
{
    Close();
    setSettings(settings);
    return connectNow();
}

bool Database::OpenDatabase(const QString& name)
{
    if (!m_configured) {
        fail(QStringLiteral("no database connection is configured"));
        return false;
    }
    if (m_depth > 0) {
        fail(QStringLiteral("cannot switch to database %1 while a transaction is open").arg(name));
        return false;
    }
    ConnectionSettings next = m_settings;
    if (isSqlite()) {
        // The name comes from a row of sysdatabase: only a plain file name beside the system database.
        static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
        QString plain = name.trimmed().section(separators, -1);
        if (plain.isEmpty() || plain == QLatin1String(".") || plain == QLatin1String("..")) {
            fail(QStringLiteral("invalid database name: %1").arg(name));
            return false;
        }
        if (QFileInfo(plain).suffix().isEmpty())
            plain += QLatin1String(".db");
        next.file = QFileInfo(m_settings.file).absoluteDir().filePath(plain);
        next.createIfMissing = false;
    } else {
        if (name.trimmed().isEmpty()) {
            fail(QStringLiteral("invalid database name: %1").arg(name));
            return false;
        }
        next.database = name.trimmed();
    }
    // The current connection stays usable until the new one is open.
    const QString nextName = uniqueConnectionName();
    OpenFailure failure;
    if (!openConnection(next, nextName, &failure)) {
        failOpen(next, failure);
        return false;
    }
    dropConnection();
    m_connectionName = nextName;
    setSettings(next);
    holdConnection();
    m_wantConnected = true;
    setDepth(0, true);
    m_error.clear();
    return true;
}

void Database::Close()
{
    dropConnection();
    m_wantConnected = false;
}

Database* Database::keySession()
{
    if (!m_configured || !isPgsql())
        return nullptr;
    if (!m_keys) {
        // Connects at its first statement, as a connection the server dropped does.
        m_keys = std::make_unique<Database>();
        m_keys->setSettings(m_settings);
        m_keys->m_wantConnected = true;
        m_keys->m_keysOf = this;
    }
    return m_keys.get();
}

void Database::failTransaction(const DatabaseError& cause)
{
    if (cause.isConnectionLost() || cause.isCannotOpen())
        m_error.setConnectionLost(Work::Writing, cause.detail(), cause.sql(), cause.nativeText());
    else
        m_error = cause;
    if (m_depth > 0)
        m_transactionGone = true;
    // The key session has logged the driver's words already.
    emit errorRaised(m_error.Description());
}

void Database::dropConnection()
{
    // Its settings and its life follow this connection's.
    m_keys.reset();
    // A kept query would keep the connection in use past its removal.
    m_prepared->clear();
    m_schemaVersionQuery.reset();
    m_plain.clear();
    m_lengths.forget();
    // SQLite's optimize analyses, reading every row, the tables this session's statements found
    // grown many times over since their analysis or without statistics (empty ones that took rows
    // meanwhile), as SQLite advises for applications. While a background analysis has not ended
    // (or not been taken up), this connection plans with what it loaded at its start, which the
    // optimize would take for missing: what that analysis left is for the next connection.
    if (m_sqlite && m_settings.gathersStatistics && m_depth == 0 && m_connection.isOpen() && !m_statistics) {
        QSqlQuery optimize(m_connection);
        optimize.exec(QStringLiteral("PRAGMA optimize"));
    }
    m_connection = QSqlDatabase();
    m_sqlite = nullptr;
    m_sessionEnded = false;
    m_schemaVersion = -1;
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    // Once this connection has let go of its locks.
    m_statistics.reset();
    setDepth(0, true);
}

bool Database::isOpen() const
{
    return m_connection.isValid() && m_connection.isOpen();
}

void Database::holdConnection()
{
    // Every statement asks for the connection and its handle: looked up by name once per opening.
    m_connection = QSqlDatabase::database(m_connectionName, false);
    m_sqlite = isSqlite() ? sqliteHandle(m_connection) : nullptr;
    if (m_sqlite && m_settings.gathersStatistics) {
        const QStringList tables = SqliteStatistics::tablesToAnalyse(m_connection);
        if (!tables.isEmpty())
            m_statistics = std::make_unique<SqliteStatistics>(m_settings.file, tables);
    }
}

// A connection loads the planner's statistics with the schema, so it reads the schema anew. That
// takes no lock, where an ANALYZE of the schema table would wait for another workstation's posting.
// From then on the connection's close looks for tables grown as any other does.
void Database::loadStatistics()
{
    m_statistics.reset();
    QSqlQuery reload(m_connection);
    reload.exec(QStringLiteral("PRAGMA writable_schema=RESET"));
    m_schemaVersion = -1;
}

bool Database::connectNow(OpenFailure* failure)
{
    if (!m_configured) {
        fail(QStringLiteral("no database connection is configured"));
        return false;
    }
    dropConnection();
    OpenFailure own;
    if (!openConnection(m_settings, m_connectionName, failure ? failure : &own)) {
        if (!failure)
            failOpen(m_settings, own);
        return false;
    }
    holdConnection();
    m_wantConnected = true;
    m_everConnected = true;
    m_error.clear();
    return true;
}

bool Database::openConnection(const ConnectionSettings& s, const QString& connectionName, OpenFailure* result)
{
    QString failure;
    QSqlError openError;
    {
        QSqlDatabase db;
        if (s.isSqlite()) {
            const QFileInfo info(s.file);
            if (s.file.isEmpty())
                failure = QStringLiteral("no database file is configured");
            else if (!info.exists() && !s.createIfMissing)
                failure = QStringLiteral("database file not found: %1").arg(s.file);
            else if (info.exists() && !info.isFile())
                failure = QStringLiteral("not a database file: %1").arg(s.file);
            if (failure.isEmpty()) {
                db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
                db.setDatabaseName(s.file);
                db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(s.busyTimeoutMs));
            }
        } else if (s.isPgsql()) {
            QStringList options{s.serverOptions()};
            if (!s.passfile.isEmpty()) {
                // QtSql turns ';' into the separator of libpq options, so such a path can't be passed on.
                if (s.passfile.contains(QLatin1Char(';')))
                    failure = QStringLiteral("the passfile path must not contain ';': %1").arg(s.passfile);
                options << QLatin1String("passfile=") + ConnectionSettings::quoted(s.passfile);
            }
            if (failure.isEmpty()) {
                db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
                db.setHostName(s.host);
                if (s.port > 0)
                    db.setPort(s.port);
                db.setUserName(s.user);
                if (!s.password.isEmpty())
                    db.setPassword(s.password);
                db.setDatabaseName(s.database);
                db.setConnectOptions(options.join(QLatin1Char(';')));
            }
        } else {
            failure = QStringLiteral("unknown database driver \"%1\" (expected sqlite or pgsql)").arg(s.driver);
        }
        if (failure.isEmpty() && !db.isValid())
            failure = QStringLiteral("the QtSql driver for %1 is not installed").arg(s.driver);
        if (failure.isEmpty()) {
            db.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
            if (!db.open()) {
                openError = db.lastError();
                failure = QStringLiteral("cannot open database %1").arg(s.isSqlite() ? s.file : s.database);
            }
        }
        if (failure.isEmpty() && s.isPgsql()) {
            if (PGconn* conn = pgHandle(db))
                PQsetNoticeProcessor(conn, passNotice, nullptr);
            // Timestamps are kept without a zone: the session speaks this workstation's local time so
            // that the server's "now" and the dates the program binds mean the same clock. A zone the
            // server doesn't know leaves the server's own setting.
            const QByteArray zone = QTimeZone::systemTimeZoneId();
            if (!zone.isEmpty()) {
                QSqlQuery q(db);
                q.prepare(QStringLiteral("SELECT set_config('TimeZone', ?, false)"));
                q.addBindValue(QString::fromLatin1(zone));
                q.exec();
            }
            // A workstation's statements are short: starting parallel workers costs more than they
            // save. The record position's count of 200 000 orders took 106-236 ms with two workers
            // and 12-22 ms without on the shared server.
            QSqlQuery serial(db);
            serial.exec(QStringLiteral("SELECT set_config('max_parallel_workers_per_gather', '0', false)"));
        }
        if (failure.isEmpty() && s.isSqlite()) {
            // WAL lets readers work beside the one writer; FULL keeps a posted save across a power cut.
            QSqlQuery q(db);
            for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON"}) {
                if (!q.exec(QLatin1String(pragma))) {
                    openError = q.lastError();
                    failure = QStringLiteral("cannot open database %1").arg(s.file);
                    break;
                }
            }
        }
    }
    if (failure.isEmpty())
        return true;
    if (QSqlDatabase::contains(connectionName))
        QSqlDatabase::removeDatabase(connectionName);
    if (openError.isValid()) {
        const QString detail = openError.databaseText().trimmed().isEmpty() ? openError.driverText().trimmed()
                                                                           : openError.databaseText().trimmed();
        *result = {failure + QLatin1String(": ") + detail, openError.nativeErrorCode(), QString()};
    } else {
        *result = {failure, QString(), QString()};
    }
    // libpq passes over a password file it cannot use without a word and then says only that no
    // password was supplied, which reads as if the server had refused.
    if (s.isPgsql() && !s.passfile.isEmpty()) {
        QString unused;
        result->reason = passfileTrouble(s.passfile, &unused);
    }
    return false;
}

QString Database::driver() const
{
    return m_configured ? m_settings.driver : QString();
}

QVariant Database::Properties(const QString& name) const
{
    const QString key = name.trimmed().toLower();
    if (key == QLatin1String("driver"))
        return driver();
    if (key == QLatin1String("database"))
        return isSqlite() ? m_settings.file : m_settings.database;
    if (key == QLatin1String("file"))
        return m_settings.file;
    if (key == QLatin1String("host"))
        return m_settings.host;
    if (key == QLatin1String("port"))
        return m_settings.port;
    if (key == QLatin1String("user"))
        return m_settings.user;
    return QVariant();
}

const Dialect& Database::dialect() const
{
    return *m_dialect;
}

SqlCommand Database::Command(const QString& sql, int kind)
{
    return SqlCommand(this, sql, kind);
}

QSqlDatabase Database::connection() const
{
    return m_connection.isValid() ? m_connection : QSqlDatabase::database(m_connectionName, false);
}

ConnectionSettings Database::settings() const
{
    return m_settings;
}

DatabaseError& Database::Errors()
{
    return m_error;
}

const DatabaseError& Database::Errors() const
{
    return m_error;
}

void Database::fail(const QString& description, const QString& sql, const QString& nativeText)
{
    m_error.set(description, sql, nativeText);
    emit errorRaised(description);
}

void Database::failFrom(const QSqlError& error, const QString& sql)
{
    failFrom(error, sql, currentWork());
}

void Database::failFrom(const QSqlError& error, const QString& sql, Work work)
{
    // The server's word that the session ended can come before libpq has seen the socket close:
    // from here on the connection counts as lost, so that nothing runs on it inside the
    // transaction and the next statement outside one connects again.
    const bool lost = isConnectionLost(error);
    if (lost)
        m_sessionEnded = true;
    const QString server = error.databaseText().trimmed();
    const QString client = error.driverText().trimmed();
    QString description = server.isEmpty() ? client : (client.isEmpty() ? server : server + QLatin1String(" (") + client + QLatin1Char(')'));
    if (description.isEmpty())
        description = QStringLiteral("the statement failed");
    if (connectionLost())
        description += m_depth > 0 ? QStringLiteral(" [the connection to the server was lost; the transaction is gone]")
                                   : QStringLiteral(" [the connection to the server was lost; the next statement reconnects]");
    // What the clerk can act on is told in words of our own; the driver's stay in the detail. A
    // lost connection comes first: whatever else the server said, the session is gone.
    const QString code = error.nativeErrorCode();
    // A transaction left idle past the session's bound was ended with the session before the
    // commit came: nothing of it was saved, which the clerk can be told for sure.
    if (lost && work == Work::Committing && code == QLatin1String("25P03"))
        work = Work::Writing;
    if (lost)
        m_error.setConnectionLost(work, description, sql, code);
    else if (isBusy(error))
        m_error.setBusy(isSqlite() ? DatabaseError::busyText() : DatabaseError::lockWaitText(), description, sql, code);
    else if (isConflict(error))
        m_error.setConflict(description, sql, code);
    else if (isDiskFull(error))
        m_error.setDiskFull(description, sql, code);
    else if (isCancelled(error))
        m_error.setCancelled(work, description, sql, code);
    else if (isIoError(error))
        m_error.setIoError(work, description, sql, code);
    else if (isUnreadable(error))
        m_error.setUnreadable(work, description, sql, code);
    else if (isDuplicate(error))
        m_error.setDuplicate(description, sql, code);
    else {
        fail(description, sql, code);
        return;
    }
    raiseOwnWords();
}

// The drivers' words, and what of the configuration they were tried with, go to the detail.
void Database::failOpen(const ConnectionSettings& settings, const OpenFailure& failure)
{
    m_error.setCannotOpen(settings.isPgsql(), settings.isPgsql() ? settings.database : settings.file, failure.text,
                          failure.nativeText, failure.reason);
    raiseOwnWords();
}

void Database::failLost(Work work, const QString& detail, const QString& nativeText)
{
    m_error.setConnectionLost(work, detail, QString(), nativeText);
    raiseOwnWords();
}

void Database::setTroubleLog(TroubleLog log)
{
    troubleLog() = std::move(log);
}

void Database::setNoticeLog(NoticeLog log)
{
    noticeLog() = std::move(log);
}

void Database::raiseOwnWords()
{
    if (const TroubleLog& log = troubleLog())
        log(m_error);
    emit errorRaised(m_error.Description());
}

DatabaseError::Work Database::currentWork() const
{
    return m_depth > 0 ? Work::Writing : Work::Reading;
}

// PostgreSQL: libpq saw the server close the session (a restart, a failover, an administrator
// ending it, a crash), or the server says it ends or refuses it (SQLSTATE class 08, 57P01-57P03),
// or it ended the session for a transaction left idle past the session's bound (25P03) or for an
// idle session (57P05, where the server sets such a bound).
bool Database::isConnectionLost(const QSqlError& error) const
{
    if (!isPgsql())
        return false;
    static const QStringList endings{QStringLiteral("57P01"), QStringLiteral("57P02"), QStringLiteral("57P03"),
                                     QStringLiteral("57P05"), QStringLiteral("25P03")};
    const QString code = error.nativeErrorCode();
    return connectionLost() || code.startsWith(QLatin1String("08")) || endings.contains(code);
}

// SQLite: SQLITE_IOERR with any of its extended codes: the system refused a read, a write or a sync
// of the database file or its journal (a failing disk, a network share gone or refusing to sync).
bool Database::isIoError(const QSqlError& error) const
{
    return isSqlite() && sqlitePrimaryCode(error) == SQLITE_IOERR;
}

// SQLite: a page it read made no sense (SQLITE_CORRUPT) or the file is no database (SQLITE_NOTADB).
// Its own file layer gives a read the system refused with EIO as a damaged file, so this is also
// what a failing disk or a network share gone looks like.
bool Database::isUnreadable(const QSqlError& error) const
{
    if (!isSqlite())
        return false;
    const int code = sqlitePrimaryCode(error);
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

// SQLite: SQLITE_BUSY with any of its extended codes, after the busy timeout. PostgreSQL: a lock
// not granted within the session's lock_timeout.
bool Database::isBusy(const QSqlError& error) const
{
    return isSqlite() ? sqlitePrimaryCode(error) == SQLITE_BUSY : error.nativeErrorCode() == QLatin1String("55P03");
}

// PostgreSQL undid the transaction to break a deadlock or a serialization conflict with another
// one: nothing of it is left, and the same work run again normally goes through.
bool Database::isConflict(const QSqlError& error) const
{
    const QString code = error.nativeErrorCode();
    return isPgsql() && (code == QLatin1String("40P01") || code == QLatin1String("40001"));
}

// SQLite: SQLITE_FULL with any of its extended codes (the system refused a write for want of
// space). PostgreSQL: the server's disk is full (disk_full).
bool Database::isDiskFull(const QSqlError& error) const
{
    return isSqlite() ? sqlitePrimaryCode(error) == SQLITE_FULL : error.nativeErrorCode() == QLatin1String("53100");
}

// PostgreSQL: unique_violation. SQLite: SQLITE_CONSTRAINT_UNIQUE or SQLITE_CONSTRAINT_PRIMARYKEY
// (the driver reports the extended code).
bool Database::isDuplicate(const QSqlError& error) const
{
    const QString code = error.nativeErrorCode();
    return isPgsql() ? code == QLatin1String("23505") : (code == QLatin1String("2067") || code == QLatin1String("1555"));
}

// PostgreSQL: the server cancelled the statement (query_canceled), for the session's
// statement_timeout or at an administrator's pg_cancel_backend. The session stays.
bool Database::isCancelled(const QSqlError& error) const
{
    return isPgsql() && error.nativeErrorCode() == QLatin1String("57014");
}

bool Database::connectionLost() const
{
    if (!m_wantConnected)
        return false;
    if (!isOpen() || m_sessionEnded)
        return true;
    if (!isPgsql())
        return false;
    PGconn* conn = pgHandle(connection());
    return conn && PQstatus(conn) == CONNECTION_BAD;
}

bool Database::serverInTransaction() const
{
    if (isSqlite())
        return m_sqlite && sqlite3_get_autocommit(m_sqlite) == 0;
    PGconn* conn = pgHandle(connection());
    if (!conn || PQstatus(conn) == CONNECTION_BAD || m_sessionEnded)
        return false;
    const PGTransactionStatusType status = PQtransactionStatus(conn);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

bool Database::serverTransactionFailed() const
{
    if (!isPgsql())
        return false;
    PGconn* conn = pgHandle(connection());
    return conn && PQtransactionStatus(conn) == PQTRANS_INERROR;
}

bool Database::ensureConnected(Work work)
{
    if (!m_configured) {
        fail(QStringLiteral("no database connection is configured"));
        return false;
    }
    if (!m_wantConnected) {
        fail(QStringLiteral("not connected to the database"));
        return false;
    }
    if (!connectionLost())
        return true;
    if (m_depth > 0) {
        failLost(work, QStringLiteral("the connection to the database server was lost during a transaction; roll it back"));
        return false;
    }
    // The server may not be back yet (or tells that it is starting up): the clerk reads of the
    // lost connection again, and the next statement tries once more.
    OpenFailure failure;
    if (connectNow(&failure))
        return true;
    failLost(work, failure.text, failure.nativeText);
    return false;
}

QSqlError Database::execRaw(const QString& sqlText)
{
    // The file database's transaction statements (BEGIN, COMMIT, the savepoints of the levels) run
    // around every save and every read in a snapshot of its own: they stay prepared, as a text
    // compiled anew each time costs more than the statement itself. The texts are this class's own,
    // a handful of them.
    if (isSqlite()) {
        auto at = std::find_if(m_plain.begin(), m_plain.end(), [&](const auto& held) { return held.first == sqlText; });
        if (at == m_plain.end()) {
            auto query = std::make_unique<QSqlQuery>(connection());
            query->setForwardOnly(true);
            if (!query->prepare(sqlText))
                return query->lastError();
            m_plain.emplace_back(sqlText, std::move(query));
            at = m_plain.end() - 1;
        }
        QSqlQuery* kept = at->second.get();
        const bool ok = kept->exec();
        const QSqlError error = ok ? QSqlError() : kept->lastError();
        kept->finish();
        return error;
    }
    QSqlQuery q(connection());
    if (q.exec(sqlText))
        return QSqlError();
    return q.lastError();
}

bool Database::runPlain(const QString& sqlText, Work work)
{
    const QSqlError error = execRaw(sqlText);
    if (error.type() != QSqlError::NoError) {
        failFrom(error, sqlText, work);
        return false;
    }
    m_error.clear();
    return true;
}

bool Database::run(const SqlCommand& command, const QString& sqlText, const std::function<bool(QSqlQuery&, QSqlError*)>& consume)
{
    QString problem;
    const QString text = command.kind() == StoredProcedure ? command.statementText(&problem) : sqlText;
    QString statement;
    QVariantList values;
    if (problem.isEmpty())
        PlaceholderText::rewrite(text, command.m_named, command.m_positional, &statement, &values, &problem);
    if (problem.isEmpty() && holdsNul(values))
        problem = nulRefusal();
    if (!problem.isEmpty()) {
        fail(problem, text.isEmpty() ? command.sql() : text);
        return false;
    }
    // Errors() still tells what ended the transaction.
    if (m_transactionGone)
        return false;
    if (!ensureConnected(currentWork()))
        return false;
    if (m_statistics && m_depth == 0 && m_statistics->finished())
        loadStatistics();
    if (const StatementTrace& trace = m_trace || !m_keysOf ? m_trace : m_keysOf->m_trace) {
        QVariantList bound;
        for (const QVariant& v : values)
            bound << bindable(v);
        trace(statement, bound);
    }

    // A failed statement aborts a PostgreSQL transaction; the savepoint undoes just that statement,
    // so the transaction stays usable as on SQLite and nothing of the statement remains. A level
    // that fails together is rolled back as a whole instead; only a statement whose result columns
    // follow its tables keeps its savepoint there, so that its kept preparation, refused after a
    // table changed, can be prepared again (below) without failing the level.
    const bool guarded = isPgsql() && m_depth > 0
                         && (!innermostLevelFailsTogether() || PlaceholderText::columnsFollowTables(statement));
    if (guarded) {
        const QSqlError error = execRaw(QStringLiteral("SAVEPOINT gd_stmt"));
        if (error.type() != QSqlError::NoError) {
            failFrom(error, text);
            return false;
        }
    }

    QSqlError error;
    bool stale = false;
    bool ok = execute(statement, values, consume, &error, &stale);
    // PostgreSQL refuses a prepared statement whose result columns changed with its tables; prepared
    // again it runs as written. Without its savepoint in a level that fails together (its columns
    // are written out, so only a changed column type refuses it) the refusal has failed the level:
    // it stands, and the caller's next attempt prepares the statement afresh.
    if (!ok && stale && (guarded || m_depth == 0)) {
        if (guarded)
            execRaw(QStringLiteral("ROLLBACK TO SAVEPOINT gd_stmt"));
        // The server frees the refused statement now that the transaction runs statements again.
        m_prepared->releaseRefused();
        error = QSqlError();
        ok = execute(statement, values, consume, &error, &stale);
    }
    if (!ok) {
        failFrom(error, text);
        if (guarded) {
            execRaw(QStringLiteral("ROLLBACK TO SAVEPOINT gd_stmt"));
            execRaw(QStringLiteral("RELEASE SAVEPOINT gd_stmt"));
        }
        // Some SQLite errors (a full disk, an interrupted write) end the whole transaction. Its
        // levels stay open, as a lost server connection keeps them: every statement fails until the
        // caller rolls back, so nothing runs outside the transaction it was written for.
        if (m_depth > 0 && !connectionLost() && !serverInTransaction()) {
            m_transactionGone = true;
            m_error.addNote(QStringLiteral(" [the transaction was rolled back]"));
        } else if (m_depth > 0 && isSqlite() && (m_error.isIoError() || m_error.isUnreadable())) {
            // The file failed a read or a write and SQLite kept the transaction open: what it read
            // or wrote so far can't be trusted, so the transaction fails as a whole as well, and
            // the outermost rollback undoes it.
            m_transactionGone = true;
            m_error.addNote(QStringLiteral(" [the transaction can only be rolled back]"));
        }
        return false;
    }
    if (guarded) {
        const QSqlError releaseError = execRaw(QStringLiteral("RELEASE SAVEPOINT gd_stmt"));
        if (releaseError.type() != QSqlError::NoError) {
            failFrom(releaseError, text);
            return false;
        }
    }
    m_error.clear();
    return true;
}

bool Database::execute(const QString& text, const QVariantList& values,
                       const std::function<bool(QSqlQuery&, QSqlError*)>& consume, QSqlError* error, bool* stale)
{
    // QSQLITE sizes the first row of a result by the columns its statement has before the first
    // step, and SQLite compiles a statement again at that step when the schema changed since it was
    // prepared (on this connection or another): a '*' that takes in a column added meanwhile would
    // have the driver write past that row. So a text whose result columns follow its tables runs
    // after the schema's version was read, and a query outside a transaction in one read snapshot
    // with that read (inside one, no other connection can change the schema). Such statements stay
    // prepared while the version stays; when it moves, the kept ones go and are prepared again on
    // the new schema.
    const bool followsTables = isSqlite() && PlaceholderText::columnsFollowTables(text);
    const bool ownSnapshot = followsTables && m_depth == 0 && text.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
    if (ownSnapshot) {
        if (const QSqlError begin = execRaw(QStringLiteral("BEGIN")); begin.type() != QSqlError::NoError) {
            *error = begin;
            return false;
        }
    }
    bool ok = !followsTables || followSchemaVersion(error);
    // A write outside a transaction is a snapshot of its own, which begins after the version was read.
    if (ok)
        ok = executeQuery(text, values, consume, error, stale, !followsTables || m_depth > 0 || ownSnapshot);
    if (ownSnapshot) {
        const QSqlError end = execRaw(ok ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
        if (ok && end.type() != QSqlError::NoError) {
            *error = end;
            ok = false;
        }
    }
    return ok;
}

bool Database::followSchemaVersion(QSqlError* error)
{
    if (!m_schemaVersionQuery) {
        m_schemaVersionQuery = std::make_unique<QSqlQuery>(connection());
        m_schemaVersionQuery->setForwardOnly(true);
        m_schemaVersionQuery->prepare(QStringLiteral("PRAGMA schema_version"));
    }
    QSqlQuery& read = *m_schemaVersionQuery;
    if (!read.exec() || !read.next()) {
        *error = read.lastError();
        read.finish();
        return false;
    }
    const qint64 version = read.value(0).toLongLong();
    read.finish();
    if (version == m_schemaVersion)
        return true;
    m_prepared->clear();
    m_lengths.forget();
    // Reading the schema table makes the connection load a schema another one changed, so that
    // what is prepared next is compiled on it and not again at its first step.
    *error = execRaw(QStringLiteral("SELECT 1 FROM sqlite_master WHERE 0"));
    if (error->type() != QSqlError::NoError)
        return false;
    m_schemaVersion = version;
    return true;
}

bool Database::executeQuery(const QString& text, const QVariantList& values,
                            const std::function<bool(QSqlQuery&, QSqlError*)>& consume, QSqlError* error, bool* stale,
                            bool keep)
{
    if (isSqlite())
        m_changesBefore = m_sqlite ? sqlite3_total_changes64(m_sqlite) : 0;
    auto newQuery = [this] {
        auto query = std::make_shared<QSqlQuery>(connection());
        query->setForwardOnly(true);
        query->setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        return query;
    };
    std::shared_ptr<QSqlQuery> q = values.isEmpty() ? nullptr : m_prepared->take(text);
    const bool kept = q != nullptr;
    bool ok = true;
    if (!q) {
        q = newQuery();
        ok = values.isEmpty() || q->prepare(text);
    }
    if (ok) {
        for (int i = 0; i < values.size(); ++i) {
            const QVariant value = bindable(values.at(i));
            if (!kept || !holdsSameValue(q->boundValue(i), value))
                q->bindValue(i, value);
        }
        ok = (values.isEmpty() ? q->exec(text) : q->exec()) && consume(*q, error);
    }
    if (!ok && error->type() == QSqlError::NoError)
        *error = q->lastError();
    q->finish();
    // The server refuses a kept statement whose result columns changed with its tables (it is
    // prepared again then, see run); on the file database such statements go when the schema's
    // version moves (see execute).
    if (ok && !values.isEmpty() && keep) {
        m_prepared->giveBack(text, std::move(q));
        return ok;
    }
    // A kept query that failed, or is not to be kept now, leaves the set.
    if (kept)
        m_prepared->drop(text, q);
    if (!ok && kept && isPgsql() && error->nativeErrorCode() == QLatin1String("0A000")) {
        *stale = true;
        // Freed once the failed transaction is rolled back: the server refuses to free it before.
        m_prepared->holdRefused(std::move(q));
    }
    return ok;
}

qint64 Database::rowsAffected(QSqlQuery& query) const
{
    // Both backends count the rows of a statement that returns rows (SELECT, INSERT … RETURNING).
    if (query.isSelect()) {
        qint64 rows = 0;
        while (query.next())
            ++rows;
        return rows;
    }
    if (isSqlite()) {
        // sqlite3_changes still holds the count of an earlier write after DDL or a no-op statement.
        if (m_sqlite && sqlite3_total_changes64(m_sqlite) == m_changesBefore)
            return 0;
    }
    return qMax(0, query.numRowsAffected());
}

bool Database::innermostLevelFailsTogether() const
{
    return m_depth > 0 && m_depth <= 64 && (m_failsTogether >> (m_depth - 1) & 1) != 0;
}

void Database::setDepth(int depth, bool lost)
{
    if (m_depth == 0 && depth > 0)
        HeldLocks::transactionBegan();
    const bool ended = m_depth > 0 && depth == 0;
    m_depth = depth;
    if (depth == 0) {
        m_transactionGone = false;
        m_keysInside = false;
    }
    if (ended && lost)
        HeldLocks::transactionLost();
    else if (ended)
        HeldLocks::transactionEnded();
}

bool Database::BeginTrans(Level level)
{
    // A level inside a transaction the file database ended would begin a new one of its own.
    if (m_transactionGone)
        return false;
    // A transaction is begun to write: a failure here already means the change is not saved.
    if (!ensureConnected(Work::Writing))
        return false;
    QString sql;
    if (m_depth > 0)
        sql = QStringLiteral("SAVEPOINT gd_sp%1").arg(m_depth);
    else
        // IMMEDIATE takes the write lock at once, so a busy file waits for the busy timeout here
        // instead of failing later when a read would have to turn into a write.
        sql = isSqlite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
    if (!runPlain(sql, Work::Writing))
        return false;
    setDepth(m_depth + 1);
    if (m_depth <= 64) {
        const quint64 bit = quint64(1) << (m_depth - 1);
        m_failsTogether = level == Level::FailsTogether ? (m_failsTogether | bit) : (m_failsTogether & ~bit);
    }
    return true;
}

bool Database::CommitTrans()
{
    if (m_depth == 0) {
        fail(QStringLiteral("no transaction is open"));
        return false;
    }
    if (connectionLost()) {
        failLost(Work::Writing, QStringLiteral("the connection to the database server was lost; the transaction was not committed"));
        return false;
    }
    if (m_transactionGone)
        return false;
    if (m_depth > 1) {
        if (!runPlain(QStringLiteral("RELEASE SAVEPOINT gd_sp%1").arg(m_depth - 1), Work::Writing))
            return false;
        setDepth(m_depth - 1);
        return true;
    }
    // PostgreSQL answers COMMIT of an aborted transaction with a silent rollback.
    if (serverTransactionFailed()) {
        fail(QStringLiteral("the transaction failed earlier and cannot be committed; roll it back"));
        return false;
    }
    if (runPlain(QStringLiteral("COMMIT"), Work::Committing)) {
        setDepth(0);
        return true;
    }
    // A busy SQLite commit leaves the transaction open for a retry or a rollback.
    if (!serverInTransaction())
        setDepth(0);
    return false;
}

bool Database::RollbackTrans()
{
    // A successful rollback keeps the error that led to it readable in Errors().
    if (m_depth == 0) {
        fail(QStringLiteral("no transaction is open"));
        return false;
    }
    // The server discarded the transaction with the session, or the file database undid it
    // already: nothing is left to undo, and the levels close one by one as their callers roll them
    // back. Closed at once, the levels below would run their callers' next statements outside any
    // transaction, on the server on a new session, each saved on its own.
    if (m_transactionGone || connectionLost())
        return closeGoneLevel();
    auto exec = [this](const QString& sql) {
        const QSqlError error = execRaw(sql);
        if (error.type() == QSqlError::NoError)
            return true;
        failFrom(error, sql);
        return false;
    };
    if (m_depth > 1) {
        const QString name = QStringLiteral("gd_sp%1").arg(m_depth - 1);
        if (!exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name) || !exec(QStringLiteral("RELEASE SAVEPOINT ") + name))
            return connectionLost() && closeGoneLevel();
        setDepth(m_depth - 1);
        return true;
    }
    const bool ok = exec(QStringLiteral("ROLLBACK"));
    if (ok || !serverInTransaction())
        setDepth(0);
    if (m_depth == 0)
        m_prepared->releaseRefused();
    return ok;
}

bool Database::closeGoneLevel()
{
    // A file that failed while SQLite kept the transaction open, or a server transaction the key
    // session failed: the outermost level undoes it.
    if (m_depth == 1 && serverInTransaction())
        execRaw(QStringLiteral("ROLLBACK"));
    setDepth(m_depth - 1);
    if (m_depth == 0)
        m_prepared->releaseRefused();
    return true;
}

bool Database::InTransaction() const
{
    return m_depth > 0;
}

void Database::ReleaseConnection()
{
    // Statements never stay open past their call; what is left is a connection the server dropped,
    // which is let go here so that the next unit of work starts on a fresh one.
    if (m_depth == 0 && connectionLost())
        dropConnection();
}

QDateTime Database::ServerTime()
{
    const QVariant v = Command(QStringLiteral("SELECT ") + dialect().serverNow()).Scalar();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.isNull())
        return QDateTime();
    return QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

#include "moc_Database.cpp"
