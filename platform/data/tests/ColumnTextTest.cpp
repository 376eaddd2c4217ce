#include <gtest/gtest.h>

#include "ColumnText.h"
#include "Database.h"
#include "TestDatabase.h"

namespace {

const QString Family = QStringLiteral("👨\u200d👩\u200d👧\u200d👦");  // four people joined: seven characters, one seen

class ColumnTextTest : public DbTest
{
};

// Both backends count a text's characters as ColumnText does (a server database in SQL_ASCII its
// UTF-8 bytes, as the connection's measure says), and a text cut to a column's length is kept
// whole: the server takes it where a count of halves would have cut it shorter, and refuses one
// more character.
TEST_P(ColumnTextTest, ATextIsCountedAsTheColumnCountsIt)
{
    const ColumnText::Measure measure = db().textMeasure();
    EXPECT_EQ(measure, backend() == TestDatabase::AsciiBackend ? ColumnText::Measure::Utf8Bytes : ColumnText::Measure::Characters);
    ASSERT_TRUE(exec(QStringLiteral("CREATE TABLE gd_names (name varchar(5))")));
    const QString texts[] = {
        QStringLiteral("张三"), QStringLiteral("𠮷野家"), QStringLiteral("😀😁😂🤣😃"), QStringLiteral("Rene\u0301e"),
        Family, QStringLiteral("a") + Family,
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(db().Command(QStringLiteral("SELECT length(CAST(:t AS text))")).bind(QStringLiteral("t"), text).Scalar().toInt(),
                  ColumnText::length(text, measure));
        const QString kept = ColumnText::fitted(text, 5, measure);
        ASSERT_EQ(db().Command(QStringLiteral("INSERT INTO gd_names (name) VALUES (:n)")).bind(QStringLiteral("n"), kept).Execute(), 1);
        EXPECT_EQ(db().Command(QStringLiteral("SELECT name FROM gd_names")).Scalar().toString(), kept);
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM gd_names")));
    }
    if (db().driver() == QLatin1String("pgsql")) {
        EXPECT_EQ(db().Command(QStringLiteral("INSERT INTO gd_names (name) VALUES (:n)"))
                      .bind(QStringLiteral("n"), QStringLiteral("😀😁😂🤣😃😄"))
                      .Execute(),
                  -1);
    }
}

// A cut keeps as many characters as the length allows and ends between two characters a reader
// sees: never half of a pair, a letter without its mark, or part of what a joiner holds together.
TEST(ColumnTextCutTest, ACutEndsBetweenTheCharactersAReaderSees)
{
    const struct
    {
        QString text;
        int length;
        QString kept;
        int shown;  // the characters a reader sees in what is kept
    } cases[] = {
        {QStringLiteral("abcdef"), 4, QStringLiteral("abcd"), 4},
        {QStringLiteral("abc😀d"), 4, QStringLiteral("abc😀"), 4},
        {QStringLiteral("abc😀d"), 3, QStringLiteral("abc"), 3},
        {QStringLiteral("𠮷𠮷𠮷𠮷𠮷"), 4, QStringLiteral("𠮷𠮷𠮷𠮷"), 4},
        {QStringLiteral("abe\u0301c"), 3, QStringLiteral("ab"), 2},
        {QStringLiteral("abe\u0301c"), 4, QStringLiteral("abe\u0301"), 3},
        {QStringLiteral("a") + Family, 7, QStringLiteral("a"), 1},
        {QStringLiteral("a") + Family, 8, QStringLiteral("a") + Family, 2},
        {Family, 6, QString(), 0},
        {QStringLiteral("🇨🇳🇨🇳"), 3, QStringLiteral("🇨🇳"), 1},
        {QStringLiteral("长文本"), 0, QStringLiteral("长文本"), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " " + std::to_string(c.length));
        EXPECT_EQ(ColumnText::fitted(c.text, c.length), c.kept);
        EXPECT_EQ(ColumnText::shownLength(c.kept), c.shown);
    }
}

// Counted in UTF-8 bytes (a server database in SQL_ASCII), a cut still falls between the
// characters a reader sees, never inside a character's bytes.
TEST(ColumnTextCutTest, InBytesACutEndsBetweenWholeCharacters)
{
    const auto bytes = ColumnText::Measure::Utf8Bytes;
    const struct
    {
        QString text;
        int length;
        QString kept;
    } cases[] = {
        {QStringLiteral("浙A12345"), 9, QStringLiteral("浙A12345")},
        {QStringLiteral("浙A12345"), 8, QStringLiteral("浙A1234")},
        {QStringLiteral("汽修厂"), 8, QStringLiteral("汽修")},
        {QStringLiteral("ab😀"), 5, QStringLiteral("ab")},
        {QStringLiteral("ab😀"), 6, QStringLiteral("ab😀")},
        {QStringLiteral("é"), 1, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " " + std::to_string(c.length));
        EXPECT_EQ(ColumnText::fitted(c.text, c.length, bytes), c.kept);
        EXPECT_EQ(ColumnText::length(c.text, bytes), c.text.toUtf8().size());
    }
}

} // namespace

GD_INSTANTIATE_DB_TEST_WITH_ASCII(ColumnTextTest);
