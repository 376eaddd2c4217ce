/*
 * Follows a connection's statements through its trace and takes the database away at a chosen one,
 * the n-th or the first that holds a marker. For the server, a second connection ends the session
 * by its pid; for a file database, the FullDisk refuses reads until the next traced statement or
 * the destructor calls comeBack.
 */
#include "LostAtStatement.h"

#include "Database.h"
#include "EndedSession.h"
#include "FullDisk.h"

#include <QSqlDriver>

#include <sqlite3.h>

LostAtStatement::LostAtStatement(Database& db, const ConnectionSettings& settings, FullDisk* disk, const QString& marker)
    : m_db(db), m_disk(disk), m_marker(marker)
{
    if (!m_disk) {
        m_admin = std::make_unique<Database>();
        if (!m_admin->openWith(settings))
            m_problem = QStringLiteral("no second connection: ") + m_admin->Errors().Description();
        m_pid = db.Command(QStringLiteral("SELECT pg_backend_pid()")).Scalar();
    }
    // Comes after the pid query, which would otherwise be counted as a statement of the work.
    watch();
}

LostAtStatement::LostAtStatement(Database& db, const ConnectionSettings& settings, FullDisk* disk, int n)
    : LostAtStatement(db, settings, disk, QString())
{
    // In time although the trace is already set: it reads m_at at each statement, and none runs in
    // between.
    m_at = n;
}

void LostAtStatement::watch()
{
    m_db.setStatementTrace([this](const QString& text, const QVariantList&) {
        ++m_seen;
        // m_met stays true, so the loss happens once: with n = 4 the database goes at statement 4
        // and is back at 5.
        if (m_met) {
            comeBack();
        } else if (m_at > 0 ? m_seen == m_at : text.contains(m_marker)) {
            m_met = true;
            goAway();
        }
    });
}

LostAtStatement::~LostAtStatement()
{
    m_db.setStatementTrace({});
    comeBack();
}

QString LostAtStatement::words(bool server, DatabaseError::Work work)
{
    return server ? DatabaseError::connectionLostText(work) : DatabaseError::unreadableText(work);
}

QString LostAtStatement::problem() const
{
    if (!m_problem.isEmpty())
        return m_problem;
    if (m_met)
        return QString();
    return m_at > 0 ? QStringLiteral("only %1 statements ran, not %2").arg(m_seen).arg(m_at)
                    : QStringLiteral("no statement held ") + m_marker;
}

void LostAtStatement::goAway()
{
    if (!m_problem.isEmpty())
        return;
    if (!m_disk) {
        if (!endServerSession(*m_admin, m_pid))
            m_problem = QStringLiteral("the session was not ended");
        return;
    }
    const QVariant handle = m_db.connection().driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0) {
        m_problem = QStringLiteral("no file database under the connection");
        return;
    }
    // Pages changed by a transaction under way are written to its journal first, so that they
    // too are read again.
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.data());
    sqlite3_db_cacheflush(connection);
    // Frees the cached pages; a statement served from the cache would read nothing and so meet no
    // fault.
    sqlite3_db_release_memory(connection);
    m_disk->failAfter(1, FullDisk::Fault::ReadError);
    m_gone = true;
}

void LostAtStatement::comeBack()
{
    // m_gone is set for a file database alone, so m_disk is not null here.
    if (m_gone)
        m_disk->failAfter(0, FullDisk::Fault::ReadError);
    m_gone = false;
}
