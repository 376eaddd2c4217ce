#pragma once

#include <QString>

class Database;

// The query planner's statistics the benchmarks open the ten-year set with,
// GARAGEDESK_TENYEAR_STATISTICS:
//   full (or unset)  what the generator's ANALYZE gathered: every table analysed in full
//   none             none at all, and none gathered during the run (rows named "<backend>-nostats")
//   sessions         SQLite: exactly what the program's own sessions leave, as a shop's first day
//                    would: the statistics taken out, then the set opened, used by the repair-order
//                    list, a plate filter and a date filter, and closed by the program's connection
//                    (rows named "sqlite-sessions"). The server gathers its own, so PostgreSQL keeps
//                    the full ones there.
//   upgraded         what a shop's set has once this build's upgrade ran on a set of step 088: the
//                    statistics the server's automatic analysis leaves (none of a table of fewer
//                    rows than it waits for, 50; the file database: all), step 088's index on the
//                    plate's key put back without any, then SchemaBuilder::upgrade (rows named
//                    "<backend>-upgraded"); how long the upgrade took is told on standard error.
class TenYearStatistics
{
public:
    enum State { Full, None, Sessions, Upgraded };

    static State fromEnvironment();
    // The backend as the benchmarks name their rows in the state.
    static QString label(const QString& backend);
    // Whether the set of `backend` is opened without statistics for the program's own first day.
    static bool firstDay(const QString& backend);

    // Takes the planner statistics out of an open copy of the set. SQLite: the statistics tables go
    // and the connection opens again, forgetting what it had loaded and gathering none. PostgreSQL
    // (as a superuser): the tables and indexes are left as if never analysed nor vacuumed (no column
    // statistics, no size estimate), and the server's automatic analysis is kept off them for the run.
    static bool drop(Database& db, QString* error);
    // The upgraded state, from the full statistics of an open copy of the set.
    static bool upgradeFromStep088(Database& db, QString* error);
};
