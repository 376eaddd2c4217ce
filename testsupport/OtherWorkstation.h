#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <QThread>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "ConnectionSettings.h"
#include "Database.h"
#include "SqlCommand.h"
#include "ValueConverter.h"

// Whether a connection to the watcher's database waits on a lock, within a few seconds: seen from
// `watcher`, a connection outside the transactions it watches, whose every read is fresh.
inline bool lockWaiterSeen(Database& watcher)
{
    const QString waiting =
        QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() AND wait_event_type = 'Lock'");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
        if (ValueConverter::ToLong(watcher.Command(waiting).Scalar()) > 0)
            return true;
        QThread::msleep(20);
    }
    return false;
}

// Another workstation on the server, working on the same rows as the form under test: on a thread
// and connection of its own it begins a transaction and runs its statements (the first locks the
// row it works on, as every save, delete and audit does), then holds the transaction open until a
// statement of another connection to the database waits on a lock (or a few seconds passed without
// one), and commits. The test starts it, waits for holding(), runs the form's work, which waits on
// the lock until the commit, and then reads finish().
//
// Instead of statements it may run steps of its own code: the first before it holds, the second
// (if any) once another connection waits, both in the one transaction. A step answers an empty
// text, or what failed. Its deadlock check is put off, so that in a deadlock the server undoes the
// other connection's work, the one under test. Started with Hold::No, it commits once its steps
// ran: a workstation whose steps wait on the form's work in their turn (the test sees that wait
// with lockWaiterSeen, and lets the form go on).
class OtherWorkstation
{
public:
    using Step = std::function<QString(Database&)>;
    enum class Hold { UntilAWait, No };

    OtherWorkstation(const ConnectionSettings& settings, const QStringList& statements)
        : OtherWorkstation(settings, [statements](Database& db) {
              for (const QString& sql : statements) {
                  if (db.Command(sql).Execute() < 0)
                      return sql + QStringLiteral(": ") + db.Errors().Description();
              }
              return QString();
          })
    {
    }
    OtherWorkstation(const ConnectionSettings& settings, Step first, Step then = {}, Hold hold = Hold::UntilAWait)
        : m_hold(hold), m_held(m_holding.get_future()), m_thread([this, settings, first, then] { work(settings, first, then); })
    {
    }
    ~OtherWorkstation()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    OtherWorkstation(const OtherWorkstation&) = delete;
    OtherWorkstation& operator=(const OtherWorkstation&) = delete;

    // Empty once every statement ran with the transaction still open; otherwise what failed.
    QString holding() { return m_held.get(); }
    // Empty once the transaction committed; whether another connection was seen waiting in between.
    QString finish(bool* sawWaiter)
    {
        if (m_thread.joinable())
            m_thread.join();
        *sawWaiter = m_sawWaiter;
        return m_error;
    }

private:
    void work(const ConnectionSettings& settings, const Step& first, const Step& then)
    {
        Database db;
        Database watcher;
        if (!db.openWith(settings) || !watcher.openWith(settings) || !db.BeginTrans()) {
            m_error = QStringLiteral("no connection: ") + db.Errors().Description();
            m_holding.set_value(m_error);
            return;
        }
        db.Command(QStringLiteral("SET LOCAL deadlock_timeout = '30s'")).Execute();
        m_error = first(db);
        m_holding.set_value(m_error);
        if (!m_error.isEmpty()) {
            db.RollbackTrans();
            return;
        }
        m_sawWaiter = m_hold == Hold::UntilAWait && lockWaiterSeen(watcher);
        if (then)
            m_error = then(db);
        if (!m_error.isEmpty()) {
            db.RollbackTrans();
            return;
        }
        if (!db.CommitTrans())
            m_error = QStringLiteral("commit: ") + db.Errors().Description();
    }

    Hold m_hold;
    std::promise<QString> m_holding;
    std::future<QString> m_held;
    QString m_error;
    bool m_sawWaiter = false;
    std::thread m_thread;
};

// The work of the workstation under test (a save) while another workstation makes `change` in a
// transaction of its own: on the server the other holds its transaction until the work waits on
// it, and the work must have waited; on the file database, whose write lock keeps the two apart,
// the change has committed before the work begins. What the work answers.
template <typename Work>
auto afterOtherWorkstation(const ConnectionSettings& settings, bool server, const OtherWorkstation::Step& change, Work work)
{
    if (!server) {
        Database other;
        EXPECT_TRUE(other.openWith(settings) && other.BeginTrans()) << other.Errors().Description().toStdString();
        EXPECT_EQ(change(other), QString());
        EXPECT_TRUE(other.CommitTrans());
        other.Close();
        return work();
    }
    OtherWorkstation other(settings, change);
    EXPECT_EQ(other.holding(), QString());
    const auto result = work();
    bool waited = false;
    EXPECT_EQ(other.finish(&waited), QString());
    EXPECT_TRUE(waited) << "the work never waited on the other workstation";
    return result;
}
