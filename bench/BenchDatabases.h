#pragma once

#include <QString>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>

#include "Database.h"
#include "TestDatabase.h"

// One database per backend for a benchmark program, filled once and shared by every benchmark of
// the run. Clear it before the application object goes.
class BenchDatabases
{
public:
    // Fills a fresh database; false with db.Errors() telling why. It should read what it wrote
    // once: PostgreSQL marks fresh rows on their first read, which no benchmark should pay.
    using Fill = std::function<bool(Database& db)>;

    explicit BenchDatabases(Fill fill) : m_fill(std::move(fill)) {}

    // Null when the backend is not available or its database could not be filled.
    TestDatabase* get(const QString& backend)
    {
        auto& slot = m_databases[backend];
        if (slot)
            return slot->isReady() ? slot.get() : nullptr;
        slot = std::make_unique<TestDatabase>(backend);
        if (!slot->isReady())
            return nullptr;
        if (!m_fill(slot->db())) {
            fprintf(stderr, "cannot fill the %s database: %s\n", qPrintable(backend), qPrintable(slot->db().Errors().Description()));
            slot.reset(new TestDatabase(QStringLiteral("none")));
            return nullptr;
        }
        return slot.get();
    }

    void clear() { m_databases.clear(); }

private:
    Fill m_fill;
    std::map<QString, std::unique_ptr<TestDatabase>> m_databases;
};
