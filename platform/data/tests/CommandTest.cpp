#include <QSignalSpy>
#include <QSqlDriver>
#include <QSqlQuery>

#include <sqlite3.h>

#include <functional>

#include "Database.h"
#include "DriverHandle.h"
#include "TestDatabase.h"
#include "TransactionGuard.h"

namespace {

class CommandTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        exec(QStringLiteral("CREATE TABLE xt_menu (id %1, menucode VARCHAR(20), menuname VARCHAR(50), owner VARCHAR(20))")
                 .arg(db().dialect().autoIdColumn()));
    }
};

TEST_P(CommandTest, ExecuteInsertGivesEachNewRowItsId)
{
    QVariantList ids;
    for (const char* code : {"01", "02", "03"}) {
        const QVariant id = db().Command(QStringLiteral("INSERT INTO xt_menu (menucode, menuname) VALUES (:c, :n);"))
                                .bind(QStringLiteral("c"), QString::fromUtf8(code))
                                .bind(QStringLiteral("n"), QStringLiteral("菜单"))
                                .ExecuteInsert(QStringLiteral("id"));
        ASSERT_FALSE(id.isNull()) << db().Errors().Description().toStdString();
        ids << id;
    }
    EXPECT_LT(ids[0].toLongLong(), ids[1].toLongLong());
    EXPECT_LT(ids[1].toLongLong(), ids[2].toLongLong());
    EXPECT_EQ(db().Command(QStringLiteral("SELECT menucode FROM xt_menu WHERE id = ?")).addValue(ids[1]).Scalar().toString(),
              QStringLiteral("02"));

    EXPECT_TRUE(db().Command(QStringLiteral("INSERT INTO xt_menu (menucode) VALUES ('x')"))
                    .ExecuteInsert(QStringLiteral("id; DELETE FROM xt_menu"))
                    .isNull());
    EXPECT_EQ(db().Command(QStringLiteral("SELECT COUNT(*) FROM xt_menu")).Scalar().toInt(), 3);
}

// Statements with values stay prepared on their connection: one text run again and again must see
// its new values, the rows as they are now (also another connection's, inside a transaction and
// after it is rolled back) and the table's columns after a change, also inside a transaction.
// The same statement run row after row stores each row's own values: one like the row before,
// one that changes, a NULL after a value and a value after a NULL, a number of another type.
TEST_P(CommandTest, EachRunOfAKeptStatementStoresItsOwnValues)
{
    const struct
    {
        QVariant name;
        const char* stored;
    } rows[] = {
        {QStringLiteral("a"), "a"}, {QStringLiteral("a"), "a"}, {QVariant(), "<null>"}, {QStringLiteral("a"), "a"},
        {QStringLiteral(""), ""},   {QStringLiteral(""), ""},   {QVariant(7), "7"},     {QVariant(qint64(8)), "8"},
        {QVariant(8), "8"},         {QVariant(), "<null>"},     {QVariant(), "<null>"}, {QStringLiteral("b"), "b"},
    };
    QStringList expected;
    for (int i = 0; i < int(std::size(rows)); ++i) {
        ASSERT_EQ(db().Command(QStringLiteral("INSERT INTO xt_menu (menucode, menuname) VALUES (?, ?)"))
                      .addValue(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')))
                      .addValue(rows[i].name)
                      .Execute(),
                  1)
            << db().Errors().Description().toStdString();
        expected << QString::fromUtf8(rows[i].stored);
    }
    QStringList stored;
    for (Recordset rs = db().Command(QStringLiteral("SELECT menuname FROM xt_menu ORDER BY menucode")).Recordset();
         rs.isValid() && !rs.Eof(); rs.MoveNext())
        stored << (rs.Fields(0).isNull() ? QStringLiteral("<null>") : rs.Fields(0).toString());
    EXPECT_EQ(stored, expected);
}

TEST_P(CommandTest, ARepeatedStatementSeesItsNewValuesAndTheCurrentData)
{
    exec(QStringLiteral("INSERT INTO xt_menu (menucode, menuname) VALUES ('01', '系统'), ('02', '维修')"));
    const QString read = QStringLiteral("SELECT menuname FROM xt_menu WHERE menucode = :c");
    auto name = [&](Database& on, const char* code) {
        return on.Command(read).bind(QStringLiteral(":c"), QString::fromUtf8(code)).Scalar();
    };
    auto rename = [&](Database& on, const char* code, const QString& to) {
        return on.Command(QStringLiteral("UPDATE xt_menu SET menuname = :n WHERE menucode = :c"))
            .bind(QStringLiteral(":n"), to)
            .bind(QStringLiteral(":c"), QString::fromUtf8(code))
            .Execute();
    };
    EXPECT_EQ(name(db(), "01").toString(), QStringLiteral("系统"));
    EXPECT_EQ(name(db(), "02").toString(), QStringLiteral("维修"));
    EXPECT_TRUE(name(db(), "03").isNull());

    EXPECT_EQ(rename(db(), "01", QStringLiteral("设置")), 1);
    EXPECT_EQ(name(db(), "01").toString(), QStringLiteral("设置"));
    ASSERT_TRUE(db().BeginTrans());
    EXPECT_EQ(rename(db(), "01", QStringLiteral("临时")), 1);
    EXPECT_EQ(name(db(), "01").toString(), QStringLiteral("临时"));
    ASSERT_TRUE(db().RollbackTrans());
    EXPECT_EQ(name(db(), "01").toString(), QStringLiteral("设置"));

    // A kept statement holds no snapshot: another connection's write is seen at once and can be made.
    std::unique_ptr<Database> other = testDb().openAnother();
    ASSERT_TRUE(other);
    EXPECT_EQ(name(*other, "02").toString(), QStringLiteral("维修"));
    EXPECT_EQ(rename(*other, "02", QStringLiteral("修理")), 1);
    EXPECT_EQ(name(db(), "02").toString(), QStringLiteral("修理"));
    EXPECT_EQ(rename(db(), "02", QStringLiteral("维修")), 1);
    EXPECT_EQ(name(*other, "02").toString(), QStringLiteral("维修"));

    const QString all = QStringLiteral("SELECT * FROM xt_menu WHERE menucode = :c");
    // Its '*' inside parentheses, this one keeps its one column whatever the table gains.
    const QString derived = QStringLiteral("SELECT COUNT(*) FROM (SELECT * FROM xt_menu WHERE menucode = :c) m");
    auto countOf = [&](const char* code) {
        return db().Command(derived).bind(QStringLiteral(":c"), QString::fromUtf8(code)).Scalar().toInt();
    };
    EXPECT_EQ(countOf("01"), 1);
    const int before = db().Command(all).bind(QStringLiteral(":c"), QStringLiteral("01")).Recordset().FieldCount();
    exec(QStringLiteral("ALTER TABLE xt_menu ADD COLUMN memo VARCHAR(20)"));
    Recordset widened = db().Command(all).bind(QStringLiteral(":c"), QStringLiteral("01")).Recordset();
    ASSERT_EQ(widened.FieldCount(), before + 1);
    EXPECT_TRUE(widened.Fields(QStringLiteral("memo")).isNull());
    EXPECT_EQ(widened.Fields(QStringLiteral("menuname")).toString(), QStringLiteral("设置"));
    // Many columns more, added by another workstation, under a statement this one has run before.
    const int added = 12;
    for (int i = 1; i <= added; ++i)
        ASSERT_GE(other->Command(QStringLiteral("ALTER TABLE xt_menu ADD COLUMN extra%1 INTEGER DEFAULT %1").arg(i)).Execute(), 0);
    for (int run = 0; run < 3; ++run) {
        widened = db().Command(all).bind(QStringLiteral(":c"), QStringLiteral("01")).Recordset();
        ASSERT_EQ(widened.FieldCount(), before + 1 + added) << db().Errors().Description().toStdString();
        for (int i = 1; i <= added; ++i)
            EXPECT_EQ(widened.Fields(QStringLiteral("extra%1").arg(i)).toInt(), i);
        EXPECT_EQ(widened.Fields(QStringLiteral("menuname")).toString(), QStringLiteral("设置"));
        EXPECT_EQ(countOf("01"), 1) << db().Errors().Description().toStdString();
        EXPECT_EQ(countOf("09"), 0) << db().Errors().Description().toStdString();
    }
    ASSERT_TRUE(db().BeginTrans());
    exec(QStringLiteral("ALTER TABLE xt_menu ADD COLUMN note VARCHAR(20)"));
    widened = db().Command(all).bind(QStringLiteral(":c"), QStringLiteral("01")).Recordset();
    EXPECT_EQ(widened.FieldCount(), before + 2 + added) << db().Errors().Description().toStdString();
    EXPECT_EQ(rename(db(), "01", QStringLiteral("系统")), 1) << "the transaction goes on";
    ASSERT_TRUE(db().CommitTrans()) << db().Errors().Description().toStdString();
    EXPECT_EQ(name(*other, "01").toString(), QStringLiteral("系统"));
    // Also in a level that fails together, once another workstation widened the table again.
    ASSERT_GE(other->Command(QStringLiteral("ALTER TABLE xt_menu ADD COLUMN late VARCHAR(20)")).Execute(), 0);
    {
        TransactionGuard save(db(), Database::Level::FailsTogether);
        widened = db().Command(all).bind(QStringLiteral(":c"), QStringLiteral("01")).Recordset();
        EXPECT_EQ(widened.FieldCount(), before + 3 + added) << db().Errors().Description().toStdString();
        EXPECT_EQ(rename(db(), "01", QStringLiteral("设置")), 1) << "the save goes on";
        ASSERT_TRUE(save.commit()) << db().Errors().Description().toStdString();
    }

    // A failing statement fails each time and leaves the next one working.
    const QString broken = QStringLiteral("SELECT nope FROM xt_menu WHERE menucode = :c");
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(db().Command(broken).bind(QStringLiteral(":c"), QStringLiteral("01")).Scalar().isNull());
    EXPECT_FALSE(db().Errors().Description().isEmpty());
    EXPECT_EQ(name(db(), "02").toString(), QStringLiteral("维修"));
    EXPECT_TRUE(db().Errors().Description().isEmpty());
}

// What a connection holds prepared of the statements that start with `stem`: how many, and for the
// last one SQLite lists, how often it ran and how often SQLite compiled it again on its own.
struct PreparedCopies
{
    int copies = 0;
    int runs = 0;
    int recompiled = 0;
};

PreparedCopies preparedOn(Database& db, const QString& stem)
{
    PreparedCopies found;
    if (db.driver() == QLatin1String("pgsql")) {
        Recordset rs = db.Command(QStringLiteral("SELECT statement FROM pg_prepared_statements")).Recordset();
        for (int i = 0; i < rs.RecordCount(); ++i, rs.MoveNext()) {
            if (rs.Fields(QStringLiteral("statement")).toString().contains(stem))
                ++found.copies;
        }
        return found;
    }
    sqlite3* handle = driverHandle<sqlite3>(db.connection().driver()->handle(), {"sqlite3*"});
    for (sqlite3_stmt* stmt = sqlite3_next_stmt(handle, nullptr); stmt; stmt = sqlite3_next_stmt(handle, stmt)) {
        if (!QString::fromUtf8(sqlite3_sql(stmt)).startsWith(stem))
            continue;
        ++found.copies;
        found.runs = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_RUN, 0);
        found.recompiled = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
    }
    return found;
}

// A statement whose result columns follow its tables stays prepared as any other does, and after a
// schema step that adds a column (on this connection, on another, inside a save) it is prepared
// again before it runs: SQLite must not compile it again under the driver's row of the old width.
TEST_P(CommandTest, AKeptStatementIsPreparedAgainAfterASchemaStepAddsAColumn)
{
    exec(QStringLiteral("INSERT INTO xt_menu (menucode, menuname) VALUES ('01', '系统')"));
    const QString all = QStringLiteral("SELECT * FROM xt_menu WHERE menucode = :c");
    const QString stem = QStringLiteral("SELECT * FROM xt_menu WHERE menucode = ");
    auto columns = [&] {
        const Recordset rs = db().Command(all).bind(QStringLiteral(":c"), QStringLiteral("01")).Recordset();
        EXPECT_EQ(rs.Fields(QStringLiteral("menuname")).toString(), QStringLiteral("系统"))
            << db().Errors().Description().toStdString();
        return rs.FieldCount();
    };
    auto expectKept = [&](int runs, const char* after) {
        const PreparedCopies kept = preparedOn(db(), stem);
        EXPECT_EQ(kept.copies, 1) << after;
        if (!isPg()) {
            EXPECT_EQ(kept.runs, runs) << after;
            EXPECT_EQ(kept.recompiled, 0) << after;
        }
    };
    const int before = columns();
    expectKept(1, "the first run");
    EXPECT_EQ(columns(), before);
    expectKept(2, "the second run");

    std::unique_ptr<Database> other = testDb().openAnother();
    ASSERT_TRUE(other);
    const struct
    {
        const char* where;
        std::function<void()> step;
        bool inSave;
    } steps[] = {
        {"this connection", [&] { exec(QStringLiteral("ALTER TABLE xt_menu ADD COLUMN memo VARCHAR(20)")); }, false},
        {"another connection",
         [&] { EXPECT_GE(other->Command(QStringLiteral("ALTER TABLE xt_menu ADD COLUMN extra INTEGER")).Execute(), 0); },
         false},
        {"inside a save", [&] { exec(QStringLiteral("ALTER TABLE xt_menu ADD COLUMN note VARCHAR(20)")); }, true},
    };
    int added = 0;
    for (const auto& s : steps) {
        std::unique_ptr<TransactionGuard> save;
        if (s.inSave)
            save = std::make_unique<TransactionGuard>(db(), Database::Level::FailsTogether);
        s.step();
        ++added;
        EXPECT_EQ(columns(), before + added) << s.where;
        expectKept(1, s.where);
        EXPECT_EQ(columns(), before + added) << s.where;
        expectKept(2, s.where);
        if (save) {
            EXPECT_TRUE(save->commit()) << db().Errors().Description().toStdString();
        }
    }
}

// How values meet the placeholders: a name used twice takes its value in both places, a name the
// text doesn't use is passed over; a placeholder left without a value, a value too many, values
// both by name and by position or a second statement in the text fail the statement instead of
// running it, on either backend.
TEST_P(CommandTest, ValuesMeetThePlaceholdersOfARead)
{
    exec(QStringLiteral("INSERT INTO xt_menu (menucode, menuname, owner) VALUES ('01', '系统', '01'), ('02', '维修', 'u')"));
    Recordset twice = db().Command(QStringLiteral("SELECT menuname FROM xt_menu WHERE menucode = :c AND owner = :c"))
                          .bind(QStringLiteral(":c"), QStringLiteral("01"))
                          .bind(QStringLiteral(":unused"), 5)
                          .Recordset();
    ASSERT_TRUE(twice.isValid()) << db().Errors().Description().toStdString();
    ASSERT_EQ(twice.RecordCount(), 1);
    EXPECT_EQ(twice.Fields(QStringLiteral("menuname")).toString(), QStringLiteral("系统"));
    EXPECT_EQ(db().Command(QStringLiteral("SELECT COUNT(*) FROM xt_menu WHERE menucode > ? AND owner = ?"))
                  .addValue(QStringLiteral("00")).addValue(QStringLiteral("u")).Scalar().toInt(),
              1);
    // Values of an earlier run of the same text don't stand in for missing ones.
    EXPECT_EQ(db().Command(QStringLiteral("SELECT menuname FROM xt_menu WHERE menucode = ?")).addValue(QStringLiteral("02")).Scalar(),
              QVariant(QStringLiteral("维修")));
    struct Case
    {
        const char* sql;
        QVariantList positional;
        bool named;
    };
    const Case cases[] = {
        {"SELECT menuname FROM xt_menu WHERE menucode = :c AND owner = :o", {}, true},
        {"SELECT menuname FROM xt_menu WHERE menucode = ?", {}, false},
        {"SELECT menuname FROM xt_menu WHERE menucode = ?", {QStringLiteral("01"), QStringLiteral("02")}, false},
        {"SELECT menuname FROM xt_menu WHERE menucode = :c AND owner = ?", {QStringLiteral("01")}, true},
        {"SELECT menuname FROM xt_menu WHERE menucode = :c; DELETE FROM xt_menu", {}, true},
    };
    for (const Case& c : cases) {
        SqlCommand command = db().Command(QString::fromUtf8(c.sql));
        if (c.named)
            command.bind(QStringLiteral(":c"), QStringLiteral("01"));
        for (const QVariant& value : c.positional)
            command.addValue(value);
        EXPECT_FALSE(command.Recordset().isValid()) << c.sql;
        EXPECT_FALSE(db().Errors().Description().isEmpty()) << c.sql;
        EXPECT_TRUE(command.Scalar().isNull()) << c.sql;
        EXPECT_EQ(command.Execute(), -1) << c.sql;
    }
    EXPECT_EQ(db().Command(QStringLiteral("SELECT COUNT(*) FROM xt_menu")).Scalar().toInt(), 2);
}

// A name may stand in several places of a write and of a read, between other names and inside
// sub-queries, and is bound once; what only looks like a placeholder (in a quoted text or a
// comment) is left alone.
TEST_P(CommandTest, ANameUsedInSeveralPlacesIsBoundOnce)
{
    exec(QStringLiteral("INSERT INTO xt_menu (menucode, menuname, owner) VALUES ('01', '系统', 'a'), ('02', '维修', 'b'), "
                        "('03', '仓库', 'a')"));
    const qint64 renamed =
        db().Command(QStringLiteral("UPDATE xt_menu SET menuname = :n, owner = :o WHERE owner = :o AND menucode <> :c "
                                    "AND menucode IN (SELECT menucode FROM xt_menu WHERE owner = :o AND menucode <> :c)"))
            .bind(QStringLiteral("o"), QStringLiteral("a"))
            .bind(QStringLiteral("c"), QStringLiteral("01"))
            .bind(QStringLiteral("n"), QStringLiteral("库房"))
            .Execute();
    ASSERT_EQ(renamed, 1) << db().Errors().Description().toStdString();

    const Recordset rows =
        db().Command(QStringLiteral("SELECT menuname, ':o ?' AS lit, 'it''s :c' AS quoted FROM xt_menu -- owner :o?\n"
                                    "WHERE (owner = :o OR menucode = :c) /* :n, ? */ AND menucode >= :c ORDER BY menucode"))
            .bind(QStringLiteral("o"), QStringLiteral("b"))
            .bind(QStringLiteral("c"), QStringLiteral("01"))
            .Recordset();
    ASSERT_TRUE(rows.isValid()) << db().Errors().Description().toStdString();
    ASSERT_EQ(rows.RecordCount(), 2);
    EXPECT_EQ(rows.value(0, 0).toString(), QStringLiteral("系统"));
    EXPECT_EQ(rows.value(1, 0).toString(), QStringLiteral("维修"));
    EXPECT_EQ(rows.value(0, 1).toString(), QStringLiteral(":o ?"));
    EXPECT_EQ(rows.value(0, 2).toString(), QStringLiteral("it's :c"));
    EXPECT_EQ(db().Command(QStringLiteral("SELECT menuname FROM xt_menu WHERE menucode = '03'")).Scalar().toString(),
              QStringLiteral("库房"));
}

// A single value reads as the driver reads it: a NULL is a null text, no row an empty value, and
// a timestamp column a date and time as on the server.
TEST_P(CommandTest, AScalarIsWhatTheDriverGives)
{
    exec(QStringLiteral("CREATE TABLE kinds (n INTEGER, r DOUBLE PRECISION, t VARCHAR(10), b %1, posted %2)")
             .arg(db().dialect().blobType(), db().dialect().timestampType()));
    exec(QStringLiteral("INSERT INTO kinds VALUES (7, 1.5, '文字', NULL, '2026-03-04 05:06:07')"));
    for (const char* column : {"n", "r", "t", "b"}) {
        const QString sql = QStringLiteral("SELECT %1 FROM kinds").arg(QString::fromLatin1(column));
        QSqlQuery q(db().connection());
        q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        ASSERT_TRUE(q.exec(sql) && q.next());
        const QVariant scalar = db().Command(sql).Scalar();
        EXPECT_EQ(scalar, q.value(0)) << column;
        EXPECT_EQ(scalar.isNull(), q.value(0).isNull()) << column;
        EXPECT_EQ(scalar.metaType(), q.value(0).metaType()) << column;
    }
    EXPECT_EQ(db().Command(QStringLiteral("SELECT posted FROM kinds")).Scalar().toDateTime(),
              QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    const QVariant none = db().Command(QStringLiteral("SELECT n FROM kinds WHERE n = 8")).Scalar();
    EXPECT_FALSE(none.isValid());
}

TEST_P(CommandTest, StoredProcedureRunsOnTheServerOnly)
{
    exec(QStringLiteral("INSERT INTO xt_menu (menucode, menuname, owner) VALUES ('01', '系统', 'u1;g'), ('02', '维修', 'u2;g')"));
    if (isPg()) {
        exec(QStringLiteral("CREATE FUNCTION p_xt_menu(p TEXT) RETURNS TABLE (menucode VARCHAR, menuname VARCHAR) AS $$ "
                            "SELECT menucode, menuname FROM xt_menu WHERE owner = p ORDER BY menucode $$ LANGUAGE sql"));
        Recordset rs = db().Command(QStringLiteral("p_xt_menu"), Database::StoredProcedure).Recordset(QStringLiteral("u2;g"));
        ASSERT_TRUE(rs.isValid()) << db().Errors().Description().toStdString();
        ASSERT_EQ(rs.RecordCount(), 1);
        EXPECT_EQ(rs.Fields(QStringLiteral("menuName")).toString(), QStringLiteral("维修"));
    } else {
        Recordset rs = db().Command(QStringLiteral("p_xt_menu"), Database::StoredProcedure).Recordset(QStringLiteral("u2;g"));
        EXPECT_FALSE(rs.isValid());
        EXPECT_EQ(db().Errors().Description(), QStringLiteral("stored procedures are not available on the file database"));
    }
    Recordset bad = db().Command(QStringLiteral("p_xt_menu(1); DROP TABLE xt_menu; --"), Database::StoredProcedure).Recordset();
    EXPECT_FALSE(bad.isValid());
    EXPECT_EQ(db().Command(QStringLiteral("SELECT COUNT(*) FROM xt_menu")).Scalar().toInt(), 2);
}

TEST_P(CommandTest, ServerFactsAndFailuresAreReported)
{
    EXPECT_EQ(db().Properties(QStringLiteral("Driver")).toString(), GetParam());
    EXPECT_EQ(db().driver(), db().dialect().name());
    const QDateTime server = db().ServerTime();
    ASSERT_TRUE(server.isValid()) << db().Errors().Description().toStdString();
    EXPECT_LT(qAbs(server.secsTo(QDateTime::currentDateTime())), 5);
    EXPECT_TRUE(db().Command(QStringLiteral("SELECT menucode FROM xt_menu")).Scalar().isNull()) << "no row";
    EXPECT_TRUE(db().Errors().Description().isEmpty());

    QSignalSpy raised(&db(), &Database::errorRaised);
    EXPECT_EQ(db().Command(QStringLiteral("SELEKT 1")).Execute(), -1);
    ASSERT_EQ(raised.count(), 1);
    EXPECT_EQ(raised.at(0).at(0).toString(), db().Errors().Description());
    EXPECT_EQ(db().Errors().sql(), QStringLiteral("SELEKT 1"));
}

// A NUL typed into a code, a filter or a look-up never reaches a statement: the server keeps no NUL
// in a text and its driver ends the value there (a search for it then finds every row), and the
// file database's LIKE ends a pattern there. The statement is refused on both backends alike,
// in words the clerk can act on, and the transaction around it goes on.
TEST_P(CommandTest, TextWithANulCharacterIsRefused)
{
    const QString typed = QStringLiteral("0") + QChar(0) + QStringLiteral("1");
    ASSERT_EQ(db().Command(QStringLiteral("INSERT INTO xt_menu (menucode, menuname) VALUES (:c, :n)"))
                  .bind(QStringLiteral("c"), QStringLiteral("01"))
                  .bind(QStringLiteral("n"), QStringLiteral("系统"))
                  .Execute(),
              1)
        << db().Errors().Description().toStdString();
    ASSERT_TRUE(db().BeginTrans());
    const struct
    {
        const char* name;
        std::function<bool()> run;  // whether the statement ran
    } rows[] = {
        {"insert",
         [&] {
             return db().Command(QStringLiteral("INSERT INTO xt_menu (menucode, menuname) VALUES (:c, :n)"))
                        .bind(QStringLiteral("c"), typed)
                        .bind(QStringLiteral("n"), QStringLiteral("系") + QChar(0) + QStringLiteral("统"))
                        .Execute()
                    >= 0;
         }},
        {"update of a NUL alone",
         [&] {
             return db().Command(QStringLiteral("UPDATE xt_menu SET owner = :o WHERE menucode = :c"))
                        .bind(QStringLiteral("o"), QString(QChar(0)))
                        .bind(QStringLiteral("c"), QStringLiteral("01"))
                        .Execute()
                    >= 0;
         }},
        {"look-up and search",
         [&] {
             return db().Command(QStringLiteral("SELECT COUNT(*) FROM xt_menu WHERE menucode = ? OR menuname LIKE ?"))
                        .addValue(QString(QChar(0)))
                        .addValue(QStringLiteral("%") + QChar(0) + QStringLiteral("%"))
                        .Recordset()
                        .isValid();
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(row.run());
        EXPECT_TRUE(db().Errors().Description().contains(QStringLiteral("空字符"))) << db().Errors().Description().toStdString();
    }
    // The transaction is still usable, and nothing of the refused statements was written.
    EXPECT_EQ(db().Command(QStringLiteral("UPDATE xt_menu SET owner = 'x' WHERE menucode = '01'")).Execute(), 1)
        << db().Errors().Description().toStdString();
    EXPECT_TRUE(db().CommitTrans()) << db().Errors().Description().toStdString();
    EXPECT_EQ(db().Command(QStringLiteral("SELECT COUNT(*) FROM xt_menu")).Scalar().toInt(), 1);
    EXPECT_EQ(db().Command(QStringLiteral("SELECT owner FROM xt_menu")).Scalar().toString(), QStringLiteral("x"));
}

// The server runs a workstation's statements without parallel workers: their start cost more than
// a count of every order saved, and the record position counts the orders on every open.
TEST_P(CommandTest, AServerSessionStartsNoParallelWorkers)
{
    if (!isPg())
        return;
    EXPECT_EQ(db().Command(QStringLiteral("SHOW max_parallel_workers_per_gather")).Scalar().toString(), QStringLiteral("0"));
}

GD_INSTANTIATE_DB_TEST(CommandTest);

} // namespace
