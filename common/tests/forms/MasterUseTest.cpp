#include "MasterUse.h"

#include "AccountSetFixture.h"
#include "Recordset.h"
#include "TransactionGuard.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <utility>

namespace {

using Master = MasterUse::Master;

// One row of each master, none of them used yet: the contact type 90, the partner 91 (filed under
// no type), its vehicle 92, the category 93, the product 94 (in no category) and the member level
// 95. The programs that name stock and tool documents are the standard rows'.
class MasterUseTest : public AccountSetFixture
{
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* sql : {
                 "INSERT INTO pdmlxlx (联系类型ID, 联系类型, 编码) VALUES (90, '测试类型', '90')",
                 "INSERT INTO pdmwldw (往来ID, 联系类型ID, 公司编号, 公司名称) VALUES (91, 0, 'C91', '测试单位')",
                 "INSERT INTO pdmcar (ID, 往来ID, 车牌号) VALUES (92, 91, '浙A00092')",
                 "INSERT INTO pdmcplb (类别ID, 类别编码, 类别名称) VALUES (93, '93', '测试类别')",
                 "INSERT INTO pdmcpml (产品ID, 产品类别ID, 物品编码, 物品名称) VALUES (94, 0, 'T94', '测试物品')",
                 "INSERT INTO PDMHyjb (会员级别ID, 级别编号, 级别名称) VALUES (95, '95', '测试级别')",
             })
            ASSERT_TRUE(exec(QString::fromUtf8(sql))) << sql;
    }

    MasterUse::Use found(Master master, qint64 id, bool locked)
    {
        MasterUse::Use use;
        QString error;
        EXPECT_TRUE(locked ? MasterUse::lockAndFind(db(), master, id, &use, &error)
                           : MasterUse::find(db(), master, id, &use, &error))
            << error.toStdString();
        return use;
    }
};

// Each table that points at a master row makes it used, and says what it is: a document of a
// table that several programs share by its program's name.
TEST_P(MasterUseTest, EachRowThatPointsAtAMasterRowNamesWhatUsesIt)
{
    const struct {
        Master master;
        qint64 id;
        QStringList rows;
        const char* what;
    } cases[] = {
        {Master::Partner, 91, {"INSERT INTO qxdj (单据ID, 客户ID) VALUES (1, 91)"}, "维修委托单"},
        {Master::Partner, 91, {"INSERT INTO qxbj (单据ID, 客户ID) VALUES (1, 91)"}, "预约报价单"},
        {Master::Partner, 91, {"INSERT INTO qxjs (单据ID, 客户ID) VALUES (1, 91)"}, "维修结算单"},
        {Master::Partner, 91, {"INSERT INTO qxsp (单据ID, 供应商ID) VALUES (1, 91)"}, "索赔单"},
        {Master::Partner, 91, {"INSERT INTO jxcdj (单据ID, progID, 往来ID) VALUES (1, 500016, 91)"}, "配件领用退料单"},
        {Master::Partner, 91, {"INSERT INTO qxjs (单据ID, 客户ID, 车牌ID) VALUES (1, 0, 92)"}, "维修结算单"},
        {Master::Partner, 91, {"INSERT INTO pdmhy (会员ID, 往来ID) VALUES (1, 91)"}, "会员卡"},
        {Master::Vehicle, 92, {"INSERT INTO qxbj (单据ID, 车牌ID) VALUES (1, 92)"}, "预约报价单"},
        {Master::Vehicle, 92, {"INSERT INTO pdmcar_by (id, 车牌ID) VALUES (1, 92)"}, "车辆保养记录"},
        {Master::Product, 94, {"INSERT INTO qxdjmx (单据明细ID, 产品ID) VALUES (1, 94)"}, "维修委托单"},
        {Master::Product, 94, {"INSERT INTO qxbjmx (单据明细ID, 产品ID) VALUES (1, 94)"}, "预约报价单"},
        {Master::Product, 94, {"INSERT INTO qxjsmx (单据明细ID, 产品ID) VALUES (1, 94)"}, "维修结算单"},
        {Master::Product, 94, {"INSERT INTO qxspmx (单据明细ID, 产品ID) VALUES (1, 94)"}, "索赔单"},
        {Master::Product, 94,
         {"INSERT INTO jxcdj (单据ID, progID) VALUES (1, 500012)",
          "INSERT INTO jxcdjmx (单据明细ID, 单据ID, 产品ID) VALUES (1, 1, 94)"},
         "配件领用单"},
        {Master::Product, 94, {"INSERT INTO qxdjmxpg (派工ID, 产品ID) VALUES (1, 94)"}, "维修派工单"},
        {Master::Product, 94,
         {"INSERT INTO eqdj (单据ID, progID) VALUES (1, 320021)",
          "INSERT INTO eqdjmx (单据明细ID, 单据ID, 产品ID) VALUES (1, 1, 94)"},
         "工具归还单"},
        {Master::Product, 94, {"INSERT INTO jxcgoodslist (autoid, 产品ID) VALUES (1, 94)"}, "库存流水帐"},
        {Master::Product, 94, {"INSERT INTO jxcgoodszztz (autoid, 产品ID) VALUES (1, 94)"}, "物料总帐"},
        {Master::Product, 94, {"INSERT INTO EQGoodsMx (AutoID, 产品ID) VALUES (1, 94)"}, "工具出入流水帐"},
        {Master::Product, 94, {"INSERT INTO EQGoodsZzTz (AutoID, 产品ID) VALUES (1, 94)"}, "员工工具存量"},
        {Master::Product, 94, {"INSERT INTO pdmcar_by (id, 保养项目ID) VALUES (1, 94)"}, "车辆保养记录"},
        {Master::ProductCategory, 93, {"INSERT INTO pdmcpml (产品ID, 产品类别ID, 物品编码) VALUES (1, 93, 'T1')"}, "物品"},
        {Master::MemberLevel, 95, {"INSERT INTO pdmhy (会员ID, 会员级别ID) VALUES (1, 95)"}, "会员卡"},
        {Master::ContactType, 90, {"INSERT INTO pdmwldw (往来ID, 联系类型ID, 公司编号) VALUES (1, 90, 'C1')"}, "往来单位"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows.join(QLatin1String("; ")).toStdString());
        EXPECT_FALSE(found(c.master, c.id, false).found()) << "nothing uses the row yet";
        TransactionGuard transaction(db());
        for (const QString& sql : c.rows)
            ASSERT_TRUE(exec(sql));
        EXPECT_EQ(found(c.master, c.id, false).what, QString::fromUtf8(c.what));
        EXPECT_EQ(found(c.master, c.id, true).what, QString::fromUtf8(c.what));
        transaction.rollback();
    }
    EXPECT_FALSE(found(Master::Product, 4711, true).found()) << "a row deleted meanwhile is used by nothing";
    EXPECT_EQ(MasterUse::refusal(Master::Product, {QStringLiteral("维修委托单")}),
              QStringLiteral("该物品已经被维修委托单使用，不能删除!"));
}

// Every question a delete asks, of every master, is an index search on both backends: none reads a
// table or a whole index through (SQLite's SCAN; the server's Seq Scan, or a scan that tests its
// rows with a Filter instead of searching with an Index Cond, with a sequential scan made the
// planner's last resort so that an empty table shows what a full one would do). At ten years of work a
// question without its index read 300 000 dispatch rows, twice per delete, the second time under
// the locks that hold every other workstation's saves.
TEST_P(MasterUseTest, EveryQuestionOfADeleteIsAnIndexSearch)
{
    QStringList statements;
    db().setStatementTrace([&statements](const QString& text, const QVariantList& values) {
        QString sql = text;
        for (const QVariant& value : values)
            sql.replace(sql.indexOf(QLatin1Char('?')), 1, QString::number(value.toLongLong()));
        statements << sql;
    });
    const std::pair<Master, qint64> rows[] = {{Master::Partner, 91},         {Master::Vehicle, 92},
                                              {Master::Product, 94},         {Master::ProductCategory, 93},
                                              {Master::MemberLevel, 95},     {Master::ContactType, 90}};
    for (const auto& [master, id] : rows)
        EXPECT_FALSE(found(master, id, false).found());
    db().setStatementTrace({});
    EXPECT_EQ(statements.size(), 28) << "one question per table and column that names a master row";
    if (isPg()) {
        ASSERT_GE(db().Command(QStringLiteral("SET enable_seqscan = off")).Execute(), 0);
    }
    static const QRegularExpression fullRead(QStringLiteral("(^|\\n)\\s*SCAN |Seq Scan|Filter:"));
    for (const QString& sql : std::as_const(statements)) {
        Recordset plan = db().Command((isPg() ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + sql).Recordset();
        ASSERT_TRUE(plan.isValid()) << db().Errors().Description().toStdString();
        QStringList steps;
        for (plan.MoveFirst(); !plan.Eof(); plan.MoveNext())
            steps << plan.Fields(plan.FieldCount() - 1).toString();
        const QString shown = steps.join(QLatin1Char('\n'));
        EXPECT_FALSE(fullRead.match(shown).hasMatch()) << sql.toStdString() << "\n" << shown.toStdString();
    }
}

// The server keeps the questions prepared and, after a few runs, plans them for every value alike.
// A maintenance record names one of a few maintenance items: planned so, "any record of this item"
// reads the records until one turns up, which for a part no record names is every one of them (20
// ms at ten years of work, twice per delete). The question a delete asks of them stays an index
// search in that plan too.
TEST_P(MasterUseTest, AQuestionOfAColumnOfFewValuesIsAnIndexSearchForEveryValue)
{
    if (!isPg())
        GTEST_SKIP() << "the server's plan of a prepared statement for every value";
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmcar_by (id, 车牌ID, 保养项目ID) SELECT n, 92, 1 + n % 4"
                                    " FROM generate_series(1, 20000) AS n")));
    ASSERT_TRUE(exec(QStringLiteral("VACUUM ANALYZE pdmcar_by")));
    QString question;
    db().setStatementTrace([&question](const QString& text, const QVariantList&) {
        if (text.contains(QLatin1String("pdmcar_by")))
            question = text;
    });
    EXPECT_FALSE(found(Master::Product, 94, false).found());
    db().setStatementTrace({});
    ASSERT_FALSE(question.isEmpty());
    question.replace(QLatin1Char('?'), QLatin1String("$1"));
    ASSERT_GE(db().Command(QStringLiteral("SET plan_cache_mode = force_generic_plan")).Execute(), 0);
    ASSERT_GE(db().Command(QStringLiteral("PREPARE gd_question AS ") + question).Execute(), 0) << db().Errors().Description().toStdString();
    Recordset plan = db().Command(QStringLiteral("EXPLAIN EXECUTE gd_question(94)")).Recordset();
    QStringList steps;
    for (plan.MoveFirst(); !plan.Eof(); plan.MoveNext())
        steps << plan.Fields(0).toString();
    EXPECT_FALSE(steps.join(QLatin1Char('\n')).contains(QLatin1String("Seq Scan"))) << steps.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(found(Master::Product, 1, false).found()) << "a maintenance item in use is found";
}

GD_INSTANTIATE_DB_TEST(MasterUseTest);

} // namespace
