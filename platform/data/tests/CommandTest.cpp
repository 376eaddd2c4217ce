#include <QSignalSpy>

#include "Database.h"
#include "TestDatabase.h"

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

// One statement text run again and again sees its new values, the rows as they are now (also
// inside a transaction and after it is rolled back) and the table's columns after a change.
TEST_P(CommandTest, ARepeatedStatementSeesItsNewValuesAndTheCurrentData)
{
    exec(QStringLiteral("INSERT INTO xt_menu (menucode, menuname) VALUES ('01', '系统'), ('02', '维修')"));
    const QString read = QStringLiteral("SELECT menuname FROM xt_menu WHERE menucode = :c");
    auto name = [&](const char* code) { return db().Command(read).bind(QStringLiteral(":c"), QString::fromUtf8(code)).Scalar(); };
    auto rename = [&](const char* code, const QString& to) {
        return db().Command(QStringLiteral("UPDATE xt_menu SET menuname = :n WHERE menucode = :c"))
            .bind(QStringLiteral(":n"), to)
            .bind(QStringLiteral(":c"), QString::fromUtf8(code))
            .Execute();
    };
    EXPECT_EQ(name("01").toString(), QStringLiteral("系统"));
    EXPECT_EQ(name("02").toString(), QStringLiteral("维修"));
    EXPECT_TRUE(name("03").isNull());

    EXPECT_EQ(rename("01", QStringLiteral("设置")), 1);
    EXPECT_EQ(name("01").toString(), QStringLiteral("设置"));
    ASSERT_TRUE(db().BeginTrans());
    EXPECT_EQ(rename("01", QStringLiteral("临时")), 1);
    EXPECT_EQ(name("01").toString(), QStringLiteral("临时"));
    ASSERT_TRUE(db().RollbackTrans());
    EXPECT_EQ(name("01").toString(), QStringLiteral("设置"));

    const QString all = QStringLiteral("SELECT * FROM xt_menu WHERE menucode = :c");
    const int before = db().Command(all).bind(QStringLiteral(":c"), QStringLiteral("01")).Recordset().FieldCount();
    exec(QStringLiteral("ALTER TABLE xt_menu ADD COLUMN memo VARCHAR(20)"));
    EXPECT_EQ(db().Command(all).bind(QStringLiteral(":c"), QStringLiteral("01")).Recordset().FieldCount(), before + 1);

    // A failing statement fails each time and leaves the next one working.
    const QString broken = QStringLiteral("SELECT nope FROM xt_menu WHERE menucode = :c");
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(db().Command(broken).bind(QStringLiteral(":c"), QStringLiteral("01")).Scalar().isNull());
    EXPECT_FALSE(db().Errors().Description().isEmpty());
    EXPECT_EQ(name("02").toString(), QStringLiteral("维修"));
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

GD_INSTANTIATE_DB_TEST(CommandTest);

} // namespace
