#include <gtest/gtest.h>

#include "AccountSetFixture.h"
#include "NewAccountTool.h"
#include "OlderAccountSet.h"
#include "SchemaBuilder.h"

// The upgrade over a set made before step 084, which drops and re-creates the stock documents'
// view vtjxcdj, where the shop keeps views of its own over that view.
class ShopViewsTest : public AccountSetFixture
{
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        if (HasFatalFailure())
            return;
        QString error;
        ASSERT_TRUE(undoRequisitionEmployeeStep(db(), &error, olderColumns())) << error.toStdString();
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO jxcdj (单据ID, progID, 单据编号, 仓库ID, 部门ID, 本方经手人, 币种ID, 会计期间)"
                                        " VALUES (71, 500012, 'LL0071', 3, 1, '张师傅', 1, 202503)")));
    }
    virtual QString olderColumns() const { return QString(); }

    QString text(const QString& sql) { return db().Command(sql).Scalar().toString(); }
    bool stepRecorded() { return text(QStringLiteral("SELECT COUNT(*) FROM xt_upgrade WHERE version = '084'")) == QLatin1String("1"); }

    // Runs the account-set tool's upgrade on the configuration naming this set; its exit code.
    int upgradeWithTool()
    {
        return runTool({QStringLiteral("--config"), programFolder().configFile(), QStringLiteral("--upgrade")}, QByteArray(),
                       &output, toolEnvironment(testDb().settings()));
    }

    QString output;
};

// The shop's views over the view (one over the other, one in a schema of its own on the server)
// stand after the step as before, with their comments and grants, and read the step's view.
TEST_P(ShopViewsTest, TheShopsViewsOverAViewTheStepMakesAgainSurviveIt)
{
    ASSERT_TRUE(exec(QStringLiteral("CREATE VIEW 本店领料单 AS SELECT 单据ID, 单据编号, 仓库名称 FROM vtjxcdj")));
    ASSERT_TRUE(exec(QStringLiteral("CREATE VIEW 本店领料张数 AS SELECT COUNT(*) AS 张数 FROM 本店领料单")));
    if (isPg()) {
        ASSERT_TRUE(exec(QStringLiteral("CREATE SCHEMA 报表")));
        ASSERT_TRUE(exec(QStringLiteral("CREATE VIEW 报表.\"Kept Numbers\" WITH (security_barrier = true) AS"
                                        " SELECT 单据编号 FROM 本店领料单 WHERE 单据ID > 0")));
        ASSERT_TRUE(exec(QStringLiteral("COMMENT ON VIEW 本店领料单 IS '店里的''领料''报表'")));
        ASSERT_TRUE(exec(QStringLiteral("COMMENT ON COLUMN 本店领料单.单据编号 IS '单号'")));
        ASSERT_TRUE(exec(QStringLiteral("GRANT SELECT ON 本店领料张数 TO PUBLIC")));
    }

    SchemaBuilder builder(db());
    ASSERT_TRUE(builder.upgrade()) << builder.lastError().toStdString() << builder.lastDetail().toStdString();
    EXPECT_TRUE(stepRecorded());
    EXPECT_EQ(text(QStringLiteral("SELECT 单据编号 FROM 本店领料单 WHERE 单据ID = 71")), QStringLiteral("LL0071"));
    EXPECT_EQ(text(QStringLiteral("SELECT 张数 FROM 本店领料张数")), QStringLiteral("1"));
    EXPECT_EQ(text(QStringLiteral("SELECT 业务员ID FROM vtjxcdj WHERE 单据ID = 71")), QStringLiteral("0"));
    if (isPg()) {
        EXPECT_EQ(text(QStringLiteral("SELECT 单据编号 FROM 报表.\"Kept Numbers\"")), QStringLiteral("LL0071"));
        EXPECT_EQ(text(QStringLiteral("SELECT array_to_string(reloptions, ',') FROM pg_class WHERE oid = '报表.\"Kept Numbers\"'::regclass")),
                  QStringLiteral("security_barrier=true"));
        EXPECT_EQ(text(QStringLiteral("SELECT obj_description('本店领料单'::regclass, 'pg_class')")), QStringLiteral("店里的'领料'报表"));
        EXPECT_EQ(text(QStringLiteral("SELECT col_description('本店领料单'::regclass, 2)")), QStringLiteral("单号"));
        EXPECT_EQ(text(QStringLiteral("SELECT has_table_privilege('public', '本店领料张数', 'SELECT')")), QStringLiteral("true"));
    }
}

GD_INSTANTIATE_DB_TEST(ShopViewsTest);

// The older view of the system had a column its step no longer gives.
class ShopViewsOverAGoneColumnTest : public ShopViewsTest
{
protected:
    QString olderColumns() const override { return QStringLiteral("A.备注 AS 旧备注"); }
};

// What the shop keeps over the view that cannot come back after the step stops the upgrade: the
// set stays as it was, and the console names the object and what to do in words of our own.
TEST_P(ShopViewsOverAGoneColumnTest, AShopsObjectThatCannotComeBackStopsTheUpgradeNamingIt)
{
    if (!isPg())
        GTEST_SKIP() << "the file database reads a view's text again at each use and binds nothing at the step";
    struct Case
    {
        const char* name;
        QStringList make;
        QString named;  // the object as the console names it
        QString drop;
    };
    const Case cases[] = {
        {"a view reading the gone column", {QStringLiteral("CREATE VIEW 旧单备注 AS SELECT 单据ID, 旧备注 FROM vtjxcdj")},
         QStringLiteral("视图[旧单备注]"), QStringLiteral("DROP VIEW 旧单备注")},
        {"a function of the view's rows",
         {QStringLiteral("CREATE FUNCTION 领料单() RETURNS SETOF vtjxcdj LANGUAGE sql AS 'SELECT * FROM vtjxcdj'")},
         QStringLiteral("函数[public.\"领料单\"()]"), QStringLiteral("DROP FUNCTION 领料单()")},
        {"a materialized view", {QStringLiteral("CREATE MATERIALIZED VIEW 领料快照 AS SELECT 单据ID FROM vtjxcdj")},
         QStringLiteral("物化视图[领料快照]"), QStringLiteral("DROP MATERIALIZED VIEW 领料快照")},
        {"a rule on a view of the shop's",
         {QStringLiteral("CREATE VIEW 领料单号 AS SELECT 单据编号 FROM vtjxcdj"),
          QStringLiteral("CREATE RULE 不许写 AS ON INSERT TO 领料单号 DO INSTEAD NOTHING")},
         QStringLiteral("带有规则的视图[领料单号]"), QStringLiteral("DROP VIEW 领料单号")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& sql : c.make)
            ASSERT_TRUE(exec(sql));
        EXPECT_EQ(upgradeWithTool(), 1) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("帐套中自建的") + c.named)) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("依赖系统的视图[vtjxcdj]"))) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("请先删除或修改") + c.named)) << output.toStdString();
        expectOwnWords(output);
        EXPECT_FALSE(stepRecorded());
        EXPECT_EQ(text(QStringLiteral("SELECT 旧备注 FROM vtjxcdj WHERE 单据ID = 71")), QString()) << "the view stays as it was";
        EXPECT_TRUE(db().Errors().isEmpty()) << db().Errors().detail().toStdString();
        ASSERT_TRUE(exec(c.drop));
    }
    // With the object out of the way, the upgrade goes through.
    EXPECT_EQ(upgradeWithTool(), 0) << output.toStdString();
    EXPECT_TRUE(stepRecorded());
}

GD_INSTANTIATE_DB_TEST(ShopViewsOverAGoneColumnTest);
