/*
 * Checks a list of named values that can be reached by name, ignoring case, or by position counted
 * from 1. Adding, replacing and removing all work on the same ordered entries, so a position is
 * valid only until an earlier entry is removed. Lookups that find nothing give an invalid item or
 * a default.
 */
#include "ParameterCollection.h"

#include <gtest/gtest.h>

TEST(ParameterCollection, KeyedWithoutCaseInInsertionOrder)
{
    ParameterCollection p;
    p.Add(QStringLiteral("object.commandlines.k"), 2, 500005);
    p.Add(QStringLiteral("menu.caption"), QStringLiteral("维修单"));
    p.Add(QStringLiteral("sID"), QStringLiteral("A-17"), 203);

    ASSERT_EQ(p.Count(), 3);
    EXPECT_TRUE(p.Exists(QStringLiteral("SID")));
    EXPECT_EQ(p.Item(QStringLiteral("sid")).Value().toString(), QStringLiteral("A-17"));
    EXPECT_EQ(p.Item(3).Attribute(), 203);
    EXPECT_EQ(p.Item(2).Name(), QStringLiteral("menu.caption"));

    // Adding a name again replaces it where it stands: the collection of every program opened
    // since the window loaded must not grow duplicates.
    p.Add(QStringLiteral("OBJECT.commandlines.K"), 5, 500052);
    ASSERT_EQ(p.Count(), 3);
    // The first spelling of the name survives a replacement; only value and attribute change.
    EXPECT_EQ(p.Item(1).Name(), QStringLiteral("object.commandlines.k"));
    EXPECT_EQ(p.Item(1).Value().toInt(), 5);
    EXPECT_EQ(p.Item(1).Attribute(), 500052);

    EXPECT_TRUE(p.Remove(QStringLiteral("MENU.caption")));
    EXPECT_FALSE(p.Remove(QStringLiteral("menu.caption")));
    // Removing the second entry moved sID from position 3 to 2.
    EXPECT_EQ(p.Item(2).Name(), QStringLiteral("sID"));
    EXPECT_TRUE(p.Remove(1));
    EXPECT_EQ(p.Count(), 1);

    p.Clear();
    EXPECT_EQ(p.Count(), 0);
}

TEST(ParameterCollection, MissingEntriesAreInvalidNotErrors)
{
    ParameterCollection p;
    p.Add(QStringLiteral("backcolor"), 0xFFFFFF);
    EXPECT_FALSE(p.Item(QStringLiteral("lHyID")).isValid());
    EXPECT_TRUE(p.Item(QStringLiteral("lHyID")).Value().isNull());
    // Positions start at 1, so with one entry both 0 and 2 are out of range.
    EXPECT_FALSE(p.Item(0).isValid());
    EXPECT_FALSE(p.Item(2).isValid());
    EXPECT_FALSE(p.Remove(2));
    EXPECT_EQ(p.value(QStringLiteral("lHyID"), 7).toInt(), 7);
    EXPECT_EQ(p.value(QStringLiteral("BackColor")).toInt(), 0xFFFFFF);
}
