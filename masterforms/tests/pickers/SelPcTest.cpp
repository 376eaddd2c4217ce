#include <gtest/gtest.h>

#include "PickerFixture.h"

namespace {

// The batch picker lists the batches of the product with their stock in the period asked for, in
// the warehouse asked for when there is one, and finds a typed batch among them alone.
class SelPcTest : public PickerFixture
{
protected:
    void SetUp() override
    {
        PickerFixture::SetUp();
        if (HasFatalFailure())
            return;
        execAll({
            "INSERT INTO jxcgoodszztz (会计期间, 产品ID, 仓库ID, 产品批次, 库存数量) VALUES (202503, 11, 3, 'A1', 4),"
            " (202503, 11, 5, 'A1', 1), (202503, 11, 3, 'B2', 2), (202502, 11, 3, 'C0', 9), (202503, 12, 3, 'Z9', 7),"
            " (202503, 11, 3, '', 5)",
        });
    }

    static QVariantMap asked(const char* warehouse)
    {
        QVariantMap parameters{{QStringLiteral("产品ID"), QStringLiteral("11")}, {QStringLiteral("会计期间"), 202503}};
        if (*warehouse)
            parameters.insert(QStringLiteral("仓库ID"), QString::fromLatin1(warehouse));
        return parameters;
    }
};

TEST_P(SelPcTest, TheProductsBatchesOfThePeriodAreListedAndFound)
{
    struct Case {
        const char* warehouse;
        QStringList listed;
        const char* typed;
        const char* found;
    };
    const Case cases[] = {
        {"3", {QStringLiteral("A1"), QStringLiteral("B2")}, "B2", "B2"},
        {"", {QStringLiteral("A1"), QStringLiteral("B2")}, "A1", "A1"},  // every warehouse
        {"5", {QStringLiteral("A1")}, "B2", ""},
        {"3", {QStringLiteral("A1"), QStringLiteral("B2")}, "C0", ""},  // another period's
        {"3", {QStringLiteral("A1"), QStringLiteral("B2")}, "Z9", ""},  // another product's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromLatin1(c.warehouse), QString::fromLatin1(c.typed)).toStdString());
        EXPECT_EQ(listed(QStringLiteral("pdmpc"), asked(c.warehouse)), c.listed);
        const QStringList found = validated(QStringLiteral("pdmpc"), asked(c.warehouse), QString::fromLatin1(c.typed));
        EXPECT_EQ(found.value(1), QString::fromLatin1(c.found));
    }
}

GD_INSTANTIATE_DB_TEST(SelPcTest);

}  // namespace
