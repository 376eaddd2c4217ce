#pragma once

#include <QString>

class Database;

// Whether the account set in `db` has been brought up to this build's schema: the account-set
// tool's upgrade records each step in xt_upgrade, and a set whose steps stop below the build's last
// (LastSchemaStep) lacks tables, columns or views the forms rely on. False with the words to show
// (`setName` names the set) where it has not been upgraded or its steps cannot be read.
bool AccountSetIsUpToDate(Database& db, const QString& setName, QString* shown);
