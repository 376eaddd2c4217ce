#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <signal.h>
#include <sys/stat.h>

#include "AccountListsTestFile.h"
#include "DatabaseError.h"
#include "ToolSetsTest.h"

// The imports' waits for the tables of the test's database (a lock on a table names its database):
// other tests' waits on the same server are not theirs.
const QString WaitingOnThisDatabase = QStringLiteral(
    "SELECT COUNT(*) FROM pg_locks WHERE NOT granted"
    " AND database = (SELECT oid FROM pg_database WHERE datname = current_database())");

// The lists through the account-set tool, on each backend: into and out of the set --code names,
// wherever it lives, every word its own.
class AccountListsToolTest : public ToolSetsTest
{
protected:
    int count(const QString& code, const char* table)
    {
        return setDb(code).Command(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromUtf8(table))).Scalar().toInt();
    }

    QString file(const QString& name, const QByteArray& bytes) { return writtenFile(m_dir, name, bytes); }

    QTemporaryDir m_dir;
};

TEST_P(AccountListsToolTest, ImportsAndExportsTheListsOfTheSetItNames)
{
    create(QStringLiteral("001"), {});
    create(QStringLiteral("002"), {});
    const QString lists = file(QStringLiteral("lists.csv"), shopLists());

    ASSERT_EQ(tool({QStringLiteral("--code"), QStringLiteral("002"), QStringLiteral("--import-lists"), lists}), 0)
        << output.toStdString();
    expectOwnWords(said);
    EXPECT_TRUE(said.contains(QStringLiteral("新加 17 条"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("\n  新加 员工“王师傅”（编号 E01）\n"))) << said.toStdString();
    EXPECT_EQ(count(QStringLiteral("002"), "pdmbm"), 3);
    EXPECT_EQ(count(QStringLiteral("002"), "pdmgy"), 3);
    EXPECT_EQ(count(QStringLiteral("001"), "pdmbm"), 0);

    const QString exported = m_dir.filePath(QStringLiteral("export.csv"));
    ASSERT_EQ(tool({QStringLiteral("--code"), QStringLiteral("002"), QStringLiteral("--export-lists"), exported}), 0)
        << output.toStdString();
    expectOwnWords(said);
    QFile written(exported);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("\r\n员工,王师傅,\"E01\",机修车间,\"13800000001\",否\r\n"));

    // Into the set in the system database, from the other's export.
    ASSERT_EQ(tool({QStringLiteral("--import-lists"), exported}), 0) << output.toStdString();
    EXPECT_EQ(count(QStringLiteral("001"), "pdmgy"), 3);
}

// A file it cannot take is told in its own words, naming the row; a FIFO or a folder is answered at
// once, and the export puts no file in its place; one mode at a time.
TEST_P(AccountListsToolTest, SaysWhyAFileIsNotTaken)
{
    create(QStringLiteral("001"), {});
    const QString fifo = m_dir.filePath(QStringLiteral("fifo.csv"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    expectRefusals({
        {"a row it cannot take",
         {QStringLiteral("--import-lists"), file(QStringLiteral("bad.csv"), "类型,名称,编号,部门,电话,停用\n客户,张三\n")}, 1,
         "第2行："},
        {"a FIFO", {QStringLiteral("--import-lists"), fifo}, 1, "不是普通文件"},
        {"a folder", {QStringLiteral("--import-lists"), m_dir.path()}, 1, "不是普通文件"},
        {"an export onto a FIFO", {QStringLiteral("--export-lists"), fifo}, 1, "不是普通文件（是文件夹、管道或设备），名单没有写到那里"},
        {"an export onto a folder", {QStringLiteral("--export-lists"), m_dir.path()}, 1, "不是普通文件"},
        {"no such set", {QStringLiteral("--code"), QStringLiteral("009"), QStringLiteral("--export-lists"), fifo}, 1,
         "找不到帐套[009]"},
        {"two modes", {QStringLiteral("--import-lists"), fifo, QStringLiteral("--upgrade")}, 2, "只能用一个"},
        {"an import of no path", {QStringLiteral("--import-lists"), QString()}, 2, "--import-lists 后面须是文件的路径"},
        {"an export to no path", {QStringLiteral("--export-lists"), QString()}, 2, "--export-lists 后面须是文件的路径"},
    }, [&](const QStringList& arguments) { return tool(arguments); }, output);
    // A folder that is not there is named as what stands in the way; none is made for the file.
    const QString gone = m_dir.filePath(QStringLiteral("gone"));
    EXPECT_EQ(tool({QStringLiteral("--export-lists"), gone + QStringLiteral("/lists.csv")}), 1);
    expectOwnWords(output);
    EXPECT_TRUE(output.contains(QStringLiteral("\n详情：文件夹 %1 不存在\n").arg(gone))) << output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(gone));
    EXPECT_EQ(count(QStringLiteral("001"), "pdmgy"), 0);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// A server session that ends in the middle of an import leaves the set as it was and is told in
// the tool's words alone, without the driver's own lines about the statements it could not free.
TEST_P(AccountListsToolTest, ASessionEndedInTheMiddleIsToldInItsOwnWords)
{
    if (!isPg())
        GTEST_SKIP() << "a server session";
    create(QStringLiteral("002"), {});
    ASSERT_EQ(setDb(QStringLiteral("002"))
                  .Command(QStringLiteral("CREATE FUNCTION gd_end_session() RETURNS trigger AS $$ BEGIN"
                                          " PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END $$ LANGUAGE plpgsql;"
                                          " CREATE TRIGGER gd_end_session BEFORE INSERT ON pdmgy FOR EACH ROW"
                                          " EXECUTE FUNCTION gd_end_session()"))
                  .Execute(),
              0)
        << setDb(QStringLiteral("002")).Errors().Description().toStdString();
    EXPECT_EQ(tool({QStringLiteral("--code"), QStringLiteral("002"), QStringLiteral("--import-lists"),
                    file(QStringLiteral("lists.csv"), shopLists())}),
              1);
    expectOwnWords(output);
    EXPECT_TRUE(output.contains(QStringLiteral("没有导入，帐套什么也没有改：") + DatabaseError::connectionLostText(DatabaseError::Work::Writing)))
        << output.toStdString();
    EXPECT_TRUE(toolLog(programFolder().configFile()).contains(QStringLiteral("terminating connection")));
    EXPECT_EQ(count(QStringLiteral("002"), "pdmbm"), 0);
}

// An import stopped inside its transaction (its host asleep, its terminal suspended) until the
// server ended the session: the server's word that it did so, which libpq reads after the last
// answer and would print as it stands, goes to the tool's log; the console has the tool's words.
// The import waits at a lock of the test's, so that it is stopped inside its transaction.
TEST_P(AccountListsToolTest, AnImportStoppedUntilTheServerEndedItsSessionSaysItInItsOwnWords)
{
    if (!isPg())
        GTEST_SKIP() << "a server session";
    create(QStringLiteral("001"), {});
    ConnectionSettings stopping = testDb().settings();
    stopping.options += QStringLiteral(" options='-c idle_in_transaction_session_timeout=300'");
    TempProgramFolder folder(stopping);
    std::unique_ptr<Database> holder = testDb().openAnother();
    ASSERT_TRUE(holder->BeginTrans());
    ASSERT_GE(holder->Command(QStringLiteral("LOCK TABLE pdmgy IN SHARE ROW EXCLUSIVE MODE")).Execute(), 0);
    QProcess import;
    import.setProgram(QStringLiteral(GARAGEDESK_NEWACCOUNT_TOOL));
    import.setArguments({QStringLiteral("--config"), folder.configFile(), QStringLiteral("--import-lists"),
                         file(QStringLiteral("lists.csv"), shopLists())});
    import.setProcessEnvironment(toolEnvironment(stopping));
    import.start();
    ASSERT_TRUE(import.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    const auto waiting = [&] {
        return holder->Command(WaitingOnThisDatabase).Scalar().toInt();
    };
    while (waiting() < 1 && clock.elapsed() < 20000)
        QThread::msleep(50);
    ASSERT_EQ(::kill(pid_t(import.processId()), SIGSTOP), 0);
    ASSERT_TRUE(holder->CommitTrans());
    QThread::msleep(1500);
    ASSERT_EQ(::kill(pid_t(import.processId()), SIGCONT), 0);
    ASSERT_TRUE(import.waitForFinished(60000));
    const QString said = QString::fromUtf8(import.readAllStandardError());
    EXPECT_EQ(import.exitCode(), 1) << said.toStdString();
    expectOwnWords(said);
    EXPECT_TRUE(said.startsWith(QStringLiteral("garagedesk-newaccount: "))) << said.toStdString();
    EXPECT_TRUE(said.contains(DatabaseError::connectionLostText(DatabaseError::Work::Writing))) << said.toStdString();
    EXPECT_TRUE(toolLog(folder.configFile()).contains(QStringLiteral("idle-in-transaction timeout")));
    EXPECT_EQ(count(QStringLiteral("001"), "pdmbm"), 0);
}

// An entry that another workstation holds past the session's lock wait is told in the program's
// words for it; the driver's "canceling statement due to lock timeout" goes to the log.
TEST_P(AccountListsToolTest, ALockWaitedOutIsToldInTheProgramsWords)
{
    if (!isPg())
        GTEST_SKIP() << "the server's lock wait";
    create(QStringLiteral("001"), {});
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmgy (雇员ID, 雇员编号, 姓名) VALUES (1, 'E01', '王师傅')")));
    ConnectionSettings quick = testDb().settings();
    quick.options += QStringLiteral(" options='-c lock_timeout=200'");
    TempProgramFolder folder(quick);
    std::unique_ptr<Database> holder = testDb().openAnother();
    ASSERT_TRUE(holder->BeginTrans());
    ASSERT_TRUE(holder->Command(QStringLiteral("SELECT 姓名 FROM pdmgy WHERE 雇员ID = 1 FOR UPDATE")).Recordset().isValid());
    EXPECT_EQ(runTool({QStringLiteral("--config"), folder.configFile(), QStringLiteral("--import-lists"),
                       file(QStringLiteral("lists.csv"), "类型,名称,编号,部门,电话,停用\n员工,王建国,E01,,,\n")},
                      {}, &output, toolEnvironment(quick)),
              1);
    ASSERT_TRUE(holder->RollbackTrans());
    expectOwnWords(output);
    EXPECT_TRUE(output.contains(QStringLiteral("没有导入，帐套什么也没有改：") + DatabaseError::lockWaitText())) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("数据库或系统的原话已写入日志 ") + folder.path())) << output.toStdString();
    EXPECT_TRUE(toolLog(folder.configFile()).contains(QStringLiteral("lock timeout")));
    EXPECT_EQ(count(QStringLiteral("001"), "pdmgy"), 1);
}

// Two imports of one set at the same moment on the server: the second waits for the first and
// then finds every entry it wrote, where both found them missing and each added them. Both are
// held at a lock of the test's until each is waiting, so that they meet every time.
TEST_P(AccountListsToolTest, TwoImportsAtOnceStoreEachEntryOnce)
{
    if (!isPg())
        GTEST_SKIP() << "the file database's write lock already keeps a second import out";
    create(QStringLiteral("001"), {});
    QByteArray text = "类型,名称,编号,部门,电话,停用\n部门,机修车间\n";
    for (int i = 1; i <= 500; ++i)
        text += QStringLiteral("员工,师傅%1,E%1,机修车间,,\n").arg(i).toUtf8();
    const QString lists = file(QStringLiteral("lists.csv"), text);

    std::unique_ptr<Database> holder = testDb().openAnother();
    ASSERT_TRUE(holder->BeginTrans());
    ASSERT_GE(holder->Command(QStringLiteral("LOCK TABLE pdmgy IN SHARE ROW EXCLUSIVE MODE")).Execute(), 0);
    QProcess imports[2];
    for (QProcess& import : imports) {
        import.setProgram(QStringLiteral(GARAGEDESK_NEWACCOUNT_TOOL));
        import.setArguments({QStringLiteral("--config"), programFolder().configFile(), QStringLiteral("--import-lists"), lists});
        import.setProcessEnvironment(toolEnvironment(testDb().settings()));
        import.start();
    }
    const auto waiting = [&] {
        return holder->Command(WaitingOnThisDatabase).Scalar().toInt();
    };
    QElapsedTimer clock;
    clock.start();
    while (waiting() < 2 && clock.elapsed() < 20000)
        QThread::msleep(50);
    EXPECT_EQ(waiting(), 2);
    ASSERT_TRUE(holder->CommitTrans());
    for (QProcess& import : imports) {
        ASSERT_TRUE(import.waitForFinished(60000));
        EXPECT_EQ(import.exitCode(), 0) << import.readAllStandardError().toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("001"), "pdmgy"), 500);
    EXPECT_EQ(count(QStringLiteral("001"), "pdmbm"), 1);
}

GD_INSTANTIATE_DB_TEST(AccountListsToolTest);
