#include "TenYearAccountSet.h"

#include "Database.h"
#include "Dialect.h"
#include "SqlCommand.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr double TinyScale = 0.0005;

const TestDatabase::Contents* tinyContents()
{
    // A test makes its own SQLite set, never opens one kept by a benchmark run.
    static const TestDatabase::Contents contents = TenYearAccountSet::contents(TinyScale);
    return &contents;
}

class TenYearAccountSetTest : public DbTest
{
protected:
    const TestDatabase::Contents* contents() const override { return tinyContents(); }

    qint64 count(const QString& sql) { return db().Command(sql).Scalar().toLongLong(); }
};

TEST_P(TenYearAccountSetTest, RowsMatchTheScale)
{
    const TenYearAccountSet::Counts c = TenYearAccountSet::counts(TinyScale);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pdmwldw")), c.customers);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pdmcar")), c.vehicles);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pdmhy")), c.members);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pdmcplb")), c.categories);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pdmcpml")), c.products);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdj")), c.orders);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdjmx")), c.lines);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdjmxpg")), c.dispatchRows);
    // The full size is the ten years of a busy shop.
    const TenYearAccountSet::Counts full = TenYearAccountSet::counts(1.0);
    EXPECT_EQ(full.orders, 200000);
    EXPECT_EQ(full.lines, 1200000);
    EXPECT_EQ(full.dispatchRows, 300000);
    EXPECT_EQ(full.customers, 50000);
    EXPECT_EQ(full.vehicles, 60000);
    EXPECT_EQ(full.products, 100000);
    EXPECT_EQ(full.categories, 2000);
}

// Every reference leads to a row, every key and number is used once.
TEST_P(TenYearAccountSetTest, ReferencesAndKeysHold)
{
    const QStringList orphans{
        QStringLiteral("SELECT COUNT(*) FROM qxdjmx m LEFT JOIN qxdj d ON d.单据ID = m.单据ID WHERE d.单据ID IS NULL"),
        QStringLiteral("SELECT COUNT(*) FROM qxdjmx m LEFT JOIN pdmcpml p ON p.产品ID = m.产品ID WHERE p.产品ID IS NULL"),
        QStringLiteral("SELECT COUNT(*) FROM qxdjmxpg g LEFT JOIN qxdjmx m ON m.单据明细ID = g.汽修明细ID"
                       " WHERE m.单据明细ID IS NULL OR m.单据ID <> g.汽修ID OR m.产品ID <> g.产品ID OR m.类型 <> 0"),
        QStringLiteral("SELECT COUNT(*) FROM pdmcar c LEFT JOIN pdmwldw w ON w.往来ID = c.往来ID WHERE w.往来ID IS NULL"),
        QStringLiteral("SELECT COUNT(*) FROM pdmhy h LEFT JOIN pdmwldw w ON w.往来ID = h.往来ID WHERE w.往来ID IS NULL"),
        QStringLiteral("SELECT COUNT(*) FROM qxdj d LEFT JOIN pdmcar c ON c.ID = d.车牌ID"
                       " WHERE c.ID IS NULL OR c.往来ID <> d.客户ID"),
        QStringLiteral("SELECT COUNT(*) FROM pdmcpml p LEFT JOIN pdmcplb l ON l.类别ID = p.产品类别ID"
                       " WHERE l.类别ID IS NULL OR l.是否明细 <> 1"),
        QStringLiteral("SELECT COUNT(*) FROM pdmwldw w LEFT JOIN pdmlxlx t ON t.联系类型ID = w.联系类型ID"
                       " WHERE t.联系类型ID IS NULL"),
        QStringLiteral("SELECT COUNT(*) FROM (SELECT 维修单号 FROM qxdj GROUP BY 维修单号 HAVING COUNT(*) > 1) x"),
        QStringLiteral("SELECT COUNT(*) FROM (SELECT 物品编码 FROM pdmcpml GROUP BY 物品编码 HAVING COUNT(*) > 1) x"),
        QStringLiteral("SELECT COUNT(*) FROM (SELECT 车牌号 FROM pdmcar GROUP BY 车牌号 HAVING COUNT(*) > 1) x"),
        // A line's payable amount is its amount at its rate, and an order's total the sum of its lines.
        QStringLiteral("SELECT COUNT(*) FROM qxdjmx WHERE 金额 <> 数量 * 单价 OR 实际金额 <> 金额 * 折扣率 / 100"),
        QStringLiteral("SELECT COUNT(*) FROM qxdj d WHERE 费用合计 <> (SELECT SUM(实际金额) FROM qxdjmx m"
                       " WHERE m.单据ID = d.单据ID)"),
        // A settled order has one settlement of its own lines and total; an open one has none.
        QStringLiteral("SELECT COUNT(*) FROM qxdj d WHERE (d.sign >= 18) <> (SELECT COUNT(*) = 1 FROM qxjs s"
                       " WHERE s.汽修ID = d.单据ID)"),
        QStringLiteral("SELECT COUNT(*) FROM qxjs s INNER JOIN qxdj d ON d.单据ID = s.汽修ID WHERE s.维修单号 <> d.维修单号"
                       " OR s.车牌ID <> d.车牌ID OR s.客户ID <> d.客户ID OR s.费用合计 <> d.费用合计 OR s.折后费用 <> d.费用合计"
                       " OR s.项目费用 + s.配件费用 + s.其它费用 <> s.费用合计"
                       " OR s.收款合计 <> CASE WHEN d.sign >= 50 THEN s.费用合计 ELSE 0 END"),
        QStringLiteral("SELECT COUNT(*) FROM qxjsmx l LEFT JOIN qxdjmx m ON m.单据明细ID = l.汽修明细ID"
                       " LEFT JOIN qxjs s ON s.单据ID = l.单据ID WHERE m.单据明细ID IS NULL OR s.单据ID IS NULL"
                       " OR m.单据ID <> s.汽修ID OR m.类型 <> l.类型 OR m.实际金额 <> l.实际金额"),
        QStringLiteral("SELECT COUNT(*) FROM qxjs s WHERE (SELECT COUNT(*) FROM qxjsmx l WHERE l.单据ID = s.单据ID)"
                       " <> (SELECT COUNT(*) FROM qxdjmx m WHERE m.单据ID = s.汽修ID)"),
        QStringLiteral("SELECT COUNT(*) FROM (SELECT 结算单号 FROM qxjs GROUP BY 结算单号 HAVING COUNT(*) > 1) x"),
    };
    for (const QString& sql : orphans)
        EXPECT_EQ(count(sql), 0) << sql.toStdString();
}

TEST_P(TenYearAccountSetTest, SpreadAsAShopsDataIs)
{
    // Orders in every state, lines of every kind in each order, categories three levels deep,
    // partners of every contact type, and vehicles with long histories.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT status) FROM qxdj")), 5);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT status) FROM qxjs")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT smark) FROM qxdj")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT 单据ID FROM qxdjmx GROUP BY 单据ID"
                                   " HAVING COUNT(DISTINCT 类型) = 3 AND MIN(类型) = 0) x")),
              TenYearAccountSet::counts(TinyScale).orders);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT 级次) FROM pdmcplb")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pdmcplb c WHERE LENGTH(c.类别编码) <> 2 * c.级次"
                                   " OR c.级次 > 1 AND NOT EXISTS (SELECT 1 FROM pdmcplb p WHERE p.级次 = c.级次 - 1"
                                   " AND p.是否明细 = 0 AND p.类别编码 = SUBSTR(c.类别编码, 1, 2 * c.级次 - 2))")),
              0);
    // Every category is of a product kind the pickers offer, the kind of the tree it is in.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pdmcplb c WHERE COALESCE(c.对应科目编号, '') NOT IN ('5001', '5051', '5301')"
                                   " OR c.对应科目编号 <> (SELECT t.对应科目编号 FROM pdmcplb t"
                                   " WHERE t.类别编码 = SUBSTR(c.类别编码, 1, 2))")),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT 联系类型ID) FROM pdmwldw")),
              count(QStringLiteral("SELECT COUNT(*) FROM pdmlxlx")));
    EXPECT_GE(count(QStringLiteral("SELECT MAX(n) FROM (SELECT COUNT(*) AS n FROM qxdj GROUP BY 车牌ID) x")), 3);
    // Ten years of dates, up to the day before the sign-in date.
    const QString years = QStringLiteral("SELECT COUNT(DISTINCT %1) FROM qxdj").arg(db().dialect().year(QStringLiteral("送修日期")));
    EXPECT_EQ(count(years), 10);
}

// The next number of each day and the next key of each table carry on from the last ones written.
TEST_P(TenYearAccountSetTest, CountersCarryOnFromWhatWasWritten)
{
    const Dialect& d = db().dialect();
    const QString day = d.dateText(QStringLiteral("q.送修日期"));
    // Repair orders and settlements: the table, its program, its number and the date it holds.
    const struct
    {
        const char* table;
        const char* program;
        const char* number;
        const char* date;
    } numbered[] = {{"qxdj", "500005", "维修单号", "送修日期"}, {"qxjs", "500013", "结算单号", "结算日期"}};
    for (const auto& n : numbered) {
        const QString number = QStringLiteral("q.") + QString::fromUtf8(n.number);
        const QString day = d.dateText(QStringLiteral("q.") + QString::fromUtf8(n.date));
        const QString table = QString::fromUtf8(n.table);
        const QString program = QString::fromUtf8(n.program);
        const QStringList faults{
            // A number holds its document's day.
            QStringLiteral("SELECT COUNT(*) FROM %1 q WHERE SUBSTR(%2, 3, 8) <> ").arg(table, number)
                + d.concat({d.substr(day, 1, 4), d.substr(day, 6, 2), d.substr(day, 9, 2)}),
            // Each day's counter stands at its last serial, the serials running 1..n.
            QStringLiteral("SELECT COUNT(*) FROM xt_numbercounter c WHERE c.progid = %1 AND c.lastserial <> "
                           "(SELECT COUNT(*) FROM %2 q WHERE SUBSTR(%3, 3, 8) = c.numberdate)")
                .arg(program, table, number),
            QStringLiteral("SELECT COUNT(*) FROM %1 q WHERE NOT EXISTS (SELECT 1 FROM xt_numbercounter c"
                           " WHERE c.progid = %2 AND c.numberdate = SUBSTR(%3, 3, 8) AND c.lastserial >= ")
                    .arg(table, program, number)
                + d.toInteger(QStringLiteral("SUBSTR(%1, 11, 4)").arg(number)) + QStringLiteral(")"),
        };
        for (const QString& sql : faults)
            EXPECT_EQ(count(sql), 0) << sql.toStdString();
    }
    const QList<std::pair<QString, QString>> keys{
        {QStringLiteral("pdmwldw"), QStringLiteral("往来ID")},  {QStringLiteral("pdmcar"), QStringLiteral("ID")},
        {QStringLiteral("pdmcpml"), QStringLiteral("产品ID")},  {QStringLiteral("pdmcplb"), QStringLiteral("类别ID")},
        {QStringLiteral("qxdj"), QStringLiteral("单据ID")},     {QStringLiteral("qxdjmx"), QStringLiteral("单据明细ID")},
        {QStringLiteral("qxdjmxpg"), QStringLiteral("派工ID")}, {QStringLiteral("pdmhy"), QStringLiteral("会员ID")},
        {QStringLiteral("qxjs"), QStringLiteral("单据ID")},     {QStringLiteral("qxjsmx"), QStringLiteral("单据明细ID")}};
    for (const auto& [table, column] : keys) {
        const qint64 rows = count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT %1) FROM %2").arg(column, table)), rows) << table.toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT MAX(%1) FROM %2").arg(column, table)), rows) << table.toStdString();
        EXPECT_EQ(db().Command(QStringLiteral("SELECT lastid FROM xt_ids WHERE tablename = :t AND keycolumn = :k"))
                      .bind(QStringLiteral("t"), table)
                      .bind(QStringLiteral("k"), column.toLower())
                      .Scalar()
                      .toLongLong(),
                  rows)
            << table.toStdString();
    }
}

// A set made once is kept and the next database starts as a copy of it.
TEST(TenYearAccountSetKeptTest, SqliteSetIsKeptAndReused)
{
    QTemporaryDir cache;
    TestDatabase::Contents contents = *tinyContents();
    const QString kept = cache.filePath(contents.identity + QStringLiteral(".db"));
    int builds = 0;
    const auto build = contents.build;
    contents.build = [&builds, build](Database& db, QString* error) {
        ++builds;
        return build(db, error);
    };
    for (int run = 0; run < 2; ++run) {
        TestDatabase database(QStringLiteral("sqlite"), &contents, kept);
        ASSERT_TRUE(database.isReady()) << database.error().toStdString();
        EXPECT_EQ(database.db().Command(QStringLiteral("SELECT COUNT(*) FROM qxdjmx")).Scalar().toInt(),
                  TenYearAccountSet::counts(TinyScale).lines);
        // What a run writes stays in its own copy.
        database.db().Command(QStringLiteral("DELETE FROM qxdjmx")).Execute();
    }
    EXPECT_EQ(builds, 1);
}

TEST(TenYearAccountSetKeyTest, KeyFollowsTheScale)
{
    EXPECT_EQ(TenYearAccountSet::key(1.0), TenYearAccountSet::key(1.0));
    EXPECT_NE(TenYearAccountSet::key(1.0), TenYearAccountSet::key(TinyScale));
}

GD_INSTANTIATE_DB_TEST(TenYearAccountSetTest);

} // namespace
