#include "TestDatabase.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>

#include <cstdio>

namespace {

QString freshPgName()
{
    static QAtomicInt counter;
    return QStringLiteral("gd_test_%1_%2_%3")
        .arg(QCoreApplication::applicationPid())
        .arg(counter.fetchAndAddRelaxed(1) + 1)
        .arg(QRandomGenerator::global()->generate() & 0xffffff, 6, 16, QLatin1Char('0'));
}

} // namespace

TestDatabase::TestDatabase(const QString& backend)
    : m_backend(backend)
{
    if (backend == QLatin1String("sqlite")) {
        m_dir = std::make_unique<QTemporaryDir>();
        if (!m_dir->isValid()) {
            m_error = QStringLiteral("cannot create a temporary folder: %1").arg(m_dir->errorString());
            return;
        }
        m_settings.driver = QStringLiteral("sqlite");
        m_settings.file = m_dir->filePath(QStringLiteral("test.db"));
        m_settings.createIfMissing = true;
    } else if (backend == QLatin1String("pgsql")) {
        if (!createPg())
            return;
    } else {
        m_error = QStringLiteral("unknown backend %1").arg(backend);
        return;
    }
    m_db = std::make_unique<Database>();
    if (!m_db->openWith(m_settings)) {
        m_error = m_db->Errors().Description();
        return;
    }
    m_ready = true;
}

TestDatabase::~TestDatabase()
{
    m_db.reset();
    if (!m_pgName.isEmpty())
        dropPg();
}

bool TestDatabase::createPg()
{
    const QString keyValues = pgKeyValues();
    if (keyValues.isEmpty()) {
        m_error = QStringLiteral("GARAGEDESK_PG is not set");
        return false;
    }
    Database admin;
    if (!admin.openWith(ConnectionSettings::fromPgEnv(keyValues, QString()))) {
        m_error = QStringLiteral("cannot reach the server of GARAGEDESK_PG: %1").arg(admin.Errors().Description());
        return false;
    }
    const QString name = freshPgName();
    if (admin.Command(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(name)).Execute() < 0) {
        m_error = QStringLiteral("cannot create database %1: %2").arg(name, admin.Errors().Description());
        return false;
    }
    m_pgName = name;
    m_settings = ConnectionSettings::fromPgEnv(keyValues, name);
    return true;
}

void TestDatabase::dropPg()
{
    Database admin;
    if (admin.openWith(ConnectionSettings::fromPgEnv(pgKeyValues(), QString())))
        admin.Command(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgName)).Execute();
}

std::unique_ptr<Database> TestDatabase::openAnother() const
{
    auto db = std::make_unique<Database>();
    db->openWith(m_settings);
    return db;
}

QString TestDatabase::folder() const
{
    return m_dir ? m_dir->path() : QString();
}

bool TestDatabase::exec(const QString& sql)
{
    if (m_db->Command(sql).Execute() < 0) {
        ADD_FAILURE() << "statement failed on " << m_backend.toStdString() << ": " << sql.toStdString() << "\n  "
                      << m_db->Errors().Description().toStdString();
        return false;
    }
    return true;
}

QString TestDatabase::pgKeyValues()
{
    return qEnvironmentVariable("GARAGEDESK_PG").trimmed();
}

QStringList TestDatabase::backends()
{
    QStringList list{QStringLiteral("sqlite")};
    if (!pgKeyValues().isEmpty()) {
        list << QStringLiteral("pgsql");
    } else {
        static const bool told = [] {
            std::fprintf(stderr, "PostgreSQL tests skipped: GARAGEDESK_PG not set\n");
            return true;
        }();
        Q_UNUSED(told)
    }
    return list;
}

std::string TestDatabase::paramName(const ::testing::TestParamInfo<QString>& info)
{
    return info.param.toStdString();
}

void DbTest::SetUp()
{
    m_testDb = std::make_unique<TestDatabase>(backend());
    ASSERT_TRUE(m_testDb->isReady()) << m_testDb->error().toStdString();
}

void DbTest::TearDown()
{
    m_testDb.reset();
}
