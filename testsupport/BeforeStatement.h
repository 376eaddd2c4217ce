#pragma once

#include <QString>
#include <QVariantList>

#include <functional>
#include <utility>

#include "Database.h"

// Another workstation's work landing between two steps of a connection's own: `work` runs once, on
// the caller's thread, just before the first statement of `db` that `at` picks (its text in the
// drivers' terms, "?" for each value). So a save meets a value another workstation saved after the
// save's check before its transaction (picked by a statement that follows that check), or after its
// transaction began and before it took any lock (picked by db.InTransaction()).
class BeforeStatement
{
public:
    using Pick = std::function<bool(const QString& text)>;

    BeforeStatement(Database& db, Pick at, std::function<void()> work) : m_db(db)
    {
        m_db.setStatementTrace([this, at = std::move(at), work = std::move(work)](const QString& text, const QVariantList&) {
            if (m_ran || !at(text))
                return;
            m_ran = true;
            work();
        });
    }
    // Before the first statement whose text holds `marker`.
    BeforeStatement(Database& db, const QString& marker, std::function<void()> work)
        : BeforeStatement(db, [marker](const QString& text) { return text.contains(marker); }, std::move(work))
    {
    }
    ~BeforeStatement() { m_db.setStatementTrace({}); }
    BeforeStatement(const BeforeStatement&) = delete;
    BeforeStatement& operator=(const BeforeStatement&) = delete;

    bool ran() const { return m_ran; }

private:
    Database& m_db;
    bool m_ran = false;
};
