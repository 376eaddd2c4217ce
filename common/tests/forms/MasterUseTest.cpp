#include "MasterUse.h"

#include "AccountSetFixture.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "TransactionGuard.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <utility>
#include <vector>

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

// Every question a delete asks, of every master, is one index search on both backends whatever the
// planner's statistics say. Here they are gathered over columns that hold one value in every row
// (the requisitions' partner, the orders' customer and vehicle, the vehicles' owner, the partners'
// contact type, the products' category) or a few among many (the member levels, the maintenance
// items, the stock journal's parts), which make an index look useless for any value: at ten years
// of work the partner's question read 192 820 requisitions, twice per delete, the second time under
// the locks that hold up every other workstation's saves. None of them reads a table or a whole
// index through (SQLite's SCAN; the server's Seq Scan, or a scan without an Index Cond), neither as
// planned for the id asked nor, on the server, as planned for every value alike (a kept statement's
// plan after a few runs), under what the program sets around its questions; and the server's
// session plans as before once they are asked.
TEST_P(MasterUseTest, EveryQuestionOfADeleteIsAnIndexSearchWhateverTheStatisticsSay)
{
    for (const char* sql : {
             "INSERT INTO jxcdj (单据ID, progID, 往来ID) SELECT n, 500012, 0 FROM rows3000",
             "INSERT INTO qxdj (单据ID, 客户ID, 车牌ID) SELECT n, 0, 0 FROM rows3000",
             "INSERT INTO pdmcar (ID, 往来ID, 车牌号) SELECT 1000 + n, 0, 'T' || n FROM rows3000",
             "INSERT INTO pdmwldw (往来ID, 联系类型ID, 公司编号) SELECT 1000 + n, 0, 'S' || n FROM rows3000",
             "INSERT INTO pdmhy (会员ID, 往来ID, 会员级别ID) SELECT n, 0, 1 + n % 3 FROM rows3000",
             "INSERT INTO pdmcpml (产品ID, 产品类别ID, 物品编码) SELECT 1000 + n, 0, 'P' || n FROM rows3000",
             "INSERT INTO pdmcar_by (id, 车牌ID, 保养项目ID) SELECT n, 0, 1 + n % 4 FROM rows3000",
             "INSERT INTO jxcgoodslist (autoid, 产品ID) SELECT n, 1 + n % 4 FROM rows3000",
         })
        ASSERT_TRUE(exec(QStringLiteral("WITH RECURSIVE rows3000 (n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM rows3000 WHERE n < 3000) ")
                         + QString::fromUtf8(sql)))
            << sql;
    ASSERT_TRUE(exec(QStringLiteral("ANALYZE")));

    // The statements as the program runs them: its questions with the id bound, and on the server
    // the settings around them (no FROM), run again as they were.
    std::vector<std::pair<QString, QVariantList>> statements;
    db().setStatementTrace([&statements](const QString& text, const QVariantList& values) { statements.emplace_back(text, values); });
    const std::pair<Master, qint64> rows[] = {{Master::Partner, 91},         {Master::Vehicle, 92},
                                              {Master::Product, 94},         {Master::ProductCategory, 93},
                                              {Master::MemberLevel, 95},     {Master::ContactType, 90}};
    for (const auto& [master, id] : rows)
        EXPECT_FALSE(found(master, id, false).found());
    db().setStatementTrace({});
    if (isPg()) {
        EXPECT_EQ(db().Command(QStringLiteral("SHOW enable_seqscan")).Scalar().toString(), QStringLiteral("on"));
        EXPECT_EQ(db().Command(QStringLiteral("SHOW plan_cache_mode")).Scalar().toString(), QStringLiteral("auto"));
    }

    const auto plan = [this](const QString& explain) {
        Recordset rs = db().Command(explain).Recordset();
        EXPECT_TRUE(rs.isValid()) << explain.toStdString() << "\n" << db().Errors().Description().toStdString();
        QStringList steps;
        for (rs.MoveFirst(); rs.isValid() && !rs.Eof(); rs.MoveNext())
            steps << rs.Fields(rs.FieldCount() - 1).toString();
        return steps.join(QLatin1Char('\n'));
    };
    static const QRegularExpression fullRead(QStringLiteral("(^|\\n)\\s*SCAN |Seq Scan|Filter:"));
    static const QRegularExpression indexScan(QStringLiteral("Index (Only )?Scan"));
    static const QRegularExpression indexCondition(QStringLiteral("Index Cond:"));
    int questions = 0;
    for (const auto& [text, values] : statements) {
        if (!text.contains(QLatin1String(" FROM "))) {
            SqlCommand setting = db().Command(text);
            for (const QVariant& value : values)
                setting.addValue(value);
            setting.Scalar();
            ASSERT_TRUE(db().Errors().isEmpty()) << text.toStdString() << "\n" << db().Errors().Description().toStdString();
            continue;
        }
        ++questions;
        QString literal = text;
        QString numbered = text;
        QStringList arguments;
        for (int i = 0; i < values.size(); ++i) {
            literal.replace(literal.indexOf(QLatin1Char('?')), 1, QString::number(values[i].toLongLong()));
            numbered.replace(numbered.indexOf(QLatin1Char('?')), 1, QStringLiteral("$%1").arg(i + 1));
            arguments << QString::number(values[i].toLongLong());
        }
        QStringList shown;
        if (isPg()) {
            ASSERT_TRUE(exec(QStringLiteral("PREPARE gd_question AS ") + numbered)) << numbered.toStdString();
            for (const char* mode : {"force_custom_plan", "force_generic_plan"}) {
                ASSERT_TRUE(exec(QStringLiteral("SET plan_cache_mode = ") + QLatin1String(mode)));
                shown << plan(QStringLiteral("EXPLAIN EXECUTE gd_question(%1)").arg(arguments.join(QLatin1Char(','))));
            }
            ASSERT_TRUE(exec(QStringLiteral("DEALLOCATE gd_question")));
        } else {
            shown << plan(QStringLiteral("EXPLAIN QUERY PLAN ") + literal);
        }
        for (const QString& steps : std::as_const(shown)) {
            EXPECT_FALSE(fullRead.match(steps).hasMatch()) << literal.toStdString() << "\n" << steps.toStdString();
            if (isPg()) {
                EXPECT_EQ(steps.count(indexScan), steps.count(indexCondition)) << literal.toStdString() << "\n" << steps.toStdString();
            }
        }
    }
    EXPECT_EQ(questions, 28) << "one question per table and column that names a master row";
}

GD_INSTANTIATE_DB_TEST(MasterUseTest);

} // namespace
