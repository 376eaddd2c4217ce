#include "CardDriver.h"

#include "jqGrid.h"

// The customer card compares a typed plate with the other customers' stored ones by the key of what
// it would store, the same on both backends and on a server database in SQL_ASCII: one typed as a
// stored plate is refused at its row whatever it holds (full-width letters, blanks, the invisible
// marks a paste brings), and a full-width letter of the other case is another plate.
class WldwPlateKeyTest : public PartnerFixture
{
protected:
    void SetUp() override
    {
        PartnerFixture::SetUp();
        if (HasFatalFailure())
            return;
        addType(11, QStringLiteral("个人客户"), QStringLiteral("0101"), 2);
        exec(QStringLiteral("UPDATE pdmlxlx SET 是否明细=0 WHERE 编码='01'"));
        addPartner(1, 11, QStringLiteral("C17"), QStringLiteral("张伟"));
        addPartner(2, 11, QStringLiteral("C18"), QStringLiteral("李娜"));
        // As another program or an older build stored them.
        addVehicle(101, 1, QStringLiteral("浙ｃ10001"));
        addVehicle(102, 1, QStringLiteral("浙B\t20002"));
        addVehicle(103, 1, QStringLiteral("浙d\u00A030003"));
        addVehicle(104, 2, QStringLiteral("浙B77777"));
        addVehicle(105, 2, QStringLiteral("鲁A12345"));
        addVehicle(106, 2, QStringLiteral("皖B6789X"));
    }
};

// Each plate typed in the second row of a new customer's grid, below one nobody holds.
TEST_P(WldwPlateKeyTest, APlateTypedAsAnotherCustomersIsRefusedAtItsRow)
{
    struct Case
    {
        QString plate;
        bool refused;
    };
    const Case cases[] = {
        {QStringLiteral("浙ｃ10001"), true},
        {QStringLiteral("浙B\t20002"), true},
        {QStringLiteral("浙b20002"), true},
        {QStringLiteral("浙d\u00A030003"), true},
        {QStringLiteral("浙D 30003"), true},
        {QStringLiteral("浙B") + QString(19, QLatin1Char(' ')) + QStringLiteral("77777"), true},
        {QStringLiteral("\uFEFF浙B77777"), true},
        {QStringLiteral("浙B\u200B77777"), true},
        {QStringLiteral("浙B\u200C77777"), true},
        {QStringLiteral("浙B\u200D77777"), true},
        {QStringLiteral("浙B7777\u20607"), true},
        {QStringLiteral("\u200E浙B77777"), true},
        {QStringLiteral("浙B77777\u200F"), true},
        {QStringLiteral("鲁A12345"), true},
        {QStringLiteral("鲁a 12345"), true},
        {QStringLiteral("皖B6789X"), true},
        {QStringLiteral("皖b6789x"), true},
        {QStringLiteral("浙Ｃ10001"), false},
    };
    int code = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plate.toStdString());
        CardDriver d(system(), 2, 11, 200040);
        ASSERT_TRUE(d.card->FileNew());
        ++code;
        d.fill(QStringLiteral("C%1").arg(code), QStringLiteral("新客户%1").arg(code), {QStringLiteral("浙Z%1").arg(code), c.plate});
        const int before = int(dialogs().shown().size());
        if (!c.refused) {
            EXPECT_TRUE(d.card->FileSave()) << dialogs().texts().join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar where 车牌号='浙Ｃ10001'")), 1);
            continue;
        }
        EXPECT_FALSE(d.card->FileSave());
        ASSERT_EQ(dialogs().shown().size(), before + 1);
        EXPECT_EQ(dialogs().last().text, QStringLiteral("第2行车牌号已存在,请检查!"));
        EXPECT_EQ(d.grid()->Row(), 2);
        EXPECT_EQ(d.grid()->Col(), 1);
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmwldw")), 3) << "only the full-width capital's customer was saved";
    EXPECT_EQ(count(QStringLiteral("select count(*) from pdmcar")), 8);
}

GD_INSTANTIATE_DB_TEST_WITH_ASCII(WldwPlateKeyTest);
