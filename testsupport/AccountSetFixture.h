#pragma once

#include <QString>

#include <memory>

#include "SecurityObject.h"
#include "SystemObject.h"
#include "TempProgramFolder.h"
#include "TestDatabase.h"

// A database test on a fresh account set, run on every backend: the schema with its standard
// rows (account set "001"), the administrator "admin" with every right, the clerk "clerk" who
// may only open and print the add-on runner (program 100027), and a SystemObject initialised
// on the set from a temporary program folder. Nobody is signed in until signIn().
//   class MyTest : public AccountSetFixture {};  TEST_P(MyTest, …) { system().… }
//   GD_INSTANTIATE_DB_TEST(MyTest);
class AccountSetFixture : public DbTest
{
public:
    static QString adminName() { return QStringLiteral("admin"); }
    static QString adminPassword() { return QStringLiteral("Admin-Pa55"); }
    static QString clerkName() { return QStringLiteral("clerk"); }
    static QString clerkPassword() { return QStringLiteral("Clerk-Pa55"); }
    static constexpr int clerkProgram = 100027;

protected:
    void SetUp() override;
    void TearDown() override;
    const TestDatabase::Contents* contents() const override;
    // True: the set starts with the demonstration data too (copied with it, not written per case).
    virtual bool startsWithDemoData() const { return false; }

    SystemObject& system() { return *m_system; }
    SecurityObject& security() { return *m_security; }
    TempProgramFolder& programFolder() { return *m_folder; }
    int adminId() const { return m_adminId; }
    int clerkId() const { return m_clerkId; }

    // The databases of the fixture are copies of one made once, the set's identity
    // (AccountSet::Identity) included: gives `set` one of its own, as a set made apart has.
    static bool giveOwnIdentity(Database& set);
    // The set in `set` as a build before set identities made it, which the upgrade then gave its
    // identity (AccountSet::MadeWithIdentity false): what older builds remembered may be its.
    static bool madeBeforeItsIdentity(Database& set);

    // Signs the user in as the sign-in window does (SecurityObject, then AppInfo); false when
    // the password is refused.
    bool signIn(const QString& userName, const QString& password);

private:
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<SystemObject> m_system;
    std::unique_ptr<SecurityObject> m_security;
    int m_adminId = 0;
    int m_clerkId = 0;
};
