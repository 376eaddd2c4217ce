#include "TenYearStatistics.h"

#include "Database.h"
#include "EarlierPlateIndex.h"
#include "SchemaBuilder.h"

#include <QElapsedTimer>

#include <QSqlError>
#include <QSqlQuery>

namespace {

// A statement of the benchmark's own; false with *error naming it.
bool run(QSqlQuery& query, const QString& sql, QString* error)
{
    if (query.exec(sql))
        return true;
    *error = sql + QStringLiteral(": ") + query.lastError().text();
    return false;
}

} // namespace

TenYearStatistics::State TenYearStatistics::fromEnvironment()
{
    const QString state = qEnvironmentVariable("GARAGEDESK_TENYEAR_STATISTICS").trimmed();
    if (state.isEmpty() || state == QLatin1String("full"))
        return Full;
    if (state == QLatin1String("none"))
        return None;
    if (state == QLatin1String("sessions"))
        return Sessions;
    if (state == QLatin1String("upgraded"))
        return Upgraded;
    qFatal("GARAGEDESK_TENYEAR_STATISTICS=%s: full, none, sessions or upgraded", qPrintable(state));
}

QString TenYearStatistics::label(const QString& backend)
{
    switch (fromEnvironment()) {
    case None:
        return backend + QStringLiteral("-nostats");
    case Sessions:
        return firstDay(backend) ? backend + QStringLiteral("-sessions") : backend;
    case Upgraded:
        return backend + QStringLiteral("-upgraded");
    case Full:
        break;
    }
    return backend;
}

bool TenYearStatistics::firstDay(const QString& backend)
{
    return fromEnvironment() == Sessions && backend == QLatin1String("sqlite");
}

bool TenYearStatistics::drop(Database& db, QString* error)
{
    QSqlQuery query(db.connection());
    const auto run = [&](const QString& sql) { return ::run(query, sql, error); };
    if (db.driver() == QLatin1String("sqlite")) {
        // The planner keeps what it loaded with the schema: only a connection opened afresh forgets it.
        const bool dropped = run(QStringLiteral("DROP TABLE IF EXISTS sqlite_stat1"))
                             && run(QStringLiteral("DROP TABLE IF EXISTS sqlite_stat4"));
        query = QSqlQuery();
        if (!dropped)
            return false;
        ConnectionSettings withoutStatistics = db.settings();
        withoutStatistics.gathersStatistics = false;
        if (!db.openWith(withoutStatistics)) {
            *error = db.Errors().Description();
            return false;
        }
        return true;
    }
    // A statistics row or size estimate that the automatic analysis wrote back during the run
    // would undo the switch half way, so it is turned off for the copy's tables first.
    return run(QStringLiteral(
               "DO $$ DECLARE t regclass; BEGIN"
               " FOR t IN SELECT oid FROM pg_class WHERE relnamespace = 'public'::regnamespace AND relkind = 'r' LOOP"
               " EXECUTE format('ALTER TABLE %s SET (autovacuum_enabled = off)', t);"
               " END LOOP; END $$"))
           && run(QStringLiteral("DELETE FROM pg_statistic WHERE starelid IN"
                                 " (SELECT oid FROM pg_class WHERE relnamespace = 'public'::regnamespace)"))
           && run(QStringLiteral("UPDATE pg_class SET reltuples = -1, relpages = 0, relallvisible = 0"
                                 " WHERE relnamespace = 'public'::regnamespace AND relkind IN ('r', 'i', 'm')"));
}

bool TenYearStatistics::upgradeFromStep088(Database& db, QString* error)
{
    QSqlQuery query(db.connection());
    const auto run = [&](const QString& sql) { return ::run(query, sql, error); };
    // The server's automatic analysis comes to a table once 50 of its rows and a tenth of the rest
    // have changed: a small table (the contact types, the shop's settings) never had statistics,
    // nor a size from a vacuum.
    const QString small = QStringLiteral(
        "SELECT oid FROM pg_class WHERE relnamespace = 'public'::regnamespace AND relkind = 'r' AND reltuples < 50"
        " UNION SELECT indexrelid FROM pg_index WHERE indrelid IN (SELECT oid FROM pg_class"
        " WHERE relnamespace = 'public'::regnamespace AND relkind = 'r' AND reltuples < 50)");
    if (db.driver() == QLatin1String("pgsql")
        && !(run(QStringLiteral("CREATE TEMPORARY TABLE never_analysed AS ") + small)
             && run(QStringLiteral("DELETE FROM pg_statistic WHERE starelid IN (SELECT oid FROM never_analysed)"))
             && run(QStringLiteral("UPDATE pg_class SET reltuples = -1, relpages = 0, relallvisible = 0"
                                   " WHERE oid IN (SELECT oid FROM never_analysed)"))
             && run(QStringLiteral("DROP TABLE never_analysed"))))
        return false;
    query = QSqlQuery();
    if (!EarlierPlateIndex::putBack(db, EarlierPlateIndex::Build::Step088, error))
        return false;
    QElapsedTimer timer;
    timer.start();
    SchemaBuilder builder(db);
    if (!builder.upgrade()) {
        *error = builder.lastError() + QLatin1Char(' ') + builder.lastDetail();
        return false;
    }
    fprintf(stderr, "%s: the upgrade of the set of step 088 took %.2f s%s%s\n", qPrintable(db.driver()),
            double(timer.elapsed()) / 1e3, builder.lastWarning().isEmpty() ? "" : ": ", qPrintable(builder.lastWarning()));
    return true;
}
