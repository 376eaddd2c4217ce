#pragma once

#include <QString>
#include <QStringList>

#include "AccountSetOptions.h"
#include "ConnectionSettings.h"

// garagedesk-newaccount: creates an account set, its first administrator and, on request, the
// database element of the configuration file and the demonstration data.
class NewAccountCommand
{
public:
    // The process exit code: 0 done, 1 failed, 2 wrong arguments.
    int run(const QStringList& arguments);

private:
    bool parse(const QStringList& arguments);
    bool connectionFromOptions(ConnectionSettings* settings);
    bool writeDatabaseElement(const ConnectionSettings& settings);
    bool readPassword();
    int fail(const QString& message, int code = 1);

    QString m_configFile;
    bool m_setDatabase = false;
    bool m_skipExisting = false;
    bool m_helpShown = false;
    QString m_passwordFile;
    bool m_passwordStdin = false;
    ConnectionSettings m_connection;
    AccountSetOptions m_options;
};
