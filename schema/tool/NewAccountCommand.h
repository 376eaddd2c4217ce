#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "AccountSetOptions.h"
#include "ConnectionSettings.h"
#include "Letterhead.h"
#include "ToolLog.h"

class Database;
class DatabaseError;
class SchemaBuilder;
class QCommandLineParser;

namespace pugi {
class xml_document;
}

// garagedesk-newaccount: creates an account set, its first administrator and, on request, the
// database element of the configuration file and the demonstration data (with the header texts
// of the configuration file that the demonstration shows). With --upgrade it instead brings the
// account sets of a configuration up to the schema of this build; with --set-letterhead it
// changes the letterhead an existing set prints and the system database lists; with
// --import-lists and --export-lists it reads and writes a set's lists (AccountLists); with
// --set-password it sets a user's password anew (PasswordReset).
class NewAccountCommand
{
public:
    // The process exit code: 0 done, 1 failed, 2 wrong arguments.
    int run(const QStringList& arguments);

private:
    bool parse(const QStringList& arguments);
    bool refuseParseError(const QCommandLineParser& parser, const QStringList& arguments);
    bool checkModes();
    bool connectionFromOptions(ConnectionSettings* settings);
    bool connectionFromConfig(ConnectionSettings* settings);
    // libpq says only "no password supplied" of a password file it cannot use.
    bool checkPassfile(const ConnectionSettings& settings);
    bool open(Database& db, const ConnectionSettings& settings);
    // False (after the message) when the configuration file is a FIFO, a folder or the like.
    bool configIsPlainFile();
    // The configuration file can be written, or made in its folder; false after the message.
    bool configWritable();
    // The configuration file, when it exists; false (after the message) when it cannot be read.
    bool loadConfig(pugi::xml_document* document);
    bool saveConfig(const pugi::xml_document& document);
    bool writeDatabaseElement(const ConnectionSettings& settings);
    // The header texts of the main window in the configuration file: the demonstration's where the
    // file has none; for a shop's own set, its telephone (or none) where the file has none or the
    // demonstration's.
    bool writeHeader();
    int create(ConnectionSettings settings);
    // --code is listed in the system database `db`.
    bool isListed(Database& db);
    // The configuration file's database element names the database of `settings`.
    bool configNames(const ConnectionSettings& settings) const;
    // What --set-database says of a set it finds made already: that nothing is left to do when
    // the configuration names its database, else (a refusal) the way to point it there.
    QString madeAlreadyText(const ConnectionSettings& settings) const;
    // The refusal of a second set in a system database that holds one, with the ways out.
    QString takenPlaceText(const ConnectionSettings& settings) const;
    // The system database and every account set it lists in a database of its own.
    int upgrade(const ConnectionSettings& settings);
    // The set --code names: *set is `system` when the set lives in the system database, else
    // `own`, opened on the set's database. False after the message (`refused` when the system
    // database's list could not be read).
    bool openSet(const ConnectionSettings& settings, Database& system, Database& own, Database** set,
                 const QString& refused);
    int setLetterhead(const ConnectionSettings& settings);
    // Why work on a set was refused: the tool's words, a detail in words of our own (the database's
    // for its trouble, where it has them), and the driver's or the system's text for the log.
    struct Refusal
    {
        QString error;
        QString shown;
        QString logged;
        // The trouble `db` met, if any, else `text` as the detail.
        void take(const Database& db, const QString& text);
        void take(const DatabaseError& trouble, const QString& text);
    };
    // Work on the set --code names (`set`, which is `system` when the set lives in the system
    // database); false with *refusal filled.
    using SetWork = std::function<bool(Database& system, Database& set, Refusal* refusal)>;
    // Runs `work` on the set --code names and tells its failure; the exit code.
    int onSet(const ConnectionSettings& settings, const QString& refused, const SetWork& work);
    int importLists(const ConnectionSettings& settings);
    int exportLists(const ConnectionSettings& settings);
    int setPassword(const ConnectionSettings& settings);
    // Gives the set in `setDb` the parts of the letterhead the command line names (the result in
    // *letterhead), with the registry row in the same transaction when the set lives in the system
    // database (`registry`).
    bool changeLetterhead(Database& setDb, Database* registry, Letterhead* letterhead, Refusal* refusal);
    // The tool's own words, and a detail in them (what stands in the way of a file).
    int fail(const QString& message, const QString& detail = QString(), int code = 1);
    // The tool's words and those of a detail (`shown`); a driver's or the system's own text
    // (`logged`) goes to the log, and the console says where.
    int failLogged(const QString& message, const QString& logged, const QString& shown = QString(), int code = 1);
    // The tool's words and the database's own for its trouble, where it has them (a lock waited
    // out, a session the server ended); the driver's text to the log, as the program keeps it.
    int failOn(const QString& message, const DatabaseError& error);
    // What a creation or an upgrade that succeeded met after its commit (SchemaBuilder::lastWarning),
    // told as a failure is, the work standing.
    void tellWarning(const SchemaBuilder& builder);

    QString m_configFile;
    ToolLog m_log;
    bool m_setDatabase = false;
    bool m_skipExisting = false;
    bool m_upgrade = false;
    bool m_setLetterhead = false;
    std::optional<QString> m_importLists;
    std::optional<QString> m_exportLists;
    // The user whose password --set-password sets.
    std::optional<QString> m_setPassword;
    bool m_helpShown = false;
    QString m_passwordFile;
    bool m_passwordStdin = false;
    ConnectionSettings m_connection;
    AccountSetOptions m_options;
    std::optional<QString> m_company;
    std::optional<QString> m_address;
    std::optional<QString> m_phone;
};
