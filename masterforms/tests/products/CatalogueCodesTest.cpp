#include <gtest/gtest.h>

#include <QTreeWidget>

#include "CatalogueFixture.h"
#include "PickerParameter.h"
#include "PickerParameters.h"
#include "ProductCodeScheme.h"
#include "SelCpml.h"
#include "cTreeView.h"

namespace {

struct LevelCase
{
    const char* scheme;
    const char* code;
    QStringList levels;  // the code of each level, its ancestors first
    const char* parent;
    int childPart;       // the own part of a category below the code
    int validLevel;
};

class CategoryCodeLevels : public ::testing::TestWithParam<LevelCase>
{
};

}  // namespace

TEST_P(CategoryCodeLevels, SplitByTheScheme)
{
    const LevelCase& c = GetParam();
    const ProductCodeScheme scheme{QString::fromUtf8(c.scheme)};
    const QString code = QString::fromUtf8(c.code);
    EXPECT_EQ(scheme.levelCodes(code), c.levels);
    EXPECT_EQ(scheme.ParentCode(code), QString::fromUtf8(c.parent));
    EXPECT_EQ(scheme.childPartLength(code), c.childPart);
    EXPECT_EQ(scheme.ValidLevel(code), c.validLevel);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, CategoryCodeLevels,
    ::testing::Values(LevelCase{"2333", "", {}, "", 2, 0},
                      LevelCase{"2333", "01", {"01"}, "", 3, 1},
                      LevelCase{"2333", "01001", {"01", "01001"}, "01", 3, 2},
                      LevelCase{"2333", "01001002003", {"01", "01001", "01001002", "01001002003"}, "01001002", 0, 4},
                      LevelCase{"2333", "0100", {"01", "0100"}, "01", 3, 0},
                      LevelCase{"2222", "0401", {"04", "0401"}, "04", 2, 2},
                      LevelCase{"2222", "010203040", {"01", "0102", "010203", "01020304"}, "01020304", 0, 0}));

TEST(CategoryCodeScheme, StarsShowEachLevel)
{
    EXPECT_EQ(ProductCodeScheme(QStringLiteral("2333")).starPattern(), QStringLiteral(" ** *** *** ***"));
    EXPECT_EQ(ProductCodeScheme(QStringLiteral("2")).starPattern(), QStringLiteral(" **"));
    EXPECT_EQ(ProductCodeScheme(QString()).starPattern(), QString());
}

class CatalogueTreeTest : public CatalogueFixture
{
};

// The picker's tree comes from the rows and the scheme of the setting cpbm; a level without a
// row of its own (04) takes the name and id of the first row below it.
TEST_P(CatalogueTreeTest, TheTreeFollowsTheSchemeOfTheSettingAndMakesMissingAncestors)
{
    EXPECT_EQ(ProductCodeScheme(&system()).scheme(), QStringLiteral("2222"));
    SelCpml picker;
    ASSERT_TRUE(picker.Init(&system(), 500005, QString()));
    ASSERT_TRUE(picker.Refresh());
    cTreeView* tree = picker.treeView();
    QStringList keys;
    // Each category's key is its code followed by "k"; the root's is "k".
    for (const char* key : {"k", "01k", "0101k", "0102k", "04k", "0401k", "02k", "03k", "k01"})
        keys << (tree->nodeByKey(QString::fromLatin1(key)) ? QString::fromLatin1(key) : QStringLiteral("-"));
    EXPECT_EQ(keys.join(QLatin1Char(' ')), QStringLiteral("k 01k 0101k 0102k 04k 0401k - - -"));
    QTreeWidgetItem* made = tree->nodeByKey(QStringLiteral("04k"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->text(0), QStringLiteral("04  火花塞类"));
    EXPECT_EQ(made->data(0, cTreeView::TagRole).toInt(), 6);
    EXPECT_EQ(tree->nodeByKey(QStringLiteral("0101k"))->parent(), tree->nodeByKey(QStringLiteral("01k")));

    // Another scheme splits the same codes otherwise: 0101 is a first-level code under 4.
    exec(QStringLiteral("UPDATE xt_accinformation SET item_value='4' WHERE system_code='system' AND item_code='cpbm'"));
    picker.Parameters()->Item(QStringLiteral("对应科目编号"))->setValue(QStringLiteral("5001"));
    picker.Refresh();
    picker.Parameters()->Item(QStringLiteral("对应科目编号"))->setValue(QStringLiteral("5051"));
    picker.Refresh();
    ASSERT_NE(tree->nodeByKey(QStringLiteral("0101k")), nullptr);
    EXPECT_EQ(tree->nodeByKey(QStringLiteral("0101k"))->parent(), tree->nodeByKey(QStringLiteral("k")));
}

GD_INSTANTIATE_DB_TEST(CatalogueTreeTest);
