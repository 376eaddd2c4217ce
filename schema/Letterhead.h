#pragma once

#include <QString>

class Database;

// The shop as its printed documents head it (单位名称, 单位地址, 单位电话): the rows companyname,
// companyaddress and companyphone of the set's xt_accinformation. The system database's list of
// the sets repeats it (sysdatabase: zt_company, zt_address, zt_phone) for what reads the set from
// there (the slips, the tool reports, the sender of text messages), so a set is made and its
// letterhead changed in both.
struct Letterhead
{
    QString company;
    QString address;
    QString phone;

    // Blanks alone print nothing, so they count as empty.
    bool isEmpty() const;
    bool operator==(const Letterhead&) const = default;

    // The letterhead of the set in `db`.
    static bool read(Database& db, Letterhead* letterhead, QString* error);
    // Replaces it; false when the set has no letterhead rows yet (a set that needs --upgrade).
    static bool write(Database& db, const Letterhead& letterhead, QString* error);
    // What the system database `system` lists for the set `code`; false when it lists no such set.
    static bool registered(Database& system, const QString& code, Letterhead* letterhead, QString* error);
    static bool setRegistered(Database& system, const QString& code, const Letterhead& letterhead, QString* error);
};
