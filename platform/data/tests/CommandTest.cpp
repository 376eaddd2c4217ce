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
