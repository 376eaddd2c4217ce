/*
 * Checks that colCpml turns a row of the view vtpdmcpml into a product record with each value in
 * the right property. The fixture inserts a category and three products into the tables, the tests
 * read them back through the view with productRow, and addRecord builds the records. The function
 * expected supplies the values both for the insert and for the comparison, so the two cannot drift
 * apart. Its values differ from column to column, so that a property filled from the wrong column
 * shows.
 */
#include <gtest/gtest.h>

#include "AccountSetFixture.h"
#include "ProductTestSupport.h"
#include "Database.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "clsCpml.h"
#include "colCpml.h"

namespace {

// Chooses the kind of test value that expected makes for a column.
enum ColumnKind { TextColumn, LongColumn, IdColumn, DoubleColumn, AmountColumn, BoolColumn };

// Pairs a property with its source column. The names mostly differ by the prefix alone, but s工艺路线号
// is filled from 工艺路线, so the column has to be stated.
struct Mapped
{
    const char* property;
    const char* column;  // of vtpdmcpml
    ColumnKind kind;
};

// The catalogue values that a product row fills, each from its column.
const Mapped Columns[] = {
    {"s颜色", "颜色", TextColumn},
    {"s特性", "特性", TextColumn},
    {"n_s产品类别", "产品类别", TextColumn},
    {"s缺省货位", "缺省货位", TextColumn},
    {"n_s重量单位", "重量单位", TextColumn},
    {"n_s体积单位", "体积单位", TextColumn},
    {"n_s库存单位", "库存单位", TextColumn},
    {"l属性ID", "属性ID", IdColumn},
    {"l产品ID", "产品ID", IdColumn},
    {"s物品编码", "物品编码", TextColumn},
    {"s助忆词", "助忆词", TextColumn},
    {"s物品名称", "物品名称", TextColumn},
    {"s物品产地", "物品产地", TextColumn},
    {"s物品说明", "物品说明", TextColumn},
    {"l产品类别ID", "产品类别ID", IdColumn},
    {"d短缺限额", "短缺限额", DoubleColumn},
    {"d超储限额", "超储限额", DoubleColumn},
    {"d参考批发价", "参考批发价", AmountColumn},
    {"d参考零售价", "参考零售价", AmountColumn},
    {"d参考税额", "参考税额", AmountColumn},
    {"s条形码", "条形码", TextColumn},
    {"d毛重", "毛重", DoubleColumn},
    {"d净重", "净重", DoubleColumn},
    {"s空余4", "空余4", TextColumn},
    {"s空余5", "空余5", TextColumn},
    {"b是否多计量单位", "是否多计量单位", BoolColumn},
    {"l来源ID", "来源ID", IdColumn},
    {"l缺省部门ID", "缺省部门ID", IdColumn},
    {"b是否使用", "是否使用", BoolColumn},
    {"b是否需质检", "是否需质检", BoolColumn},
    {"b是否可销售", "是否可销售", BoolColumn},
    {"b是否需单件管理", "是否需单件管理", BoolColumn},
    {"b是否需批次管理", "是否需批次管理", BoolColumn},
    {"b是否需跟踪订单", "是否需跟踪订单", BoolColumn},
    {"b是否需保质期管理", "是否需保质期管理", BoolColumn},
    {"l主往来ID", "主往来ID", IdColumn},
    {"s低层码", "低层码", TextColumn},
    {"l积压天数", "积压天数", LongColumn},
    {"l呆滞天数", "呆滞天数", LongColumn},
    {"d采购提前期", "采购提前期", DoubleColumn},
    {"l发料提前期", "发料提前期", LongColumn},
    {"l完工停放期", "完工停放期", LongColumn},
    {"d再订货点", "再订货点", DoubleColumn},
    {"d订货批量", "订货批量", DoubleColumn},
    {"d订货周期", "订货周期", DoubleColumn},
    {"d安全库存量", "安全库存量", DoubleColumn},
    {"l最小包装数", "最小包装数", LongColumn},
    {"l发放批量", "发放批量", LongColumn},
    {"d损耗率", "损耗率", DoubleColumn},
    {"d保质期", "保质期", DoubleColumn},
    {"s图号", "图号", TextColumn},
    {"s版次", "版次", TextColumn},
    {"s模具编号", "模具编号", TextColumn},
    {"d单位体积", "单位体积", DoubleColumn},
    {"s工艺路线号", "工艺路线", TextColumn},
    {"s规格", "规格", TextColumn},
    {"s型号", "型号", TextColumn},
    {"s尺寸", "尺寸", TextColumn},
    {"s硬度", "硬度", TextColumn},
    {"sABC码", "ABC码", TextColumn},
    {"l成本来源ID", "成本来源ID", IdColumn},
    {"l成本核算ID", "成本核算ID", IdColumn},
    {"d标准成本", "标准成本", AmountColumn},
    {"d计划成本", "计划成本", AmountColumn},
};

// The products carry this id, and the view answers 产品类别 with the category's name, so the category
// row has to exist.
constexpr int CategoryId = 6;
const QString CategoryName = QStringLiteral("发动机配件");

// Products 101, 102 and 103 with a value of their own in every column. The eight flags together
// spell each flag's position in binary over the three products, so no two flags read alike.
class ProductRowTest : public AccountSetFixture
{
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it is asked for
        // here before the database is used.
        if (HasFatalFailure())
            return;
        SqlCommand category = db().Command(QStringLiteral(
            "INSERT INTO pdmcplb (类别ID, 类别编码, 类别名称, 级次, 是否明细, 对应科目编号) VALUES (:id, '0201', :name, 2, 1, '5051')"));
        category.bind(QStringLiteral("id"), CategoryId).bind(QStringLiteral("name"), CategoryName);
        ASSERT_EQ(category.Execute(), 1) << db().Errors().Description().toStdString();
        for (int product = 0; product < 3; ++product)
            addProduct(product);
    }

    // The value of one column for product 0, 1 or 2, worked out from its place in Columns. The
    // product id, the category id and the category name are fixed by the fixture and handled
    // first.
    static QVariant expected(int product, int index)
    {
        const Mapped& m = Columns[index];
        const QString column = QString::fromUtf8(m.column);
        if (column == QStringLiteral("产品ID"))
            return qint64(101 + product);
        if (column == QStringLiteral("产品类别ID"))
            return qint64(CategoryId);
        if (column == QStringLiteral("产品类别"))
            return CategoryName;
        // Numbers combine product and column: 短缺限额 at index 15 gives 215.25 for product 1. With
        // fewer than 100 columns the ranges of the products do not overlap, and 0.25 has an exact
        // binary form, so equality needs no tolerance.
        switch (m.kind) {
        case TextColumn: return QStringLiteral("%1-%2").arg(column).arg(product);
        case LongColumn: return 1000 * (product + 1) + index;
        case IdColumn: return qint64(1000 * (product + 1) + index);
        case DoubleColumn: return 100.0 * (product + 1) + index + 0.25;
        case AmountColumn: return QVariant::fromValue(Money::fromDouble(100.0 * (product + 1) + index + 0.25));
        case BoolColumn: break;
        }
        // Counts the flags before this one. 是否需质检 is flag 2, binary 010, so it is true for product
        // 1, which takes bit 1, and false for products 0 and 2.
        int flag = 0;
        for (int i = 0; i < index; ++i)
            flag += Columns[i].kind == BoolColumn ? 1 : 0;
        return bool((flag >> product) & 1);
    }

    void addProduct(int product)
    {
        QStringList columns;
        QStringList markers;
        QVariantList values;
        // The three lists run in step with each other, but skipping 产品类别 puts them out of step
        // with Columns: 缺省货位 has marker :v3 at position 2. Binding therefore takes the name from
        // the marker.
        for (int i = 0; i < int(std::size(Columns)); ++i) {
            const QString column = QString::fromUtf8(Columns[i].column);
            if (column == QStringLiteral("产品类别"))
                continue;  // the category's name, from pdmcplb
            columns.append(column);
            markers.append(QStringLiteral(":v%1").arg(i));
            const QVariant value = expected(product, i);
            values.append(Columns[i].kind == BoolColumn ? QVariant(value.toBool() ? 1 : 0) : value);
        }
        SqlCommand insert = db().Command(QStringLiteral("INSERT INTO pdmcpml (%1) VALUES (%2)")
                                             .arg(columns.join(QLatin1Char(',')), markers.join(QLatin1Char(','))));
        // mid(1) drops the colon, as bind takes the bare name.
        for (int i = 0; i < markers.size(); ++i)
            insert.bind(markers.at(i).mid(1), values.at(i));
        ASSERT_EQ(insert.Execute(), 1) << db().Errors().Description().toStdString();
    }

    // A valid recordset means that the query ran, not that it found a row; an id without a product
    // gives an empty one.
    Recordset productRow(int id)
    {
        SqlCommand select = db().Command(QStringLiteral("SELECT * FROM vtpdmcpml WHERE 产品ID=:id"));
        select.bind(QStringLiteral("id"), id);
        Recordset rs = select.Recordset();
        EXPECT_TRUE(rs.isValid()) << db().Errors().Description().toStdString();
        return rs;
    }
};

TEST_P(ProductRowTest, EveryValueComesFromItsColumnOfTheView)
{
    colCpml products;
    for (int product = 0; product < 3; ++product) {
        SCOPED_TRACE(product);
        clsCpml* record = products.addRecord(productRow(101 + product));
        ASSERT_NE(record, nullptr);
        for (int i = 0; i < int(std::size(Columns)); ++i) {
            SCOPED_TRACE(Columns[i].property);
            EXPECT_EQ(record->property(Columns[i].property), expected(product, i));
        }
        // The values without a column are those of a new record.
        for (const char* text : {"sKey", "s空余1", "s空余2", "s空余3"})
            EXPECT_EQ(record->property(text), QVariant(QString())) << text;
        for (const char* number : {"l库存单位ID", "l计划ID", "l体积单位ID"})
            EXPECT_EQ(record->property(number), QVariant(qint64(0))) << number;
        EXPECT_EQ(record->property("l重量单位ID"), QVariant(0.0));
        // Filling a record from a row counts as a change, just as Add does.
        EXPECT_TRUE(record->Change());
        EXPECT_EQ(products.Item(QString::number(101 + product)), record) << "keyed by its id as text";
    }
    EXPECT_EQ(products.Count(), 3);
}

TEST_P(ProductRowTest, NoRowOrAProductHeldAlreadyAddsNothing)
{
    colCpml products;
    ASSERT_NE(products.addRecord(productRow(102)), nullptr);
    // Refused by the key: the first row is already held under the text 102.
    EXPECT_EQ(products.addRecord(productRow(102)), nullptr);
    // Here the query runs and finds no row, while the next line passes a recordset that had no
    // query at all.
    EXPECT_EQ(products.addRecord(productRow(999)), nullptr);
    EXPECT_EQ(products.addRecord(Recordset()), nullptr);
    EXPECT_EQ(products.Count(), 1);
}

// TEST_P bodies run only when their suite is instantiated.
GD_INSTANTIATE_DB_TEST(ProductRowTest);

} // namespace
