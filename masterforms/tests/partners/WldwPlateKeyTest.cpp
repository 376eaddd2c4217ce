#include "../PlateTwins.h"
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
        // Those of 张伟 and 李娜 in turn.
        qint64 id = 100;
        for (const QString& plate : PlateTwins::stored()) {
            ++id;
            addVehicle(id, id % 2 + 1, plate);
        }
    }
};

// Each plate typed in the second row of a new customer's grid, below one nobody holds.
TEST_P(WldwPlateKeyTest, APlateTypedAsAnotherCustomersIsRefusedAtItsRow)
{
    int code = 30;
    for (const PlateTwins::Typed& c : PlateTwins::typed()) {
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
