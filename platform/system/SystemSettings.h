#pragma once

#include <QString>

#include "ModuleInfo.h"
#include "Setting.h"

class Database;

// Reads the system settings of the account set (xt_accinformation: system_code is the section,
// item_code the key, item_value the value). Sections and keys compare without regard to case.
// Settings are read afresh on every call: other windows change them while the program runs.
class SystemSettings
{
public:
    explicit SystemSettings(Database* db = nullptr) : m_db(db) {}
    void setDatabase(Database* db) { m_db = db; }

    Setting read(const QString& key, const QString& section) const;
    // The current period, the last closed period and the closing day of a module.
    ModuleInfo module(const QString& moduleCode) const;

    // The leading whole number of a text ("201907abc" gives 201907; no number gives 0).
    static int leadingNumber(const QString& text);

private:
    Database* m_db = nullptr;
};
