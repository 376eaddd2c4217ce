/*
 * Loads the run's account set from sysdatabase and derives the fixed-length names under which a
 * workstation remembers it. Load copies the matching row into the members that the getters return.
 * LocalKey hashes the identity stored in xt_accinformation and falls back to PlaceKey's hash of
 * the database's location; GiveIdentity writes that identity row, and MadeWithIdentity reads its
 * text. The members work on the Database passed to setDatabase, which must come first, while the
 * static functions take theirs as an argument.
 */
#include "AccountSet.h"

#include "Database.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QStringList>
#include <QUuid>

AccountSet::AccountSet(QObject* parent)
    : QObject(parent)
{
}

// After a failure the fields and isLoaded still describe the set loaded before, if there was one;
// only the error text is new. The key set by setCode is neither read nor changed here.
bool AccountSet::Load(const QString& key, bool* ok)
{
    auto finish = [&](bool result) {
        if (ok)
            *ok = result;
        return result;
    };
    if (!m_db) {
        m_error = QStringLiteral("帐套对象没有数据库连接");
        return finish(false);
    }
    const Dialect& d = m_db->dialect();
    // Ordering by the iif puts a code match (0) before a name match (1): where 002 is one set's
    // code and another's name, the set with that code comes first, and only the first row is read.
    // The coalesce compares a NULL zt_attrib as empty text, since a plain = would drop such rows.
    const QString sql = QStringLiteral("SELECT zt_code, zt_name, zt_database, zt_company, zt_address, zt_phone"
                                       " FROM sysdatabase WHERE (zt_code = :code OR zt_name = :name) AND %1 = :attrib"
                                       " ORDER BY %2, zt_code")
                            .arg(d.coalesce(QStringLiteral("zt_attrib"), QStringLiteral("''")),
                                 d.iif(QStringLiteral("zt_code = :first"), QStringLiteral("0"), QStringLiteral("1")));
    ::Recordset rs = m_db->Command(sql)
                         .bind(QStringLiteral(":code"), key)
                         .bind(QStringLiteral(":name"), key)
                         .bind(QStringLiteral(":first"), key)
                         .bind(QStringLiteral(":attrib"), m_attribute)
                         .Recordset();
    // A query that failed and a query that found no row are kept apart, so that a database error
    // is not reported as an unknown set.
    if (!rs.isValid()) {
        m_error = m_db->Errors().Description();
        return finish(false);
    }
    if (rs.Eof()) {
        m_error = QStringLiteral("找不到帐套[%1]").arg(key);
        return finish(false);
    }
    m_code = rs.Fields(QStringLiteral("zt_code")).toString();
    m_name = rs.Fields(QStringLiteral("zt_name")).toString();
    // Trimmed so that a column holding only blanks counts as empty, which means the set lives in
    // the system database.
    m_databaseName = rs.Fields(QStringLiteral("zt_database")).toString().trimmed();
    m_companyName = rs.Fields(QStringLiteral("zt_company")).toString();
    m_address = rs.Fields(QStringLiteral("zt_address")).toString();
    m_phone = rs.Fields(QStringLiteral("zt_phone")).toString();
    m_loaded = true;
    m_error.clear();
    return finish(true);
}

namespace {

// Identity, GiveIdentity and MadeWithIdentity all address the row by this pair; changing either
// text would orphan the identities already stored.
const QString IdentitySection = QStringLiteral("system");
const QString IdentityItem = QStringLiteral("setidentity");
// The identity row's text where the identity came with the set.
const QString MadeWithSet = QStringLiteral("建帐时给定");

// SHA-256 yields 64 hex digits, of which the first 16 are kept. Another cut or another hash would
// rename everything workstations have stored under these keys.
QString hexKey(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}

} // namespace

QString AccountSet::LocalKey() const
{
    // The identity is read once for the database the set is reached at: a later read that failed
    // (a lost connection, a busy file) would otherwise name the set by its place for a while, and
    // what it remembered meanwhile would stand apart from the rest.
    const QString reachedAt = place();
    // An empty identity is not held on to: each call asks the database again until one is read. A
    // change of place discards the identity of the former database.
    if (m_identity.isEmpty() || m_identityPlace != reachedAt) {
        m_identity = m_db ? Identity(*m_db) : QString();
        m_identityPlace = reachedAt;
    }
    // The prefix keeps the text hashed for an identity distinct from a place, which begins with
    // sqlite: or the driver's name. The result is 16 digits even without a database, when the
    // place is empty.
    return m_identity.isEmpty() ? hexKey(reachedAt) : hexKey(QStringLiteral("identity:") + m_identity);
}

QString AccountSet::PlaceKey() const
{
    return hexKey(place());
}

QString AccountSet::place() const
{
    if (!m_db)
        return QString();
    const ConnectionSettings settings = m_db->settings();
    if (settings.isSqlite()) {
        // One file reached by two spellings of its path is one set.
        const QFileInfo file(settings.file);
        // Resolves links and relative parts, but is empty when the file does not exist; the
        // absolute path stands in then.
        const QString canonical = file.canonicalFilePath();
        return QStringLiteral("sqlite:") + (canonical.isEmpty() ? file.absoluteFilePath() : canonical);
    }
    // Host names ignore case, so the host is lowered; the database name is kept as given. The line
    // breaks keep the parts apart: joined directly, host db1 with port 23 and host db12 with port
    // 3 would both read db123.
    return QStringList{settings.driver, settings.host.toLower(), QString::number(settings.port), settings.database}
        .join(QLatin1Char('\n'));
}

QString AccountSet::Identity(Database& db)
{
    const QVariant identity = db.Command(QStringLiteral("SELECT item_value FROM xt_accinformation"
                                                        " WHERE system_code = :section AND item_code = :item"))
                                  .bind(QStringLiteral(":section"), IdentitySection)
                                  .bind(QStringLiteral(":item"), IdentityItem)
                                  .Scalar();
    // A blank value is trimmed to empty and so counts as no identity, like a missing row.
    return identity.isNull() ? QString() : identity.toString().trimmed();
}

bool AccountSet::GiveIdentity(Database& db, bool madeWithIt)
{
    const Dialect& d = db.dialect();
    // Test and insert are one statement, so an existing identity is never overwritten. The
    // placeholders stand in a select list, where some databases cannot infer a parameter's type,
    // hence toText around each. The section and item are bound a second time under names of their
    // own for the inner query.
    const QString sql = QStringLiteral("INSERT INTO xt_accinformation (system_code, item_code, item_name, item_value, item_text)"
                                       " SELECT %1, %2, '帐套标识', %3, %4"
                                       " WHERE NOT EXISTS (SELECT 1 FROM xt_accinformation"
                                       " WHERE system_code = :section2 AND item_code = :item2)")
                            .arg(d.toText(QStringLiteral(":section")), d.toText(QStringLiteral(":item")),
                                 d.toText(QStringLiteral(":identity")), d.toText(QStringLiteral(":made")));
    // An identity already there means 0 rows inserted, which is success too; only a negative count
    // is an error. Id128 writes the UUID as 32 hex digits without braces or hyphens.
    return db.Command(sql)
               .bind(QStringLiteral(":section"), IdentitySection)
               .bind(QStringLiteral(":item"), IdentityItem)
               .bind(QStringLiteral(":identity"), QUuid::createUuid().toString(QUuid::Id128))
               .bind(QStringLiteral(":made"), madeWithIt ? MadeWithSet : QStringLiteral(""))
               .bind(QStringLiteral(":section2"), IdentitySection)
               .bind(QStringLiteral(":item2"), IdentityItem)
               .Execute()
           >= 0;
}

bool AccountSet::MadeWithIdentity() const
{
    if (!m_db)
        return false;
    const QVariant text = m_db->Command(QStringLiteral("SELECT item_text FROM xt_accinformation"
                                                       " WHERE system_code = :section AND item_code = :item"))
                              .bind(QStringLiteral(":section"), IdentitySection)
                              .bind(QStringLiteral(":item"), IdentityItem)
                              .Scalar();
    // A missing row or a failed query gives a null variant, whose text is empty and so differs
    // from MadeWithSet.
    return text.toString() == MadeWithSet;
}

#include "moc_AccountSet.cpp"
