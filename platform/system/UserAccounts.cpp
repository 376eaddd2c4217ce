/*
 * Turns account operations into statements on su_user and su_rights, with values bound as
 * parameters. The plain-password calls hash first and hand over to their hashed twins, so the row
 * checks and writes exist once for both. Rights travel as a set in memory and as one
 * comma-separated text per user and program in the table, converted by UserRights. Failed
 * statements put the database's own message into *error, while refusals such as a taken name set a
 * text here.
 */
#include "UserAccounts.h"

#include "Database.h"
#include "PasswordHash.h"
#include "TransactionGuard.h"
#include "UserRights.h"

namespace {

// Returns false in every case, so a bool method can fail with a single return statement. The null
// check lets callers leave out the error text.
bool report(Database& db, QString* error)
{
    if (error)
        *error = db.Errors().Description();
    return false;
}

} // namespace

int UserAccounts::userId(Database& db, const QString& userName)
{
    return db.Command(QStringLiteral("SELECT id FROM su_user WHERE username = :name"))
        .bind(QStringLiteral(":name"), userName)
        .Scalar()
        .toInt();
}

int UserAccounts::createUser(Database& db, const QString& userName, const QString& password, bool isAdmin,
                             const QString& fullName, QString* error)
{
    return createUserHashed(db, userName, PasswordHash::make(password), isAdmin, fullName, error);
}

int UserAccounts::createUserHashed(Database& db, const QString& userName, const QString& storedHash, bool isAdmin,
                                   const QString& fullName, QString* error)
{
    // The trimmed name is the one checked and stored: " clerk " collides with "clerk", and a name
    // of spaces alone counts as empty.
    const QString name = userName.trimmed();
    if (name.isEmpty()) {
        if (error)
            *error = QStringLiteral("用户名不能为空");
        return 0;
    }
    if (userId(db, name) > 0) {
        if (error)
            *error = QStringLiteral("用户[%1]已经存在").arg(name);
        return 0;
    }
    // The server's time expression is put into the SQL text because a bound value would arrive as
    // data and not be evaluated. The new row starts with inactive 0, which is what UserDirectory
    // lists.
    const QVariant id = db.Command(QStringLiteral("INSERT INTO su_user (username, fullname, passwordhash, isadmin,"
                                                  " inactive, createdate) VALUES (:name, :full, :hash, :admin, 0, %1)")
                                       .arg(db.dialect().serverNow()))
                            .bind(QStringLiteral(":name"), name)
                            .bind(QStringLiteral(":full"), fullName)
                            .bind(QStringLiteral(":hash"), storedHash)
                            .bind(QStringLiteral(":admin"), isAdmin ? 1 : 0)
                            .ExecuteInsert(QStringLiteral("id"));
    if (id.isNull()) {
        report(db, error);
        return 0;
    }
    return id.toInt();
}

bool UserAccounts::setPassword(Database& db, int userId, const QString& password, QString* error)
{
    return setPasswordHash(db, userId, PasswordHash::make(password), error);
}

bool UserAccounts::setPasswordHash(Database& db, int userId, const QString& storedHash, QString* error)
{
    const qint64 changed = db.Command(QStringLiteral("UPDATE su_user SET passwordhash = :hash WHERE id = :id"))
                               .bind(QStringLiteral(":hash"), storedHash)
                               .bind(QStringLiteral(":id"), userId)
                               .Execute();
    if (changed < 0)
        return report(db, error);
    // The update itself succeeded but matched no row, so the database has no message to give and
    // the text is set here.
    if (changed == 0) {
        if (error)
            *error = QStringLiteral("用户不存在");
        return false;
    }
    return true;
}

bool UserAccounts::setRights(Database& db, int userId, int progId, const QSet<int>& rights, QString* error)
{
    // Delete and insert share one transaction, so the old rights are not given up unless the new
    // row is written too. On failure, report() copies the message before the guard is destroyed.
    TransactionGuard transaction(db);
    if (db.Command(QStringLiteral("DELETE FROM su_rights WHERE id = :id AND progID = :prog"))
            .bind(QStringLiteral(":id"), userId)
            .bind(QStringLiteral(":prog"), progId)
            .Execute() < 0)
        return report(db, error);
    // An empty set leaves no row at all, so a later grantAllPrograms() would fill that program
    // again.
    if (!rights.isEmpty()
        && db.Command(QStringLiteral("INSERT INTO su_rights (id, progID, rights) VALUES (:id, :prog, :rights)"))
                   .bind(QStringLiteral(":id"), userId)
                   .bind(QStringLiteral(":prog"), progId)
                   .bind(QStringLiteral(":rights"), UserRights::format(rights))
                   .Execute() < 0)
        return report(db, error);
    if (!transaction.commit())
        return report(db, error);
    return true;
}

QSet<int> UserAccounts::rights(Database& db, int userId, int progId)
{
    const QVariant text = db.Command(QStringLiteral("SELECT rights FROM su_rights WHERE id = :id AND progID = :prog"))
                              .bind(QStringLiteral(":id"), userId)
                              .bind(QStringLiteral(":prog"), progId)
                              .Scalar();
    return UserRights::parse(text.toString());
}

bool UserAccounts::grantAllPrograms(Database& db, int userId, QString* error)
{
    const Dialect& d = db.dialect();
    // Programs that already have a row are skipped, which keeps narrower rights set earlier. The
    // user id is bound under two names, once as a converted select value and once for the
    // comparison.
    const QString sql = QStringLiteral("INSERT INTO su_rights (id, progID, rights)"
                                       " SELECT %1, o.ProgID, %2 FROM xt_objects o"
                                       " WHERE NOT EXISTS (SELECT 1 FROM su_rights r"
                                       " WHERE r.id = :user AND r.progID = o.ProgID)")
                            .arg(d.toInteger(QStringLiteral(":id")), d.toText(QStringLiteral(":rights")));
    if (db.Command(sql)
            .bind(QStringLiteral(":id"), userId)
            .bind(QStringLiteral(":rights"), UserRights::format(UserRights::all()))
            .bind(QStringLiteral(":user"), userId)
            .Execute() < 0)
        return report(db, error);
    return true;
}
