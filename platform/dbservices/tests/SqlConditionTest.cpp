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

// Typed words compare without regard to letter case, whatever the comparison; a text that
// reads as a number still meets a number column.
TEST_P(SqlConditionDb, WordsIgnoreLetterCase)
{
    const QString name = QStringLiteral("物品名称");
    struct Case {
        QList<FilterCriterion> criteria;
        QSet<int> ids;
    };
    const Case cases[] = {
        {{criterion(name, FilterCriterion::Equal, QStringLiteral("oil filter"))}, {7}},
        {{criterion(name, FilterCriterion::Equal, QStringLiteral("o'brien"))}, {5}},
        {{criterion(name, FilterCriterion::Contains, QStringLiteral("A_B"))}, {3}},
        {{criterion(name, FilterCriterion::NotEqual, QStringLiteral("OIL FILTER")),
          criterion(QStringLiteral("数量"), FilterCriterion::GreaterOrEqual, 5)},
         {5, 6}},
        {{criterion(QStringLiteral("数量"), FilterCriterion::Equal, QStringLiteral("4"))}, {4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(idsWhere(c.criteria), c.ids);
}

// A date without a time of day stands for the whole day, whether the stored value has a time
// or none at all (as the file database holds dates that other writers stored).
TEST_P(SqlConditionDb, DatesCompareByDay)
{
    ASSERT_TRUE(exec(QStringLiteral("CREATE TABLE qxdj (单据ID integer PRIMARY KEY, 送修日期 ")
                     + db().dialect().timestampType() + QStringLiteral(")")));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxdj (单据ID, 送修日期) VALUES (1, '2024-06-18 23:59:59'),"
                                    " (2, '2024-06-19'), (3, '2024-06-19 10:30:00'), (4, '2024-06-20 00:00:00'),"
                                    " (5, '2024-06-19T08:00:00')")));
    const QString column = QStringLiteral("送修日期");
    const QDateTime day(QDate(2024, 6, 19), QTime(0, 0));
    struct Case {
        FilterCriterion::Operator op;
        QVariant value;
        QSet<int> ids;
    };
    const Case cases[] = {
        {FilterCriterion::Equal, day, {2, 3, 5}},
        {FilterCriterion::Equal, QDate(2024, 6, 19), {2, 3, 5}},
        {FilterCriterion::NotEqual, day, {1, 4}},
        {FilterCriterion::Greater, day, {4}},
        {FilterCriterion::GreaterOrEqual, day, {2, 3, 4, 5}},
        {FilterCriterion::Less, day, {1}},
        {FilterCriterion::LessOrEqual, day, {1, 2, 3, 5}},
        // A time given is a moment.
        {FilterCriterion::GreaterOrEqual, QDateTime(QDate(2024, 6, 19), QTime(10, 0)), {3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.op));
        const SqlCondition condition = SqlCondition::build({criterion(column, c.op, c.value)}, db().dialect());
        ASSERT_TRUE(condition.isValid());
        SqlCommand command = db().Command(QStringLiteral("SELECT 单据ID FROM qxdj WHERE ") + condition.text);
        condition.bindTo(command);
        Recordset rs = command.Recordset();
        ASSERT_TRUE(rs.isValid()) << db().Errors().Description().toStdString();
        QSet<int> ids;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            ids.insert(rs.Fields(0).toInt());
        EXPECT_EQ(ids, c.ids);
    }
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

// A "contains" text that no LIKE could search for as typed is refused in words, before any
// statement: a NUL, and a pattern past the 50 000 bytes the file database's LIKE takes (which it
// would answer with its own "pattern too complex"). Up to that length both backends search.
TEST_P(SqlConditionDb, ATextNoLikeCanSearchForIsRefusedInWords)
{
    const struct
    {
        const char* name;
        QString text;
        const char* refusal;  // nullptr: searched, finding nothing
    } rows[] = {
        {"longest pattern", QString(16666, u'火'), nullptr},
        {"one character more", QString(16667, u'火'), "查找的文字太长，无法查找"},
        {"escaped past the limit", QString(25000, u'%'), "查找的文字太长，无法查找"},
        {"80 000 letters", QString(80000, u'x'), "查找的文字太长，无法查找"},
        {"NUL", QStringLiteral("Oil") + QChar(0), "查找的文字中含有空字符，无法查找"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QList<FilterCriterion> criteria{criterion(QStringLiteral("物品名称"), FilterCriterion::Contains, row.text)};
        if (!row.refusal) {
            EXPECT_TRUE(idsWhere(criteria).isEmpty());
            continue;
        }
        const SqlCondition condition = SqlCondition::build(criteria, db().dialect());
        EXPECT_EQ(condition.error, QString::fromUtf8(row.refusal));
        EXPECT_TRUE(condition.text.isEmpty());
    }
}

GD_INSTANTIATE_DB_TEST(SqlConditionDb);

}  // namespace
