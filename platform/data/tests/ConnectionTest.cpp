#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QThread>

#include "ConnectionConfigFile.h"
#include "Database.h"
#include "EndedSession.h"
#include "Recordset.h"
#include "SqliteStatistics.h"
#include "TempProgramFolder.h"
#include "TestDatabase.h"

namespace {

struct BadConfig
{
    const char* name;
    QByteArray content;  // empty: no file at all
    const char* expected;
};

class BadConfigTest : public ::testing::TestWithParam<BadConfig> {};

TEST_P(BadConfigTest, OpenFailsWithAClearError)
{
    TempProgramFolder folder;
    if (GetParam().content.isEmpty())
        QFile::remove(folder.configFile());
    else
        ASSERT_TRUE(folder.writeConfigText(GetParam().content));
    Database db;
    EXPECT_FALSE(db.Open(folder.configFile(), true));
    EXPECT_TRUE(db.Errors().Description().contains(QString::fromUtf8(GetParam().expected)))
        << db.Errors().Description().toStdString();
    EXPECT_FALSE(db.Connect());
    EXPECT_EQ(db.Command(QStringLiteral("SELECT 1")).Execute(), -1);
}

INSTANTIATE_TEST_SUITE_P(Files, BadConfigTest, ::testing::Values(
    BadConfig{"missing", QByteArray(), "not found"},
    BadConfig{"malformed", "<configuration><system><database driver='sqlite'", "not valid XML"},
    BadConfig{"noElement", "<configuration><system><settings/></system></configuration>", "/configuration/system/database"},
    BadConfig{"unknownDriver", "<configuration><system><database driver='jet' file='a.mdb'/></system></configuration>", "unknown database driver"},
    BadConfig{"noFile", "<configuration><system><database driver='sqlite'/></system></configuration>", "names no file"},
    BadConfig{"password", "<configuration><system><database driver='pgsql' name='x' password='secret'/></system></configuration>", "passfile"},
    BadConfig{"passwordInOptions", "<configuration><system><database driver='pgsql' name='x' options='sslmode=prefer;password=secret'/></system></configuration>", "name a pgpass file"},
    BadConfig{"quotedPasswordInOptions", "<configuration><system><database driver='pgsql' options=\"connect_timeout=5  password = 'a b'\"/></system></configuration>", "name a pgpass file"},
    BadConfig{"keyPassphraseInOptions", "<configuration><system><database driver='pgsql' options='sslkey=k.pem;sslpassword=secret'/></system></configuration>", "sslpassword"},
    BadConfig{"badPort", "<configuration><system><database driver='pgsql' port='54x'/></system></configuration>", "invalid database port"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Connection, ServerOptionsWithoutASecretAreKept)
{
    const char* const options[] = {
        "sslmode=prefer;connect_timeout=10",
        "application_name='password=x';passfile=pg.pass",  // a quoted value is no key
        "sslkey=client.key sslcert=client.crt",
    };
    TempProgramFolder folder;
    for (const char* text : options) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(folder.writeConfigText(
            QByteArray("<configuration><system><database driver='pgsql' name='x' options=\"") + text
            + "\"/></system></configuration>"));
        ConnectionSettings settings;
        QString error;
        EXPECT_TRUE(ConnectionConfigFile::read(folder.configFile(), &settings, &error)) << error.toStdString();
        EXPECT_EQ(settings.options, QString::fromUtf8(text));
    }
}

// A server host that stops answering without closing the connection holds a workstation about a
// minute, not for as long as TCP takes: keepalives while a statement waits, a bound on what was sent
// going unacknowledged and on connecting. The server is asked for the same of its side, and for
// bounds on a transaction left idle and on a lock's wait, in the session's startup options. What
// the shop sets in `options` wins, key by key and setting by setting, and nothing goes twice; its
// own startup options (or PGOPTIONS, where it gives none) reach the server as it wrote them, and
// no text inside them reads as a further connection option.
TEST(Connection, ServerOptionsBoundASilentHostUnlessTheShopSetsItsOwn)
{
    const QMap<QString, QString> limits{{"connect_timeout", "10"},     {"keepalives", "1"},
                                        {"keepalives_idle", "30"},     {"keepalives_interval", "10"},
                                        {"keepalives_count", "3"},     {"tcp_user_timeout", "60000"}};
    const QMap<QString, QString> bounds{{"idle_in_transaction_session_timeout", "60000"},
                                        {"tcp_keepalives_idle", "30"},
                                        {"tcp_keepalives_interval", "10"},
                                        {"tcp_keepalives_count", "3"},
                                        {"tcp_user_timeout", "60000"},
                                        {"lock_timeout", "10000"}};
    struct Case
    {
        const char* options;
        const char* environment;  // PGOPTIONS
        QMap<QString, QString> own;
        QMap<QString, QString> ownSettings;
    };
    const Case cases[] = {
        {"", nullptr, {}, {}},
        {"sslmode=require;keepalives_idle=5", nullptr, {{"sslmode", "require"}, {"keepalives_idle", "5"}}, {}},
        {"keepalives=0 tcp_user_timeout = 0;connect_timeout='4'", nullptr,
         {{"keepalives", "0"}, {"tcp_user_timeout", "0"}, {"connect_timeout", "4"}}, {}},
        {"sslmode=prefer;options='-c lock_timeout=2000 --idle-in-transaction-session-timeout=5000 -cTCP_USER_TIMEOUT=7'",
         nullptr, {{"sslmode", "prefer"}},
         {{"lock_timeout", "2000"}, {"idle_in_transaction_session_timeout", "5000"}, {"tcp_user_timeout", "7"}}},
        // A quote inside the shop's startup options closes nothing: "host" stays inside them.
        {"options='-c application_name=x\\' host=elsewhere -c statement_timeout=9000'", nullptr, {},
         {{"application_name", "x'"}, {"statement_timeout", "9000"}}},
        {"sslmode=prefer", "-c lock_timeout=3000", {{"sslmode", "prefer"}}, {{"lock_timeout", "3000"}}},
        {"options='-c search_path=public'", "-c lock_timeout=3000", {}, {{"search_path", "public"}}},
    };
    const QByteArray workstation = qgetenv("PGOPTIONS");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        if (c.environment)
            qputenv("PGOPTIONS", c.environment);
        else
            qunsetenv("PGOPTIONS");
        ConnectionSettings settings;
        settings.driver = QStringLiteral("pgsql");
        settings.options = QString::fromUtf8(c.options);
        const QString options = settings.serverOptions();
        if (workstation.isNull())
            qunsetenv("PGOPTIONS");
        else
            qputenv("PGOPTIONS", workstation);
        QMap<QString, QString> expected = limits;
        expected.insert(c.own);
        QMap<QString, QString> given;
        QString startup;
        for (const auto& [key, value] : ConnectionSettings::optionPairs(options)) {
            EXPECT_FALSE(given.contains(key) || (key == QLatin1String("options") && !startup.isNull())) << key.toStdString() << " twice";
            if (key == QLatin1String("options"))
                startup = value;
            else
                given.insert(key, value);
        }
        EXPECT_EQ(given, expected);
        QMap<QString, QString> expectedSettings = bounds;
        expectedSettings.insert(c.ownSettings);
        QMap<QString, QString> settingsGiven;
        for (const auto& [name, value] : ConnectionSettings::serverSettings(startup)) {
            EXPECT_FALSE(settingsGiven.contains(name)) << name.toStdString() << " twice";
            settingsGiven.insert(name, value);
        }
        EXPECT_EQ(settingsGiven, expectedSettings);
    }
}

// Options that libpq cannot read, beside the shop's own startup options, reach libpq as the shop
// wrote them and the connection is refused, where the pairs after the fault were left out unseen
// and the session opened without them (here without the TLS the shop asked for).
TEST(Connection, ServerOptionsLibpqCannotReadAreRefusedNotLeftOut)
{
    const char* const cases[] = {"options='-c lock_timeout=2000';sslmode require;application_name=x",
                                 "sslmode=require;options='-c lock_timeout=2000"};
    for (const char* options : cases) {
        SCOPED_TRACE(options);
        ConnectionSettings settings;
        settings.driver = QStringLiteral("pgsql");
        settings.options = QString::fromUtf8(options);
        bool whole = true;
        ConnectionSettings::optionPairs(settings.options, &whole);
        EXPECT_FALSE(whole);
        EXPECT_TRUE(settings.serverOptions().contains(settings.options)) << settings.serverOptions().toStdString();
    }
    if (TestDatabase::pgKeyValues().isEmpty())
        return;
    TestDatabase test(QStringLiteral("pgsql"));
    ASSERT_TRUE(test.isReady()) << test.error().toStdString();
    ConnectionSettings settings = test.settings();
    settings.options += QStringLiteral(" options='-c lock_timeout=2000';sslmode require");
    Database db;
    EXPECT_FALSE(db.openWith(settings));
}

// On the server each session starts with those bounds, or the shop's own, and they are the
// session's defaults: the master-data delete's shorter wait on its table locks gives way to the ten
// seconds again, not to no bound at all.
TEST(Connection, ASessionOnTheServerStartsWithItsBounds)
{
    if (TestDatabase::pgKeyValues().isEmpty())
        GTEST_SKIP() << "PostgreSQL tests skipped: GARAGEDESK_PG not set";
    TestDatabase test(QStringLiteral("pgsql"));
    ASSERT_TRUE(test.isReady()) << test.error().toStdString();
    const auto setting = [](Database& db, const char* name) {
        return db.Command(QStringLiteral("SELECT setting FROM pg_settings WHERE name = ?")).addValue(QString::fromLatin1(name)).Scalar().toString();
    };
    struct Case
    {
        const char* options;
        QMap<QString, QString> expected;
    };
    const Case cases[] = {
        {"", {{"lock_timeout", "10000"}, {"idle_in_transaction_session_timeout", "60000"}, {"tcp_user_timeout", "60000"}}},
        {"options='-c lock_timeout=2500 -c idle_in_transaction_session_timeout=0'",
         {{"lock_timeout", "2500"}, {"idle_in_transaction_session_timeout", "0"}, {"tcp_user_timeout", "60000"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        ConnectionSettings settings = test.settings();
        settings.options += QLatin1Char(' ') + QString::fromLatin1(c.options);
        Database db;
        ASSERT_TRUE(db.openWith(settings)) << db.Errors().Description().toStdString();
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it)
            EXPECT_EQ(setting(db, it.key().toLatin1().constData()), it.value()) << it.key().toStdString();
        // The server's keepalives are a TCP connection's (a local socket has none).
        if (!db.Command(QStringLiteral("SELECT inet_client_addr()")).Scalar().isNull()) {
            EXPECT_EQ(setting(db, "tcp_keepalives_idle"), QStringLiteral("30"));
            EXPECT_EQ(setting(db, "tcp_keepalives_interval"), QStringLiteral("10"));
            EXPECT_EQ(setting(db, "tcp_keepalives_count"), QStringLiteral("3"));
        }
        ASSERT_TRUE(db.BeginTrans());
        ASSERT_GE(db.Command(db.dialect().limitLockWait(3000)).Execute(), 0) << db.Errors().Description().toStdString();
        EXPECT_EQ(setting(db, "lock_timeout"), QStringLiteral("3000"));
        ASSERT_GE(db.Command(db.dialect().unlimitLockWait()).Execute(), 0) << db.Errors().Description().toStdString();
        EXPECT_EQ(setting(db, "lock_timeout"), c.expected.value(QStringLiteral("lock_timeout")));
        ASSERT_TRUE(db.RollbackTrans());
        ASSERT_GE(db.Command(QStringLiteral("RESET ALL")).Execute(), 0);
        EXPECT_EQ(setting(db, "lock_timeout"), c.expected.value(QStringLiteral("lock_timeout")));
    }
}

// The form in which a path given on a command line is kept is read back as the same file; only a
// relative path is rewritten, from the configuration's folder, and both forms move with the folder.
TEST(Connection, AKeptPathReadsBackAsTheFileItWasGiven)
{
    const QString folder = QStringLiteral("/srv/shop/bin");
    const QString programFolder = QCoreApplication::applicationDirPath();
    struct Case
    {
        QString given;  // as typed
        QString path;   // what the typing meant
        QString kept;
    };
    const Case cases[] = {
        {QStringLiteral("%app.path%/data/shop.db"), programFolder + QStringLiteral("/data/shop.db"),
         QStringLiteral("%app.path%/data/shop.db")},
        {QStringLiteral("/var/shop.db"), QStringLiteral("/var/shop.db"), QStringLiteral("/var/shop.db")},
        {QStringLiteral("data/shop.db"), folder + QStringLiteral("/data/shop.db"), QStringLiteral("data/shop.db")},
        {QStringLiteral("../../shop/bin/data\\shop.db"), folder + QStringLiteral("/data/shop.db"), QStringLiteral("data/shop.db")},
        {QStringLiteral("shared.db"), QStringLiteral("/srv/shared.db"), QStringLiteral("../../shared.db")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        const QString kept = ConnectionConfigFile::keptPath(c.given, c.path, folder);
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(ConnectionConfigFile::resolvePath(kept, folder), c.path);
    }
}

TEST(Connection, ConfiguredFileOpensAndAccountSetsStayInItsFolder)
{
    TempProgramFolder folder;
    ASSERT_TRUE(folder.writeConfigText("<configuration><system><database driver='sqlite' file='data\\system.db'/>"
                                       "</system></configuration>"));
    QDir(folder.path()).mkpath(QStringLiteral("data"));
    Database db;
    ASSERT_TRUE(db.Open(folder.configFile()));
    EXPECT_FALSE(db.Connect()) << "a missing database file is not created behind the user's back";
    EXPECT_TRUE(db.Errors().Description().startsWith(QStringLiteral("不能打开数据库文件[")))
        << db.Errors().Description().toStdString();
    EXPECT_TRUE(db.Errors().detail().contains(QStringLiteral("not found"))) << db.Errors().detail().toStdString();

    for (const char* name : {"data/system.db", "data/zt001.db"}) {
        ConnectionSettings create;
        create.driver = QStringLiteral("sqlite");
        create.file = folder.filePath(QString::fromUtf8(name));
        create.createIfMissing = true;
        Database maker;
        ASSERT_TRUE(maker.openWith(create)) << maker.Errors().Description().toStdString();
        maker.Command(QStringLiteral("CREATE TABLE marker (name TEXT)")).Execute();
        maker.Command(QStringLiteral("INSERT INTO marker VALUES (?)")).addValue(QString::fromUtf8(name)).Execute();
    }
    ASSERT_TRUE(db.Connect()) << db.Errors().Description().toStdString();
    EXPECT_EQ(db.Command(QStringLiteral("PRAGMA journal_mode")).Scalar().toString(), QStringLiteral("wal"));
    EXPECT_EQ(db.Command(QStringLiteral("PRAGMA foreign_keys")).Scalar().toInt(), 1);
    EXPECT_EQ(db.Command(QStringLiteral("PRAGMA synchronous")).Scalar().toInt(), 2);

    // A set that can't be opened keeps the current connection.
    for (const char* name : {"nosuchset", "..", "data/"}) {
        EXPECT_FALSE(db.OpenDatabase(QString::fromUtf8(name))) << name;
        EXPECT_EQ(db.Command(QStringLiteral("SELECT name FROM marker")).Scalar().toString(), QStringLiteral("data/system.db"));
    }
    // Only the plain file name of a set counts: it is always looked for beside the system database.
    ASSERT_TRUE(db.OpenDatabase(QStringLiteral("../../elsewhere\\zt001"))) << db.Errors().Description().toStdString();
    ASSERT_TRUE(db.Connect());
    EXPECT_EQ(db.Command(QStringLiteral("SELECT name FROM marker")).Scalar().toString(), QStringLiteral("data/zt001.db"));
}

// A shop's file is never analysed by hand, and the statistics it gets hold: every row is read,
// never a sample of each index, which misleads the planner on a skewed column.
class SqliteStatisticsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(test.isReady()); }

    // 5 000 rows in t, 50 values of x and 7 of y; e has an index and no rows.
    void fill()
    {
        for (const char* sql : {"CREATE TABLE t (id INTEGER PRIMARY KEY, x INTEGER, y INTEGER)", "CREATE INDEX t_x ON t (x)",
                                "CREATE INDEX t_y ON t (y)", "CREATE TABLE e (id INTEGER PRIMARY KEY, x INTEGER)",
                                "CREATE INDEX e_x ON e (x)"})
            ASSERT_TRUE(test.exec(QString::fromLatin1(sql)));
        addRows(1, 5000);
    }
    void addRows(int first, int last)
    {
        ASSERT_TRUE(test.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i < %2)"
                                             " INSERT INTO t (id, x, y) SELECT i, i % 50, i % 7 FROM n")
                                  .arg(first)
                                  .arg(last)));
    }
    QString stat(const char* index)
    {
        if (test.db().Command(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_stat1'")).Scalar().toInt() == 0)
            return QString();
        return test.db().Command(QStringLiteral("SELECT stat FROM sqlite_stat1 WHERE idx = ?")).addValue(QString::fromLatin1(index)).Scalar().toString();
    }
    // The background analysis of a session is done when nothing is left to analyse; a session of a
    // shop lasts longer than that.
    bool analysed()
    {
        for (int i = 0; i < 3000; ++i) {
            if (SqliteStatistics::tablesToAnalyse(test.db().connection()).isEmpty())
                return true;
            QThread::msleep(10);
        }
        return false;
    }

    // The program's own connection to the file, which gathers statistics.
    ConnectionSettings program() const
    {
        ConnectionSettings settings = test.settings();
        settings.gathersStatistics = true;
        return settings;
    }

    TestDatabase test{QStringLiteral("sqlite")};
};

TEST_F(SqliteStatisticsTest, AFileWithoutStatisticsIsAnalysedInFullWhileTheProgramWorks)
{
    fill();
    // The statistics table is there already: the analysis changes no schema for the session to see.
    ASSERT_TRUE(test.exec(QStringLiteral("ANALYZE e")));
    EXPECT_EQ(SqliteStatistics::tablesToAnalyse(test.db().connection()), QStringList{QStringLiteral("t")})
        << "an empty table has nothing to analyse";
    Database session;
    ASSERT_TRUE(session.openWith(program()));
    EXPECT_EQ(session.Command(QStringLiteral("SELECT COUNT(*) FROM t WHERE x = 7")).Scalar().toInt(), 100);
    ASSERT_TRUE(analysed());
    // The session plans with them from then on: without statistics the planner takes either index
    // for as good, with them the one of fewer rows per value.
    const Recordset plan = session.Command(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM t WHERE x = 7 AND y = 3")).Recordset();
    ASSERT_EQ(plan.RecordCount(), 1);
    EXPECT_TRUE(plan.value(0, 3).toString().contains(QLatin1String("t_x"))) << plan.value(0, 3).toString().toStdString();
    session.Close();
    EXPECT_EQ(stat("t_x"), QStringLiteral("5000 100"));
    EXPECT_EQ(stat("t_y"), QStringLiteral("5000 715"));
    EXPECT_EQ(stat("e_x"), QString());
}

TEST_F(SqliteStatisticsTest, StatisticsOfASampleAreGatheredAgainInFull)
{
    fill();
    ASSERT_TRUE(test.exec(QStringLiteral("PRAGMA analysis_limit=400")));
    ASSERT_TRUE(test.exec(QStringLiteral("ANALYZE")));
    ASSERT_TRUE(test.exec(QStringLiteral("PRAGMA analysis_limit=0")));
    ASSERT_NE(stat("t_x"), QStringLiteral("5000 100"));
    Database session;
    ASSERT_TRUE(session.openWith(program()));
    ASSERT_TRUE(analysed());
    session.Close();
    EXPECT_EQ(stat("t_x"), QStringLiteral("5000 100"));
    EXPECT_EQ(stat("t_y"), QStringLiteral("5000 715"));
}

// A table grown many times over since its analysis is analysed again, in full, when a session
// that used it ends.
TEST_F(SqliteStatisticsTest, ASessionLeavesTheTablesItFoundGrownAnalysedInFull)
{
    fill();
    ASSERT_TRUE(test.exec(QStringLiteral("DELETE FROM t WHERE id > 100")));
    ASSERT_TRUE(test.exec(QStringLiteral("ANALYZE")));
    ASSERT_EQ(stat("t_x"), QStringLiteral("100 2"));
    addRows(101, 5000);
    Database session;
    ASSERT_TRUE(session.openWith(program()));
    EXPECT_EQ(session.Command(QStringLiteral("SELECT COUNT(*) FROM t WHERE x = 7")).Scalar().toInt(), 100);
    session.Close();
    EXPECT_EQ(stat("t_x"), QStringLiteral("5000 100"));
}

// The benchmarks' file without statistics stays so.
TEST_F(SqliteStatisticsTest, AConnectionToldNotToGathersNone)
{
    fill();
    ConnectionSettings settings = program();
    settings.gathersStatistics = false;
    Database session;
    ASSERT_TRUE(session.openWith(settings));
    EXPECT_EQ(session.Command(QStringLiteral("SELECT COUNT(*) FROM t WHERE x = 7")).Scalar().toInt(), 100);
    session.Close();
    EXPECT_EQ(stat("t_x"), QString());
}

TEST(Connection, LockedFileFailsAfterTheBusyTimeout)
{
    TestDatabase test(QStringLiteral("sqlite"));
    ASSERT_TRUE(test.isReady());
    ASSERT_TRUE(test.exec(QStringLiteral("CREATE TABLE t (x INTEGER)")));
    ConnectionSettings quick = test.settings();
    quick.busyTimeoutMs = 100;
    Database writer;
    Database waiter;
    ASSERT_TRUE(writer.openWith(test.settings()));
    ASSERT_TRUE(waiter.openWith(quick));
    ASSERT_TRUE(writer.BeginTrans());
    ASSERT_EQ(writer.Command(QStringLiteral("INSERT INTO t VALUES (1)")).Execute(), 1);

    EXPECT_EQ(waiter.Command(QStringLiteral("INSERT INTO t VALUES (2)")).Execute(), -1);
    EXPECT_TRUE(waiter.Errors().detail().contains(QStringLiteral("database is locked")))
        << waiter.Errors().detail().toStdString();
    EXPECT_EQ(waiter.Errors().Description(), DatabaseError::busyText());
    EXPECT_FALSE(waiter.BeginTrans());
    EXPECT_TRUE(waiter.Errors().isBusy());
    EXPECT_FALSE(waiter.InTransaction());
    EXPECT_EQ(waiter.Command(QStringLiteral("SELECT COUNT(*) FROM t")).Scalar().toInt(), 0) << "readers are not blocked";

    ASSERT_TRUE(writer.CommitTrans());
    EXPECT_EQ(waiter.Command(QStringLiteral("INSERT INTO t VALUES (2)")).Execute(), 1);
}

// The server ends a workstation's session (a restart, a failover, an administrator): the clerk
// reads in Chinese what happened and what became of the work, never the driver's English, which
// stays in the detail and goes to the trouble log; the next action works once the server is there.
class LostServerConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (TestDatabase::pgKeyValues().isEmpty())
            GTEST_SKIP() << "PostgreSQL tests skipped: GARAGEDESK_PG not set";
        test = std::make_unique<TestDatabase>(QStringLiteral("pgsql"));
        ASSERT_TRUE(test->isReady()) << test->error().toStdString();
        ASSERT_TRUE(test->exec(QStringLiteral("CREATE TABLE stock (code VARCHAR(20) PRIMARY KEY)")));
        Database::setTroubleLog([this](const DatabaseError& error) { logged << error.detail(); });
    }
    void TearDown() override { Database::setTroubleLog({}); }

    Database& db() { return test->db(); }
    void endSession() { ASSERT_TRUE(endServerSession(db(), test->settings())); }
    bool insert(const char* code)
    {
        return db().Command(QStringLiteral("INSERT INTO stock (code) VALUES (?)")).addValue(QString::fromLatin1(code)).Execute() == 1;
    }
    QStringList codes()
    {
        Recordset rs = test->openAnother()->Command(QStringLiteral("SELECT code FROM stock ORDER BY code")).Recordset();
        QStringList list;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            list << rs.Fields(0).toString();
        return list;
    }
    // The words for the work, the driver's (or our own English, where no statement met the loss)
    // in the detail and in the log.
    void expectLost(DatabaseError::Work work, const char* driverWords)
    {
        const DatabaseError& error = db().Errors();
        EXPECT_TRUE(error.isConnectionLost());
        EXPECT_EQ(error.Description(), DatabaseError::connectionLostText(work));
        EXPECT_TRUE(error.detail().contains(QString::fromLatin1(driverWords))) << error.detail().toStdString();
        ASSERT_FALSE(logged.isEmpty());
        EXPECT_EQ(logged.takeLast(), error.detail());
    }

    std::unique_ptr<TestDatabase> test;
    QStringList logged;
};

TEST_F(LostServerConnectionTest, OutsideATransactionTheNextStatementReconnects)
{
    EXPECT_EQ(DatabaseError::connectionLostText(DatabaseError::Work::Reading),
              QStringLiteral("与数据库服务器的连接中断了，刚才的操作没有完成，请重新操作。"));
    EXPECT_EQ(DatabaseError::connectionLostText(DatabaseError::Work::Writing),
              QStringLiteral("与数据库服务器的连接中断了：本次的修改没有保存，请重新操作。"));

    // A read: nothing was being saved.
    endSession();
    EXPECT_EQ(db().Command(QStringLiteral("SELECT 1")).Execute(), -1);
    expectLost(DatabaseError::Work::Reading, "terminating connection due to administrator command");
    EXPECT_EQ(db().Errors().nativeText(), QStringLiteral("57P01"));
    EXPECT_EQ(db().Command(QStringLiteral("SELECT 1")).Scalar().toInt(), 1) << db().Errors().Description().toStdString();
    EXPECT_TRUE(db().Errors().isEmpty());

    // The start of a save.
    endSession();
    EXPECT_FALSE(db().BeginTrans());
    expectLost(DatabaseError::Work::Writing, "terminating connection due to administrator command");
    EXPECT_FALSE(db().InTransaction());
    ASSERT_TRUE(db().BeginTrans()) << db().Errors().Description().toStdString();
    ASSERT_TRUE(insert("a"));
    ASSERT_TRUE(db().CommitTrans());

    // The server not back yet: the connection can't be made again, and is tried again next time.
    endSession();
    const QString name = test->settings().database;
    Database admin;
    ASSERT_TRUE(admin.openWith(ConnectionSettings::fromPgEnv(TestDatabase::pgKeyValues(), QString())));
    auto allowConnections = [&](bool allow) {
        return admin.Command(QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS %2").arg(name, allow ? QLatin1String("true") : QLatin1String("false"))).Execute() >= 0;
    };
    ASSERT_TRUE(allowConnections(false)) << admin.Errors().Description().toStdString();
    EXPECT_EQ(db().Command(QStringLiteral("SELECT 1")).Execute(), -1);
    expectLost(DatabaseError::Work::Reading, "terminating connection");
    EXPECT_FALSE(db().BeginTrans());
    expectLost(DatabaseError::Work::Writing, "not currently accepting connections");
    ASSERT_TRUE(allowConnections(true)) << admin.Errors().Description().toStdString();
    EXPECT_EQ(db().Command(QStringLiteral("SELECT COUNT(*) FROM stock")).Scalar().toInt(), 1) << db().Errors().Description().toStdString();
}

// Inside a transaction the work is gone with the session: no silent reconnect, no commit, and
// every step says that the change was not saved until the caller rolls back.
TEST_F(LostServerConnectionTest, InsideATransactionNothingIsSaved)
{
    ASSERT_TRUE(db().BeginTrans());
    ASSERT_TRUE(insert("a"));
    endSession();
    EXPECT_FALSE(insert("b"));
    expectLost(DatabaseError::Work::Writing, "terminating connection due to administrator command");
    EXPECT_EQ(db().Command(QStringLiteral("SELECT 1")).Execute(), -1);
    expectLost(DatabaseError::Work::Writing, "lost during a transaction");
    EXPECT_FALSE(db().CommitTrans());
    expectLost(DatabaseError::Work::Writing, "not committed");
    EXPECT_TRUE(db().InTransaction()) << "left for the caller to roll back";
    EXPECT_TRUE(db().RollbackTrans());
    db().ReleaseConnection();
    EXPECT_EQ(codes(), QStringList());
    ASSERT_TRUE(insert("c")) << db().Errors().Description().toStdString();
    EXPECT_EQ(codes(), QStringList{QStringLiteral("c")});
}

// Levels opened inside one another (a save, the number and ids it takes, the rows it posts): once
// the session is gone every level stays open and failed, whatever its caller runs next, until the
// outermost is rolled back; closed at once, the levels below ran their callers' next statements on
// a new session, each saved on its own, and their rollbacks told "no transaction is open".
TEST_F(LostServerConnectionTest, EveryLevelFailsUntilTheOutermostIsRolledBack)
{
    ASSERT_TRUE(db().BeginTrans());
    ASSERT_TRUE(insert("a"));
    ASSERT_TRUE(db().BeginTrans(Database::Level::FailsTogether));
    ASSERT_TRUE(insert("b"));
    endSession();
    EXPECT_FALSE(insert("c"));
    expectLost(DatabaseError::Work::Writing, "terminating connection due to administrator command");
    EXPECT_TRUE(db().RollbackTrans()) << "the inner level";
    EXPECT_EQ(db().transactionDepth(), 1);
    EXPECT_TRUE(db().Errors().isConnectionLost()) << "the rollback keeps what led to it";

    // What the outer level's caller does next, as if the inner failure were its own business.
    EXPECT_FALSE(insert("d"));
    expectLost(DatabaseError::Work::Writing, "lost during a transaction");
    EXPECT_FALSE(db().BeginTrans());
    expectLost(DatabaseError::Work::Writing, "lost during a transaction");
    EXPECT_FALSE(db().Connect());
    expectLost(DatabaseError::Work::Writing, "lost during a transaction");
    EXPECT_FALSE(db().CommitTrans());
    expectLost(DatabaseError::Work::Writing, "not committed");
    EXPECT_EQ(db().transactionDepth(), 1);
    EXPECT_EQ(codes(), QStringList());

    EXPECT_TRUE(db().RollbackTrans());
    EXPECT_FALSE(db().InTransaction());
    EXPECT_TRUE(db().Errors().isConnectionLost());
    ASSERT_TRUE(insert("e")) << db().Errors().Description().toStdString();
    EXPECT_EQ(codes(), QStringList{QStringLiteral("e")});
}

// The session ends while the server runs the commit: its answer never comes, so the clerk is told
// that the change may or may not be saved, and to look before doing it again.
TEST_F(LostServerConnectionTest, AtTheCommitTheChangeMayHaveBeenSaved)
{
    ASSERT_TRUE(test->exec(QStringLiteral("CREATE FUNCTION gd_end_session() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                                          " PERFORM pg_terminate_backend(pg_backend_pid()); PERFORM pg_sleep(5); RETURN NULL; END $$")));
    ASSERT_TRUE(test->exec(QStringLiteral("CREATE CONSTRAINT TRIGGER stock_end_session AFTER INSERT ON stock DEFERRABLE"
                                          " INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION gd_end_session()")));
    ASSERT_TRUE(db().BeginTrans());
    ASSERT_TRUE(insert("a"));
    EXPECT_FALSE(db().CommitTrans());
    expectLost(DatabaseError::Work::Committing, "terminating connection due to administrator command");
    EXPECT_EQ(db().Errors().Description(),
              QStringLiteral("与数据库服务器的连接在提交修改时中断了，不能确定本次的修改是否已经保存：请先查看数据，再决定是否重新操作。"));
    EXPECT_FALSE(db().InTransaction());
    ASSERT_TRUE(test->exec(QStringLiteral("DROP TRIGGER stock_end_session ON stock")));
    ASSERT_TRUE(insert("b")) << db().Errors().Description().toStdString();
    EXPECT_EQ(codes(), QStringList{QStringLiteral("b")});
}

// A workstation stopped inside its transaction (its network gone, its host asleep, a clerk at an
// audit's question) loses it once it stayed idle past the session's bound, here the shop's own of
// a few tenths of a second: its lock goes, and another workstation's write of the row goes
// through. The stopped one's next statement is told as a lost connection with nothing saved, and
// its next action after the rollback works on a new session.
TEST_F(LostServerConnectionTest, ASessionStoppedInsideATransactionLosesItAndItsLocks)
{
    ASSERT_TRUE(insert("a"));
    ConnectionSettings stopping = test->settings();
    stopping.options += QStringLiteral(" options='-c idle_in_transaction_session_timeout=300'");
    ASSERT_TRUE(db().openWith(stopping)) << db().Errors().Description().toStdString();
    ASSERT_TRUE(db().BeginTrans());
    ASSERT_EQ(db().Command(QStringLiteral("SELECT code FROM stock WHERE code = 'a' FOR UPDATE")).Scalar().toString(), QStringLiteral("a"));
    ASSERT_TRUE(insert("b"));
    QThread::msleep(800);

    ConnectionSettings other = test->settings();
    other.options += QStringLiteral(" options='-c lock_timeout=2000'");
    Database workstation;
    ASSERT_TRUE(workstation.openWith(other));
    EXPECT_EQ(workstation.Command(QStringLiteral("UPDATE stock SET code = 'c' WHERE code = 'a'")).Execute(), 1)
        << workstation.Errors().Description().toStdString();

    EXPECT_FALSE(insert("d"));
    expectLost(DatabaseError::Work::Writing, "idle-in-transaction timeout");
    EXPECT_EQ(db().Errors().nativeText(), QStringLiteral("25P03"));
    EXPECT_EQ(db().Errors().Description(), QStringLiteral("与数据库服务器的连接中断了：本次的修改没有保存，请重新操作。"));
    EXPECT_FALSE(db().CommitTrans());
    EXPECT_TRUE(db().RollbackTrans());
    EXPECT_EQ(codes(), QStringList{QStringLiteral("c")}) << "nothing of the stopped transaction stays";
    ASSERT_TRUE(insert("e")) << db().Errors().Description().toStdString();
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("c"), QStringLiteral("e")}));
}

TEST(Connection, ServerAccountSetsAreOtherDatabasesOfTheSameServer)
{
    if (TestDatabase::pgKeyValues().isEmpty())
        GTEST_SKIP() << "PostgreSQL tests skipped: GARAGEDESK_PG not set";
    TestDatabase system(QStringLiteral("pgsql"));
    TestDatabase zt(QStringLiteral("pgsql"));
    ASSERT_TRUE(system.isReady() && zt.isReady());
    ASSERT_TRUE(zt.exec(QStringLiteral("CREATE TABLE marker (x INTEGER)")));

    TempProgramFolder folder(system.settings());
    Database db;
    ASSERT_TRUE(db.Open(folder.configFile()));
    ASSERT_TRUE(db.Connect()) << db.Errors().Description().toStdString();
    EXPECT_EQ(db.Command(QStringLiteral("SELECT COUNT(*) FROM marker")).Execute(), -1);
    EXPECT_FALSE(db.OpenDatabase(QStringLiteral("gd_no_such_database")));
    EXPECT_TRUE(db.Errors().Description().contains(QStringLiteral("gd_no_such_database")));
    ASSERT_TRUE(db.OpenDatabase(zt.settings().database)) << db.Errors().Description().toStdString();
    EXPECT_EQ(db.Command(QStringLiteral("SELECT COUNT(*) FROM marker")).Scalar().toInt(), 0);
    EXPECT_TRUE(db.Errors().Description().isEmpty());
}

} // namespace
