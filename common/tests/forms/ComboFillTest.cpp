/*
 * Fills combo boxes from a field-by-record array, then looks entries up by their text to get the
 * id stored behind them. The tests pin down what clears the box, how entry text is built and when
 * a lookup moves the selection. A last test covers emptying lists nested in a list.
 */
#include "ComboFill.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace {

// Two fields (id, name), three records, as Recordset::GetRows gives them.
QVector<QVector<QVariant>> levels()
{
    return {{1, 2, QStringLiteral("x")}, {QStringLiteral("普通"), QStringLiteral("金卡"), QStringLiteral("坏")}};
}

TEST(ComboFill, EntriesAreTheOtherFieldsWithTheIdBehindThem)
{
    QComboBox combo;
    combo.addItem(QStringLiteral("旧"));
    // The true clears the box first, so the old entry is not among the three counted next.
    ASSERT_TRUE(sfFillCbo(true, &combo, levels(), 0));
    ASSERT_EQ(combo.count(), 3);
    // Each field is followed by a blank, the last one too.
    EXPECT_EQ(combo.itemText(0), QStringLiteral("普通 "));
    EXPECT_EQ(combo.itemData(1).toInt(), 2);
    EXPECT_EQ(combo.itemData(2).toInt(), 0);  // an id that is no number

    // Both sides are trimmed, so the name without its blank finds the entry.
    EXPECT_EQ(sfGetObjID(&combo, QStringLiteral("金卡"), true), 2);
    EXPECT_EQ(combo.currentIndex(), 1);
}

TEST(ComboFill, IdColumnMinusOneTakesEveryFieldAndNoRowsAddNothing)
{
    QComboBox combo;
    ASSERT_TRUE(sfFillCbo(false, &combo, levels(), -1));
    EXPECT_EQ(combo.itemText(0), QStringLiteral("1 普通 "));
    EXPECT_TRUE(sfFillCbo(true, &combo, {}, 0));
    EXPECT_EQ(combo.count(), 0);
    // Column 2 is past the two fields, so the fill fails and adds nothing.
    EXPECT_FALSE(sfFillCbo(false, &combo, levels(), 2));
    EXPECT_EQ(combo.count(), 0);
}

TEST(ComboFill, NoMatchEmptiesTheBoxOnlyWhenSelecting)
{
    QComboBox combo;
    combo.setEditable(true);
    sfFillCbo(true, &combo, levels(), 0);
    combo.setCurrentIndex(1);
    // With false the lookup only reports -1, and the current entry stays selected.
    EXPECT_EQ(sfGetObjID(&combo, QStringLiteral("银卡"), false), -1);
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(sfGetObjID(&combo, QStringLiteral("银卡"), true), -1);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.currentText(), QString());
}

TEST(ComboFill, EraseArrayItemsEmptiesNestedListsOnly)
{
    QVariantList items{QVariantList{1, 2}, 3, QStringLiteral("a")};
    EraseArrayItems(items);
    EXPECT_TRUE(items.at(0).toList().isEmpty());
    EXPECT_EQ(items.at(1).toInt(), 3);
    EXPECT_EQ(items.at(2).toString(), QStringLiteral("a"));
}

}  // namespace
