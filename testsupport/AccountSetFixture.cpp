/*
 * Builds the account set that database tests start from and puts the program's objects on top of
 * it. The builders run against a template database described by contents(), whose identity text
 * changes with what the set is made of. SetUp then looks up the two users in the test's own
 * database and creates the program folder, the system object and the security object in that
 * order; TearDown undoes them backwards. A test calls signIn() itself when it needs a user.
 */
#include "AccountSetFixture.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QHash>

#include "AccountSet.h"
#include "AppInfo.h"
#include "ErrorInfo.h"
#include "PasswordHash.h"
#include "SchemaBuilder.h"
#include "UserAccounts.h"
#include "UserRights.h"

namespace {

// Stored forms with few iterations, made once per test program: the full count would make
// every sign-in of every test take a noticeable moment.
const QString& quickHash(const QString& password)
{
    // Keyed by the plain password, so the two fixture users are hashed once each however many sets
    // this process builds.
    static QHash<QString, QString> hashes;
    auto it = hashes.find(password);
    if (it == hashes.end())
        it = hashes.insert(password, PasswordHash::make(password, 1000));
    return it.value();
}

AccountSetOptions accountSetOptions()
{
    AccountSetOptions options;
    options.companyName = QStringLiteral("测试汽修厂");
    options.address = QStringLiteral("测试路8号");
    options.phone = QStringLiteral("0571-88888888");
    options.adminName = AccountSetFixture::adminName();
    options.adminPassword = AccountSetFixture::adminPassword();
    return options;
}

bool buildAccountSet(Database& db, QString* error)
{
    using F = AccountSetFixture;
    if (!SchemaBuilder::createAccountSet(db, accountSetOptions(), error))
        return false;
    // The set is created with the administrator's password from the options; its stored form is
    // then replaced by the quick one, so that signing in stays fast.
    const int admin = UserAccounts::userId(db, F::adminName());
    if (!UserAccounts::setPasswordHash(db, admin, quickHash(F::adminPassword()), error))
        return false;
    const int clerk = UserAccounts::createUserHashed(db, F::clerkName(), quickHash(F::clerkPassword()), false,
                                                     QStringLiteral("前台"), error);
    // An id of 0 or less means the clerk was not created; the rights are then not attempted and
    // *error stays as createUserHashed left it.
    return clerk > 0
           && UserAccounts::setRights(db, clerk, F::clerkProgram, {UserRights::Open, UserRights::Print}, error);
}

bool buildDemoAccountSet(Database& db, QString* error)
{
    if (!buildAccountSet(db, error))
        return false;
    SchemaBuilder builder(db);
    if (!builder.applyDemo()) {
        *error = builder.lastError();
        return false;
    }
    return true;
}

// Names all that the account set is made of, for the template database it is copied from: the
// schema files built in, the fixture's own values, and the day (the first period is this
// month). The code that applies them is not part of it: after changing how a set is built,
// run on a fresh server (scripts/test starts one) or drop the gd_template_ databases.
QString accountSetIdentity()
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QStringList files;
    for (QDirIterator it(QStringLiteral(":/schema"), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files << it.next();
    // The directory iterator promises no order; without sorting, the same files could give a
    // different hash and so a different identity.
    files.sort();
    for (const QString& path : files) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            hash.addData(path.toUtf8());
            hash.addData(file.readAll());
        }
    }
    const AccountSetOptions o = accountSetOptions();
    // A value that shapes the set must be in this list, or changing it would leave the identity as
    // it was. The date makes the identity differ from one day to the next.
    const QStringList values{o.code, o.name, o.companyName, o.address, o.phone, o.adminName, o.adminPassword,
                             AccountSetFixture::clerkName(), AccountSetFixture::clerkPassword(),
                             QString::number(AccountSetFixture::clerkProgram),
                             QDate::currentDate().toString(Qt::ISODate)};
    // The separator keeps neighbouring values apart: without it "ab","c" and "a","bc" would hash
    // alike.
    hash.addData(values.join(QChar(0x1f)).toUtf8());
    return QStringLiteral("account set ") + QString::fromLatin1(hash.result().toHex());
}

} // namespace

const TestDatabase::Contents* AccountSetFixture::contents() const
{
    // Both are made at the first call and kept for the process, so the schema files are not hashed
    // again for each test. The suffix keeps the demonstration set from sharing the plain set's
    // template.
    static const TestDatabase::Contents accountSet{accountSetIdentity(), &buildAccountSet};
    static const TestDatabase::Contents demoSet{accountSetIdentity() + QStringLiteral(" with demonstration data"),
                                                &buildDemoAccountSet};
    return startsWithDemoData() ? &demoSet : &accountSet;
}

void AccountSetFixture::SetUp()
{
    DbTest::SetUp();
    // A failed ASSERT in the base class leaves only that function, so it must be asked for here
    // before the database is used.
    if (HasFatalFailure())
        return;

    m_adminId = UserAccounts::userId(db(), adminName());
    ASSERT_GT(m_adminId, 0);
    m_clerkId = UserAccounts::userId(db(), clerkName());
    ASSERT_GT(m_clerkId, 0);

    m_folder = std::make_unique<TempProgramFolder>(testDb().settings());
    ASSERT_TRUE(m_folder->isValid());
    m_system = std::make_unique<SystemObject>();
    ASSERT_TRUE(m_system->Init(&db(), m_folder->configFile(), m_folder->path()))
        << m_system->LastError()->Description().toStdString();
    m_security = std::make_unique<SecurityObject>(&db());
}

void AccountSetFixture::TearDown()
{
    // The security and system objects were given a pointer to the database, so they go before the
    // base class takes it down, and the folder goes after the system object initialised from it.
    m_security.reset();
    m_system.reset();
    m_folder.reset();
    DbTest::TearDown();
}

bool AccountSetFixture::signIn(const QString& userName, const QString& password)
{
    m_security->setUserName(userName);
    // AppInfo is filled only after a successful login; a refused password leaves whoever was there
    // before.
    if (!m_security->Login(password))
        return false;
    m_system->AppInfo()->setUserID(m_security->UserID());
    m_system->AppInfo()->setUserName(m_security->UserName());
    m_system->AppInfo()->setLoginDate(QDate::currentDate());
    return true;
}

bool AccountSetFixture::giveOwnIdentity(Database& set)
{
    // The copied identity row must go first, and exactly one must have been there; otherwise the
    // chain stops and no new identity is given.
    return set.Command(QStringLiteral("DELETE FROM xt_accinformation WHERE system_code = 'system' AND item_code = 'setidentity'"))
                   .Execute()
               == 1
           && AccountSet::GiveIdentity(set) && !AccountSet::Identity(set).isEmpty();
}

bool AccountSetFixture::madeBeforeItsIdentity(Database& set)
{
    // The row stays and only its item_text is emptied; false unless exactly one row was changed.
    return set.Command(QStringLiteral("UPDATE xt_accinformation SET item_text = ''"
                                      " WHERE system_code = 'system' AND item_code = 'setidentity'"))
               .Execute()
           == 1;
}
