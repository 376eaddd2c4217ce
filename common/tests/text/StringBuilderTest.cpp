/*
 * Exercises cStringBuilder through its public members, watching Capacity beside the text because
 * room is taken and given back in whole chunks. Each test starts from a fresh builder, so the
 * expected capacities follow from the texts and the chunk size set within that test. Refused calls
 * are checked for leaving the builder as it was.
 */
#include "cStringBuilder.h"

#include <gtest/gtest.h>

namespace {

TEST(StringBuilder, GrowsInWholeChunks)
{
    cStringBuilder builder;
    EXPECT_EQ(builder.Length(), 0);
    EXPECT_EQ(builder.Capacity(), 0);
    EXPECT_EQ(builder.ChunkSize(), 8192);
    EXPECT_EQ(builder.toString(), QString());

    ASSERT_TRUE(builder.Append(QStringLiteral("x")));
    EXPECT_EQ(builder.Length(), 1);
    EXPECT_EQ(builder.Capacity(), 8192);
    EXPECT_EQ(builder.toString(), QStringLiteral("x"));

    cStringBuilder big;
    ASSERT_TRUE(big.Append(QString(20000, QLatin1Char('a'))));
    // Three chunks of 8192 are the fewest that hold 20000 characters.
    EXPECT_EQ(big.Capacity(), 24576);
    ASSERT_TRUE(big.Remove(5000, 15000));
    // Remove leaves the capacity at 24576; from there two chunks go, since 16384 still leaves
    // 11384 spare, and 8192 leaves 3192, under one chunk.
    big.HeapMinimize();
    EXPECT_EQ(big.Capacity(), 8192);
    EXPECT_EQ(big.toString(), QString(5000, QLatin1Char('a')));
}

TEST(StringBuilder, InsertMakesRoomAndLandsThePieceAtItsIndex)
{
    cStringBuilder builder;
    ASSERT_TRUE(builder.Append(QStringLiteral("headtail")));
    const QString piece(10000, QLatin1Char('-'));
    // The 10008 characters need a second chunk, so the buffer grows and "tail" moves from index 4
    // to 10004.
    ASSERT_TRUE(builder.Insert(4, piece));
    EXPECT_EQ(builder.Capacity(), 16384);
    EXPECT_EQ(builder.toString(), QStringLiteral("head") + piece + QStringLiteral("tail"));

    ASSERT_TRUE(builder.Insert(builder.Length(), QStringLiteral("!")));
    EXPECT_TRUE(builder.toString().endsWith(QStringLiteral("tail!")));
    const QString before = builder.toString();
    EXPECT_FALSE(builder.Insert(builder.Length() + 1, QStringLiteral("?")));
    EXPECT_EQ(builder.toString(), before);
}

TEST(StringBuilder, RemoveRefusesARangePastTheText)
{
    cStringBuilder builder;
    builder.Append(QStringLiteral("abcdef"));
    EXPECT_FALSE(builder.Remove(4, 3));
    // An index past the text is refused even for an empty range.
    EXPECT_FALSE(builder.Remove(7, 0));
    EXPECT_EQ(builder.toString(), QStringLiteral("abcdef"));
    ASSERT_TRUE(builder.Remove(4, 2));
    EXPECT_EQ(builder.toString(), QStringLiteral("abcd"));
    EXPECT_EQ(builder.Capacity(), 8192);
}

TEST(StringBuilder, FindReportsOccurrencesInTheHeldTextUpToItsLastCharacter)
{
    cStringBuilder builder;
    builder.Append(QStringLiteral("abcAbc"));
    EXPECT_EQ(builder.Find(QStringLiteral("bc"), 0), 2);
    EXPECT_EQ(builder.Find(QStringLiteral("bc"), 3), 5);
    // Exact case skips the "a" at position 1.
    EXPECT_EQ(builder.Find(QStringLiteral("A"), 1, 0), 4);
    EXPECT_EQ(builder.Find(QStringLiteral("C"), 4, 1), 6);
    // An occurrence at the last held character counts; the room behind the text (blanks) does not.
    EXPECT_EQ(builder.Find(QStringLiteral("c"), 6), 6);
    // A search through the whole buffer would match "c" and the first blank behind it.
    EXPECT_EQ(builder.Find(QStringLiteral("c "), 1), 0);
    EXPECT_EQ(builder.Find(QStringLiteral("x"), 1), 0);
}

TEST(StringBuilder, RefusesAChunkSizeItCannotUse)
{
    cStringBuilder builder;
    EXPECT_FALSE(builder.setChunkSize(0));
    // One above the limit of 0x3FFFFFFF characters.
    EXPECT_FALSE(builder.setChunkSize(0x40000000));
    EXPECT_EQ(builder.ChunkSize(), 8192);
    ASSERT_TRUE(builder.setChunkSize(16));
    builder.Append(QStringLiteral("seventeen chars!!"));
    EXPECT_EQ(builder.Capacity(), 32);
}

TEST(StringBuilder, TheStringReplacesTheTextAndAnEmptyOneDropsTheBuffer)
{
    cStringBuilder builder;
    builder.Append(QString(9000, QLatin1Char('a')));
    ASSERT_TRUE(builder.setTheString(QStringLiteral("new")));
    EXPECT_EQ(builder.toString(), QStringLiteral("new"));
    // The two chunks taken for 9000 characters stay.
    EXPECT_EQ(builder.Capacity(), 16384);
    builder.AppendNL(QStringLiteral("line"));
    EXPECT_EQ(builder.toString(), QStringLiteral("newline\r\n"));
    builder.setTheString(QString());
    EXPECT_EQ(builder.Length(), 0);
    EXPECT_EQ(builder.Capacity(), 0);
}

} // namespace
