#pragma once

#include <QString>

class Database;
class SystemObject;

// What this workstation remembers of the account set of the run, and where: the sign-in's last
// user, recent users, remember flag and scrambled password among the user's values under
// main\<key>, the recent documents of each menu group in <temp>/mode/<key>/, the key being the
// set's AccountSet::LocalKey. The favourites (<temp>/mode/Fav.fav) are the installation's.
//
// Earlier builds kept them elsewhere, and the start carries them here: the builds that knew no set
// kept the sign-in's values under main itself and the recent documents in <temp>/mode/, for the
// set they had opened last (main\ZT); the builds that named a set by its place
// (AccountSet::PlaceKey) kept them under that name.
class SetMemory
{
public:
    // main\<key>, the section of the user's values (UserSettings) kept for the set of the run.
    static QString section(const SystemObject& system);
    // <temp>/mode: the recent documents of the sets and the installation's favourites.
    static QString modeFolder(const SystemObject& system);
    // <temp>/mode/<key>: the recent documents of the set of the run.
    static QString recentFolder(const SystemObject& system);

    // Runs before the start-up's choice overwrites main\ZT with the set it opens. What the builds
    // that knew no set kept is given to the set ZT names (by code or name), or else to the only
    // set of the installation (`setCount` sets of `attribute` in the system database `db`), and
    // waits under main for that set to be opened, however many starts later; where there are sets
    // and none of them is named, it is removed. Nothing changes when the database cannot answer.
    static void claimUnkeyed(const SystemObject& system, Database& db, const QString& attribute, int setCount);
    // Runs once the set of the run is open and brought up, before the sign-in: what earlier builds
    // kept for it (under its place, or under main and given to it above) is carried to its key.
    // A key that already holds sign-in values keeps them, and a group's recent documents already
    // there stay; what is not carried is removed. A set made with its identity takes none of it:
    // those builds never opened it, so what they kept there was a set's made before it.
    static void carryToSet(const SystemObject& system);
};
