/*
 * Checks how SchemaBuilder makes, refuses and upgrades an account set, with the tests run against
 * the backend that DbTest supplies. Most tests create a set from options(), then read the tables
 * back through scalar() and count(). The upgrade tests prepare an older state by changing rows and
 * deleting a version from xt_upgrade, which makes the next upgrade() run that step again. The
 * refusal tests look at what is left in the database as well as at the returned error, since a
 * refused or failed build must not leave a partial set.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <QSet>

#include "AccountSet.h"
#include "Database.h"
#include "PasswordHash.h"
#include "SchemaBuilder.h"
#include "SchemaSteps.h"
#include "TestDatabase.h"
#include "UserAccounts.h"
#include "UserRights.h"

// Fixture that adds a complete set of options and two short readers to DbTest. The tests expect to
// start from a database without an account set, as a database takes only one.
class SchemaBuilderTest : public DbTest
{
protected:
    // Valid as it stands, so a test changes just the field it is about and a refusal can be put
    // down to that change. The literals are checked again by the tests, so a change here has to be
    // made there too.
    static AccountSetOptions options()
    {
        AccountSetOptions o;
        o.code = QStringLiteral("01");
        o.name = QStringLiteral("总店");
        o.companyName = QStringLiteral("测试汽修厂");
        o.adminName = QStringLiteral("boss");
        o.adminPassword = QStringLiteral("s3cret-boss");
        // A day in January on purpose: the month before falls in the previous year, so the period
        // checks also cover the step from 202401 back to 202312.
        o.startDate = QDate(2024, 1, 15);
        return o;
    }
    // Reads the first value of the answer as text, for statements that yield one value.
    QString scalar(const QString& sql) { return db().Command(sql).Scalar().toString(); }
    int count(const QString& sql) { return db().Command(sql).Scalar().toInt(); }
};

// Follows a new set from its recorded steps to its company data, administrator and rights, then
// shows that a second upgrade and a second set change nothing.
TEST_P(SchemaBuilderTest, CreatesTheAccountSetWithItsAdministrator)
{
    QString error;
    ASSERT_TRUE(SchemaBuilder::createAccountSet(db(), options(), &error)) << error.toStdString();

    SchemaBuilder builder(db());
    QSet<QString> versions;
    for (const SchemaBuilder::Step& step : builder.steps())
        versions.insert(step.version);
    // Has to stop the test here: last() below must not be called on an empty list.
    ASSERT_FALSE(versions.isEmpty());
    EXPECT_EQ(builder.appliedVersions(), versions);
    // Comparing sets says nothing about order, so this looks separately at the row recorded last,
    // the one with the highest upgradeid.
    EXPECT_EQ(scalar(QStringLiteral("SELECT version FROM xt_upgrade ORDER BY upgradeid DESC") + db().dialect().limit(1)),
              builder.steps().last().version);
    // The program knows the build's last step from the file names alone, as the builder reads them.
    EXPECT_EQ(builder.steps().last().number, LastSchemaStep);

    EXPECT_EQ(scalar(QStringLiteral("SELECT zt_name FROM sysdatabase WHERE zt_code = '01'")), QStringLiteral("总店"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT zt_company FROM sysdatabase WHERE zt_code = '01'")),
              QStringLiteral("测试汽修厂"));
    // The start date 2024-01-15 gives the current period 202401, and jzperiod is the month before
    // it, 202312.
    EXPECT_EQ(scalar(QStringLiteral("SELECT item_value FROM xt_accinformation WHERE item_code = 'period'")),
              QStringLiteral("202401"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT item_value FROM xt_accinformation WHERE item_code = 'jzperiod'")),
              QStringLiteral("202312"));

    const int boss = UserAccounts::userId(db(), QStringLiteral("boss"));
    // userId() answers 0 for a name it does not find, so a positive id shows that the
    // administrator exists. The queries below are built with that id.
    ASSERT_GT(boss, 0);
    // The stored value is a hash, so the password is verified against it instead of being compared
    // as text.
    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("s3cret-boss"),
                                     scalar(QStringLiteral("SELECT passwordhash FROM su_user WHERE id = %1").arg(boss))));
    const int programs = count(QStringLiteral("SELECT COUNT(*) FROM xt_objects"));
    ASSERT_GT(programs, 0);
    // One rights row per program: the count must equal that of xt_objects, so both a missing and a
    // doubled row would show.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM su_rights WHERE id = %1").arg(boss)), programs);
    EXPECT_EQ(UserAccounts::rights(db(), boss, 100027), UserRights::all());
    // The server plans the new set's first statements with statistics of its tables.
    if (isPg()) {
        // pg_stats has rows for a table only after ANALYZE has run on it, so a count above zero
        // shows that the statistics were gathered.
        EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM pg_stats WHERE tablename = 'xt_objects'")), 0);
    }

    // Upgrading a current set changes nothing: a program the shop added itself is no upgrade's.
    const int steps = count(QStringLiteral("SELECT COUNT(*) FROM xt_upgrade"));
    exec(QStringLiteral("INSERT INTO xt_objects (ProgID, ProgType, progName) VALUES (700001, 100, '新程序')"));
    ASSERT_TRUE(builder.upgrade()) << builder.lastError().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM xt_upgrade")), steps);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM su_rights WHERE progID = 700001")), 0);

    // One set per database.
    AccountSetOptions second = options();
    // The code differs from the first set's, so the refusal cannot be put down to a repeated code.
    second.code = QStringLiteral("02");
    EXPECT_FALSE(SchemaBuilder::createAccountSet(db(), second, &error));
    EXPECT_FALSE(error.isEmpty());
}

// A set made before the account list named the ledger's accounts gets the names it lacks on
// upgrade, after its own rows, which keep their ids.
TEST_P(SchemaBuilderTest, UpgradeNamesEveryLedgerAccountOnceKeepingTheSetsOwnRows)
{
    QString error;
    ASSERT_TRUE(SchemaBuilder::createAccountSet(db(), options(), &error)) << error.toStdString();
    // The order matters: the list is emptied, gets two rows of its own with ids 3 and 7, and only
    // then is step 081 made to look unapplied.
    for (const char* sql : {"DELETE FROM pdmkjkm", "INSERT INTO pdmkjkm (科目ID, 科目名称) VALUES (3, '应收账款')",
                            "INSERT INTO pdmkjkm (科目ID, 科目名称) VALUES (7, '自设科目')",
                            "DELETE FROM xt_upgrade WHERE version = '081'"})
        ASSERT_TRUE(exec(QString::fromUtf8(sql))) << sql;
    SchemaBuilder builder(db());
    ASSERT_TRUE(builder.upgrade()) << builder.lastError().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT 科目名称 FROM pdmkjkm WHERE 科目ID = 3")), QStringLiteral("应收账款"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT 科目名称 FROM pdmkjkm WHERE 科目ID = 7")), QStringLiteral("自设科目"));
    // Ids 1, 2, 4, 5 and 6 are free but must stay so; the added names are numbered after the
    // highest existing id, from 8 on.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pdmkjkm WHERE 科目ID NOT IN (3, 7) AND 科目ID <= 7")), 0);
    // Names are required only for the rows of gl_code with a bend other than 0, so this counts
    // such rows whose name is still absent from the list.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM gl_code WHERE bend <> 0 AND ccode_name NOT IN (SELECT 科目名称 FROM pdmkjkm)")), 0);
    // The extra one is 自设科目, which the ledger does not know; 应收账款 was there already and must not
    // be added again. With 40 distinct ledger names the list would hold 41 rows, and a repeated
    // 应收账款 would make it 42.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pdmkjkm")),
              count(QStringLiteral("SELECT COUNT(DISTINCT ccode_name) FROM gl_code WHERE bend <> 0")) + 1);
}

namespace {

// The start pages of a set by menu code and type: file name, size and contents.
QMap<QString, QStringList> startPages(Database& db)
{
    QMap<QString, QStringList> pages;
    Recordset rs = db.Command(QStringLiteral("SELECT menuCode, type, filename, filesize, contents FROM xt_menuPilot")).Recordset();
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has one to
    // return. The loop therefore tests isValid() again.
    EXPECT_TRUE(rs.isValid()) << db.Errors().Description().toStdString();
    for (rs.MoveFirst(); rs.isValid() && !rs.Eof(); rs.MoveNext()) {
        // The contents may arrive as bytes or as text; both are turned into a string below so that
        // pages can be compared.
        const QVariant contents = rs.Fields(4);
        // Code and type together identify a page, for example 0201/0, so an icon of the same code
        // is kept apart from it.
        const QString key = rs.Fields(0).toString() + QLatin1Char('/') + rs.Fields(1).toString();
        // Checked before the insert, since QMap would silently replace the first page with the
        // second.
        EXPECT_FALSE(pages.contains(key)) << "two pages of " << key.toStdString();
        pages.insert(key, {rs.Fields(2).toString(), rs.Fields(3).toString(),
                           contents.typeId() == QMetaType::QByteArray ? QString::fromUtf8(contents.toByteArray())
                                                                      : contents.toString()});
    }
    return pages;
}

}  // namespace

// A shop's set starts with the demonstration's start pages, the navigation's as much as its menus
// are; an older set gets those it has none of on upgrade, one page per code, and keeps its own.
TEST_P(SchemaBuilderTest, AShopsSetHasTheStartPagesAndKeepsItsOwn)
{
    AccountSetOptions demo = options();
    demo.demo = true;
    QString error;
    ASSERT_TRUE(SchemaBuilder::createAccountSet(db(), demo, &error)) << error.toStdString();
    const QMap<QString, QStringList> demonstration = startPages(db());
    ASSERT_EQ(demonstration.size(), 14);

    // A second database of the same backend. The demonstration set stays in db(), where the
    // upgrade cases further down work on it.
    TestDatabase shop(backend());
    ASSERT_TRUE(shop.isReady()) << shop.error().toStdString();
    ASSERT_TRUE(SchemaBuilder::createAccountSet(shop.db(), options(), &error)) << error.toStdString();
    EXPECT_EQ(startPages(shop.db()), demonstration);
    // Every program a page opens is on the shop's own menu.
    Recordset menus = shop.db().Command(QStringLiteral("SELECT menucode FROM xt_menu")).Recordset();
    QSet<QString> menuCodes;
    for (menus.MoveFirst(); menus.isValid() && !menus.Eof(); menus.MoveNext())
        menuCodes.insert(menus.Fields(0).toString());
    // Captures the code from each <menu code="..."> in a page; page.at(2) below is the contents,
    // the third value stored by startPages().
    static const QRegularExpression opened(QStringLiteral("<menu code=\"(\\w+)\""));
    for (const QStringList& page : demonstration)
        for (auto m = opened.globalMatch(page.at(2)); m.hasNext();) {
            const QString code = m.next().captured(1);
            EXPECT_TRUE(menuCodes.contains(code)) << code.toStdString();
        }

    // In the order startPages() uses: file name, size, contents. The size 8 is the length of
    // <print/>.
    const QStringList own{QStringLiteral("own.xml"), QStringLiteral("8"), QStringLiteral("<print/>")};
    // The expected result when the shop's rows win: insert() puts its page at 0201/0, replacing
    // one already under that key, and adds the icon as 01/1. The other pages remain those of the
    // demonstration.
    QMap<QString, QStringList> withOwn = demonstration;
    withOwn.insert(QStringLiteral("0201/0"), own);
    withOwn.insert(QStringLiteral("01/1"), own);
    const struct
    {
        const char* rows;
        QStringList statements;
        QMap<QString, QStringList> expected;
    } cases[] = {
        {"the demonstration's pages", {}, demonstration},
        {"no pages", {QStringLiteral("DELETE FROM xt_menuPilot")}, demonstration},
        // A page of the shop's own for one code, and an icon (another type) for a code without a page.
        {"a page of its own",
         {QStringLiteral("DELETE FROM xt_menuPilot"),
          QStringLiteral("INSERT INTO xt_menuPilot (menuCode, type, filename, iscompress, contents, filesize)"
                         " VALUES ('0201', 0, 'own.xml', 0, '<print/>', 8)"),
          QStringLiteral("INSERT INTO xt_menuPilot (menuCode, type, filename, iscompress, contents, filesize)"
                         " VALUES ('01', 1, 'own.xml', 0, '<print/>', 8)")},
         withOwn},
    };
    // The cases share one database and run in this order. The first finds the pages as created,
    // and the others empty the table before they set up their own state.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        for (const QString& sql : c.statements)
            ASSERT_TRUE(exec(sql));
        // With its record gone, step 085 counts as not applied and upgrade() runs it again over
        // the rows just prepared.
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM xt_upgrade WHERE version = '085'")));
        SchemaBuilder builder(db());
        ASSERT_TRUE(builder.upgrade()) << builder.lastError().toStdString();
        EXPECT_EQ(startPages(db()), c.expected);
    }
}

// Each case spoils one field of otherwise valid options and expects a refusal with a message,
// before the first table is made.
TEST_P(SchemaBuilderTest, RefusesIncompleteOptionsBeforeTouchingTheDatabase)
{
    struct Case
    {
        const char* what;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*change)(AccountSetOptions&);
    };
    // The administrator's name consists of two blanks rather than being empty, so a name without
    // visible characters has to count as missing.
    const Case cases[] = {
        {"no administrator", [](AccountSetOptions& o) { o.adminName = QStringLiteral("  "); }},
        {"no password", [](AccountSetOptions& o) { o.adminPassword.clear(); }},
        {"no code", [](AccountSetOptions& o) { o.code.clear(); }},
        {"database name with a path", [](AccountSetOptions& o) { o.databaseName = QStringLiteral("../other"); }},
        {"database name with a quote", [](AccountSetOptions& o) { o.databaseName = QStringLiteral("x\"; DROP"); }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that the fault of one is not carried into the next.
        AccountSetOptions o = options();
        c.change(o);
        QString error;
        EXPECT_FALSE(SchemaBuilder::createAccountSet(db(), o, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
        // The cases share the database, so a table made by one of them would also show up in those
        // that follow. The comparison ignores case, as the backends may spell the name
        // differently.
        EXPECT_FALSE(db().connection().tables().contains(QStringLiteral("su_user"), Qt::CaseInsensitive)) << c.what;
    }
}

TEST_P(SchemaBuilderTest, AFailedBuildLeavesNothingBehind)
{
    // A table in the way of the schema makes the build fail halfway.
    exec(QStringLiteral("CREATE TABLE su_rights (x integer)"));
    QString error;
    EXPECT_FALSE(SchemaBuilder::createAccountSet(db(), options(), &error));
    EXPECT_FALSE(error.isEmpty());
    // The tables are listed after the failure: those the build had made before it met su_rights
    // must be gone again. The obstacle itself is not checked.
    const QStringList tables = db().connection().tables();
    EXPECT_FALSE(tables.contains(QStringLiteral("xt_upgrade"), Qt::CaseInsensitive));
    EXPECT_FALSE(tables.contains(QStringLiteral("sysdatabase"), Qt::CaseInsensitive));
}

TEST_P(SchemaBuilderTest, ASetInItsOwnDatabaseIsListedInTheSystemDatabase)
{
    AccountSetOptions o = options();
    // The server's databases are shared between test runs, so the name gets a random part of eight
    // hex digits, padded with zeros, such as gdset_00ab12cd.
    o.databaseName = QStringLiteral("gdset_%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    QString error;
    const bool created = SchemaBuilder::createAccountSet(db(), o, &error);
    // Set up before the check of created, so the database is dropped even when that check ends the
    // test. The guard reads o.databaseName when it runs, so that field must not change below.
    auto dropSet = qScopeGuard([&] {
        if (isPg())
            db().Command(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(o.databaseName)).Execute();
    });
    ASSERT_TRUE(created) << error.toStdString();

    AccountSet set;
    set.setDatabase(&db());
    ASSERT_TRUE(set.Load(QStringLiteral("01"))) << set.lastError().toStdString();
    EXPECT_EQ(set.DatabaseName(), o.databaseName);
    // The system database lists the set but holds none of its users.
    EXPECT_EQ(UserAccounts::userId(db(), QStringLiteral("boss")), 0);

    // A connection of its own, opened with the test's settings and then moved to the set's
    // database, so that db() stays on the system database for the check that follows.
    Database setDb;
    ASSERT_TRUE(setDb.openWith(testDb().settings()));
    ASSERT_TRUE(setDb.OpenDatabase(set.DatabaseName())) << setDb.Errors().Description().toStdString();
    EXPECT_GT(UserAccounts::userId(setDb, QStringLiteral("boss")), 0);
    setDb.Close();

    // The same name again is refused.
    o.code = QStringLiteral("02");
    EXPECT_FALSE(SchemaBuilder::createAccountSet(db(), o, &error));
}

// A server database in an encoding that cannot hold the set's Chinese text (LATIN1 and the like)
// is refused before anything is made, a set's own database included, and so is an upgrade of a
// set there, in words that name the database and its encoding and say how to make one in UTF8. A
// database in SQL_ASCII holds the set.
TEST_P(SchemaBuilderTest, AServerDatabaseThatCannotHoldTheSetsTextIsRefusedBeforeAnythingIsMade)
{
    if (!isPg())
        GTEST_SKIP() << "a file database holds any text";
    for (const QString& encoding : {QStringLiteral("LATIN1"), QStringLiteral("SQL_ASCII")}) {
        SCOPED_TRACE(encoding.toStdString());
        // Decides what the rest of the round expects: creation succeeds in SQL_ASCII and is
        // refused in LATIN1.
        const bool holds = encoding == QLatin1String("SQL_ASCII");
        const QString name = QStringLiteral("gdenc_%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        // template0 is needed because PostgreSQL lets only a copy of it take another encoding, and
        // the C locale goes with any encoding.
        ASSERT_TRUE(exec(QStringLiteral("CREATE DATABASE %1 ENCODING '%2' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0")
                             .arg(name, encoding)));
        // Lives inside the loop, so each round drops its own database, also when a check ends the
        // test early. It is declared before system, whose connection is therefore destroyed first.
        auto dropIt = qScopeGuard([&] {
            db().Command(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name)).Execute();
        });
        ConnectionSettings settings = testDb().settings();
        settings.database = name;
        Database system;
        ASSERT_TRUE(system.openWith(settings)) << system.Errors().Description().toStdString();
        QString error;
        if (!holds) {
            AccountSetOptions separate = options();
            // The set's own database would be a second one, so the refusal must come before it is
            // created; the count in pg_database, read through db(), shows that it does not exist.
            separate.databaseName = name + QStringLiteral("_set");
            EXPECT_FALSE(SchemaBuilder::createAccountSet(system, separate, &error));
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = '%1'").arg(separate.databaseName)), 0);
        }
        // The same call serves both encodings, with holds as the expected result.
        EXPECT_EQ(SchemaBuilder::createAccountSet(system, options(), &error), holds) << error.toStdString();
        if (holds) {
            EXPECT_GT(UserAccounts::userId(system, QStringLiteral("boss")), 0);
            continue;
        }
        for (const QString& named : {name, QStringLiteral("LATIN1"), QStringLiteral("ENCODING 'UTF8' TEMPLATE template0")})
            EXPECT_TRUE(error.contains(named)) << error.toStdString();
        // The list must be empty altogether, not just free of the set's main tables.
        EXPECT_EQ(system.connection().tables(), QStringList());

        // An xt_upgrade table without rows makes the database pass for a set with all its steps
        // still to come, so upgrade() has work that it must refuse.
        ASSERT_EQ(system.Command(QStringLiteral("CREATE TABLE xt_upgrade (version varchar(10))")).Execute(), 0)
            << system.Errors().Description().toStdString();
        SchemaBuilder upgrade(system);
        EXPECT_FALSE(upgrade.upgrade());
        EXPECT_TRUE(upgrade.lastError().contains(QLatin1String("LATIN1"))) << upgrade.lastError().toStdString();
        // The table made by the test is still the only one, so the refusal came before the first
        // step created anything.
        EXPECT_EQ(system.connection().tables(), QStringList{QStringLiteral("xt_upgrade")});
    }
}

// Tests written with TEST_P run only once they are instantiated; this supplies the backends that
// isPg() and backend() tell apart.
GD_INSTANTIATE_DB_TEST(SchemaBuilderTest);
