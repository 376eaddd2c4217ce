#pragma once

#include <QThread>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "ConnectionSettings.h"
#include "Database.h"
#include "SqlCommand.h"

// Another workstation posting on the server, on a thread and connection of its own: inside one
// transaction it runs its first step, holds the transaction open until a statement of another
// connection waits on a lock (or a few seconds passed without one), runs its second step and
// commits. Its deadlock check is put off, so that in a deadlock the server undoes the other
// connection's work, the one under test. A step answers an empty text, or what failed.
class PostingWorkstation
{
public:
    using Step = std::function<QString(Database&)>;

    PostingWorkstation(const ConnectionSettings& settings, Step first, Step then = {})
        : m_held(m_holding.get_future()), m_thread([this, settings, first, then] { work(settings, first, then); })
    {
    }
    ~PostingWorkstation()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    PostingWorkstation(const PostingWorkstation&) = delete;
    PostingWorkstation& operator=(const PostingWorkstation&) = delete;

    // Empty once the first step ran with the transaction still open; otherwise what failed.
    QString holding() { return m_held.get(); }
    // Empty once the transaction committed; whether another connection was seen waiting.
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
        const QString waiting = QStringLiteral(
            "SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() AND wait_event_type = 'Lock'");
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < until) {
            if (watcher.Command(waiting).Scalar().toInt() > 0) {
                m_sawWaiter = true;
                break;
            }
            QThread::msleep(20);
        }
        if (then)
            m_error = then(db);
        if (!m_error.isEmpty()) {
            db.RollbackTrans();
            return;
        }
        if (!db.CommitTrans())
            m_error = QStringLiteral("commit: ") + db.Errors().Description();
    }

    std::promise<QString> m_holding;
    std::future<QString> m_held;
    QString m_error;
    bool m_sawWaiter = false;
    std::thread m_thread;
};
