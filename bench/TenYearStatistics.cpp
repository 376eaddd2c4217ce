#include "TenYearStatistics.h"

#include "Database.h"

#include <QSqlError>
#include <QSqlQuery>

TenYearStatistics::State TenYearStatistics::fromEnvironment()
{
    const QString state = qEnvironmentVariable("GARAGEDESK_TENYEAR_STATISTICS").trimmed();
    if (state.isEmpty() || state == QLatin1String("full"))
        return Full;
    if (state == QLatin1String("none"))
        return None;
    if (state == QLatin1String("sessions"))
        return Sessions;
    qFatal("GARAGEDESK_TENYEAR_STATISTICS=%s: full, none or sessions", qPrintable(state));
}

QString TenYearStatistics::label(const QString& backend)
{
    switch (fromEnvironment()) {
    case None:
        return backend + QStringLiteral("-nostats");
    case Sessions:
        return firstDay(backend) ? backend + QStringLiteral("-sessions") : backend;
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
    const auto run = [&](const QString& sql) {
        if (query.exec(sql))
            return true;
        *error = sql + QStringLiteral(": ") + query.lastError().text();
        return false;
    };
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
