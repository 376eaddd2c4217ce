/*
 * Creates a demonstration account set in the test database before the test, then reads it back
 * with plain queries. SetUp has SchemaBuilder do the work, and column turns a query's first field
 * into a list of texts. Comparing whole ordered lists means that a missing, extra or misplaced row
 * fails the test.
 */
#include <gtest/gtest.h>

#include "Database.h"
#include "Recordset.h"
#include "SchemaBuilder.h"
#include "TestDatabase.h"
#include "ValueConverter.h"

// The demonstration account set plans a settlement's follow-up from its template, made by one
// of its departments, and keeps its parts in a warehouse.
class FollowUpDemoTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it is checked here
        // before the database is used.
        if (HasFatalFailure())
            return;
        AccountSetOptions o;
        o.code = QStringLiteral("001");
        o.name = QStringLiteral("演示帐套");
        o.adminName = QStringLiteral("admin");
        o.adminPassword = QStringLiteral("Admin-Pa55");
        o.demo = true;
        QString error;
        ASSERT_TRUE(SchemaBuilder::createAccountSet(db(), o, &error)) << error.toStdString();
    }

    QStringList column(const QString& sql)
    {
        QStringList values;
        Recordset rs = db().Command(sql).Recordset();
        EXPECT_TRUE(rs.isValid()) << db().Errors().Description().toStdString();
        // A failed query is already reported above and yields an empty list; the loop must not
        // step through an invalid recordset.
        for (rs.MoveFirst(); rs.isValid() && !rs.Eof(); rs.MoveNext())
            values << ValueConverter::ToText(rs.Fields(0));
        return values;
    }
};

TEST_P(FollowUpDemoTest, TheSettlementHasAFollowUpTemplateAndThePartsAWarehouse)
{
    EXPECT_EQ(column(QStringLiteral("SELECT caption || '=' || text FROM xt_billattribute"
                                    " WHERE ProgID = 500013 AND attribute = '回访模板' ORDER BY code")),
              (QStringList{QStringLiteral("间隔天数=7"), QStringLiteral("回访主题=维修质量及服务满意度回访"),
                           QStringLiteral("回访部门=客服部")}));
    // The join looks the template's department up by name: a name that no department bears would
    // give an empty list, a shared one two entries.
    EXPECT_EQ(column(QStringLiteral("SELECT B.组织类型 FROM xt_billattribute A JOIN pdmbm B ON B.部门名称 = A.text"
                                    " WHERE A.ProgID = 500013 AND A.attribute = '回访模板' AND A.caption = '回访部门'")),
              QStringList{QStringLiteral("1")});
    EXPECT_EQ(column(QStringLiteral("SELECT 部门名称 FROM pdmbm WHERE 组织类型 = 2 ORDER BY 部门ID")),
              QStringList{QStringLiteral("配件仓库")});
    EXPECT_EQ(column(QStringLiteral("SELECT 部门名称 FROM pdmbm WHERE 组织类型 = 1 ORDER BY 部门ID")),
              (QStringList{QStringLiteral("机修车间"), QStringLiteral("钣喷车间"), QStringLiteral("客服部")}));
}

GD_INSTANTIATE_DB_TEST(FollowUpDemoTest);
