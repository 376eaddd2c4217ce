/*
 * Checks the small text and tree helpers of the navigation with tables of inputs and expected
 * results, without opening a database. Failed rows print their input text, so a broken case can be
 * told from its neighbours.
 */
#include "NavHelpers.h"
#include "NavTreeView.h"
#include "PageValue.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

// The first element of the result is the number of different codes, followed by the codes in order
// of first appearance. "[A][B][A]" gives 2, A, B because the repeat is dropped, while "[a][A]"
// keeps both, as case counts. Text outside the brackets is ignored, and an unclosed bracket names
// nothing.
TEST(NavHelpers, ParseBracketCodes)
{
    const struct
    {
        QString text;
        QStringList result;
    } cases[] = {
        {"[A][B][A]", {"2", "A", "B"}},
        {"[a][A]", {"2", "a", "A"}},
        {"", {"0"}},
        {"AB", {"0"}},
        {"[A", {"0"}},
        {"A]", {"0"}},
        {"[]", {"1", ""}},
        {"x[A]y[B]z", {"2", "A", "B"}},
        {"[10][20][99]", {"3", "10", "20", "99"}},
        {"[A][B", {"1", "A"}},
        {"]x[A]", {"1", "A"}},  // a "]" before the first "[" names nothing
        {"[维修][管理][维修]", {"2", "维修", "管理"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NavHelpers::ParseBracketCodes(c.text), c.result) << c.text.toStdString();
}

// Lookup goes by the exact key: another case, a trailing blank or the visible caption does not
// find a node, and an empty key is never a match.
TEST(NavHelpers, NodeExists)
{
    NavTreeView tree;
    EXPECT_FALSE(NavHelpers::NodeExists(tree, QString()));
    EXPECT_FALSE(NavHelpers::NodeExists(tree, "10"));
    ASSERT_TRUE(tree.Add(QString(), "root", "业务操作", NavTreeView::RootImage));
    ASSERT_TRUE(tree.Add("root", "A01", "维修", NavTreeView::GroupImage));
    ASSERT_TRUE(tree.Add("A01", "A0101", "子组", NavTreeView::GroupImage));
    const struct
    {
        QString key;
        bool exists;
    } cases[] = {
        {"root", true}, {"A01", true}, {"A0101", true}, {"a01", false}, {"A01 ", false}, {"", false}, {"业务操作", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NavHelpers::NodeExists(tree, c.key), c.exists) << c.key.toStdString();

    // Keys are unique; a missing parent is an error, and removing a node forgets its subtree.
    QString error;
    EXPECT_FALSE(tree.Add("root", "A01", "again", NavTreeView::GroupImage, 0, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(tree.Add("nope", "B01", "x", NavTreeView::GroupImage, 0, &error));
    // A0101 hangs below A01 and goes with it, so only the root is left to count.
    tree.Remove(tree.node("A01"));
    EXPECT_FALSE(NavHelpers::NodeExists(tree, "A0101"));
    EXPECT_EQ(tree.count(), 1);
}

// Both functions read the number at the start of the text and give 0 when there is none.
// NumberValue drops the fraction and stops at INT_MAX, so 12.5px gives 12 against 12.5, and
// 99999999999 is held at the largest int while the double keeps it.
TEST(NavHelpers, NumberValues)
{
    const struct
    {
        QString text;
        int number;
        double leading;
    } cases[] = {
        {"1", 1, 1},           {" 22222", 22222, 22222}, {"1abc", 1, 1},   {"", 0, 0},
        {"true", 0, 0},        {"-3", -3, -3},           {"12.5px", 12, 12.5}, {"99999999999", INT_MAX, 99999999999.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NavHelpers::NumberValue(c.text), c.number) << c.text.toStdString();
        EXPECT_DOUBLE_EQ(PageValue::leading(c.text), c.leading) << c.text.toStdString();
    }
}
