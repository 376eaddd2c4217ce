#include "TestDatabase.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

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

// Held by whoever builds a template database on the server, so that test programs running at
// the same time build each template once and never copy a half-built one.
constexpr qint64 TemplateBuildLock = 0x67645f746d706c31;

// How a test database is copied from its template. The server's default (from version 15) writes
// every page of the copy to its log, which took four to five times as long as copying the files;
// every database test pays it once per case. Older servers know only the file copy.
QString pgCopyStrategy(Database& admin)
{
    static const bool knowsStrategy =
        admin.Command(QStringLiteral("SELECT current_setting('server_version_num')::integer")).Scalar().toInt() >= 150000;
    return knowsStrategy ? QStringLiteral(" STRATEGY FILE_COPY") : QString();
}

// One connection to the server's maintenance database per test program (per thread, as a
// connection belongs to the thread that opened it), opened on first use and closed with the
// application or the thread: every case creates and drops its database through it, instead of
// starting two server processes of its own for that.
std::unique_ptr<Database>& adminSlot()
{
    thread_local std::unique_ptr<Database> admin;
    return admin;
}

Database* pgAdmin(QString* error)
{
    std::unique_ptr<Database>& admin = adminSlot();
    if (admin && admin->isOpen())
        return admin.get();
    admin = std::make_unique<Database>();
    if (!admin->openWith(ConnectionSettings::fromPgEnv(TestDatabase::pgKeyValues(), QString()))) {
        *error = admin->Errors().detail();
        admin.reset();
        return nullptr;
    }
    static const bool closesWithTheApplication = [] {
        qAddPostRoutine([] { adminSlot().reset(); });
        return true;
    }();
    Q_UNUSED(closesWithTheApplication)
    return admin.get();
}

// On SQLite every test program builds each kind of contents once, into a folder of its own that
// goes with the program; later cases start as a copy of that file.
QString keptForThisProgram(const QString& identity)
{
    static QTemporaryDir folder;
    if (!folder.isValid())
        return QString();
    return folder.filePath(TestDatabase::pgTemplateName(identity) + QStringLiteral(".db"));
}

bool pgDatabaseExists(Database& admin, const QString& name)
{
    return admin.Command(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = :name"))
               .bind(QStringLiteral("name"), name)
               .Scalar()
               .toInt()
           > 0;
}

} // namespace

TestDatabase::TestDatabase(const QString& backend, const Contents* contents)
    : TestDatabase(backend, contents, QString())
{
}

TestDatabase::TestDatabase(const QString& backend, const Contents* contents, const QString& keptSqliteFile)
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
        // A test's file gets no statistics behind its back: an analysis on a connection of its own
        // would change the schema while the test counts statements, plans or rows. The tests of
        // the statistics ask for them.
        m_settings.gathersStatistics = false;
        if (contents && !keptSqliteFile.isEmpty() && QFile::exists(keptSqliteFile)) {
            if (!QFile::copy(keptSqliteFile, m_settings.file)) {
                m_error = QStringLiteral("cannot copy %1").arg(keptSqliteFile);
                return;
            }
            contents = nullptr;  // already holds what build would write
        }
    } else if (backend == QLatin1String("pgsql") || backend == AsciiBackend) {
        if (!createPg(contents))
            return;
    } else {
        m_error = QStringLiteral("unknown backend %1").arg(backend);
        return;
    }
    m_db = std::make_unique<Database>();
    if (!m_db->openWith(m_settings)) {
        m_error = m_db->Errors().detail();
        return;
    }
    if (contents && m_settings.isSqlite()) {
        QString error;
        if (!contents->build(*m_db, &error)) {
            m_error = QStringLiteral("cannot fill the test database: %1").arg(error);
            return;
        }
        if (!keptSqliteFile.isEmpty() && !keepSqliteFile(keptSqliteFile))
            return;
    }
    m_ready = true;
}

bool TestDatabase::keepSqliteFile(const QString& path)
{
    // Written beside its final name and renamed, so a kept file found by name is always whole.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString partial = path + QStringLiteral(".partial");
    QFile::remove(partial);
    if (m_db->Command(QStringLiteral("VACUUM INTO :file")).bind(QStringLiteral("file"), partial).Execute() < 0
        || !QFile::rename(partial, path)) {
        m_error = QStringLiteral("cannot keep %1: %2").arg(path, m_db->Errors().Description());
        QFile::remove(partial);
        return false;
    }
    return true;
}

TestDatabase::~TestDatabase()
{
    m_db.reset();
    if (!m_pgName.isEmpty())
        dropPg();
}

// The encoding of the databases a backend's tests run in: UTF8, or SQL_ASCII as older shops'
// servers made them (a cluster made under the C locale without an encoding), where the server's
// text functions read bytes.
QString TestDatabase::pgEncoding() const
{
    return m_backend == AsciiBackend ? QStringLiteral(" ENCODING 'SQL_ASCII' LC_COLLATE 'C' LC_CTYPE 'C'")
                                     : QStringLiteral(" ENCODING 'UTF8'");
}

bool TestDatabase::createPg(const Contents* contents)
{
    const QString keyValues = pgKeyValues();
    if (keyValues.isEmpty()) {
        m_error = QStringLiteral("GARAGEDESK_PG is not set");
        return false;
    }
    QString unreachable;
    Database* server = pgAdmin(&unreachable);
    if (!server) {
        m_error = QStringLiteral("cannot reach the server of GARAGEDESK_PG: %1").arg(unreachable);
        return false;
    }
    Database& admin = *server;
    QString source = QStringLiteral("template0");
    if (contents && !ensurePgTemplate(admin, *contents, &source))
        return false;
    const QString name = freshPgName();
    if (admin.Command(QStringLiteral("CREATE DATABASE %1%4 TEMPLATE %2%3").arg(name, source, pgCopyStrategy(admin), pgEncoding()))
            .Execute()
        < 0) {
        m_error = QStringLiteral("cannot create database %1 from %2: %3").arg(name, source, admin.Errors().Description());
        return false;
    }
    m_pgName = name;
    m_settings = ConnectionSettings::fromPgEnv(keyValues, name);
    return true;
}

bool TestDatabase::ensurePgTemplate(Database& admin, const Contents& contents, QString* templateName)
{
    const QString name = pgTemplateName(m_backend == AsciiBackend ? contents.identity + QStringLiteral(" in SQL_ASCII")
                                                                  : contents.identity);
    if (!pgDatabaseExists(admin, name)) {
        // Another test program's build (or the ten-year set's) takes longer than a session's
        // bound on a lock wait: this one waits it out.
        admin.Command(QStringLiteral("SET lock_timeout = 0")).Execute();
        admin.Command(QStringLiteral("SELECT pg_advisory_lock(:key)")).bind(QStringLiteral("key"), TemplateBuildLock).Scalar();
        if (!admin.Errors().isEmpty()) {
            m_error = QStringLiteral("cannot wait for the template builder: %1").arg(admin.Errors().Description());
            return false;
        }
        // Another program may have built it while this one waited.
        const bool ready = pgDatabaseExists(admin, name) || buildPgTemplate(admin, contents, name);
        admin.Command(QStringLiteral("SELECT pg_advisory_unlock(:key)")).bind(QStringLiteral("key"), TemplateBuildLock).Scalar();
        if (!ready)
            return false;
    }
    *templateName = name;
    return true;
}

bool TestDatabase::buildPgTemplate(Database& admin, const Contents& contents, const QString& name)
{
    const QString building = name + QStringLiteral("_building");
    // Left behind by a builder that died; while the lock is held nobody else touches it.
    if (pgDatabaseExists(admin, building))
        admin.Command(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(building)).Execute();
    if (admin.Command(QStringLiteral("CREATE DATABASE %1%2 TEMPLATE template0").arg(building, pgEncoding())).Execute() < 0) {
        m_error = QStringLiteral("cannot create database %1: %2").arg(building, admin.Errors().Description());
        return false;
    }
    QString error;
    bool built = false;
    {
        Database db;
        if (!db.openWith(ConnectionSettings::fromPgEnv(pgKeyValues(), building)))
            error = db.Errors().detail();
        else
            built = contents.build(db, &error);
        // A database is copied only while nobody is connected to it.
        db.Close();
    }
    // It takes its final name only when complete, so a template found by name is always whole.
    if (!built
        || admin.Command(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, name)).Execute() < 0) {
        if (built)
            error = admin.Errors().Description();
        m_error = QStringLiteral("cannot build the template database %1: %2").arg(name, error);
        admin.Command(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(building)).Execute();
        return false;
    }
    return true;
}

void TestDatabase::dropPg()
{
    QString unreachable;
    if (Database* admin = pgAdmin(&unreachable))
        admin->Command(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgName)).Execute();
}

std::unique_ptr<Database> TestDatabase::openAnother() const
{
    auto db = std::make_unique<Database>();
    db->openWith(m_settings);
    return db;
}

ConnectionSettings TestDatabase::settingsWith(const QString& serverOptions) const
{
    ConnectionSettings settings = m_settings;
    settings.options += QStringLiteral(" options=") + ConnectionSettings::quoted(serverOptions);
    return settings;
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

QString TestDatabase::pgTemplateName(const QString& identity)
{
    const QByteArray hash = QCryptographicHash::hash(identity.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("gd_template_") + QString::fromLatin1(hash.left(16));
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

QStringList TestDatabase::backendsWithAscii()
{
    QStringList list = backends();
    if (list.contains(QStringLiteral("pgsql")))
        list << AsciiBackend;
    return list;
}

std::string TestDatabase::paramName(const ::testing::TestParamInfo<QString>& info)
{
    return info.param.toStdString();
}

void DbTest::SetUp()
{
    const TestDatabase::Contents* start = contents();
    const QString kept = start && backend() == QLatin1String("sqlite") ? keptForThisProgram(start->identity) : QString();
    m_testDb = std::make_unique<TestDatabase>(backend(), start, kept);
    ASSERT_TRUE(m_testDb->isReady()) << m_testDb->error().toStdString();
}

void DbTest::TearDown()
{
    m_testDb.reset();
}
