#pragma once

#include <gtest/gtest.h>

#include <QString>

#include <memory>

#include "AppInfo.h"
#include "Database.h"
#include "SystemObject.h"
#include "TempProgramFolder.h"
#include "TestDatabase.h"

// Another workstation on the fixture's account set: a connection and a SystemObject of its own, its
// clerk signed in as `user`. Its forms save in transactions of their own, as a second computer's.
class SecondWorkstation
{
public:
    SecondWorkstation(const TestDatabase& set, TempProgramFolder& folder, const QString& user)
        : m_db(set.openAnother()), m_system(std::make_unique<SystemObject>())
    {
        EXPECT_TRUE(m_system->Init(m_db.get(), folder.configFile(), folder.path()));
        m_system->AppInfo()->setUserName(user);
    }

    SystemObject& system() { return *m_system; }
    Database& db() { return *m_db; }

private:
    std::unique_ptr<Database> m_db;
    std::unique_ptr<SystemObject> m_system;  // goes before the connection it works on
};
