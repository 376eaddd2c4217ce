#include "RecordHelper.h"

#include "Database.h"
#include "EndedSession.h"
#include "LostAtStatement.h"
#include "OtherWorkstation.h"
#include "StoppedWorkstation.h"
#include "TestDatabase.h"
#include "TransactionGuard.h"

#include <QCoreApplication>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <functional>
#include <optional>
#include <thread>

namespace {

class RecordHelperDb : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(exec(QStringLiteral("CREATE TABLE pdmwldw (往来ID integer PRIMARY KEY, 公司名称 varchar(60))")));
        ASSERT_TRUE(exec(QStringLiteral("CREATE TABLE pdmcar (ID integer PRIMARY KEY, 车牌号 varchar(20), 往来ID integer)")));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmwldw (往来ID, 公司名称) VALUES (1, '顺达'), (2, '通衢')")));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmcar (ID, 车牌号, 往来ID) VALUES (10, '京A10', 1), (20, 'O''B20', 1), "
                                        "(30, '京B30', 1), (40, '京A40', 1), (50, '京B50', 2)")));
        helper.Init(&db());
    }

    RecordHelper helper;
};

// The card's select: a join whose columns the conditions name.
const QString carSelect = QStringLiteral(" SELECT A.*,B.公司名称 FROM pdmcar A left join pdmwldw B on A.往来ID=B.往来ID");

TEST_P(RecordHelperDb, NewIdFollowsExistingRowsPerTable)
{
    qint64 id = -1;
    EXPECT_EQ(helper.NewID(QStringLiteral("pdmcar"), QStringLiteral("ID"), id), QString());
    EXPECT_EQ(id, 51);
    EXPECT_EQ(helper.NewID(QStringLiteral("PDMCAR"), QStringLiteral("id")), 52) << "names count without case";
    EXPECT_EQ(helper.NewID(QStringLiteral("pdmwldw"), QStringLiteral("往来ID")), 3);

    ASSERT_TRUE(exec(QStringLiteral("CREATE TABLE qxhf (回访ID integer)")));
    EXPECT_EQ(helper.NewID(QStringLiteral("qxhf"), QStringLiteral("回访ID")), 1) << "an empty table starts at 1";

    // Another connection continues the same counter.
    const std::unique_ptr<Database> second = testDb().openAnother();
    RecordHelper other(second.get());
    EXPECT_EQ(other.NewID(QStringLiteral("pdmcar"), QStringLiteral("ID")), 53);

    EXPECT_FALSE(helper.NewID(QStringLiteral("nosuchtable"), QStringLiteral("ID"), id).isEmpty());
    EXPECT_EQ(id, 0);
    EXPECT_FALSE(helper.NewID(QStringLiteral("pdmcar; DROP TABLE pdmcar"), QStringLiteral("ID"), id).isEmpty());
    EXPECT_EQ(helper.NewID(QStringLiteral("pdmcar"), QStringLiteral("ID")), 54);
}

// Inside a save: a failed request spoils nothing, and an id of a save that rolls back goes back
// with it on the file database; on the server it was taken apart, committed at once, and is a gap.
TEST_P(RecordHelperDb, AnIdTakenInsideASave)
{
    {
        TransactionGuard save(db());
        const qint64 id = helper.NewID(QStringLiteral("pdmcar"), QStringLiteral("ID"));
        ASSERT_EQ(id, 51);
        // A failing id request must not spoil the save around it.
        EXPECT_EQ(helper.NewID(QStringLiteral("nosuchtable"), QStringLiteral("ID")), 0);
        EXPECT_FALSE(helper.lastError().isEmpty());
        ASSERT_GE(db().Command(QStringLiteral("INSERT INTO pdmcar (ID, 车牌号, 往来ID) VALUES (:id, '新', 1)"))
                      .bind(QStringLiteral("id"), id)
                      .Execute(),
                  0)
            << db().Errors().Description().toStdString();
        ASSERT_TRUE(save.commit()) << db().Errors().Description().toStdString();
    }
    {
        TransactionGuard abandoned(db());
        EXPECT_EQ(helper.NewID(QStringLiteral("pdmcar"), QStringLiteral("ID")), 52);
    }
    EXPECT_EQ(helper.NewID(QStringLiteral("pdmcar"), QStringLiteral("ID")), isPg() ? 53 : 52);
    EXPECT_EQ(db().Command(QStringLiteral("SELECT COUNT(*) FROM pdmcar WHERE ID = 51")).Scalar().toInt(), 1);
}

TEST_P(RecordHelperDb, ABlockOfIdsIsOneStepOfTheCounter)
{
    qint64 first = -1;
    ASSERT_EQ(helper.NewIDs(QStringLiteral("pdmcar"), QStringLiteral("ID"), 3, first), QString());
    EXPECT_EQ(first, 51) << "the first block follows the ids the table holds";
    EXPECT_EQ(helper.NewID(QStringLiteral("pdmcar"), QStringLiteral("ID")), 54) << "51, 52 and 53 are given out";
    {
        TransactionGuard abandoned(db());
        ASSERT_EQ(helper.NewIDs(QStringLiteral("pdmcar"), QStringLiteral("ID"), 10, first), QString());
        EXPECT_EQ(first, 55);
    }  // rolled back: the block goes back with the save on the file database, and is a gap on the server
    const qint64 next = isPg() ? 65 : 55;
    const std::unique_ptr<Database> second = testDb().openAnother();
    RecordHelper other(second.get());
    ASSERT_EQ(other.NewIDs(QStringLiteral("pdmcar"), QStringLiteral("ID"), 2, first), QString());
    EXPECT_EQ(first, next) << "another connection continues after the last block taken";

    for (int refused : {0, -1}) {
        EXPECT_FALSE(helper.NewIDs(QStringLiteral("pdmcar"), QStringLiteral("ID"), refused, first).isEmpty()) << refused;
        EXPECT_EQ(first, 0);
    }
    EXPECT_EQ(helper.NewID(QStringLiteral("pdmcar"), QStringLiteral("ID")), next + 2) << "a refused block takes nothing";
}

// A number follows the largest of its group, whether its counter (table, row) is made on the way
// or is there already, alone or inside a caller's transaction of either kind; a number of a table
// that is not there is refused without spoiling the caller's transaction.
TEST_P(RecordHelperDb, ANumberFollowsItsGroupInAnyTransaction)
{
    const auto number = [&](const QString& table, qint64 group, QString* error = nullptr) {
        qint64 next = -1;
        const QString refused = helper.NewNumber(table, QStringLiteral("ID"), QStringLiteral("往来ID"), group, next);
        if (error)
            *error = refused;
        else
            EXPECT_EQ(refused, QString());
        return next;
    };
    const struct
    {
        const char* name;
        bool callersTransaction;
        Database::Level level;
    } cases[] = {
        {"alone", false, Database::Level::StatementsRecover},
        {"in a transaction that recovers statements", true, Database::Level::StatementsRecover},
        {"in a transaction that fails together", true, Database::Level::FailsTogether},
    };
    qint64 largestOfTwo = 50;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(exec(QStringLiteral("DROP TABLE IF EXISTS xt_ids")));
        std::optional<TransactionGuard> save;
        if (c.callersTransaction)
            save.emplace(db(), c.level);
        EXPECT_EQ(number(QStringLiteral("pdmcar"), 1), 41) << "counter table and row made on the way";
        EXPECT_EQ(number(QStringLiteral("pdmcar"), 2), largestOfTwo + 1) << "counter row made on the way";
        EXPECT_EQ(number(QStringLiteral("pdmcar"), 1), 41) << "a number is taken only by the row it numbers";
        QString error;
        EXPECT_EQ(number(QStringLiteral("nosuchtable"), 1, &error), 0);
        EXPECT_FALSE(error.isEmpty());
        largestOfTwo += 50;
        ASSERT_EQ(db().Command(QStringLiteral("INSERT INTO pdmcar (ID, 车牌号, 往来ID) VALUES (:id, '新', 2)"))
                      .bind(QStringLiteral("id"), largestOfTwo)
                      .Execute(),
                  1)
            << db().Errors().Description().toStdString();
        EXPECT_EQ(number(QStringLiteral("pdmcar"), 2), largestOfTwo + 1);
        if (save) {
            EXPECT_TRUE(save->commit()) << db().Errors().Description().toStdString();
        }
        EXPECT_EQ(db().Command(QStringLiteral("SELECT COUNT(*) FROM pdmcar WHERE ID = :id"))
                      .bind(QStringLiteral("id"), largestOfTwo)
                      .Scalar()
                      .toInt(),
                  1);
    }
}

// The server's session ends at the first update of the counters: the id or number is refused with
// the words of the lost connection and nothing of the counters is taken, alone or (a number)
// inside a caller's save, which stays failed until it is rolled back. The helpers tried a second
// way in a level of their own, which began a transaction on a new session and took the counter
// there. (An id inside a save is taken on the key session: see the tests below.)
TEST_P(RecordHelperDb, AnIdOrNumberWhoseSessionEndsIsRefusedAndTakesNothing)
{
    if (!isPg())
        GTEST_SKIP() << "the server's session";
    ASSERT_EQ(helper.NewID(QStringLiteral("pdmcar"), QStringLiteral("ID")), 51);
    qint64 number = 0;
    ASSERT_EQ(helper.NewNumber(QStringLiteral("pdmcar"), QStringLiteral("ID"), QStringLiteral("往来ID"), 1, number), QString());
    const struct
    {
        const char* name;
        bool number;
        bool callersTransaction;
    } cases[] = {
        {"an id alone", false, false},
        {"a number alone", true, false},
        {"a number in a save", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<TransactionGuard> save;
        if (c.callersTransaction)
            save.emplace(db());
        QString refused;
        {
            LostAtStatement lost(db(), testDb().settings(), nullptr, QStringLiteral("UPDATE xt_ids"));
            qint64 taken = 0;
            refused = c.number ? helper.NewNumber(QStringLiteral("pdmcar"), QStringLiteral("ID"), QStringLiteral("往来ID"), 1, taken)
                               : helper.NewIDs(QStringLiteral("pdmcar"), QStringLiteral("ID"), 1, taken);
            EXPECT_EQ(lost.problem(), QString());
            EXPECT_EQ(taken, 0);
        }
        EXPECT_EQ(refused, DatabaseError::connectionLostText(DatabaseError::Work::Writing));
        EXPECT_EQ(db().InTransaction(), c.callersTransaction);
        if (save) {
            EXPECT_EQ(db().Command(QStringLiteral("INSERT INTO pdmcar (ID, 车牌号, 往来ID) VALUES (60, '新', 1)")).Execute(), -1);
            EXPECT_FALSE(save->commit());
            save.reset();
        }
        EXPECT_EQ(testDb().openAnother()->Command(QStringLiteral("SELECT lastid FROM xt_ids WHERE tablename = 'pdmcar' "
                                                                 "AND keycolumn = 'id'")).Scalar().toLongLong(),
                  51);
    }
    EXPECT_EQ(helper.NewID(QStringLiteral("pdmcar"), QStringLiteral("ID")), 52);
    EXPECT_EQ(helper.NewNumber(QStringLiteral("pdmcar"), QStringLiteral("ID"), QStringLiteral("往来ID"), 1, number), QString());
    EXPECT_EQ(number, 41);
    EXPECT_EQ(testDb().openAnother()->Command(QStringLiteral("SELECT COUNT(*) FROM pdmcar WHERE ID = 60")).Scalar().toInt(), 0);
}

// On the server two workstations' saves under way take ids of one table, one after the other,
// and neither waits for the other's commit, a counter made on the way included; an id is never
// given twice, and those of a save that rolls back stay taken. A number of a group (gapless) is
// still held by the save that took it until that save ends: the other waits, here past a short
// bound.
TEST_P(RecordHelperDb, TheIdsOfASaveUnderWayHoldUpNoOtherSave)
{
    if (!isPg())
        GTEST_SKIP() << "the file database has one writer at a time";
    const ConnectionSettings shop = testDb().settingsWith(QStringLiteral("-c lock_timeout=200"));
    ASSERT_TRUE(db().openWith(shop)) << db().Errors().Description().toStdString();
    Database second;
    ASSERT_TRUE(second.openWith(shop)) << second.Errors().Description().toStdString();
    RecordHelper other(&second);
    qint64 first = 0;
    {
        TransactionGuard mine(db(), Database::Level::FailsTogether);
        TransactionGuard theirs(second, Database::Level::FailsTogether);
        EXPECT_EQ(helper.NewIDs(QStringLiteral("pdmcar"), QStringLiteral("ID"), 3, first), QString());
        EXPECT_EQ(first, 51);
        EXPECT_EQ(other.NewIDs(QStringLiteral("pdmcar"), QStringLiteral("ID"), 2, first), QString());
        EXPECT_EQ(first, 54);
        EXPECT_EQ(helper.NewID(QStringLiteral("pdmcar"), QStringLiteral("ID")), 56);
        EXPECT_EQ(helper.NewID(QStringLiteral("pdmwldw"), QStringLiteral("往来ID")), 3) << "its counter made on the way";
        EXPECT_EQ(other.NewID(QStringLiteral("pdmwldw"), QStringLiteral("往来ID")), 4);

        qint64 number = 0;
        EXPECT_EQ(helper.NewNumber(QStringLiteral("pdmcar"), QStringLiteral("ID"), QStringLiteral("往来ID"), 1, number), QString());
        EXPECT_EQ(number, 41);
        EXPECT_EQ(other.NewNumber(QStringLiteral("pdmcar"), QStringLiteral("ID"), QStringLiteral("往来ID"), 1, number),
                  DatabaseError::lockWaitText());
        EXPECT_TRUE(theirs.commit()) << second.Errors().Description().toStdString();
    }  // mine rolled back
    EXPECT_EQ(other.NewID(QStringLiteral("pdmcar"), QStringLiteral("ID")), 57);
    EXPECT_EQ(other.NewID(QStringLiteral("pdmwldw"), QStringLiteral("往来ID")), 5);
}

// A login of its own that the server lets in `limit` times (a role's connection limit, as a pool
// of one session per workstation gives), allowed every table the test made so far; gone with the
// test's sessions of it.
class LimitedRole
{
public:
    LimitedRole(TestDatabase& database, int limit)
        : m_database(database), m_name(QStringLiteral("gd_limit%1_%2").arg(QCoreApplication::applicationPid()).arg(++s_made))
    {
        m_made = database.exec(QStringLiteral("CREATE ROLE %1 LOGIN NOSUPERUSER CONNECTION LIMIT %2").arg(m_name).arg(limit))
                 && database.exec(QStringLiteral("GRANT ALL ON ALL TABLES IN SCHEMA public TO %1").arg(m_name));
    }
    ~LimitedRole()
    {
        m_database.exec(QStringLiteral("DROP OWNED BY %1").arg(m_name));
        m_database.exec(QStringLiteral("DROP ROLE %1").arg(m_name));
    }
    LimitedRole(const LimitedRole&) = delete;
    LimitedRole& operator=(const LimitedRole&) = delete;

    bool made() const { return m_made; }
    // Waits until the server has let go of every session of the login: a closed connection's
    // session ends a moment after the close, and counts against the limit until then.
    bool idle(Database& admin) const
    {
        for (int i = 0; i < 500; ++i) {
            if (admin.Command(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE usename = :u"))
                    .bind(QStringLiteral("u"), m_name)
                    .Scalar()
                    .toInt()
                == 0)
                return true;
            QThread::msleep(10);
        }
        return false;
    }
    ConnectionSettings settings(const ConnectionSettings& of) const
    {
        ConnectionSettings settings = of;
        settings.user = m_name;
        return settings;
    }

private:
    static inline int s_made = 0;
    TestDatabase& m_database;
    QString m_name;
    bool m_made = false;
};

// The key session of a save fails just as a key is taken, after it has worked: the server ended it
// (a restart, an idle bound of the server's, an administrator), at its first statement or in the
// middle of making a counter row the set lacked (a set made by the account-set tool holds none),
// and perhaps lets no new session in (the login's connection limit full meanwhile). The save's own
// session works: it takes its keys in its own transaction and commits, with no key given twice and
// no counter behind its table; the next save takes its keys on a key session made again, or itself
// while none is let in. Every such save was refused as a lost connection where the session was not
// let in again or was making the row.
TEST_P(RecordHelperDb, AKeySessionThatFailsLeavesTheKeysToTheSave)
{
    if (!isPg())
        GTEST_SKIP() << "the server's sessions";
    ASSERT_TRUE(exec(QStringLiteral("CREATE TABLE qxhf (回访ID integer PRIMARY KEY)")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxhf (回访ID) VALUES (7)")));
    ASSERT_EQ(helper.NewID(QStringLiteral("pdmcar"), QStringLiteral("ID")), 51) << "the counter's table and row are there";
    ASSERT_EQ(helper.NewID(QStringLiteral("pdmwldw"), QStringLiteral("往来ID")), 3);
    const LimitedRole role(testDb(), 2);  // the workstation's two sessions
    ASSERT_TRUE(role.made());
    Database admin;
    ASSERT_TRUE(admin.openWith(testDb().settings())) << admin.Errors().Description().toStdString();
    const struct
    {
        const char* name;
        const char* table;
        const char* keyColumn;
        const char* endsAt;  // the key session's statement that its end meets
        bool full;           // the login's limit is full once the key session ended
    } cases[] = {
        {"ended", "pdmcar", "ID", "UPDATE xt_ids", false},
        {"ended, the server full", "pdmcar", "ID", "UPDATE xt_ids", true},
        {"ended while it makes the counter row", "qxhf", "回访ID", "SELECT MAX", false},
        {"ended while it makes the counter row, the server full", "qxhf", "回访ID", "INSERT INTO xt_ids", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString table = QString::fromUtf8(c.table);
        const QString keyColumn = QString::fromUtf8(c.keyColumn);
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM xt_ids WHERE tablename = 'qxhf'")));
        ASSERT_TRUE(role.idle(admin));
        Database clerk;
        ASSERT_TRUE(clerk.openWith(role.settings(testDb().settings()))) << clerk.Errors().Description().toStdString();
        RecordHelper keys(&clerk);
        std::unique_ptr<Database> filler;
        // Takes a key in a save of its own and stores a row under it.
        const auto save = [&] {
            TransactionGuard saving(clerk, Database::Level::FailsTogether);
            qint64 id = 0;
            const QString refused = keys.NewIDs(table, keyColumn, 1, id);
            EXPECT_EQ(refused, QString());
            const bool stored = clerk.Command(QStringLiteral("INSERT INTO %1 (%2) VALUES (:id)").arg(table, keyColumn))
                                    .bind(QStringLiteral("id"), id)
                                    .Execute()
                                == 1;
            EXPECT_TRUE(stored) << clerk.Errors().Description().toStdString();
            EXPECT_TRUE(saving.commit()) << clerk.Errors().Description().toStdString();
            return refused.isEmpty() && stored ? id : 0;
        };
        {
            TransactionGuard first(clerk, Database::Level::FailsTogether);
            ASSERT_GT(keys.NewID(QStringLiteral("pdmwldw"), QStringLiteral("往来ID")), 3) << "the key session works";
            ASSERT_TRUE(first.commit());
        }
        const QVariant keyPid = clerk.keySession()->Command(QStringLiteral("SELECT pg_backend_pid()")).Scalar();
        bool ended = false;
        clerk.keySession()->setStatementTrace([&](const QString& text, const QVariantList&) {
            if (ended || !text.contains(QLatin1String(c.endsAt)))
                return;
            ended = endServerSession(admin, keyPid);
            if (c.full) {
                filler = std::make_unique<Database>();
                EXPECT_TRUE(filler->openWith(role.settings(testDb().settings()))) << filler->Errors().Description().toStdString();
            }
        });
        EXPECT_GT(save(), 0);
        EXPECT_TRUE(ended);
        EXPECT_GT(save(), 0) << "the next save";
        clerk.keySession()->setStatementTrace({});
        EXPECT_EQ(clerk.keySession()->isOpen(), !c.full) << "made again where the server lets it in";
        const QVariant behind = admin.Command(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 > (SELECT lastid FROM xt_ids "
                                                             "WHERE tablename = :t AND keycolumn = :k)")
                                                  .arg(table, keyColumn))
                                    .bind(QStringLiteral("t"), table.toLower())
                                    .bind(QStringLiteral("k"), keyColumn.toLower())
                                    .Scalar();
        EXPECT_EQ(behind.toInt(), 0) << "the counter is past every key of its table";
        EXPECT_GT(helper.NewID(table, keyColumn), 0) << "another workstation's key follows";
    }
}

// A server that lets each login in once (a role's connection limit, a pool of one session per
// workstation) refuses the key session: the save takes its keys in its own transaction and goes on.
TEST_P(RecordHelperDb, ASaveWhoseKeySessionTheServerRefusesTakesItsKeysItself)
{
    if (!isPg())
        GTEST_SKIP() << "the server's sessions";
    ASSERT_GT(helper.NewID(QStringLiteral("pdmcar"), QStringLiteral("ID")), 50) << "the counter's table and row are there";
    const LimitedRole role(testDb(), 1);
    ASSERT_TRUE(role.made());
    {
        Database clerk;
        ASSERT_TRUE(clerk.openWith(role.settings(testDb().settings()))) << clerk.Errors().Description().toStdString();
        RecordHelper keys;
        keys.Init(&clerk);
        TransactionGuard save(clerk, Database::Level::FailsTogether);
        const qint64 id = keys.NewID(QStringLiteral("pdmcar"), QStringLiteral("ID"));
        EXPECT_GT(id, 51) << keys.lastError().toStdString();
        EXPECT_FALSE(clerk.keySession()->everConnected());
        EXPECT_EQ(clerk.Command(QStringLiteral("INSERT INTO pdmcar (ID, 车牌号, 往来ID) VALUES (:id, '新', 1)"))
                      .bind(QStringLiteral("id"), id)
                      .Execute(),
                  1)
            << clerk.Errors().Description().toStdString();
        EXPECT_TRUE(save.commit()) << clerk.Errors().Description().toStdString();
    }
}

// A workstation whose network was cut inside a save: its own session is lost first (the server
// ends it, or the workstation's keepalives find the host silent). Nothing of the save can be stored
// any more, and the key session, behind the same network, would wait out its own bounds before the
// clerk is told: a key asked for then is refused at once with the lost connection's words, and
// nothing runs on the key session. The key session asks the server for the same bounds as the
// save's own session, the shop's own among them.
TEST_P(RecordHelperDb, ASaveWhoseOwnSessionIsLostUsesTheKeySessionNoMore)
{
    if (!isPg())
        GTEST_SKIP() << "the server's sessions";
    const ConnectionSettings shop = testDb().settingsWith(QStringLiteral("-c lock_timeout=200"));
    ASSERT_TRUE(db().openWith(shop)) << db().Errors().Description().toStdString();
    TransactionGuard save(db(), Database::Level::FailsTogether);
    ASSERT_EQ(helper.NewID(QStringLiteral("pdmcar"), QStringLiteral("ID")), 51);
    const QString bounds = QStringLiteral("SELECT string_agg(name || '=' || setting, ',' ORDER BY name) FROM pg_settings "
                                          "WHERE name IN ('idle_in_transaction_session_timeout', 'lock_timeout', "
                                          "'tcp_keepalives_idle', 'tcp_keepalives_interval', 'tcp_keepalives_count', "
                                          "'tcp_user_timeout')");
    const QString own = db().Command(bounds).Scalar().toString();
    EXPECT_TRUE(own.contains(QLatin1String("lock_timeout=200"))) << own.toStdString();
    EXPECT_EQ(db().keySession()->Command(bounds).Scalar().toString(), own);

    ASSERT_TRUE(endServerSession(db(), testDb().settings()));
    EXPECT_EQ(db().Command(QStringLiteral("INSERT INTO pdmcar (ID, 车牌号, 往来ID) VALUES (51, '新', 1)")).Execute(), -1);
    int keyStatements = 0;
    db().keySession()->setStatementTrace([&](const QString&, const QVariantList&) { ++keyStatements; });
    qint64 id = 0;
    EXPECT_EQ(helper.NewIDs(QStringLiteral("pdmcar"), QStringLiteral("ID"), 1, id),
              DatabaseError::connectionLostText(DatabaseError::Work::Writing));
    EXPECT_EQ(id, 0);
    EXPECT_EQ(keyStatements, 0);
    db().keySession()->setStatementTrace({});
    EXPECT_FALSE(save.commit());
    EXPECT_EQ(testDb().openAnother()->Command(QStringLiteral("SELECT lastid FROM xt_ids WHERE tablename = 'pdmcar' "
                                                             "AND keycolumn = 'id'")).Scalar().toLongLong(),
              51);
}

// A workstation hung inside a save whose keys it took in its own transaction (its server let no
// key session in) holds the counter of that table's keys until the server ends its session. Another
// workstation's save of new rows of the table waits for it, on its key session or in its own
// transaction, and is told that another workstation's save holds the shop's counter of new records,
// not that someone works on the same document; once the hung save is gone the counter is free.
TEST_P(RecordHelperDb, AKeyCounterAHungSaveHoldsIsToldAsTheShopsCounter)
{
    if (!isPg())
        GTEST_SKIP() << "the file database's write lock serialises the writers";
    ASSERT_EQ(helper.NewID(QStringLiteral("pdmcar"), QStringLiteral("ID")), 51);
    const LimitedRole hungRole(testDb(), 1);
    const LimitedRole otherRole(testDb(), 1);
    ASSERT_TRUE(hungRole.made() && otherRole.made());
    StoppedWorkstation hung(hungRole.settings(testDb().settings()), [](Database& db) {
        RecordHelper keys(&db);
        qint64 id = 0;
        return keys.NewIDs(QStringLiteral("pdmcar"), QStringLiteral("ID"), 1, id);
    });
    ASSERT_EQ(hung.holding(), QString());
    const struct
    {
        const char* name;
        bool keySession;
    } cases[] = {{"its keys on its key session", true}, {"its keys in its own transaction", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ConnectionSettings briefly = testDb().settingsWith(QStringLiteral("-c lock_timeout=200"));
        Database other;
        ASSERT_TRUE(other.openWith(c.keySession ? briefly : otherRole.settings(briefly))) << other.Errors().Description().toStdString();
        RecordHelper keys(&other);
        TransactionGuard save(other, Database::Level::FailsTogether);
        qint64 id = 0;
        EXPECT_EQ(keys.NewIDs(QStringLiteral("pdmcar"), QStringLiteral("ID"), 1, id),
                  DatabaseError::numberingWaitText(DatabaseError::Numbering::Keys));
        EXPECT_EQ(other.Errors().Description(), DatabaseError::numberingWaitText(DatabaseError::Numbering::Keys));
        EXPECT_EQ(other.keySession()->everConnected(), c.keySession);
    }
    EXPECT_EQ(hung.end(), QString());
    EXPECT_EQ(helper.NewID(QStringLiteral("pdmcar"), QStringLiteral("ID")), 52) << "the counter is free again";
}

TEST_P(RecordHelperDb, ConcurrentWritersNeverShareAnId)
{
    constexpr int perThread = 100;
    const ConnectionSettings settings = testDb().settings();
    auto take = [&](QVector<qint64>* ids, QString* problem) {
        Database own;  // a connection belongs to the thread that made it
        if (!own.openWith(settings)) {
            *problem = own.Errors().Description();
            return;
        }
        RecordHelper h(&own);
        for (int i = 0; i < perThread; ++i) {
            qint64 id = 0;
            const QString error = h.NewID(QStringLiteral("pdmcar"), QStringLiteral("ID"), id);
            if (!error.isEmpty()) {
                *problem = error;
                return;
            }
            ids->append(id);
        }
    };
    QVector<qint64> a, b;
    QString problemA, problemB;
    std::thread ta(take, &a, &problemA);
    std::thread tb(take, &b, &problemB);
    ta.join();
    tb.join();
    ASSERT_TRUE(problemA.isEmpty()) << problemA.toStdString();
    ASSERT_TRUE(problemB.isEmpty()) << problemB.toStdString();

    QVector<qint64> all = a + b;
    std::sort(all.begin(), all.end());
    ASSERT_EQ(all.size(), 2 * perThread);
    EXPECT_TRUE(std::adjacent_find(all.begin(), all.end()) == all.end()) << "an id was given out twice";
    EXPECT_EQ(all.first(), 51);
    EXPECT_EQ(all.last(), 50 + 2 * perThread);
}

// Another workstation's save holds a counter while this one asks it: this one waits for that
// save's commit and then takes what follows it, a block of ids after the other one's and a number
// after the row the other one numbered.
TEST_P(RecordHelperDb, ACounterAnotherSaveHoldsIsWaitedForAndFollowed)
{
    if (!isPg())
        GTEST_SKIP() << "the file database's write lock serialises the writers";
    ASSERT_EQ(helper.NewID(QStringLiteral("pdmcar"), QStringLiteral("ID")), 51);
    qint64 number = 0;
    ASSERT_EQ(helper.NewNumber(QStringLiteral("pdmcar"), QStringLiteral("ID"), QStringLiteral("往来ID"), 1, number), QString());
    ASSERT_EQ(number, 41);
    const struct
    {
        const char* name;
        QStringList otherSave;
        std::function<qint64()> take;
        qint64 expected;
    } cases[] = {
        {"a block of ids",
         {QStringLiteral("UPDATE xt_ids SET lastid = lastid + 5 WHERE tablename = 'pdmcar' AND keycolumn = 'id'")},
         [&] {
             qint64 first = 0;
             EXPECT_EQ(helper.NewIDs(QStringLiteral("pdmcar"), QStringLiteral("ID"), 2, first), QString());
             return first;
         },
         57},
        {"a number of a group",
         {QStringLiteral("UPDATE xt_ids SET lastid = lastid WHERE tablename = 'pdmcar' AND keycolumn = 'id@往来id=1'"),
          QStringLiteral("INSERT INTO pdmcar (ID, 车牌号, 往来ID) VALUES (41, '京C41', 1)")},
         [&] {
             qint64 next = 0;
             EXPECT_EQ(helper.NewNumber(QStringLiteral("pdmcar"), QStringLiteral("ID"), QStringLiteral("往来ID"), 1, next), QString());
             return next;
         },
         42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OtherWorkstation other(testDb().settings(), c.otherSave);
        const QString held = other.holding();
        ASSERT_TRUE(held.isEmpty()) << held.toStdString();
        EXPECT_EQ(c.take(), c.expected);
        bool waited = false;
        const QString otherError = other.finish(&waited);
        EXPECT_TRUE(otherError.isEmpty()) << otherError.toStdString();
        EXPECT_TRUE(waited);
    }
}

struct MoveCase
{
    const char* name;
    int direction;
    qint64 current;
    const char* condition;
    int expectedId;  // 0: Null (nothing to show); -1: an error text
    const char* position;
};

// A save locks its row and reads its version in one step, raises the version with its change, and
// learns when the row is gone. On the server the lock keeps another connection's writer out until
// the transaction ends; the file database's transaction holds the whole file from BEGIN on.
TEST_P(RecordHelperDb, ARowIsLockedWithItsVersionWhichASaveRaises)
{
    ASSERT_TRUE(exec(QStringLiteral("ALTER TABLE pdmcar ADD COLUMN rowver integer NOT NULL DEFAULT 0")));
    using Lock = RecordHelper::RowLock;
    const std::unique_ptr<Database> second = testDb().openAnother();
    if (isPg()) {
        ASSERT_GE(second->Command(QStringLiteral("SET lock_timeout = '200ms'")).Execute(), 0);
    }
    {
        TransactionGuard transaction(db());
        qint64 version = -1;
        EXPECT_EQ(helper.LockRow(QStringLiteral("pdmcar"), QStringLiteral("ID"), 10, QStringLiteral("rowver"), &version), Lock::Locked);
        EXPECT_EQ(version, 0);
        EXPECT_TRUE(helper.RaiseVersion(QStringLiteral("pdmcar"), QStringLiteral("ID"), 10, QStringLiteral("rowver")));
        EXPECT_EQ(helper.LockRow(QStringLiteral("pdmcar"), QStringLiteral("ID"), 10, QStringLiteral("rowver"), &version), Lock::Locked);
        EXPECT_EQ(version, 1);
        EXPECT_EQ(helper.LockRow(QStringLiteral("pdmcar"), QStringLiteral("ID"), 20, QString(), &version), Lock::Locked);
        EXPECT_EQ(version, 0) << "no version column: only the lock";

        EXPECT_EQ(helper.LockRow(QStringLiteral("pdmcar"), QStringLiteral("ID"), 99, QStringLiteral("rowver"), &version), Lock::Missing);
        EXPECT_FALSE(helper.RaiseVersion(QStringLiteral("pdmcar"), QStringLiteral("ID"), 99, QStringLiteral("rowver")));
        EXPECT_FALSE(helper.lastError().isEmpty());
        EXPECT_EQ(helper.LockRow(QStringLiteral("pdmcar; DROP TABLE pdmcar"), QStringLiteral("ID"), 10, QString(), &version),
                  Lock::Failed);
        EXPECT_EQ(helper.LockRow(QStringLiteral("nosuchtable"), QStringLiteral("ID"), 10, QString(), &version), Lock::Failed);
        EXPECT_FALSE(helper.lastError().isEmpty());

        if (isPg()) {
            EXPECT_LT(second->Command(QStringLiteral("UPDATE pdmcar SET 车牌号 = 'X' WHERE ID = 10")).Execute(), 0)
                << "a locked row is not written by another connection";
            EXPECT_GE(second->Command(QStringLiteral("UPDATE pdmcar SET 车牌号 = 'X' WHERE ID = 30")).Execute(), 0)
                << "the other rows are not locked";
        }
        ASSERT_TRUE(transaction.commit());
    }
    EXPECT_EQ(second->Command(QStringLiteral("UPDATE pdmcar SET 车牌号 = 'X' WHERE ID = 10")).Execute(), 1);
    EXPECT_EQ(db().Command(QStringLiteral("SELECT rowver FROM pdmcar WHERE ID = 10")).Scalar().toInt(), 1);
}

TEST_P(RecordHelperDb, MoveRecordTable)
{
    const MoveCase rows[] = {
        {"first", RecordHelper::First, 0, "往来ID = 1", 10, "1/4"},
        {"last", RecordHelper::Last, 0, "往来ID = 1", 40, "4/4"},
        {"next", RecordHelper::Next, 20, "往来ID = 1", 30, "3/4"},
        {"previous", RecordHelper::Previous, 20, "往来ID = 1", 10, "1/4"},
        {"next from the last stays", RecordHelper::Next, 40, "往来ID = 1", 40, "4/4"},
        {"previous from the first stays", RecordHelper::Previous, 10, "往来ID = 1", 10, "1/4"},
        {"next from a cleared form", RecordHelper::Next, 0, "往来ID = 1", 10, "1/4"},
        {"next from a deleted id", RecordHelper::Next, 25, "往来ID = 1", 30, "3/4"},
        {"bound to one vehicle", RecordHelper::Last, 0, "1=1 AND  ID=30", 30, "1/1"},
        {"empty condition is every row", RecordHelper::Last, 0, "", 50, "5/5"},
        {"joined column in the condition", RecordHelper::First, 0, "公司名称 = '通衢'", 50, "1/1"},
        {"nothing meets the condition", RecordHelper::First, 0, "往来ID = 9", 0, ""},
        {"unknown direction", 7, 0, "1=1", -1, ""},
        {"broken condition", RecordHelper::First, 0, "往来ID = = 1", -1, ""},
    };
    for (const MoveCase& c : rows) {
        SCOPED_TRACE(c.name);
        QString position = QStringLiteral("stale");
        Recordset rs;
        const QVariant result = helper.MoveRecord(position, rs, carSelect, QString::fromUtf8(c.condition), c.direction,
                                                  c.current, QStringLiteral("ID"));
        if (c.expectedId == 0) {
            EXPECT_TRUE(result.isNull()) << result.toString().toStdString();
            EXPECT_TRUE(rs.IsEmpty());
        } else if (c.expectedId < 0) {
            EXPECT_FALSE(result.isNull());
            EXPECT_FALSE(result.toString().isEmpty());
        } else {
            ASSERT_FALSE(result.isNull());
            EXPECT_EQ(result.toString(), QString()) << result.toString().toStdString();
            ASSERT_FALSE(rs.Eof());
            EXPECT_EQ(rs.Fields(QStringLiteral("id")).toInt(), c.expectedId);
            EXPECT_FALSE(rs.Fields(QStringLiteral("公司名称")).toString().isEmpty());
        }
        EXPECT_EQ(position, QString::fromUtf8(c.position));
    }
}

TEST_P(RecordHelperDb, SourcesMayBeViewsOrQueriesWithTheirOwnFilter)
{
    ASSERT_TRUE(exec(QStringLiteral("CREATE VIEW vtpdmcar AS SELECT ID, 车牌号, 往来ID FROM pdmcar")));
    QString position;
    Recordset rs;
    EXPECT_EQ(helper.MoveRecord(position, rs, QStringLiteral("vtpdmcar"), QStringLiteral("往来ID = 2"), RecordHelper::First, 0,
                                QStringLiteral("ID"))
                  .toString(),
              QString());
    EXPECT_EQ(rs.Fields(QStringLiteral("车牌号")).toString(), QStringLiteral("京B50"));

    const QString filtered = QStringLiteral("select * from pdmcar where 往来ID=1 and 车牌号 like '京%'");
    EXPECT_EQ(helper.MoveRecord(position, rs, filtered, QStringLiteral("ID > 10"), RecordHelper::Last, 0, QStringLiteral("ID"), 0)
                  .toString(),
              QString());
    EXPECT_EQ(rs.Fields(QStringLiteral("ID")).toInt(), 40);
    EXPECT_TRUE(position.isEmpty()) << "no position asked for";
}

TEST_P(RecordHelperDb, FindRecordWithinTheConditionWithBoundValues)
{
    QString position;
    Recordset rs;
    QVariantMap typed{{QStringLiteral("plate"), QStringLiteral("%O'B%")}};
    EXPECT_EQ(helper.FindRecord(position, rs, carSelect, QStringLiteral("往来ID = 1"), QStringLiteral("车牌号 like :plate"), typed,
                                QStringLiteral("ID"))
                  .toString(),
              QString());
    EXPECT_EQ(rs.Fields(QStringLiteral("ID")).toInt(), 20);
    EXPECT_EQ(position, QStringLiteral("2/4"));

    // Find next: the same search past the row shown.
    typed[QStringLiteral("plate")] = QStringLiteral("京B%");
    typed[QStringLiteral("unused")] = 1;  // values without a placeholder are left out
    EXPECT_EQ(helper.FindRecord(position, rs, carSelect, QStringLiteral("往来ID = 1"),
                                QStringLiteral("车牌号 like :plate AND ID > 20"), typed, QStringLiteral("ID"))
                  .toString(),
              QString());
    EXPECT_EQ(rs.Fields(QStringLiteral("ID")).toInt(), 30);
    EXPECT_EQ(position, QStringLiteral("3/4"));

    // 京B50 meets the search but lies outside the condition.
    EXPECT_TRUE(helper.FindRecord(position, rs, carSelect, QStringLiteral("往来ID = 1"),
                                  QStringLiteral("车牌号 like :plate AND ID > 30"), typed, QStringLiteral("ID"))
                    .isNull());
    EXPECT_TRUE(helper.FindRecord(position, rs, carSelect, QStringLiteral("1=1"), QStringLiteral(" ID=50"), QStringLiteral("ID"))
                    .toString()
                    .isEmpty());
    EXPECT_EQ(position, QStringLiteral("5/5"));
    EXPECT_FALSE(helper.FindRecord(position, rs, carSelect, QStringLiteral("1=1"), QStringLiteral("nosuchcolumn = 1"),
                                   QStringLiteral("ID"))
                     .toString()
                     .isEmpty());
}

// The card's select adds 公司名称 by a left join on the partner's key, so the position may be
// counted in pdmcar alone: after every move, a save (the new row read back) and a delete it is the
// position a count over the whole select gives.
TEST_P(RecordHelperDb, ThePositionCountedInTheHeaderTableIsTheSelectsPosition)
{
    struct CountCase
    {
        const char* name;
        const char* condition;
        qint64 partner;  // bound as :p
        qint64 added;    // the partner of the row the save adds
    };
    const CountCase cases[] = {
        {"several rows", "往来ID = :p", 1, 1},
        {"one row", "往来ID = :p", 2, 2},
        {"empty until the save", "往来ID = :p", 9, 9},
        {"the save adds outside the set", "往来ID = :p AND ID <> 0", 1, 2},
    };
    RecordHelper full(&db());
    helper.setCountTable(QStringLiteral("pdmcar"));
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM pdmcar")));
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmcar (ID, 车牌号, 往来ID) VALUES (10, '京A10', 1), (20, 'O''B20', 1), "
                                        "(30, '京B30', 1), (40, '京A40', 1), (50, '京B50', 2)")));
        const QString condition = QString::fromUtf8(c.condition);
        const QVariantMap values{{QStringLiteral("p"), c.partner}};
        qint64 current = 0;
        // Both helpers take the same step; the row and the position must agree.
        auto step = [&](const char* what, auto&& take) {
            SCOPED_TRACE(what);
            QString fast = QStringLiteral("stale");
            QString counted = QStringLiteral("stale");
            Recordset fastRow;
            Recordset countedRow;
            const QVariant fastResult = take(helper, fast, fastRow);
            const QVariant countedResult = take(full, counted, countedRow);
            EXPECT_EQ(fastResult.isNull(), countedResult.isNull());
            EXPECT_EQ(fastResult.toString(), countedResult.toString());
            EXPECT_EQ(fast, counted);
            if (!countedRow.IsEmpty()) {
                ASSERT_FALSE(fastRow.IsEmpty());
                current = countedRow.Fields(QStringLiteral("ID")).toLongLong();
                EXPECT_EQ(fastRow.Fields(QStringLiteral("ID")).toLongLong(), current);
                EXPECT_EQ(fastRow.Fields(QStringLiteral("公司名称")).toString(), countedRow.Fields(QStringLiteral("公司名称")).toString());
            }
        };
        auto move = [&](int direction) {
            return [&, direction](RecordHelper& h, QString& position, Recordset& rs) {
                return h.MoveRecord(position, rs, carSelect, condition, values, direction, current, QStringLiteral("ID"));
            };
        };
        step("first", move(RecordHelper::First));
        step("next", move(RecordHelper::Next));
        step("last", move(RecordHelper::Last));
        step("previous", move(RecordHelper::Previous));

        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmcar (ID, 车牌号, 往来ID) VALUES (35, '京C35', %1)").arg(c.added)));
        step("saved", [&](RecordHelper& h, QString& position, Recordset& rs) {
            return h.FindRecord(position, rs, carSelect, condition, QStringLiteral("ID = 35"), values, QStringLiteral("ID"));
        });
        step("after the save", move(RecordHelper::Last));

        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM pdmcar WHERE ID = %1").arg(current)));
        step("after the delete", move(RecordHelper::Next));
        step("first after the delete", move(RecordHelper::First));
    }
}

GD_INSTANTIATE_DB_TEST(RecordHelperDb);

TEST(RecordHelper, DatesAndPeriods)
{
    struct DateRow
    {
        QVariant stored;
        const char* shown;
    } const dates[] = {
        {QDateTime(QDate(2024, 3, 1), QTime(8, 30)), "2024-03-01"},
        {QStringLiteral("2024-03-01 00:00:00"), "2024-03-01"},
        {QStringLiteral("1900-01-01"), ""},
        {QVariant(QDate(1899, 12, 30)), ""},
        {QVariant(), ""},
        {QStringLiteral("not a date"), ""},
    };
    for (const auto& d : dates)
        EXPECT_EQ(RecordHelper::DateText(d.stored), QString::fromUtf8(d.shown)) << d.shown;

    struct PeriodRow
    {
        QDate day;
        int closingDay;
        int period;
    } const periods[] = {{{2024, 12, 26}, 25, 202501}, {{2024, 12, 25}, 25, 202412}, {{2024, 3, 31}, 31, 202403},
                         {{2024, 3, 1}, 0, 202404}};
    for (const auto& p : periods) {
        EXPECT_EQ(RecordHelper::accountingPeriod(p.day, p.closingDay), p.period) << qPrintable(p.day.toString());
        EXPECT_TRUE(RecordHelper::CheckPeriod(p.day, p.period, p.closingDay).isEmpty());
        EXPECT_FALSE(RecordHelper::CheckPeriod(p.day, p.period + 1, p.closingDay).isEmpty());
    }
    EXPECT_FALSE(RecordHelper::CheckPeriod(QStringLiteral("?"), 202401, 25).isEmpty());
}

}  // namespace
