#pragma once

#include <QString>

class Database;

// The account sets of this installation: the rows of sysdatabase whose attribute equals the
// configured attribute (a missing attribute counts as empty). Every set is keyed by its zt_code.
// The attribute always reaches the database as a bound value.

// The number of sets with the attribute; 0 (and a level 8 record) after a database error.
int CountAccountSets(Database& db, const QString& attribute);
// The code of the first set in code order; empty when there is none.
QString FirstAccountSetCode(Database& db, const QString& attribute);
// The start-up's choice on gSystem: none, one taken without asking, several offered in frmZT
// with the set chosen last preselected. After a choice the set is remembered per user and
// loaded. False when the start-up has to end (no set, or the choice was cancelled); every
// reason has been logged, and `shown` receives the text to show the user.
bool ChooseAccountSet(QString* shown = nullptr);
