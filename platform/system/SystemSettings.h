#pragma once

#include <QHash>
#include <QString>

#include "ModuleInfo.h"
#include "Setting.h"

class Database;

// Reads the system settings of the account set (xt_accinformation: system_code is the section,
// item_code the key, item_value the value). Sections and keys compare without regard to case.
// Settings are read afresh on every call: other windows and other workstations change them while
// the program runs. Only while a Snapshot is held are they read once, as one set.
class SystemSettings
{
public:
    explicit SystemSettings(Database* db = nullptr) : m_db(db) {}
    void setDatabase(Database* db);

    Setting read(const QString& key, const QString& section) const;
    // The current period, the last closed period and the closing day of a module.
    ModuleInfo module(const QString& moduleCode) const;

    // The leading whole number of a text ("201907abc" gives 201907; no number gives 0).
    static int leadingNumber(const QString& text);

    // For a run of reads that belong together, such as a window loading: while one is held, the
    // reads answer from one read of the whole table, taken at the first of them.
    class Snapshot
    {
    public:
        explicit Snapshot(const SystemSettings& settings);
        ~Snapshot();
        Snapshot(const Snapshot&) = delete;
        Snapshot& operator=(const Snapshot&) = delete;

    private:
        const SystemSettings& m_settings;
    };

private:
    struct Row
    {
        QString value;
        QString text;
    };
    bool loadSnapshot() const;

    Database* m_db = nullptr;
    mutable int m_holds = 0;
    mutable bool m_loaded = false;
    mutable QHash<QString, Row> m_rows;  // by section and key as the database folds them
};
