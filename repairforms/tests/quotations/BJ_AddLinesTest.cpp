#include "BJAddFixture.h"

#include <QToolButton>

#include "AmountText.h"
#include "DialogService.h"
#include "QxLines.h"
#include "QxPrice.h"
#include "Button2.h"
#include "frmBY_List.h"

namespace {

// The quotation's lines and header look-ups: the repair order's, priced from quotations and
// without the warranty rule.
class BJ_AddLinesTest : public BJAddFixture
{
protected:
    QString lineText(int kind, int row) const
    {
        const QxLines::Columns& c = QxLines::columnsOf(kind);
        QStringList cells;
        for (int col : {c.code, c.name, c.quantity, c.price, c.amount, c.percent, c.payable, c.nature})
            cells << (col >= 0 ? cell(kind, row, col) : QString());
        return cells.join(QLatin1Char('|'));
    }

    QString header() const
    {
        QStringList texts;
        for (int index : {BJBox::Plate, BJBox::Owner, BJBox::Member, BJBox::Engine, BJBox::Frame, BJBox::Name, BJBox::Model,
                          BJBox::Sender, BJBox::Phone})
            texts << box(index)->Text();
        return texts.join(QLatin1Char('|'));
    }
};

// FetchCpPrice over the customer's audited quotations of the program (converted ones count):
// the lowest, highest, average or most recent price, else the list price (FD002: 60). Filled
// quotations, other customers, other programs and the repair orders do not count.
TEST_P(BJ_AddLinesTest, TheCustomersPriceComesFromHisAuditedQuotations)
{
    quotation(10, "02", 0);
    line(101, 10, QxLines::Parts, 12, "100");
    quotation(11, "02", 0);
    line(111, 11, QxLines::Parts, 12, "300");
    quotation(12, "02", 8);
    line(121, 12, QxLines::Parts, 12, "200.5");
    quotation(13, "01", 0);
    line(131, 13, QxLines::Parts, 12, "999");
    quotation(14, "02", 0, 1);
    line(141, 14, QxLines::Parts, 12, "50");
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxbj (单据ID, progid, smark, 维修单号, 客户ID) VALUES (15, 500053, '02', 'X15', 2)")));
    line(151, 15, QxLines::Parts, 12, "7");
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO qxdjmx (单据明细ID, 单据ID, 类型, 产品ID, 数量, 单价) VALUES (901, 2, 1, 12, 1, 1)")));
    const struct {
        int mode;
        qint64 product;
        const char* price;
    } table[] = {
        {1, 12, "100"}, {2, 12, "300"}, {3, 12, "200.1667"}, {4, 12, "200.5"}, {0, 12, "60"}, {5, 12, "60"},
        {1, 11, "45"},  // no quotation of the product: the list price
        {4, 999, "0"},  // no such product
    };
    for (const auto& row : table) {
        QString error;
        const qint64 price = QxPrice::fetchCpPrice(db(), QxLines::Quotation, row.mode, Program, 2, row.product, &error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(AmountText::text(price), QString::fromLatin1(row.price)) << "mode " << row.mode << " product " << row.product;
    }

    // Through the form, by the program's own mode (4).
    open(0);
    show();
    ASSERT_TRUE(form->FileNew());
    type(BJBox::Plate, QStringLiteral("浙A67890"));
    typeCell(QxLines::Parts, 1, 1, QStringLiteral("FD002"));
    EXPECT_EQ(lineText(QxLines::Parts, 1), QStringLiteral("FD002|空气滤清器|1|200.5|200.5|100|200.5|维修"));
}

// Edits recompute the line and the total; a nature (三包, 索赔 included) changes nothing but the
// total, which it leaves as it was.
TEST_P(BJ_AddLinesTest, EditedCellsRecomputeTheLineAndANatureChangesNothing)
{
    open(0);
    show();
    ASSERT_TRUE(form->FileNew());
    type(BJBox::Plate, QStringLiteral("浙A12345"));
    const struct {
        int kind;
        int col;
        const char* typed;
        const char* line;
        const char* total;
    } table[] = {
        {QxLines::Items, 1, "JX001", "JX001|四轮定位|1|120|120|100|120|维修", "120"},
        {QxLines::Items, 9, "三包", "JX001|四轮定位|1|120|120|100|120|三包", "120"},
        {QxLines::Items, 7, "50", "JX001|四轮定位|1|120|120|50|60|三包", "60"},
        {QxLines::Items, 4, "0", "JX001|四轮定位|0|120|0|50|0|三包", "0"},
        {QxLines::Items, 6, "200", "JX001|四轮定位|0|120|200|50|100|三包", "100"},  // 工时 0: 单价 stays
        {QxLines::Parts, 1, "FD002", "FD002|空气滤清器|1|60|60|100|60|维修", "160"},
        {QxLines::Parts, 9, "45", "FD002|空气滤清器|1|60|60|75|45|维修", "145"},
        {QxLines::Parts, 10, "索赔", "FD002|空气滤清器|1|60|60|75|45|索赔", "145"},
        {QxLines::Parts, 11, "客户自备", "FD002|空气滤清器|1|60|60|75|45|索赔", "145"},
        {QxLines::Fees, 1, "ZX002", "ZX002|洗车费|1|30|30|100|30|", "175"},
        {QxLines::Fees, 1, "", "|||||100||", "145"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(std::string(row.typed) + " in " + std::to_string(row.kind) + "," + std::to_string(row.col));
        typeCell(row.kind, 1, row.col, QString::fromUtf8(row.typed));
        EXPECT_EQ(lineText(row.kind, 1), QString::fromUtf8(row.line));
        EXPECT_EQ(box(BJBox::Total)->Text(), QString::fromLatin1(row.total));
    }
    ASSERT_TRUE(form->FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    const qint64 id = form->GetID();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxbjmx WHERE 单据ID=%1").arg(id)), 2) << "the emptied fee is no line";
    EXPECT_EQ(text(QStringLiteral("SELECT 性质 FROM qxbjmx WHERE 单据ID=%1 AND 类型=0").arg(id)), QStringLiteral("三包"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT 实际金额 FROM qxbjmx WHERE 单据ID=%1 AND 类型=0").arg(id)).toDouble(), 100.0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT 费用合计 FROM qxbj WHERE 单据ID=%1").arg(id)).toDouble(), 145.0);
    EXPECT_EQ(text(QStringLiteral("SELECT 保养日期 FROM qxbjmx WHERE 单据ID=%1 AND 类型=0").arg(id)).left(10),
              QStringLiteral("1900-01-01"));
}

// The header's look-ups (vehicle, owner, member card), each from a new quotation; every typed
// text is bound, a quote included.
TEST_P(BJ_AddLinesTest, TheHeaderIsFoundFromTheVehicleTheOwnerOrTheMemberCard)
{
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmwldw (往来ID, 联系类型ID, 公司编号, 公司名称, 联系人, 电话号码)"
                                    " VALUES (40, 4, 'P040', '无车客户', '王五', '139')")));
    // The look-ups alone: no due maintenance is offered on the way.
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM pdmcar_by WHERE sign = 0")));
    const char* zhang = "浙A12345|张伟|HY0001|EA888-1001|LSVAA4182E2100001|大众|帕萨特|张伟|13900000001";
    const struct {
        const char* what;
        const char* plate;
        const char* owner;   // typed after the plate; nullptr: none
        const char* member;  // typed and left after that; nullptr: none
        const char* header;
        const char* plateBefore;
    } table[] = {
        {"a plate brings its owner and card", "浙A12345", nullptr, nullptr, zhang, "浙A12345"},
        {"the card of the owner shown", "浙A12345", nullptr, "88000001", zhang, "浙A12345"},
        {"a number that names no valid card", "浙A12345", nullptr, "HY9999", "||||||||", ""},
        {"a quote in the number", "浙A12345", nullptr, "HY'0001", "||||||||", ""},
        {"an owner whose vehicle is shown keeps it", "浙A88002", "城东物流有限公司", nullptr,
         "浙A88002|城东物流有限公司||CA6DM-4004|LFWSRXRJ5G1400004|解放|J6P|刘洋|0571-8800001", "浙A88002"},
        {"another owner brings his first vehicle", "浙A12345", "城东物流有限公司", nullptr,
         "浙A88001|城东物流有限公司||LTD-3003|LSGUA84L7HE300003|别克|GL8|刘洋|0571-8800001", "浙A12345"},
        {"an owner without vehicles empties them", "浙A12345", "无车客户", nullptr, "|无车客户||||||王五|139", ""},
    };
    open(0);
    show();
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(form->FileNew());
        const qsizetype shown = dialogs.shown().size();
        type(BJBox::Plate, QString::fromUtf8(row.plate));
        leave(BJBox::Plate);
        if (row.owner)
            type(BJBox::Owner, QString::fromUtf8(row.owner));
        if (row.member) {
            type(BJBox::Member, QString::fromUtf8(row.member));
            leave(BJBox::Member);
        }
        EXPECT_EQ(header(), QString::fromUtf8(row.header));
        EXPECT_EQ(box(BJBox::PlateBefore)->Text(), QString::fromUtf8(row.plateBefore));
        EXPECT_EQ(dialogs.shown().size(), shown) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        form->FileCancel();
    }
}

// The vehicle's due maintenance is offered once per vehicle: an item that is a line already only
// links it, the others come in as repair items; a declined offer is not repeated.
TEST_P(BJ_AddLinesTest, AVehiclesDueMaintenanceIsOfferedOnce)
{
    for (const char* row : {"(1, 2, 1, 0)", "(2, 2, 3, 0)", "(3, 2, 4, 1)"})
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmcar_by (id, 车牌ID, 保养项目ID, sign) VALUES %1").arg(QLatin1String(row))));
    open(0);
    show();
    ASSERT_TRUE(form->FileNew());
    typeCell(QxLines::Items, 1, 1, QStringLiteral("JX001"));
    type(BJBox::Plate, QStringLiteral("浙A67890"));
    int offered = 0;
    int button = 0;  // 0 import, 1 cancel
    auto answer = [&](QWidget* window) {
        ++offered;
        auto* due = qobject_cast<frmBY_List*>(window);
        ASSERT_TRUE(due);
        QTest::mouseClick(due->command(button), Qt::LeftButton);
    };
    dialogs.onModal(answer);
    const int plan = QxLines::columnsOf(QxLines::Items).plan;
    leave(BJBox::Plate);
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(cell(QxLines::Items, 1, plan), QStringLiteral("2")) << "JX001 is linked, not added again";
    EXPECT_EQ(lineText(QxLines::Items, 2), QStringLiteral("BY001|更换机油机滤|1|50|50|100|50|维修"));
    EXPECT_EQ(cell(QxLines::Items, 2, plan), QStringLiteral("1"));
    EXPECT_EQ(grid(QxLines::Items)->Rows(), 3);
    leave(BJBox::Mileage);
    EXPECT_EQ(offered, 1);

    // Declined for another vehicle with due items: recorded all the same.
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO pdmcar_by (id, 车牌ID, 保养项目ID, sign) VALUES (4, 1, 2, 0)")));
    button = 1;
    dialogs.onModal(answer);
    type(BJBox::Plate, QStringLiteral("浙A12345"));
    leave(BJBox::Plate);
    EXPECT_EQ(offered, 2);
    EXPECT_EQ(box(BJBox::PlateBefore)->Text(), QStringLiteral("浙A12345"));
    EXPECT_EQ(cell(QxLines::Items, 1, plan), QString()) << "the other vehicle's plan rows are let go";
    leave(BJBox::Remark);
    EXPECT_EQ(offered, 2);

    ASSERT_TRUE(form->FileSave()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM qxbjmx WHERE 单据ID=%1 AND 类型=0").arg(form->GetID())), 2);
}

GD_INSTANTIATE_DB_TEST(BJ_AddLinesTest);

} // namespace
