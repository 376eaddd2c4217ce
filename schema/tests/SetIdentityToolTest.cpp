#include <gtest/gtest.h>

#include "AccountSet.h"
#include "Database.h"
#include "ToolSetsTest.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <memory>

// Each set's identity as the account-set tool writes it, on each backend: a set made by this build
// has one of its own, and the tool's upgrade gives one to each set an older build made, in the
// system database and in databases of their own, touching no other row.
class SetIdentityToolTest : public ToolSetsTest
{
protected:
    QString identity(const QString& code) { return AccountSet::Identity(setDb(code)); }
    bool madeWithIdentity(const QString& code)
    {
        AccountSet set;
        set.setDatabase(&setDb(code));
        return set.MadeWithIdentity();
    }

    // Every settings row of a set but its identity, each as one line of its columns.
    QStringList otherSettings(const QString& code)
    {
        QStringList rows;
        Recordset rs = setDb(code)
                           .Command(QStringLiteral("SELECT system_code, item_code, item_name, item_value, item_text"
                                                   " FROM xt_accinformation WHERE item_code <> 'setidentity'"
                                                   " ORDER BY system_code, item_code"))
                           .Recordset();
        EXPECT_TRUE(rs.isValid());
        for (rs.MoveFirst(); rs.isValid() && !rs.Eof(); rs.MoveNext())
            rows << QStringList{rs.Fields(0).toString(), rs.Fields(1).toString(), rs.Fields(2).toString(),
                                rs.Fields(3).toString(), rs.Fields(4).toString()}
                        .join(QLatin1Char('|'));
        return rows;
    }

    void execIn(const QString& code, const QString& sql)
    {
        ASSERT_GE(setDb(code).Command(sql).Execute(), 0) << sql.toStdString() << setDb(code).Errors().detail().toStdString();
    }

    // Set 001 as older builds left it: no identity, step 086 not recorded.
    void withoutIdentity()
    {
        create(QStringLiteral("001"), {});
        execIn(QStringLiteral("001"), QStringLiteral("DELETE FROM xt_accinformation WHERE item_code = 'setidentity'"));
        execIn(QStringLiteral("001"), QStringLiteral("DELETE FROM xt_upgrade WHERE version = '086'"));
    }

    // A session of the test that holds up the upgrade's write of set 001's identity until it ends:
    // on the server the table the identity goes into, on the file database its write lock.
    std::unique_ptr<Database> holdIdentityWrites()
    {
        std::unique_ptr<Database> holder = testDb().openAnother();
        EXPECT_TRUE(holder->BeginTrans());
        if (isPg()) {
            EXPECT_GE(holder->Command(QStringLiteral("LOCK TABLE xt_accinformation IN SHARE ROW EXCLUSIVE MODE")).Execute(), 0);
        }
        return holder;
    }

    // The tool's upgrade on the configuration `config`, started and not waited for.
    std::unique_ptr<QProcess> startUpgrade(const QString& config)
    {
        auto process = std::make_unique<QProcess>();
        process->setProgram(QStringLiteral(GARAGEDESK_NEWACCOUNT_TOOL));
        process->setArguments({QStringLiteral("--config"), config, QStringLiteral("--upgrade")});
        process->setProcessEnvironment(toolEnvironment(testDb().settings()));
        process->start();
        EXPECT_TRUE(process->waitForStarted());
        return process;
    }

    // Set 001's identities and the records of step 086: one each when the set was upgraded once.
    int rowsOf(const QString& sql) { return db().Command(sql).Scalar().toInt(); }
    void expectUpgradedOnce()
    {
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT COUNT(*) FROM xt_accinformation WHERE item_code = 'setidentity'")), 1);
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT COUNT(*) FROM xt_upgrade WHERE version = '086'")), 1);
        EXPECT_FALSE(madeWithIdentity(QStringLiteral("001")));
    }
};

TEST_P(SetIdentityToolTest, EachSetHoldsAnIdentityOfItsOwnThatTheUpgradeGivesOnceAndKeeps)
{
    const QStringList codes{QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003")};
    for (const QString& code : codes)
        create(code, {});
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{32}$"));
    QSet<QString> made;
    for (const QString& code : codes) {
        EXPECT_TRUE(hex.match(identity(code)).hasMatch()) << identity(code).toStdString();
        EXPECT_TRUE(madeWithIdentity(code)) << code.toStdString();
        made.insert(identity(code));
    }
    EXPECT_EQ(made.size(), 3);

    // As older builds left them: no identity and step 086 not recorded; the third set holds one
    // already, which stays.
    const QString kept = identity(QStringLiteral("003"));
    for (const QString& code : codes) {
        if (code != QLatin1String("003"))
            execIn(code, QStringLiteral("DELETE FROM xt_accinformation WHERE item_code = 'setidentity'"));
        execIn(code, QStringLiteral("DELETE FROM xt_upgrade WHERE version = '086'"));
    }
    QMap<QString, QStringList> before;
    for (const QString& code : codes) {
        ASSERT_TRUE(identity(code).isEmpty() == (code != QLatin1String("003")));
        before[code] = otherSettings(code);
    }

    ASSERT_EQ(tool({QStringLiteral("--upgrade")}), 0) << output.toStdString();
    QMap<QString, QString> given;
    for (const QString& code : codes) {
        SCOPED_TRACE(code.toStdString());
        given[code] = identity(code);
        EXPECT_TRUE(hex.match(given[code]).hasMatch()) << given[code].toStdString();
        EXPECT_FALSE(made.contains(given[code]) && code != QLatin1String("003"));
        // Only the set that kept its identity got it as it was made.
        EXPECT_EQ(madeWithIdentity(code), code == QLatin1String("003"));
        EXPECT_EQ(otherSettings(code), before[code]);
    }
    EXPECT_EQ(given[QStringLiteral("003")], kept);
    EXPECT_NE(given[QStringLiteral("001")], given[QStringLiteral("002")]);

    // Written once: a later upgrade leaves every identity as it is.
    ASSERT_EQ(tool({QStringLiteral("--upgrade")}), 0) << output.toStdString();
    for (const QString& code : codes)
        EXPECT_EQ(identity(code), given[code]) << code.toStdString();
}

// Two upgrades of one set at once: the second waits for the first and then finds nothing left to
// do, where it found the same steps pending and failed on the identity the first had written. Each
// ends well or says that another upgrade runs; the set is upgraded once, with one identity.
TEST_P(SetIdentityToolTest, TwoUpgradesAtOnceUpgradeTheSetOnce)
{
    withoutIdentity();
    // Both are let go together, once each has had time to read which steps the set lacks.
    std::unique_ptr<Database> holder = holdIdentityWrites();
    const std::unique_ptr<QProcess> upgrades[] = {startUpgrade(programFolder().configFile()),
                                                  startUpgrade(programFolder().configFile())};
    QThread::msleep(1500);
    ASSERT_TRUE(holder->RollbackTrans());
    int done = 0;
    for (const std::unique_ptr<QProcess>& upgrade : upgrades) {
        ASSERT_TRUE(upgrade->waitForFinished(60000));
        const QString told = QString::fromUtf8(upgrade->readAllStandardError());
        ASSERT_EQ(upgrade->exitStatus(), QProcess::NormalExit);
        if (upgrade->exitCode() == 0) {
            EXPECT_EQ(told, QString());
            ++done;
        } else {
            EXPECT_EQ(upgrade->exitCode(), 1);
            EXPECT_TRUE(told.contains(QStringLiteral("另一个升级正在进行"))) << told.toStdString();
            expectOwnWords(told);
        }
    }
    EXPECT_GE(done, 1);
    expectUpgradedOnce();
}

// A second upgrade that waited out its wait for the first (the server's lock_timeout, the file's
// busy timeout) says that another upgrade runs and changes nothing; the first goes on.
TEST_P(SetIdentityToolTest, AnUpgradeThatWaitedOutAnotherSaysSo)
{
    withoutIdentity();
    ConnectionSettings quick = testDb().settings();
    if (isPg())
        quick.options += QStringLiteral(" options='-c lock_timeout=200'");
    TempProgramFolder impatient(quick);
    std::unique_ptr<Database> holder = holdIdentityWrites();
    std::unique_ptr<QProcess> first;
    if (isPg()) {
        // The file database's write lock keeps the test's session first in line; the server's
        // upgrade lock goes to the first upgrade, which then waits for the test's.
        first = startUpgrade(programFolder().configFile());
        const QString held = QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND granted"
                                            " AND database = (SELECT oid FROM pg_database WHERE datname = current_database())");
        const QDeadlineTimer deadline(20000);
        while (rowsOf(held) == 0 && !deadline.hasExpired())
            QThread::msleep(50);
        ASSERT_EQ(rowsOf(held), 1);
    }
    QString told;
    EXPECT_EQ(runTool({QStringLiteral("--config"), impatient.configFile(), QStringLiteral("--upgrade")}, {}, &told,
                      toolEnvironment(quick)),
              1);
    expectOwnWords(told);
    const QString waitedOut = isPg() ? QStringLiteral("另一个升级正在进行，请等它结束后再试")
                                     : QStringLiteral("另一个升级正在进行或其他用户正在保存数据，数据库暂时不能写入：请等它结束后再试");
    EXPECT_TRUE(told.startsWith(QStringLiteral("garagedesk-newaccount: 系统数据库没有升级\n详情：") + waitedOut))
        << told.toStdString();
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT COUNT(*) FROM xt_upgrade WHERE version = '086'")), 0);
    ASSERT_TRUE(holder->RollbackTrans());
    if (first) {
        ASSERT_TRUE(first->waitForFinished(60000));
        EXPECT_EQ(first->exitCode(), 0) << first->readAllStandardError().toStdString();
    } else {
        ASSERT_EQ(tool({QStringLiteral("--upgrade")}), 0) << output.toStdString();
    }
    expectUpgradedOnce();
}

GD_INSTANTIATE_DB_TEST(SetIdentityToolTest);
