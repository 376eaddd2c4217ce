/*
 * Runs a fixed list of SELECT statements against two account sets built from the same options, one
 * in SQLite and one in PostgreSQL, and compares the answers as text. readers() supplies the
 * statements with their bound values; answer() runs one and turns its column names and rows into
 * lines, with text() bringing each cell to a form that depends little on the backend. The test
 * builds both sets first, then puts each statement to both and compares the lines in order.
 * Failure travels apart from the data, through the error argument of answer(), so a failed
 * statement is not mistaken for one that finds no rows.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QMetaType>
#include <QStringList>

#include "Database.h"
#include "Recordset.h"
#include "SchemaBuilder.h"
#include "TestDatabase.h"

// The catalogue's view and the repair documents' tables are read by statements that join several
// tables and name many columns without a table in front; a column that is missing, or that two
// joined tables share, fails only when a form runs the statement. Each statement below is one
// that a reader of these tables runs, here with bound values; on the demonstration set both
// backends must answer it, and with the same rows.

namespace {

// One statement with what it needs to run and what is expected of it. The expected rows themselves
// are not written down: each backend serves as the measure of the other, and answersRows guards
// against both agreeing on nothing.
struct Reader
{
    // Goes into the trace of a failed check, so it has to tell this entry from the others that
    // share the same SQL.
    const char* who;
    // Read as UTF-8 in answer(), so this source has to stay in that encoding for the Chinese
    // column names to reach the database intact.
    const char* sql;
    // Keyed by placeholder name without the colon, so id fills :id. It stays empty for a statement
    // whose conditions are all written out.
    QVariantMap values;
    bool answersRows;  // the demonstration set holds rows for it
};

// Values for 对应科目编号, bound as text. The product code FD001 is expected to be found under 5051 and
// not under 5001, which shows that the condition on the kind really takes part in the lookup.
const QString kind5001 = QStringLiteral("5001");
const QString kind5051 = QStringLiteral("5051");

// Four placeholders rather than one used four times: a statement binds each name once.
QVariantMap typed(const QString& text, const QString& kind)
{
    // The typed text goes to every column the lookup tries, so the entry need not say whether it
    // is a code, a name, a mnemonic or a barcode. The keys must match the placeholders of
    // pickerLookup.
    return {{QStringLiteral("t1"), text}, {QStringLiteral("t2"), text}, {QStringLiteral("t3"), text},
            {QStringLiteral("t4"), text}, {QStringLiteral("k"), kind}};
}

// The brackets round the four alternatives matter: "and" binds tighter than "or", so without them
// a match on 物品编码 would pass whatever its kind. There is no condition on 是否使用, which is why the
// entry for a product out of use still expects a row. The placeholder :k stands for a single
// value; a text such as 5001,5051 bound to it would be compared as one string, not as a list.
const char* const pickerLookup =
    "select A.* from vtpdmcpml A left join pdmcplb B on A.产品类别ID=B.类别ID"
    " where (物品编码=:t1 OR 物品名称=:t2 or 助忆词=:t3 or 条形码=:t4) and 对应科目编号 in (:k) order by A.产品ID";

// Rows are compared line by line, so a new entry that can return several rows needs an ORDER BY
// that settles their order; otherwise the two backends may rightly return the same rows in
// different orders. An entry that expects no rows is still useful, as it proves that the statement
// runs and that its column names agree.
QList<Reader> readers()
{
    // Some entries depend on how their conditions combine. In the repair order list the settlement
    // comes from a left join, so an order without an audited one has a null t.status; null <>
    // '已收款' is not true, and only the "is null" test keeps such an order. In the member card entry
    // -1 goes to the SN number while HY0001 goes to the two text columns. The dispatch lines of
    // order 1 are expected to be empty although the dispatch list is not, so the dispatched orders
    // there are others.
    return {
        {"product picker, typed code", pickerLookup, typed(QStringLiteral("FD001"), kind5051), true},
        {"product picker, typed barcode", pickerLookup, typed(QStringLiteral("6901234500028"), kind5051), true},
        {"product picker, typed mnemonic", pickerLookup, typed(QStringLiteral("SLDW"), kind5001), true},
        {"product picker, a product out of use", pickerLookup, typed(QStringLiteral("JX003"), kind5001), true},
        {"product picker, a code of another kind", pickerLookup, typed(QStringLiteral("FD001"), kind5001), false},
        {"product picker, the record of a choice",
         "SELECT 产品ID, 物品编码, 物品名称, 助忆词, 产品类别ID, 是否多计量单位, 是否可销售, 是否使用, 是否需保质期管理,"
         " 是否需单件管理, 是否需跟踪订单, 是否需批次管理, 是否需质检, 安全库存量, 保质期, 标准成本, 采购提前期, 参考零售价,"
         " 参考批发价, 参考税额, 超储限额, 单位体积, 订货批量, 订货周期, 短缺限额, 计划成本, 净重, 毛重, 损耗率, 再订货点,"
         " 成本核算ID, 成本来源ID, 呆滞天数, 发放批量, 发料提前期, 积压天数, 来源ID, 缺省部门ID, 完工停放期, 主往来ID, 属性ID,"
         " 最小包装数, 产品类别, 库存单位, 体积单位, 重量单位, ABC码, 版次, 尺寸, 低层码, 工艺路线, 规格, 空余4, 空余5, 模具编号,"
         " 缺省货位, 条形码, 图号, 物品产地, 物品说明, 型号, 硬度, 颜色, 特性 FROM vtPDMCPML WHERE 产品ID = :id",
         {{QStringLiteral("id"), 16}}, true},
        {"product picker, list of a category",
         "SELECT 产品ID,物品编码,助忆词,物品名称,物品产地,规格,库存单位,产品类别ID,B.类别名称 as 产品类别,是否使用,"
         " '' as 库存数量,物品说明,图号,缺省货位,颜色,特性,尺寸 FROM PDMCPML A left join pdmcplb B on A.产品类别ID=B.类别ID"
         " WHERE 物品编码<>'' AND 对应科目编号 in (:k) AND 类别编码 LIKE :code AND 是否使用=1 order by 物品编码",
         {{QStringLiteral("k"), kind5051}, {QStringLiteral("code"), QStringLiteral("02%")}}, true},
        {"product list, products of a category and below",
         "select '' as 选择, 物品编码, 助忆词, 物品名称, 规格, 库存单位 as 计量单位, 物品产地, 条形码, 产品类别, 颜色, 特性, 尺寸,"
         " 缺省货位 as 货位, 物品说明, 超储限额 as 最大允许库存量, 短缺限额 as 最小允许库存量, 参考批发价, 参考进价, 参考零售价,"
         " 参考税额, B.最高采购价, B.最低销售价, B.建议备库量, 保质期, 主往来单位 as 主供应商, 缺省部门 as 归属车间, 采购提前期,"
         " A.产品ID from vtpdmcpml A left join PDMCPMLB B on A.产品ID = B.产品ID where 类别编码 like :code order by 物品编码",
         {{QStringLiteral("code"), QStringLiteral("02%")}}, true},
        {"category dialog, a category in use", "SELECT DISTINCT 产品类别ID FROM vtPDMCPML WHERE 类别编码=:code",
         {{QStringLiteral("code"), QStringLiteral("0102")}}, true},
        {"product card, products of a kind",
         "SELECT pdmcplb.类别编码, pdmcplb.类别名称 As 所属类别,产品类别ID,物品编码,物品名称,规格,库存单位 As 单位,特性,颜色,"
         "物品产地 As 生产厂商,是否使用 As 是否停用,短缺限额 As 库存下限,参考进价 As 预设进价,参考零售价 As 预设售价,物品说明 As 备注,"
         "产品ID,缺省货位 as 货位号,参考税额,条形码,对应科目编号 FROM pdmcpml inner join pdmcplb on pdmcpml.产品类别ID=pdmcplb.类别ID"
         " WHERE 对应科目编号 in (:k) order by 产品ID",
         {{QStringLiteral("k"), kind5001}}, true},
        {"requisition, lines with their products",
         "SELECT vtpdmcpml.物品编码, vtpdmcpml.物品名称, vtpdmcpml.规格 AS 物品规格, vtpdmcpml.库存单位,"
         " PDMBM_2.部门名称 AS 仓库名称, PDMBM_1.部门名称 AS 原仓库名称, vtpdmcpml.缺省货位, vtpdmcpml.是否需批次管理,"
         " vtpdmcpml.颜色, vtpdmcpml.特性, vtpdmcpml.尺寸, vtpdmcpml.图号, JXCDJMX.*"
         " FROM ((JXCDJMX LEFT JOIN PDMBM PDMBM_1 ON JXCDJMX.原仓库ID = PDMBM_1.部门ID)"
         " LEFT JOIN PDMBM PDMBM_2 ON JXCDJMX.仓库ID = PDMBM_2.部门ID)"
         " LEFT JOIN vtpdmcpml ON JXCDJMX.产品ID = vtpdmcpml.产品ID where 单据ID=:id order by 单据明细ID",
         {{QStringLiteral("id"), 1}}, true},
        {"repair order, header with vehicle, owner and member",
         "select qxdj.*,pdmcar.车牌号,pdmwldw.公司名称,pdmcar.发动机号,pdmcar.车架号,pdmcar.车名,pdmcar.车型,pdmhy.会员编号"
         " from ((qxdj left join pdmcar on qxdj.车牌ID=pdmcar.ID) left join pdmwldw on qxdj.客户ID=pdmwldw.往来ID)"
         " left join pdmhy on qxdj.会员ID=pdmhy.会员ID where qxdj.单据ID=:id",
         {{QStringLiteral("id"), 1}}, true},
        {"repair order, a member card by any of its numbers",
         "select pdmhy.会员ID,pdmhy.会员编号,pdmwldw.往来ID,pdmwldw.公司名称,pdmwldw.联系人,pdmwldw.电话号码,pdmcar.ID,"
         "pdmcar.车牌号,pdmcar.发动机号,pdmcar.车架号,pdmcar.车名,pdmcar.车型 from (pdmhy inner join pdmwldw on"
         " pdmhy.往来ID=pdmwldw.往来ID) left join pdmcar on pdmwldw.往来ID=pdmcar.往来ID where inactive=1 and"
         " (pdmhy.会员卡SN号=:n or pdmhy.会员卡号=:s1 or pdmhy.会员编号=:s2) order by pdmcar.ID",
         {{QStringLiteral("n"), -1}, {QStringLiteral("s1"), QStringLiteral("HY0001")}, {QStringLiteral("s2"), QStringLiteral("HY0001")}},
         true},
        {"repair order, lines of a kind",
         "select qxdjmx.*,pdmcpml.物品编码,pdmcpml.物品名称,pdmcpml.规格,pdmcpml.库存单位 from qxdjmx inner join pdmcpml"
         " on qxdjmx.产品ID=pdmcpml.产品ID where 单据ID=:id and 类型=1 order by pdmcpml.物品编码",
         {{QStringLiteral("id"), 1}}, true},
        {"repair order, due maintenance brought in",
         "select pdmcpml.物品编码,pdmcpml.物品名称,pdmcpml.规格,pdmcpml.参考零售价,pdmcpml.产品ID,pdmcar_by.ID from pdmcar_by"
         " inner join pdmcpml on pdmcar_by.保养项目ID=pdmcpml.产品ID where pdmcar_by.车牌ID=:car and pdmcar_by.sign=0"
         " order by pdmcpml.物品编码",
         {{QStringLiteral("car"), 1}}, true},
        {"repair order list, with the audited settlement",
         "SELECT qxdj.维修单号,qxdj.送修日期,pdmcar.车牌号,pdmwldw.公司名称,pdmcar.车名,pdmcar.车型,qxdj.status as 单据状态,"
         "qxdj.性质,t.status as 结算状态,qxdj.维修类型,t.费用合计 as 应收金额,t.折后费用+t.代金券 as 折后金额,t.代金券,t.收款合计 as 实收金额,"
         "t.扣款合计 as 优惠金额,'' as 欠款金额,qxdj.送修人,qxdj.联系电话,qxdj.公里数,pdmcar.车架号,qxdj.制单人,"
         "t.制单人 as 结算人,qxdj.单据ID FROM ((qxdj left join pdmcar on qxdj.车牌ID=pdmcar.ID) left join pdmwldw on"
         " qxdj.客户ID=pdmwldw.往来ID) left join (select 汽修ID,status,费用合计,收款合计,扣款合计,折后费用,代金券,制单人"
         " from qxjs where smark='02') t on qxdj.单据ID=t.汽修ID WHERE qxdj.progid=:prog and (t.status is null or"
         " t.status <>'已收款') order by qxdj.单据ID desc",
         {{QStringLiteral("prog"), 500005}}, true},
        {"repair order picker, part lines still to be drawn",
         "select '' as 选择,qxdj.维修单号,qxdj.送修日期,pdmcar.车牌号,pdmwldw.公司名称,qxdj.维修类型,pdmcpml.物品编码,"
         "pdmcpml.物品名称,pdmcpml.规格,pdmcpml.库存单位,qxdjmx.数量,qxdjmx.已领用数,qxdjmx.数量-qxdjmx.已领用数 as 未领用数,"
         "qxdjmx.单价,qxdjmx.备注,qxdjmx.产品ID,qxdjmx.单据明细ID,qxdj.progid,qxdj.单据ID from (((qxdj inner join qxdjmx on"
         " qxdj.单据ID=qxdjmx.单据ID) left join pdmcar on qxdj.车牌ID=pdmcar.ID) left join pdmwldw on"
         " qxdj.客户ID=pdmwldw.往来ID) left join pdmcpml on qxdjmx.产品ID=pdmcpml.产品ID where qxdj.smark='02' and"
         " qxdjmx.类型=1 and qxdj.sign<16 and qxdjmx.sign<16 order by 维修单号 desc, 单据明细ID",
         {}, true},
        {"work dispatch, lines with employees",
         "select pdmcpml.物品编码,pdmcpml.物品名称,pdmcpml.规格,qxdjmxpg.数量,qxdjmxpg.单价,qxdjmxpg.折扣率,qxdjmxpg.金额,"
         "qxdjmx.性质,qxdjmxpg.员工ID,pdmgy.姓名,qxdjmxpg.提成比例,qxdjmxpg.提成金额,qxdjmxpg.备注,qxdjmxpg.派工ID,"
         "qxdjmxpg.汽修明细ID,qxdjmxpg.产品ID from ((qxdjmxpg inner join qxdjmx on qxdjmxpg.汽修明细ID=qxdjmx.单据明细ID)"
         " left join pdmcpml on qxdjmxpg.产品ID=pdmcpml.产品ID) left join pdmgy on qxdjmxpg.员工ID=pdmgy.雇员ID"
         " where qxdjmxpg.汽修ID=:id order by pdmcpml.物品编码,qxdjmxpg.员工ID",
         {{QStringLiteral("id"), 1}}, false},
        {"work dispatch list",
         "SELECT qxdj.维修单号,qxdj.送修日期,pdmcar.车牌号,pdmwldw.公司名称,pdmcar.车名,pdmcar.车型, qxdj.status As 单据状态,"
         " qxdj.性质,t.status As 结算状态,qxdj.维修类型,qxdj.提成合计,qxdj.送修人,qxdj.联系电话,qxdj.公里数,pdmcar.车架号,"
         "qxdj.制单人,qxdj.单据ID,t.单据ID As 结算ID FROM ((qxdj left join pdmcar on qxdj.车牌ID=pdmcar.ID) left join pdmwldw"
         " on qxdj.客户ID=pdmwldw.往来ID) left join (select 汽修ID,单据ID,status from qxjs where smark='02') t on"
         " qxdj.单据ID=t.汽修ID WHERE qxdj.smark='02' and qxdj.progid=:prog and qxdj.单据ID in (select 汽修ID from qxdjmxpg)"
         " order by qxdj.单据ID desc",
         {{QStringLiteral("prog"), 500005}}, true},
        {"settlement, print data of the header",
         "select qxjs.*,pdmwldw.公司名称,pdmcar.车牌号,pdmcar.行驶证号,pdmcar.发动机号,pdmcar.车架号,pdmcar.车型,pdmcar.车名,"
         "pdmcar.颜色,pdmcar.变速箱号 from (qxjs left join pdmcar on qxjs.车牌ID=pdmcar.ID) left join pdmwldw on"
         " qxjs.客户ID=pdmwldw.往来ID where qxjs.单据ID=:id",
         {{QStringLiteral("id"), 1}}, true},
        {"requisition return picker, requisitioned lines",
         "select '' as 选择,qxdj.维修单号,pdmcar.车牌号,pdmwldw.公司名称,jxcdj.单据编号,pdmcpml.物品编码,pdmcpml.物品名称,"
         "pdmcpml.规格,pdmcpml.库存单位,jxcdjmx.数量,jxcdjmx.计划数量 as 退回数,jxcdjmx.数量-jxcdjmx.计划数量 as 实际数,"
         "jxcdjmx.单价,jxcdjmx.备注,jxcdjmx.产品ID,jxcdjmx.单据明细ID from ((((jxcdj inner join jxcdjmx on"
         " jxcdj.单据ID=jxcdjmx.单据ID) left join qxdj on jxcdj.前置单据ID=qxdj.单据ID) left join pdmcar on"
         " qxdj.车牌ID=pdmcar.ID) left join pdmwldw on qxdj.客户ID=pdmwldw.往来ID) left join pdmcpml on"
         " jxcdjmx.产品ID=pdmcpml.产品ID where jxcdj.smark='02' and jxcdj.progid=500012 and qxdj.sign<16"
         " order by 维修单号 desc, 物品编码",
         {}, true},
    };
}

// Gives a cell the same spelling whichever type a driver chose for it. A count that arrives as the
// integer 12 from one backend and as the double 12.0 from the other becomes 12.0000 both times.
QString text(const QVariant& value)
{
    // Tested before the type, because a null variant can still carry one and would otherwise come
    // out as 0.0000 or as empty text. The marker keeps null and '' apart, so a backend that
    // returns one for the other is noticed.
    if (value.isNull())
        return QStringLiteral("<null>");
    // Only the types listed are brought together. A number delivered as a string falls to the
    // default branch and keeps the spelling the driver gave it.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        // Four decimals absorb the rounding noise of floating point sums; it also means that
        // differences beyond the fourth decimal can go unnoticed here.
        return QString::number(value.toDouble(), 'f', 4);
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        // A plain date becomes midnight of that day, so 2024-01-15 as a date and as a date with
        // time 00:00:00 give the same text.
        return value.toDateTime().toString(Qt::ISODate);
    default:
        return value.toString();
    }
}

// Column names (folded, the server folds them) and the rows as text.
QStringList answer(Database& db, const Reader& reader, QString* error)
{
    // A new command for each call, so no bound value is left over from the statement before.
    SqlCommand command = db.Command(QString::fromUtf8(reader.sql));
    for (auto it = reader.values.cbegin(); it != reader.values.cend(); ++it)
        command.bind(it.key(), it.value());
    Recordset rs = command.Recordset();
    QStringList lines;
    // On failure the list stays without even the line of names and the caller learns the reason
    // from error, which it reads as failed when not empty.
    if (!rs.isValid() || !db.Errors().isEmpty()) {
        *error = db.Errors().Description();
        return lines;
    }
    // The names come first, so a successful answer has at least one line; a size of 1 means the
    // statement ran and found nothing.
    QStringList names;
    for (int c = 0; c < rs.FieldCount(); ++c)
        names << rs.FieldName(c).toLower();
    lines << names.join(QLatin1Char('|'));
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        QStringList cells;
        for (int c = 0; c < rs.FieldCount(); ++c)
            cells << text(rs.Fields(c));
        lines << cells.join(QLatin1Char('|'));
    }
    return lines;
}

} // namespace

TEST(ReaderQueriesTest, ReadersOfTheCatalogueAndTheRepairDocumentsGetTheSameAnswerOnBothBackends)
{
    // The comparison needs both backends, so without a server the test is skipped before it builds
    // the SQLite set for nothing.
    if (TestDatabase::pgKeyValues().isEmpty())
        GTEST_SKIP() << "PostgreSQL tests skipped: GARAGEDESK_PG not set";

    // Both sets are made from this one object, so a difference in the answers cannot come from the
    // options. The demonstration data is switched on because most entries expect rows.
    AccountSetOptions options;
    options.companyName = QStringLiteral("测试汽修厂");
    options.adminName = QStringLiteral("admin");
    options.adminPassword = QStringLiteral("Admin-Pa55");
    options.demo = true;
    TestDatabase sqliteDb(QStringLiteral("sqlite"));
    ASSERT_TRUE(sqliteDb.isReady()) << sqliteDb.error().toStdString();
    TestDatabase pgDb(QStringLiteral("pgsql"));
    ASSERT_TRUE(pgDb.isReady()) << pgDb.error().toStdString();
    QString error;
    ASSERT_TRUE(SchemaBuilder::createAccountSet(sqliteDb.db(), options, &error)) << error.toStdString();
    ASSERT_TRUE(SchemaBuilder::createAccountSet(pgDb.db(), options, &error)) << error.toStdString();

    // The checks inside are EXPECT, so one broken statement does not hide the state of those after
    // it.
    for (const Reader& reader : readers()) {
        SCOPED_TRACE(reader.who);
        QString sqliteError;
        const QStringList onSqlite = answer(sqliteDb.db(), reader, &sqliteError);
        EXPECT_TRUE(sqliteError.isEmpty()) << "SQLite: " << sqliteError.toStdString();
        QString pgError;
        const QStringList onPg = answer(pgDb.db(), reader, &pgError);
        EXPECT_TRUE(pgError.isEmpty()) << "PostgreSQL: " << pgError.toStdString();
        // After a failure one list is empty, and comparing it would only add a second, misleading
        // message about differing rows.
        if (!sqliteError.isEmpty() || !pgError.isEmpty())
            continue;
        EXPECT_EQ(onSqlite, onPg);
        // With the line of names counted, three rows give a size of 4 and no rows a size of 1,
        // hence the comparison with 1 rather than 0.
        EXPECT_EQ(onSqlite.size() > 1, reader.answersRows) << onSqlite.join(QLatin1Char('\n')).toStdString();
    }
}
