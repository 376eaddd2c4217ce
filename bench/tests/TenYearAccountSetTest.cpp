#include "TenYearAccountSet.h"

#include "Database.h"
#include "Dialect.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "SqliteStatistics.h"
#include "TenYearDocuments.h"
#include "TenYearStatistics.h"

#include <QTemporaryDir>
#include <QThread>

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

// The documents around the orders stand as the program's forms, auditors and payment window leave
// them: the drawn quantities the requisitions and returns add up to, their journal rows, the
// vouchers of the collections and the balances they posted, the maintenance schedule of the audited
// maintenance orders, the quotations orders were made from and the follow-ups settlements asked for.
TEST_P(TenYearAccountSetTest, DocumentsAroundTheOrdersHold)
{
    const Dialect& d = db().dialect();
    // The accounting period (yyyyMM) of a date column.
    const auto month = [&](const QString& date) {
        const QString text = d.dateText(date);
        return d.toInteger(d.concat({d.substr(text, 1, 4), d.substr(text, 6, 2)}));
    };
    const QStringList faults{
        // Every audited order has the one audited requisition that drew its parts; no other has any.
        QStringLiteral("SELECT COUNT(*) FROM qxdj d WHERE (d.sign % 4 >= 2) <> (SELECT COUNT(*) = 1 FROM jxcdj j"
                       " WHERE j.progID = 500012 AND j.smark = '02' AND j.前置单据ID = d.单据ID)"),
        QStringLiteral("SELECT COUNT(*) FROM jxcdjmx l INNER JOIN jxcdj j ON j.单据ID = l.单据ID"
                       " LEFT JOIN qxdjmx m ON m.单据明细ID = l.前置单据ID WHERE j.progID = 500012 AND (m.单据明细ID IS NULL"
                       " OR l.前置单据 <> 500005 OR m.单据ID <> j.前置单据ID OR m.类型 <> 1 OR m.产品ID <> l.产品ID)"),
        QStringLiteral("SELECT COUNT(*) FROM jxcdjmx l INNER JOIN jxcdj j ON j.单据ID = l.单据ID"
                       " LEFT JOIN jxcdjmx r ON r.单据明细ID = l.前置单据ID WHERE j.progID = 500016 AND (r.单据明细ID IS NULL"
                       " OR l.前置单据 <> 500012 OR r.产品ID <> l.产品ID)"),
        // What a line counts as drawn is what the audited requisitions drew less what came back.
        QStringLiteral("SELECT COUNT(*) FROM qxdjmx m WHERE m.已领用数 <> COALESCE((SELECT SUM(l.数量 - l.计划数量)"
                       " FROM jxcdj j INNER JOIN jxcdjmx l ON l.单据ID = j.单据ID WHERE j.progID = 500012 AND j.smark = '02'"
                       " AND l.前置单据ID = m.单据明细ID), 0) OR (m.sign >= 16) <> (m.数量 <= m.已领用数)"),
        QStringLiteral("SELECT COUNT(*) FROM jxcdjmx l INNER JOIN jxcdj j ON j.单据ID = l.单据ID WHERE j.progID = 500012"
                       " AND l.计划数量 <> COALESCE((SELECT SUM(r.数量) FROM jxcdj t INNER JOIN jxcdjmx r ON r.单据ID = t.单据ID"
                       " WHERE t.progID = 500016 AND t.smark = '02' AND r.前置单据ID = l.单据明细ID), 0)"),
        QStringLiteral("SELECT COUNT(*) FROM jxcdj j WHERE j.总金额 <> (SELECT SUM(l.金额) FROM jxcdjmx l WHERE l.单据ID = j.单据ID)"
                       " OR j.会计期间 <> ") + month(QStringLiteral("j.操作日期")),
        // Stock leaves a warehouse for a department.
        QStringLiteral("SELECT COUNT(*) FROM jxcdj j INNER JOIN jxcdjmx l ON l.单据ID = j.单据ID LEFT JOIN pdmbm w"
                       " ON w.部门ID = j.仓库ID LEFT JOIN pdmbm t ON t.部门ID = j.部门ID WHERE l.仓库ID <> j.仓库ID"
                       " OR w.组织类型 IS NULL OR w.组织类型 <> 2 OR t.组织类型 IS NULL OR t.组织类型 <> 1"),
        // Each line of an audited stock document has its one journal row, and the journal no other.
        QStringLiteral("SELECT COUNT(*) FROM jxcdjmx l INNER JOIN jxcdj j ON j.单据ID = l.单据ID WHERE (SELECT COUNT(*)"
                       " FROM jxcgoodslist g WHERE g.progid = j.progID AND g.单据ID = j.单据ID AND g.单据明细ID = l.单据明细ID"
                       " AND g.产品ID = l.产品ID AND g.数量 = l.数量 AND g.金额 = l.金额 AND g.仓库ID = l.仓库ID"
                       " AND g.单据编号 = j.单据编号 AND g.会计期间 = j.会计期间"
                       " AND g.sFunNumber = CASE WHEN j.progID = 500012 THEN '21' ELSE '22' END) <> 1"),
        QStringLiteral("SELECT COUNT(*) FROM jxcgoodslist g LEFT JOIN jxcdjmx l ON l.单据明细ID = g.单据明细ID"
                       " WHERE l.单据明细ID IS NULL OR l.单据ID <> g.单据ID"),
        // A collected settlement has its voucher of three audited lines; the others have none.
        QStringLiteral("SELECT COUNT(*) FROM qxjs s WHERE (SELECT COUNT(*) FROM gl_accvouch v WHERE v.ioutprogid = 500013"
                       " AND v.iouti_id = s.单据ID AND v.icus_id = s.客户ID AND v.ibook = 1 AND v.coutno_id = s.结算单号)"
                       " <> CASE WHEN s.sign >= 8 THEN 3 ELSE 0 END"),
        QStringLiteral("SELECT COUNT(*) FROM qxjs s WHERE s.sign >= 8 AND ("
                       "(SELECT SUM(v.md) FROM gl_accvouch v WHERE v.ioutprogid = 500013 AND v.iouti_id = s.单据ID"
                       " AND v.ccode = '1122' AND v.ioutqzprogid = 0) <> s.折后费用"
                       " OR (SELECT SUM(v.md) FROM gl_accvouch v WHERE v.ioutprogid = 500013 AND v.iouti_id = s.单据ID"
                       " AND v.ccode IN ('1001', '1002')) <> s.收款合计"
                       " OR (SELECT SUM(v.mc) FROM gl_accvouch v WHERE v.ioutqzprogid = 500013 AND v.ioutqzi_id = s.单据ID"
                       " AND v.ccode = '1122') <> s.收款合计)"),
        QStringLiteral("SELECT COUNT(*) FROM gl_accvouch v INNER JOIN qxjs s ON s.单据ID = v.iouti_id WHERE v.progid <> 0"
                       " OR v.iperiod <> ") + month(QStringLiteral("s.结算日期"))
            + QStringLiteral(" OR (v.ccode = '1122' AND v.ioutqzprogid = 0) <> (v.iflagperson = 2)"),
        // and its one receipt of what was paid, posted.
        QStringLiteral("SELECT COUNT(*) FROM qxjs s WHERE (SELECT COUNT(*) FROM qxjssk r WHERE r.单据ID = s.单据ID"
                       " AND r.smark = 2 AND r.收款金额 = s.收款合计 AND r.扣款金额 = 0 AND r.结算方式 = CASE WHEN EXISTS"
                       " (SELECT 1 FROM gl_accvouch v WHERE v.iouti_id = s.单据ID AND v.ioutprogid = 500013 AND v.ccode = '1002')"
                       " THEN '信用卡付款' ELSE '现金付款' END) <> CASE WHEN s.sign >= 8 THEN 1 ELSE 0 END"),
        QStringLiteral("SELECT COUNT(*) FROM (SELECT iouti_id FROM gl_accvouch GROUP BY iouti_id"
                       " HAVING COUNT(DISTINCT ino_id) <> 1 OR COUNT(DISTINCT isignseq) <> 3) x"),
        QStringLiteral("SELECT COUNT(*) FROM (SELECT ino_id FROM gl_accvouch GROUP BY ino_id HAVING COUNT(DISTINCT iouti_id) <> 1) x"),
        // The balances hold what the audited lines posted, each period carrying on from the last.
        QStringLiteral("SELECT COUNT(*) FROM gl_accass a WHERE a.md <> (SELECT SUM(v.md) FROM gl_accvouch v WHERE v.ibook = 1"
                       " AND v.iperiod = a.iperiod AND v.ccode = a.ccode AND v.icus_id = a.icus_id) OR a.mc <> (SELECT SUM(v.mc)"
                       " FROM gl_accvouch v WHERE v.ibook = 1 AND v.iperiod = a.iperiod AND v.ccode = a.ccode"
                       " AND v.icus_id = a.icus_id) OR a.me <> a.mb + a.md - a.mc"
                       " OR a.cendd_c <> (SELECT c.cbal FROM gl_code c WHERE c.ccode = a.ccode)"),
        QStringLiteral("SELECT COUNT(*) FROM gl_accvouch v WHERE NOT EXISTS (SELECT 1 FROM gl_accass a"
                       " WHERE a.iperiod = v.iperiod AND a.ccode = v.ccode AND a.icus_id = v.icus_id)"),
        QStringLiteral("SELECT COUNT(*) FROM gl_accass a WHERE a.mb <> COALESCE((SELECT p.me FROM gl_accass p"
                       " WHERE p.ccode = a.ccode AND p.icus_id = a.icus_id AND p.iperiod < a.iperiod ORDER BY p.iperiod DESC")
            + d.limit(1) + QStringLiteral("), 0)"),
        // An audited maintenance line scheduled the next maintenance and is recorded as done; its
        // vehicle has one open due row per item; only maintenance lines name the items.
        QStringLiteral("SELECT COUNT(*) FROM qxdjmx m INNER JOIN qxdj d ON d.单据ID = m.单据ID WHERE m.是否保养 = 1"
                       " AND d.sign % 4 >= 2 AND ((SELECT COUNT(*) FROM pdmcar_by b WHERE b.上次汽修明细ID = m.单据明细ID"
                       " AND b.车牌ID = d.车牌ID AND b.保养项目ID = m.产品ID AND b.预计保养日期 = m.保养日期"
                       " AND b.上次保养日期 = d.送修日期 AND b.上次公里数 = d.公里数) <> 1"
                       " OR (SELECT COUNT(*) FROM pdmcar_by b WHERE b.汽修明细ID = m.单据明细ID AND b.汽修ID = d.单据ID"
                       " AND b.sign = 1 AND b.实际保养日期 = d.送修日期) <> 1)"),
        QStringLiteral("SELECT COUNT(*) FROM pdmcar_by b LEFT JOIN qxdjmx m ON m.单据明细ID = CASE WHEN b.sign = 1"
                       " THEN b.汽修明细ID ELSE b.上次汽修明细ID END LEFT JOIN qxdj d ON d.单据ID = m.单据ID"
                       " WHERE d.单据ID IS NULL OR d.sign % 4 < 2 OR m.是否保养 <> 1"),
        QStringLiteral("SELECT COUNT(*) FROM (SELECT 车牌ID, 保养项目ID FROM pdmcar_by WHERE sign = 0"
                       " GROUP BY 车牌ID, 保养项目ID HAVING COUNT(*) > 1) x"),
        QStringLiteral("SELECT COUNT(*) FROM qxdjmx m WHERE m.保养ID > 0 AND NOT EXISTS (SELECT 1 FROM pdmcar_by b"
                       " WHERE b.id = m.保养ID AND b.sign = 1 AND b.汽修明细ID = m.单据明细ID AND b.上次汽修明细ID > 0)"),
        QStringLiteral("SELECT COUNT(*) FROM pdmcar_by b WHERE b.sign = 1 AND b.上次汽修明细ID > 0 AND NOT EXISTS"
                       " (SELECT 1 FROM qxdjmx m WHERE m.保养ID = b.id AND m.单据明细ID = b.汽修明细ID)"),
        QStringLiteral("SELECT COUNT(*) FROM qxdjmx WHERE 是否保养 = 0 AND 产品ID <= %1").arg(TenYearDocuments::MaintenanceItems),
        // An order made from a quotation names it, converted, of its vehicle, with its lines.
        QStringLiteral("SELECT COUNT(*) FROM qxdj d WHERE d.前置单据ID > 0 AND NOT EXISTS (SELECT 1 FROM qxbj q"
                       " WHERE q.单据ID = d.前置单据ID AND q.sign >= 8 AND q.车牌ID = d.车牌ID AND q.客户ID = d.客户ID"
                       " AND q.费用合计 = d.费用合计 AND d.前置单据 = 500052)"),
        QStringLiteral("SELECT COUNT(*) FROM qxbj q WHERE (q.sign >= 8) <> ((SELECT COUNT(*) FROM qxdj d"
                       " WHERE d.前置单据ID = q.单据ID) = 1) OR q.费用合计 <> (SELECT SUM(m.实际金额) FROM qxbjmx m"
                       " WHERE m.单据ID = q.单据ID) OR (q.smark = '02') <> (q.审核人 = 'admin')"),
        // A settlement that asked for a follow-up, and only such a one, has its visit; visited once
        // the vehicle has left.
        QStringLiteral("SELECT COUNT(*) FROM qxjs s INNER JOIN qxdj d ON d.单据ID = s.汽修ID WHERE s.是否回访 <> d.是否回访"
                       " OR (s.是否回访 = 1) <> ((SELECT COUNT(*) FROM qxhf h WHERE h.结算ID = s.单据ID AND h.汽修ID = s.汽修ID"
                       " AND h.progid = 500032 AND (h.sign > 0) = (d.sign >= 128)) = 1)"),
        QStringLiteral("SELECT COUNT(*) FROM qxhf WHERE LENGTH(回访编号) <> 8 OR ") + d.toInteger(QStringLiteral("回访编号"))
            + QStringLiteral(" <> 回访ID"),
    };
    for (const QString& sql : faults)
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
    // Requisitions and returns, the journal both ways, cash and card collections, due and done
    // maintenance, quotations converted, audited and not, follow-ups planned, visited and refused,
    // departments and warehouses.
    const struct
    {
        const char* sql;
        int distinct;
    } spread[] = {{"SELECT COUNT(DISTINCT progID) FROM jxcdj", 2},
                  {"SELECT COUNT(DISTINCT 结算方式) FROM qxjssk", 2},
                  {"SELECT COUNT(DISTINCT sFunNumber) FROM jxcgoodslist", 2},
                  {"SELECT COUNT(DISTINCT ccode) FROM gl_accvouch", 3},
                  {"SELECT COUNT(DISTINCT sign) FROM pdmcar_by", 2},
                  {"SELECT COUNT(DISTINCT status) FROM qxbj", 3},
                  {"SELECT COUNT(DISTINCT sign) FROM qxhf", 3},
                  {"SELECT COUNT(DISTINCT 组织类型) FROM pdmbm", 2}};
    for (const auto& s : spread)
        EXPECT_EQ(count(QString::fromUtf8(s.sql)), s.distinct) << s.sql;
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM qxdjmx WHERE 保养ID > 0")), 0);
}

// The next number of each day and the next key of each table carry on from the last ones written.
TEST_P(TenYearAccountSetTest, CountersCarryOnFromWhatWasWritten)
{
    const Dialect& d = db().dialect();
    const QString day = d.dateText(QStringLiteral("q.送修日期"));
    // The numbered documents: the table, the program, its number and the date it holds.
    const struct
    {
        const char* table;
        const char* program;
        const char* number;
        const char* date;
    } numbered[] = {{"qxdj", "500005", "维修单号", "送修日期"},   {"qxjs", "500013", "结算单号", "结算日期"},
                    {"jxcdj", "500012", "单据编号", "操作日期"},  {"jxcdj", "500016", "单据编号", "操作日期"},
                    {"qxbj", "500052", "维修单号", "制单日期"}};
    for (const auto& n : numbered) {
        const QString number = QStringLiteral("q.") + QString::fromUtf8(n.number);
        const QString day = d.dateText(QStringLiteral("q.") + QString::fromUtf8(n.date));
        const QString table = QString::fromUtf8(n.table);
        const QString program = QString::fromUtf8(n.program);
        const QStringList faults{
            // A number holds its document's day.
            QStringLiteral("SELECT COUNT(*) FROM %1 q WHERE q.progid = %3 AND SUBSTR(%2, 3, 8) <> ").arg(table, number, program)
                + d.concat({d.substr(day, 1, 4), d.substr(day, 6, 2), d.substr(day, 9, 2)}),
            // Each day's counter stands at its last serial, the serials running 1..n.
            QStringLiteral("SELECT COUNT(*) FROM xt_numbercounter c WHERE c.progid = %1 AND c.lastserial <> "
                           "(SELECT COUNT(*) FROM %2 q WHERE q.progid = %1 AND SUBSTR(%3, 3, 8) = c.numberdate)")
                .arg(program, table, number),
            QStringLiteral("SELECT COUNT(*) FROM %1 q WHERE q.progid = %2 AND NOT EXISTS (SELECT 1 FROM xt_numbercounter c"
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
        {QStringLiteral("qxjs"), QStringLiteral("单据ID")},     {QStringLiteral("qxjsmx"), QStringLiteral("单据明细ID")},
        {QStringLiteral("jxcdj"), QStringLiteral("单据ID")},    {QStringLiteral("jxcdjmx"), QStringLiteral("单据明细ID")},
        {QStringLiteral("jxcgoodslist"), QStringLiteral("autoid")}, {QStringLiteral("qxbj"), QStringLiteral("单据ID")},
        {QStringLiteral("qxbjmx"), QStringLiteral("单据明细ID")}, {QStringLiteral("gl_accvouch"), QStringLiteral("i_id")},
        {QStringLiteral("pdmcar_by"), QStringLiteral("id")},    {QStringLiteral("qxhf"), QStringLiteral("回访ID")},
        {QStringLiteral("pdmbm"), QStringLiteral("部门ID")},    {QStringLiteral("qxjssk"), QStringLiteral("单据明细ID")}};
    // The collections' vouchers are numbered on from the last one.
    EXPECT_EQ(db().Command(QStringLiteral("SELECT lastid FROM xt_ids WHERE tablename = 'gl_accvouch'"
                                          " AND keycolumn = 'ino_id@progid=0'"))
                  .Scalar()
                  .toLongLong(),
              count(QStringLiteral("SELECT MAX(ino_id) FROM gl_accvouch WHERE progid = 0")));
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

// Opened as a shop's own file is, the set has no statistics for the query planner (and the server
// does not gather them again), and the connection goes on working.
TEST_P(TenYearAccountSetTest, StatisticsCanBeTakenOut)
{
    const QString gathered = isPg() ? QStringLiteral("SELECT COUNT(*) FROM pg_statistic s INNER JOIN pg_class c"
                                                     " ON c.oid = s.starelid WHERE c.relnamespace = 'public'::regnamespace")
                                    : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'sqlite_stat%'");
    ASSERT_GT(count(gathered), 0) << "the generator gathers statistics";
    QString error;
    ASSERT_TRUE(TenYearStatistics::drop(db(), &error)) << error.toStdString();
    EXPECT_EQ(count(gathered), 0);
    if (isPg()) {
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pg_class WHERE relnamespace = 'public'::regnamespace"
                                       " AND relkind IN ('r', 'i') AND (reltuples >= 0 OR relpages > 0)")),
                  0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pg_class WHERE relnamespace = 'public'::regnamespace"
                                       " AND relkind = 'r' AND NOT ('autovacuum_enabled=off' = ANY(COALESCE(reloptions, '{}')))")),
                  0);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdj")), TenYearAccountSet::counts(TinyScale).orders);
}

// The set as a shop's first day finds it, without statistics: the benchmarks' connection that took
// them out gathers none, not even when it closes; the program's own connection analyses every table
// that holds rows, in full (each index counts the rows of its table), while the clerk works.
TEST(TenYearStatisticsTest, TheProgramsOwnConnectionLeavesFullStatisticsOfEveryTableWithRows)
{
    TestDatabase set(QStringLiteral("sqlite"), tinyContents());
    ASSERT_TRUE(set.isReady()) << set.error().toStdString();
    Database& db = set.db();
    const auto count = [&db](const QString& sql) { return db.Command(sql).Scalar().toLongLong(); };
    const QString statistics = QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'sqlite_stat%'");
    QString error;
    ASSERT_TRUE(TenYearStatistics::drop(db, &error)) << error.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxdj WHERE progid = 500005")), TenYearAccountSet::counts(TinyScale).orders);
    ASSERT_TRUE(db.openWith(db.settings()));
    EXPECT_EQ(count(statistics), 0);
    const QStringList tables = SqliteStatistics::tablesToAnalyse(db.connection());
    ASSERT_TRUE(tables.contains(QStringLiteral("qxdj")));

    // A shop's day lasts longer than the analysis.
    ConnectionSettings program = db.settings();
    program.gathersStatistics = true;
    ASSERT_TRUE(db.openWith(program));
    for (int i = 0; i < 3000 && !SqliteStatistics::tablesToAnalyse(db.connection()).isEmpty(); ++i)
        QThread::msleep(10);
    db.Close();
    ASSERT_TRUE(db.openWith(program));
    EXPECT_EQ(SqliteStatistics::tablesToAnalyse(db.connection()), QStringList());
    for (const QString& table : tables) {
        SCOPED_TRACE(table.toStdString());
        const qint64 rows = count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
        const Recordset indexes = db.Command(QStringLiteral("SELECT idx, stat FROM sqlite_stat1 WHERE tbl = ?")).addValue(table).Recordset();
        ASSERT_GT(indexes.RecordCount(), 0);
        for (int i = 0; i < indexes.RecordCount(); ++i)
            EXPECT_EQ(indexes.value(i, 1).toString().section(QLatin1Char(' '), 0, 0).toLongLong(), rows) << indexes.value(i, 0).toString().toStdString();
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
