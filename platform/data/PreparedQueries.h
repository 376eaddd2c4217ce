#pragma once

#include <QHash>
#include <QSqlQuery>
#include <QString>

#include <memory>

// The statements with values that one connection has prepared, kept by their text and run again
// with new values: a form that writes its lines or looks up codes one by one runs the same few
// texts over and over, and each new preparation costs a compilation on SQLite and two more round
// trips to the server (PREPARE, DEALLOCATE) on PostgreSQL.
//
// A kept query is finished after every run, so it holds no rows, read snapshot or lock between
// runs. On the file database a text whose result columns follow its tables (PlaceholderText::
// columnsFollowTables) is kept only while the schema's version stays (the connection clears the
// set when it moves), since QSQLITE sizes a row by the columns its statement had before SQLite
// compiled it again after a schema change. Every kept query must go before its connection does:
// clear() lets them all go.
class PreparedQueries
{
public:
    // A kept query for `text`, taken while it runs (a second run of the same text meanwhile
    // prepares its own), or null when none is kept or it is taken.
    std::shared_ptr<QSqlQuery> take(const QString& text);
    // Keeps a query that ran well, or frees the kept one taken; the one used longest ago goes
    // when the set is full.
    void giveBack(const QString& text, std::shared_ptr<QSqlQuery> query);
    // A taken query that is not to be kept any more (it failed, or its text may not be kept now).
    void drop(const QString& text, const std::shared_ptr<QSqlQuery>& query);
    // A kept query the server refused inside a transaction that failed with it: the server frees
    // it only once the transaction runs statements again (rolled back to its savepoint or ended).
    void holdRefused(std::shared_ptr<QSqlQuery> query) { m_refused = std::move(query); }
    void releaseRefused() { m_refused.reset(); }
    void clear();
    int size() const { return int(m_kept.size()); }

private:
    struct Kept
    {
        std::shared_ptr<QSqlQuery> query;
        quint64 lastUse = 0;
        bool inUse = false;  // taken by a run that has not given it back yet
    };
    static constexpr int maxKept = 64;
    QHash<QString, Kept> m_kept;
    std::shared_ptr<QSqlQuery> m_refused;
    quint64 m_uses = 0;
};
