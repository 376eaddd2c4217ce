#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

#include "ConnectionSettings.h"
#include "Database.h"

// Readable QString values in gtest messages and test names (the one printer of the test suite).
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// A fresh database for one test on one backend: "sqlite" (a file in a temporary folder, removed
// afterwards) or "pgsql" (a uniquely named database on the server that GARAGEDESK_PG names,
// dropped afterwards with FORCE; "pgsql_ascii" the same in the SQL_ASCII encoding). Empty, unless the test asks for Contents.
class TestDatabase
{
public:
    // What a database starts with. On PostgreSQL `build` runs once per server into a template
    // database named after a hash of `identity`, and each test gets a copy of it; so `identity`
    // must name everything the result depends on. On SQLite `build` runs on each fresh file.
    struct Contents
    {
        QString identity;
        std::function<bool(Database& db, QString* error)> build;
    };

    explicit TestDatabase(const QString& backend, const Contents* contents = nullptr);
    // SQLite: the database built from `contents` is kept as `keptSqliteFile`, and later databases
    // start as a copy of it instead of running `build` again, so name it after `identity` too.
    TestDatabase(const QString& backend, const Contents* contents, const QString& keptSqliteFile);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    bool isReady() const { return m_ready; }
    QString error() const { return m_error; }
    QString backend() const { return m_backend; }

    Database& db() { return *m_db; }
    ConnectionSettings settings() const { return m_settings; }  // for a second connection to the same database
    // pgsql: settings() with the server's settings of each session given as a shop gives them, in
    // libpq's `options` ("-c lock_timeout=200"), for a connection that waits less than the program's bounds.
    ConnectionSettings settingsWith(const QString& serverOptions) const;
    std::unique_ptr<Database> openAnother() const;
    QString folder() const;                                     // sqlite: the folder of the database file

    // Runs statements written in the test (DDL, fixtures); fails the current test on error.
    bool exec(const QString& sql);

    // {"sqlite"} plus "pgsql" when GARAGEDESK_PG is set (says once when it is not).
    static QStringList backends();
    // backends() plus AsciiBackend when GARAGEDESK_PG is set: a database of that server in the
    // SQL_ASCII encoding, as a cluster made under the C locale without an encoding makes it.
    static QStringList backendsWithAscii();
    static inline const QString AsciiBackend = QStringLiteral("pgsql_ascii");
    static QString pgKeyValues();                               // the text of GARAGEDESK_PG
    static QString pgTemplateName(const QString& identity);     // the template database of Contents
    static std::string paramName(const ::testing::TestParamInfo<QString>& info);

private:
    bool createPg(const Contents* contents);
    QString pgEncoding() const;
    bool keepSqliteFile(const QString& path);
    bool ensurePgTemplate(Database& admin, const Contents& contents, QString* templateName);
    bool buildPgTemplate(Database& admin, const Contents& contents, const QString& name);
    void dropPg();

    QString m_backend;
    QString m_error;
    bool m_ready = false;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_pgName;
    ConnectionSettings m_settings;
    std::unique_ptr<Database> m_db;
};

// A database test written once and run on every backend:
//   class MyTest : public DbTest {};  TEST_P(MyTest, Works) { db().Command(...) }  GD_INSTANTIATE_DB_TEST(MyTest);
class DbTest : public ::testing::TestWithParam<QString>
{
protected:
    void SetUp() override;
    void TearDown() override;
    // What the database of each test starts with; none: an empty database.
    virtual const TestDatabase::Contents* contents() const { return nullptr; }
    Database& db() { return m_testDb->db(); }
    TestDatabase& testDb() { return *m_testDb; }
    // The backend of the run; a suite whose parameter carries more than the backend says which.
    virtual QString backend() const { return GetParam(); }
    bool isPg() const { return backend() == QLatin1String("pgsql") || backend() == TestDatabase::AsciiBackend; }
    bool exec(const QString& sql) { return m_testDb->exec(sql); }

    std::unique_ptr<TestDatabase> m_testDb;
};

#define GD_INSTANTIATE_DB_TEST(Suite) \
    INSTANTIATE_TEST_SUITE_P(Db, Suite, ::testing::ValuesIn(TestDatabase::backends()), &TestDatabase::paramName)
// The same on a server database in SQL_ASCII besides: for what reads, cuts or compares text.
#define GD_INSTANTIATE_DB_TEST_WITH_ASCII(Suite) \
    INSTANTIATE_TEST_SUITE_P(Db, Suite, ::testing::ValuesIn(TestDatabase::backendsWithAscii()), &TestDatabase::paramName)
