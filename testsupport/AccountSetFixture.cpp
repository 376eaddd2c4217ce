#include "AccountSetFixture.h"

#include <QHash>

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
    static QHash<QString, QString> hashes;
    auto it = hashes.find(password);
    if (it == hashes.end())
        it = hashes.insert(password, PasswordHash::make(password, 1000));
    return it.value();
}

} // namespace

void AccountSetFixture::SetUp()
{
    DbTest::SetUp();
    if (HasFatalFailure())
        return;

    AccountSetOptions options;
    options.companyName = QStringLiteral("测试汽修厂");
    options.address = QStringLiteral("测试路8号");
    options.phone = QStringLiteral("0571-88888888");
    options.adminName = adminName();
    options.adminPassword = adminPassword();
    QString error;
    ASSERT_TRUE(SchemaBuilder::createAccountSet(db(), options, &error)) << error.toStdString();

    m_adminId = UserAccounts::userId(db(), adminName());
    ASSERT_TRUE(UserAccounts::setPasswordHash(db(), m_adminId, quickHash(adminPassword()), &error))
        << error.toStdString();
    m_clerkId = UserAccounts::createUserHashed(db(), clerkName(), quickHash(clerkPassword()), false,
                                               QStringLiteral("前台"), &error);
    ASSERT_GT(m_clerkId, 0) << error.toStdString();
    ASSERT_TRUE(UserAccounts::setRights(db(), m_clerkId, clerkProgram, {UserRights::Open, UserRights::Print}, &error))
        << error.toStdString();

    m_folder = std::make_unique<TempProgramFolder>(testDb().settings());
    ASSERT_TRUE(m_folder->isValid());
    m_system = std::make_unique<SystemObject>();
    ASSERT_TRUE(m_system->Init(&db(), m_folder->configFile(), m_folder->path()))
        << m_system->LastError()->Description().toStdString();
    m_security = std::make_unique<SecurityObject>(&db());
}

void AccountSetFixture::TearDown()
{
    m_security.reset();
    m_system.reset();
    m_folder.reset();
    DbTest::TearDown();
}

bool AccountSetFixture::signIn(const QString& userName, const QString& password)
{
    m_security->setUserName(userName);
    if (!m_security->Login(password))
        return false;
    m_system->AppInfo()->setUserID(m_security->UserID());
    m_system->AppInfo()->setUserName(m_security->UserName());
    m_system->AppInfo()->setLoginDate(QDate::currentDate());
    return true;
}
