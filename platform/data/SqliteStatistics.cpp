#include "SqliteStatistics.h"

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QSqlQuery>
#include <QThread>

namespace {

// The files some connection of this program is analysing.
QMutex analysedFilesLock;
QSet<QString>& analysedFiles()
{
    static QSet<QString> files;
    return files;
}

QString quotedTableName(QString name)
{
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// How long the analysis waits for a table another writer holds before it leaves it for the next
// connection: never keeping the program waiting behind it when the file is let go.
constexpr int AnalysisBusyTimeoutMs = 200;
// A writer that waits for the file sleeps between its tries, longer the longer it has waited (up to
// 100 ms): the analysis pauses after each table as long as the table held the file, so that such a
// writer goes next instead of sleeping through a short gap before the next table, again and again.
constexpr qint64 LongestPauseMs = 150;
constexpr qint64 ShortestPauseMs = 5;

void analyseTables(const QString& file, const QStringList& tables, const std::atomic<bool>& stop)
{
    static QAtomicInt counter;
    const QString name = QStringLiteral("garagedesk-statistics-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(AnalysisBusyTimeoutMs));
        if (db.open()) {
            QSqlQuery q(db);
            // Statistics lost with a power cut are gathered again: their commits need not wait for the disk.
            q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
            // A table that can't be analysed now (the file is read-only, another writer holds it) is
            // left for the next connection.
            for (qsizetype i = 0; i < tables.size() && !stop.load(); ++i) {
                QElapsedTimer held;
                held.start();
                q.exec(QStringLiteral("ANALYZE ") + quotedTableName(tables.at(i)));
                if (i + 1 < tables.size())
                    QThread::msleep(qBound(ShortestPauseMs, held.elapsed(), LongestPauseMs));
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

QStringList SqliteStatistics::tablesToAnalyse(const QSqlDatabase& connection)
{
    QSqlQuery q(connection);
    q.setForwardOnly(true);
    const bool anyStatistics
        = q.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'sqlite_stat1'")) && q.next();
    QString sql = QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"
                                 " AND sql NOT LIKE 'CREATE VIRTUAL %'");
    // A partial index counts only the rows it holds, so it is left out of the comparison.
    if (anyStatistics) {
        sql += QStringLiteral(" AND (name NOT IN (SELECT tbl FROM sqlite_stat1) OR name IN (SELECT s.tbl FROM sqlite_stat1 s"
                              " INNER JOIN sqlite_master i ON i.type = 'index' AND i.name = s.idx"
                              " WHERE COALESCE(i.sql, '') NOT LIKE '% WHERE %' GROUP BY s.tbl"
                              " HAVING MIN(CAST(s.stat AS INTEGER)) <> MAX(CAST(s.stat AS INTEGER))))");
    }
    QStringList candidates;
    if (q.exec(sql)) {
        while (q.next())
            candidates << q.value(0).toString();
    }
    // An empty table has nothing to analyse: an analysis would leave it without statistics still.
    QStringList tables;
    for (const QString& table : std::as_const(candidates)) {
        if (q.exec(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(quotedTableName(table))) && q.next())
            tables << table;
    }
    return tables;
}

SqliteStatistics::SqliteStatistics(const QString& file, const QStringList& tables)
    : m_file(QFileInfo(file).absoluteFilePath()), m_stop(std::make_shared<std::atomic<bool>>(false))
{
    {
        const QMutexLocker locked(&analysedFilesLock);
        if (tables.isEmpty() || analysedFiles().contains(m_file))
            return;
        analysedFiles().insert(m_file);
    }
    m_worker.reset(QThread::create(
        [file = m_file, tables, stop = m_stop] { analyseTables(file, tables, *stop); }));
    m_worker->start();
}

bool SqliteStatistics::finished() const
{
    return m_worker && m_worker->isFinished();
}

SqliteStatistics::~SqliteStatistics()
{
    if (!m_worker)
        return;
    m_stop->store(true);
    m_worker->wait();
    const QMutexLocker locked(&analysedFilesLock);
    analysedFiles().remove(m_file);
}
