/*
 * Checks what StockHelper reads about a product: the stock on hand, the default warehouse and the
 * cost price. The set-up stores a few departments, products and stock rows, and the tests only
 * read them. Each lookup returns whether it found something and fills variables of the caller,
 * which the tests preset to marker values to show that a lookup without a result leaves them
 * alone.
 */
#include "StockHelper.h"

#include "AccountSetFixture.h"
#include "Database.h"
#include "SqlCommand.h"

namespace {

// Two products: 501 batch-managed with stock in two warehouses and two batches of period 202612,
// a row of the period before and a default warehouse; 502 without stock, default or price.
class StockHelperDb : public AccountSetFixture
{
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Departments 71 and 72 have 组织类型 2, while 73 has 1 and does not count as a warehouse. A
        // statement that fails ends the set-up at once.
        for (const char* sql : {
                 "INSERT INTO pdmbm (部门ID, 部门名称, 组织类型) VALUES (71, '总仓', 2), (72, '分仓', 2), (73, '机修车间', 1)",
                 "INSERT INTO pdmcpml (产品ID, 物品编码, 物品名称, 缺省部门ID, 标准成本, 参考进价, 是否需批次管理)"
                 " VALUES (501, 'P501', '机油', 71, 0, 35.5, 1), (502, 'P502', '滤芯', 73, 0, 0, 0),"
                 " (503, 'P503', '刹车片', 0, 80, 60, 0)",
                 "INSERT INTO jxcgoodszztz (会计期间, 产品ID, 仓库ID, 产品批次, 库存数量, 库存重量) VALUES"
                 " (202612, 501, 71, 'A1', 10, 2.5), (202612, 501, 71, 'B2', 4, 1),"
                 " (202612, 501, 72, 'A1', 3, 0), (202611, 501, 71, 'A1', 99, 9)",
             })
            ASSERT_GE(db().Command(QString::fromUtf8(sql)).Execute(), 0) << db().Errors().Description().toStdString();
        helper.Init(&db());
    }

    StockHelper helper;
};

TEST_P(StockHelperDb, StockOnHandSumsThePeriodByWarehouseAndBatch)
{
    struct Case {
        qint64 product;
        bool batchManaged;
        const char* batch;
        int period;
        qint64 warehouse;
        bool found;
        const char* quantity;
        const char* aux;
    };
    // For 501 in warehouse 71, batches A1 and B2 give 10 + 4 = 14. Warehouse 0 adds the 3 of
    // warehouse 72, which makes 17, or 13 for A1 alone. Spaces around a batch are ignored, and the
    // 99 of period 202611 stays out of 202612.
    const Case cases[] = {
        {501, false, "", 202612, 71, true, "14", "3.5"},
        {501, true, "A1", 202612, 71, true, "10", "2.5"},
        {501, true, " B2 ", 202612, 71, true, "4", "1"},
        {501, true, "A1", 202612, 0, true, "13", "2.5"},  // every warehouse
        {501, false, "", 202612, 0, true, "17", "3.5"},
        {501, false, "", 202611, 71, true, "99", "9"},
        {501, true, "C3", 202612, 71, false, "-1", "-1"},
        {501, false, "", 202701, 71, false, "-1", "-1"},
        {502, false, "", 202612, 71, false, "-1", "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(c.product).arg(QString::fromUtf8(c.batch)).arg(c.period).arg(c.warehouse).toStdString());
        // No stored row adds up to -1, so finding it afterwards means the helper did not write to
        // the variable.
        Quantity q = Quantity::whole(-1), aux = Quantity::whole(-1);
        const QString batch = QString::fromUtf8(c.batch);
        // The flag before the warehouse is true in this call and false in the next, and both are
        // expected to find the same rows.
        EXPECT_EQ(helper.StockQuantity(q, c.product, c.batchManaged, batch, c.period, true, c.warehouse), c.found);
        EXPECT_EQ(helper.StockAuxQuantity(aux, c.product, c.batchManaged, batch, c.period, false, c.warehouse), c.found);
        EXPECT_EQ(q.text(), QString::fromUtf8(c.quantity));
        EXPECT_EQ(aux.text(), QString::fromUtf8(c.aux));
    }
}

TEST_P(StockHelperDb, DefaultWarehouseAndCostPriceComeFromTheProduct)
{
    QString name = QStringLiteral("unchanged");
    qint64 id = -1;
    EXPECT_TRUE(helper.DefaultWarehouse(name, id, 501));
    EXPECT_EQ(name, QStringLiteral("总仓"));
    EXPECT_EQ(id, 71);
    // Set back to the markers, since the successful call above has overwritten them.
    name = QStringLiteral("unchanged");
    id = -1;
    EXPECT_FALSE(helper.DefaultWarehouse(name, id, 502));  // a workshop is no warehouse
    // The default of 503 is 0, which names no department, so this fails for another reason than
    // 502.
    EXPECT_FALSE(helper.DefaultWarehouse(name, id, 503));
    EXPECT_EQ(name, QStringLiteral("unchanged"));
    EXPECT_EQ(id, -1);

    struct Case {
        qint64 product;
        bool found;
        const char* price;
    };
    // 501 has a 标准成本 of 0, so its 参考进价 of 35.5 is used; 503 has both, and the 80 of 标准成本 goes
    // before 60. 502 has neither, and 999 is no product.
    for (const Case& c : {Case{501, true, "35.5"}, Case{503, true, "80"}, Case{502, false, "-1"}, Case{999, false, "-1"}}) {
        // Money counts in fractions of one, so minus unitsPerOne units is -1, the marker for a
        // price not found.
        Money price = Money::fromUnits(-Money::unitsPerOne);
        EXPECT_EQ(helper.CostPrice(price, 500012, c.product, false, QString(), 202612, false, 71,
                                   QStringLiteral("jxcdjmx"), 0),
                  c.found)
            << c.product;
        EXPECT_EQ(price.text(), QString::fromUtf8(c.price)) << c.product;
    }
}

GD_INSTANTIATE_DB_TEST(StockHelperDb);

}  // namespace
