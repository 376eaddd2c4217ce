#pragma once

#include <QString>
#include <QStringList>

#include "AccountSetOptions.h"
#include "ConnectionSettings.h"

namespace pugi {
class xml_document;
}

// garagedesk-newaccount: creates an account set, its first administrator and, on request, the
// database element of the configuration file and the demonstration data (with the header texts
// of the configuration file that the demonstration shows). With --upgrade it instead brings the
// account sets of a configuration up to the schema of this build.
class NewAccountCommand
{
public:
    // The process exit code: 0 done, 1 failed, 2 wrong arguments.
    int run(const QStringList& arguments);

private:
    bool parse(const QStringList& arguments);
    bool connectionFromOptions(ConnectionSettings* settings);
    // The configuration file, when it exists; false (after the message) when it cannot be read.
    bool loadConfig(pugi::xml_document* document);
    bool saveConfig(const pugi::xml_document& document);
    bool writeDatabaseElement(const ConnectionSettings& settings);
    // The header texts of the demonstration, where the configuration file has none.
    bool writeDemoHeader();
    bool readPassword();
    // The system database and every account set it lists in a database of its own.
    int upgrade(const ConnectionSettings& settings);
    int fail(const QString& message, int code = 1);

    QString m_configFile;
    bool m_setDatabase = false;
    bool m_skipExisting = false;
    bool m_upgrade = false;
    bool m_helpShown = false;
    QString m_passwordFile;
    bool m_passwordStdin = false;
    ConnectionSettings m_connection;
    AccountSetOptions m_options;
};
