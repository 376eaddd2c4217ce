#pragma once

#include <QString>

class Database;

// The account sets of this installation: the rows of sysdatabase whose attribute equals the
// configured attribute (a missing attribute counts as empty). A set chosen in the chooser is keyed
// by its zt_code, the only set of an installation by its zt_name; AccountSet::Load takes either.
// The attribute always reaches the database as a bound value.

// The number of sets with the attribute; 0 (and a level 8 record) after a database error.
int CountAccountSets(Database& db, const QString& attribute);
// The name (zt_name) of the first set in code order, the key of a set taken without asking;
// empty when there is none.
QString FirstAccountSetName(Database& db, const QString& attribute);
// The start-up's choice on gSystem: none, one taken without asking, several offered in frmZT
// with the set chosen last preselected. After a choice the set is remembered per user and
// loaded. False when the start-up has to end (no set, or the choice was cancelled); every
// reason has been logged, and `shown` receives the text to show the user.
bool ChooseAccountSet(QString* shown = nullptr);
