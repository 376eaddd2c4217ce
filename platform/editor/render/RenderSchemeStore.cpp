/*
 * Loads and saves a program's colour scheme as plain text, without checking that it is a valid
 * scheme. Both calls start by clearing the last error and leave through failure() when something
 * goes wrong, so lastError describes the latest call only. Writing tries an update first and
 * inserts a row only when none matched.
 */
#include "RenderSchemeStore.h"

#include "Database.h"
#include "ProgramAttributes.h"
#include "RecordHelper.h"
#include "TransactionGuard.h"

namespace {

const QString attributeName = QStringLiteral("render");

} // namespace

RenderSchemeStore::RenderSchemeStore(Database* db) : m_db(db) {}

bool RenderSchemeStore::read(int progId, QString* text)
{
    m_error.clear();
    text->clear();
    if (!m_db)
        return failure(QStringLiteral("没有数据库连接"));
    ProgramAttributes attributes(*m_db, progId);
    *text = attributes.dataSource(attributeName);
    // An empty text also means that no scheme is stored, so only the error text tells a failed
    // read from a missing scheme.
    if (!attributes.lastError().isEmpty())
        return failure(attributes.lastError());
    return true;
}

bool RenderSchemeStore::write(int progId, const QString& text)
{
    m_error.clear();
    if (!m_db)
        return failure(QStringLiteral("没有数据库连接"));
    // Spans the update, the new key and the insert; every early return below leaves before the
    // commit.
    TransactionGuard transaction(*m_db);
    if (!transaction.active())
        return failure(m_db->Errors().Description());
    const qint64 updated = m_db->Command(QStringLiteral("UPDATE xt_billattribute SET data_source = :text"
                                                        " WHERE ProgID = :prog AND attribute = :attr"))
                               .bind(QStringLiteral(":text"), text)
                               .bind(QStringLiteral(":prog"), progId)
                               .bind(QStringLiteral(":attr"), attributeName)
                               .Execute();
    // A negative count is a failed statement, while zero means the program has no row yet.
    // Treating both alike would attempt an insert after an error.
    if (updated < 0)
        return failure(m_db->Errors().Description());
    if (updated == 0) {
        RecordHelper ids(m_db);
        qint64 id = 0;
        // NewID reports failure through its returned text and delivers the key in id, so an empty
        // result means success.
        const QString idError = ids.NewID(QStringLiteral("xt_billattribute"), QStringLiteral("autoid"), id);
        if (!idError.isEmpty())
            return failure(idError);
        const qint64 inserted = m_db->Command(QStringLiteral("INSERT INTO xt_billattribute (autoid, ProgID, attribute, data_source)"
                                                             " VALUES (:id, :prog, :attr, :text)"))
                                    .bind(QStringLiteral(":id"), id)
                                    .bind(QStringLiteral(":prog"), progId)
                                    .bind(QStringLiteral(":attr"), attributeName)
                                    .bind(QStringLiteral(":text"), text)
                                    .Execute();
        if (inserted != 1)
            return failure(m_db->Errors().Description());
    }
    if (!transaction.commit())
        return failure(m_db->Errors().Description());
    return true;
}

// Returns false so that a caller can record the reason and leave in one statement.
bool RenderSchemeStore::failure(const QString& text)
{
    m_error = text;
    return false;
}
