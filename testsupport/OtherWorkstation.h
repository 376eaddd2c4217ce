#pragma once

#include <QStringList>
#include <QThread>

#include <chrono>
#include <future>
#include <thread>

#include "ConnectionSettings.h"
#include "Database.h"
#include "SqlCommand.h"
#include "ValueConverter.h"

// Another workstation on the server, working on the same rows as the form under test: on a thread
// and connection of its own it begins a transaction and runs its statements (the first locks the
// row it works on, as every save, delete and audit does), then holds the transaction open until a
// statement of another connection to the database waits on a lock (or a few seconds passed without
// one), and commits. The test starts it, waits for holding(), runs the form's work, which waits on
// the lock until the commit, and then reads finish().
class OtherWorkstation
{
public:
    OtherWorkstation(const ConnectionSettings& settings, const QStringList& statements)
        : m_held(m_holding.get_future()), m_thread([this, settings, statements] { work(settings, statements); })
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
    void work(const ConnectionSettings& settings, const QStringList& statements)
    {
        Database db;
        Database watcher;
        if (!db.openWith(settings) || !watcher.openWith(settings) || !db.BeginTrans()) {
            m_error = QStringLiteral("no connection: ") + db.Errors().Description();
            m_holding.set_value(m_error);
            return;
        }
        for (const QString& sql : statements) {
            if (db.Command(sql).Execute() < 0) {
                m_error = sql + QStringLiteral(": ") + db.Errors().Description();
                db.RollbackTrans();
                m_holding.set_value(m_error);
                return;
            }
        }
        m_holding.set_value(QString());
        // Seen from a connection outside the transaction, whose every read is fresh.
        const QString waiting = QStringLiteral(
            "SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() AND wait_event_type = 'Lock'");
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            if (ValueConverter::ToLong(watcher.Command(waiting).Scalar()) > 0) {
                m_sawWaiter = true;
                break;
            }
            QThread::msleep(20);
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
