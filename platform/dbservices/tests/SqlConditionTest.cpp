#include "SqlCondition.h"

#include "Database.h"
#include "Dialect.h"
#include "SqlCommand.h"
#include "TestDatabase.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// Conditions built from typed values run on both backends: the values are bound, never part of
// the text, and LIKE wildcards typed by the user match only themselves.
class SqlConditionDb : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(exec(QStringLiteral("CREATE TABLE pdmcpml (产品ID integer PRIMARY KEY, 物品名称 varchar(40), 数量 ")
                         + db().dialect().numericType() + QStringLiteral(")")));
        ASSERT_TRUE(exec(QStringLiteral(
            "INSERT INTO pdmcpml (产品ID, 物品名称, 数量) VALUES (1, '50%折扣件', 1), (2, '500件', 2), "
            "(3, 'a_b', 3), (4, 'axb', 4), (5, 'O''Brien', 5), (6, 'x\\y', 6), (7, 'Oil Filter', 7)")));
    }

    QSet<int> idsWhere(const QList<FilterCriterion>& criteria)
    {
        const SqlCondition condition = SqlCondition::build(criteria, db().dialect());
        EXPECT_TRUE(condition.isValid()) << condition.error.toStdString();
        QString sql = QStringLiteral("SELECT 产品ID FROM pdmcpml");
        if (!condition.isEmpty())
            sql += QStringLiteral(" WHERE ") + condition.text;
        SqlCommand command = db().Command(sql);
        condition.bindTo(command);
        Recordset rs = command.Recordset();
        EXPECT_TRUE(rs.isValid()) << db().Errors().Description().toStdString();
        QSet<int> ids;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            ids.insert(rs.Fields(0).toInt());
        return ids;
    }

    static FilterCriterion criterion(const QString& field, FilterCriterion::Operator op, const QVariant& value)
    {
        FilterCriterion c;
        c.field = field;
        c.op = op;
        c.value = value;
        return c;
    }
};

TEST_P(SqlConditionDb, TypedValuesMatchOnlyThemselves)
{
    const QString name = QStringLiteral("物品名称");
    struct Case {
        QList<FilterCriterion> criteria;
        QSet<int> ids;
    };
    const Case cases[] = {
        {{criterion(name, FilterCriterion::Contains, QStringLiteral("50%"))}, {1}},
        {{criterion(name, FilterCriterion::Contains, QStringLiteral("a_b"))}, {3}},
        {{criterion(name, FilterCriterion::Contains, QStringLiteral("x\\y"))}, {6}},
        {{criterion(name, FilterCriterion::Contains, QStringLiteral("oil"))}, {7}},  // without regard to case
        {{criterion(QStringLiteral("数量"), FilterCriterion::Contains, QStringLiteral("6"))}, {6}},  // a number's text
        {{criterion(name, FilterCriterion::Equal, QStringLiteral("O'Brien"))}, {5}},
        {{criterion(name, FilterCriterion::Equal, QStringLiteral("' OR '1'='1"))}, {}},
        {{criterion(QStringLiteral("数量"), FilterCriterion::GreaterOrEqual, 5.0),
          criterion(name, FilterCriterion::NotEqual, QStringLiteral("x\\y"))},
         {5, 7}},
        {{criterion(name, FilterCriterion::Equal, QString()), criterion(QStringLiteral("数量"), FilterCriterion::Less, 2)},
         {1}},  // a criterion without a value is left out
        {{}, {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(idsWhere(c.criteria), c.ids);
}

TEST_P(SqlConditionDb, AnythingButAColumnNameIsRefused)
{
    const SqlCondition condition = SqlCondition::build(
        {criterion(QStringLiteral("物品名称"), FilterCriterion::Equal, QStringLiteral("a")),
         criterion(QStringLiteral("1=1 OR 物品名称"), FilterCriterion::Equal, QStringLiteral("b"))},
        db().dialect());
    EXPECT_FALSE(condition.isValid());
    EXPECT_TRUE(condition.text.isEmpty());
    EXPECT_TRUE(condition.values.isEmpty());
}

GD_INSTANTIATE_DB_TEST(SqlConditionDb);

}  // namespace
