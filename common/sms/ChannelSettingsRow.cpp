/*
 * Stores each provider's settings text in the data_source column of xt_billattribute and moves it
 * to and from a ChannelAccount. The overloads taking a Database run the statements; those taking a
 * SystemObject only look up its database and pass the call on. A save tries an UPDATE first and
 * falls through to an INSERT with a fresh id when no row matched. Every value reaches the SQL as a
 * bound parameter.
 */
#include "ChannelSettingsRow.h"

#include "ChannelAccount.h"
#include "ChannelProvider.h"
#include "Database.h"
#include "RecordHelper.h"
#include "SystemObject.h"

namespace ChannelSettingsRow {

bool read(Database& db, int progId, const QString& providerKey, QString* text, QString* error)
{
    const QVariant value = db.Command(QStringLiteral("SELECT data_source FROM xt_billattribute "
                                                     "WHERE ProgID = :prog AND attribute = :attribute"))
                               .bind(QStringLiteral(":prog"), progId)
                               .bind(QStringLiteral(":attribute"), providerKey)
                               .Scalar();
    // A missing row is no failure, so an empty value alone proves nothing; the connection's error
    // list decides. On failure *text is left as the caller had it.
    if (!db.Errors().isEmpty()) {
        *error = db.Errors().Description();
        return false;
    }
    *text = value.isNull() ? QString() : value.toString();
    return true;
}

bool readAccount(Database& db, int progId, const ChannelProvider& provider, ChannelAccount* account, QString* error)
{
    QString text;
    // The && keeps the account untouched when the statement failed: the text is parsed only after
    // a successful read.
    return read(db, progId, provider.key, &text, error) && account->readSettingsText(text, provider, error);
}

bool write(Database& db, int progId, const QString& providerKey, const QString& text, QString* error)
{
    const qint64 changed = db.Command(QStringLiteral("UPDATE xt_billattribute SET data_source = :text "
                                                     "WHERE ProgID = :prog AND attribute = :attribute"))
                               .bind(QStringLiteral(":text"), text)
                               .bind(QStringLiteral(":prog"), progId)
                               .bind(QStringLiteral(":attribute"), providerKey)
                               .Execute();
    if (changed < 0) {
        *error = db.Errors().Description();
        return false;
    }
    // The first save of a key changes 0 rows and goes on to the insert; a later one changes 1 and
    // ends here, keeping the row's autoid and its other columns.
    if (changed > 0)
        return true;
    // The id comes from the counter that every other writer of these rows takes theirs from (the
    // print schemes, the account-set tool's natures): one above the largest would be an id the
    // counter still holds to give.
    qint64 id = 0;
    // NewID reports through its return value: an empty string means id has been filled, anything
    // else is the reason and nothing is inserted.
    const QString refused = RecordHelper(&db).NewID(QStringLiteral("xt_billattribute"), QStringLiteral("autoid"), id);
    if (!refused.isEmpty()) {
        *error = refused;
        return false;
    }
    const qint64 inserted =
        db.Command(QStringLiteral("INSERT INTO xt_billattribute (autoid, ProgID, attribute, code, caption, text, "
                                  "comments, isEdit, data_type, data_source) "
                                  "VALUES (:id, :prog, :attribute, :code, '', '', '', 0, 0, :text)"))
            .bind(QStringLiteral(":id"), id)
            .bind(QStringLiteral(":prog"), progId)
            .bind(QStringLiteral(":attribute"), providerKey)
            .bind(QStringLiteral(":code"), QStringLiteral("01"))
            .bind(QStringLiteral(":text"), text)
            .Execute();
    if (inserted != 1) {
        *error = db.Errors().Description();
        return false;
    }
    return true;
}

namespace {

// A null system object and one without a database give the same message. The callers below
// dereference the result only after testing it for null.
Database* channelDatabase(SystemObject* system, QString* error)
{
    Database* db = system ? system->Database() : nullptr;
    if (!db)
        *error = QStringLiteral("没有打开的数据库");
    return db;
}

} // namespace

bool readAccount(SystemObject* system, int progId, const ChannelProvider& provider, ChannelAccount* account,
                 QString* error)
{
    Database* db = channelDatabase(system, error);
    return db && readAccount(*db, progId, provider, account, error);
}

bool write(SystemObject* system, int progId, const QString& providerKey, const QString& text, QString* error)
{
    Database* db = channelDatabase(system, error);
    return db && write(*db, progId, providerKey, text, error);
}

} // namespace ChannelSettingsRow
