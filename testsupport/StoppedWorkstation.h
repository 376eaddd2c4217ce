#pragma once

#include <QString>

#include <functional>
#include <future>
#include <thread>

#include "ConnectionSettings.h"
#include "Database.h"

// A workstation on the server stopped inside its save (its network gone, its program hung): on a
// thread and connection of its own it begins the save's transaction, takes what `take` takes (as
// the save takes it, through the program's own calls) and then answers nothing, until the test
// lets the server end its session: end() rolls the transaction back, as the server does once the
// session's idle bound has passed.
class StoppedWorkstation
{
public:
    using Take = std::function<QString(Database&)>;

    StoppedWorkstation(const ConnectionSettings& settings, Take take)
        : m_held(m_holding.get_future()), m_thread([this, settings, take] { work(settings, take); })
    {
    }
    ~StoppedWorkstation() { end(); }
    StoppedWorkstation(const StoppedWorkstation&) = delete;
    StoppedWorkstation& operator=(const StoppedWorkstation&) = delete;

    // Empty once it holds what it took; otherwise what failed.
    QString holding() { return m_held.get(); }
    // Its session ends and what it took goes back. Empty once rolled back; otherwise what failed.
    QString end()
    {
        if (m_thread.joinable()) {
            m_ended.set_value();
            m_thread.join();
        }
        return m_error;
    }

private:
    void work(const ConnectionSettings& settings, const Take& take)
    {
        Database db;
        if (!db.openWith(settings) || !db.BeginTrans(Database::Level::FailsTogether)) {
            m_error = QStringLiteral("no connection: ") + db.Errors().Description();
            m_holding.set_value(m_error);
            return;
        }
        const QString taken = take(db);
        m_holding.set_value(taken);
        m_ended.get_future().wait();
        if (!db.RollbackTrans())
            m_error = QStringLiteral("rollback: ") + db.Errors().Description();
    }

    std::promise<QString> m_holding;
    std::future<QString> m_held;
    std::promise<void> m_ended;
    QString m_error;
    std::thread m_thread;
};
