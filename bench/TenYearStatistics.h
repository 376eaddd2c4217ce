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
class TenYearStatistics
{
public:
    enum State { Full, None, Sessions };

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
};
