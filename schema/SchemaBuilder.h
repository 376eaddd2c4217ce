#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

#include "AccountSetOptions.h"
#include "DatabaseEncoding.h"
#include "Letterhead.h"

class Database;
class ShopViews;

// Builds and upgrades the database of an account set from the schema files built into the
// library (resources under :/schema): per step NNN the tables of the backend's dialect
// (<dialect>/NNN_name.sql) and the standard rows (rows/NNN_name.sql, portable SQL), applied in
// the order of NNN; xt_upgrade records each step applied. Demonstration data (demo/*.sql) is
// applied only on request. All of a build runs in one transaction.
class SchemaBuilder
{
public:
    struct Step
    {
        int number = 0;
        QString version;     // "001"
        QString name;        // "system"
        QStringList files;   // resource paths, tables before rows
    };

    explicit SchemaBuilder(Database& db);

    // Creates a new account set with its first administrator (see AccountSetOptions). The
    // configured connection of `db` is the system database that lists the sets. On the server
    // nothing is made where the system database, or the database of a set's own the server would
    // make (DatabaseEncoding::NewDatabaseTemplate's encoding), cannot hold the set's text; a new set
    // is analysed once made (see lastWarning()).
    // *error: words of our own; *detail: the driver's text behind them, for a log.
    static bool createAccountSet(Database& db, const AccountSetOptions& options, QString* error = nullptr,
                                 QString* detail = nullptr);

    bool create(const AccountSetOptions& options);
    // Applies the steps not yet recorded in xt_upgrade (all of them on an empty database) and
    // gives administrators their rights on the programs those steps brought; the rights the set
    // had on its other programs stay as they are. An empty letterhead takes what the system
    // database lists for the set (step 082): `registered` for a set in a database of its own, else
    // the row of the set that lives in this database, if any. An upgrade of the same database that
    // runs is waited for, for the connection's lock wait; past it, nothing is applied and the words
    // say that another upgrade runs. On the server a database that cannot hold the set's text
    // (DatabaseEncoding) is refused before anything changes, and an upgrade that applied a step is
    // analysed once committed (see lastWarning()).
    bool upgrade(const std::optional<Letterhead>& registered = std::nullopt);
    bool applyDemo();

    QList<Step> steps() const;
    QSet<QString> appliedVersions();
    bool hasSchema() const;
    // A set lives in this system database itself (it has no database of its own): a second one
    // there would share its tables, so a new set needs a database of its own.
    bool holdsSetInItself();
    // Words of our own: the database's for its trouble where it has them.
    QString lastError() const { return m_error; }
    // The driver's text behind lastError(), for a log; empty where the trouble was none of the
    // database's.
    QString lastDetail() const { return m_detail; }
    // After a creation or an upgrade that succeeded: words of our own where the analysis that
    // followed the commit failed (the work stands); empty otherwise. The server's text behind
    // them, for a log, in lastWarningDetail().
    QString lastWarning() const { return m_warning; }
    QString lastWarningDetail() const { return m_warningDetail; }

private:
    bool applyPending(const std::optional<Letterhead>& registered = std::nullopt);
    bool fillEmptyLetterhead(const std::optional<Letterhead>& registered);
    bool readPrograms(QHash<qint64, QString>* programs);
    bool grantBroughtPrograms(const QHash<qint64, QString>& before);
    // `shopViews`: the views of the shop's own that the step's statements would take away are set
    // aside before them, for the step to create again after its files (ShopViews).
    bool runFile(const QString& resource, ShopViews* shopViews = nullptr);
    bool fillAccountSet(const AccountSetOptions& options, bool registerHere);
    bool refuseTakenPlace(const AccountSetOptions& options);
    bool registerSet(const AccountSetOptions& options, const Letterhead& letterhead);
    bool createSeparate(const AccountSetOptions& options);
    bool isServer() const;
    // On the server, refuses a database whose encoding cannot hold a set: the connection's own, or
    // (`newDatabase` named) the one a set's own database of that name would be made in.
    bool refuseUnfitEncoding(DatabaseEncoding::Use use, const QString& newDatabase = QString());
    void gatherStatistics();
    bool fail(const QString& description);
    // The wait for another upgrade of the database ran out (`server`: for the upgrade's own lock,
    // else for the file database's write lock).
    bool failWaitedOut(bool server);
    // The trouble the database (`db`, else this builder's) met, in words of our own after `where`
    // when given, its driver's text kept for lastDetail(); `text` where it met none.
    bool failOn(const QString& text = QString(), const QString& where = QString());
    bool failOn(const Database& db, const QString& text = QString(), const QString& where = QString());
    // `text` after `where`, the driver's trouble kept for lastDetail(); the database's own words
    // instead where it has them for its trouble.
    bool failNaming(const QString& text, const QString& where);

    Database& m_db;
    QString m_error;
    QString m_detail;
    QString m_warning;
    QString m_warningDetail;
    int m_applied = 0;  // steps the upgrade applied
};
