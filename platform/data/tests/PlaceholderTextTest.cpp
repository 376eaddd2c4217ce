/*
 * Checks how SQL text is prepared for the drivers, on strings alone and without executing a
 * statement. Each test walks a table of cases: two pass the SQL with named or positional values to
 * rewrite and compare its verdict, error and value list, and one asks columnsFollowTables about
 * stars. Failures print the SQL of the case, which is how a row of the table is found again.
 */
#include <gtest/gtest.h>

#include "PlaceholderText.h"
#include "TestDatabase.h"  // QString printing

namespace {

struct Rewrite
{
    const char* sql;
    const char* text;      // what the drivers get; null when the statement is refused
    QVariantList values;   // in the order of the placeholders
};

// What counts as a placeholder: each ":name" and "?" outside quoted texts, quoted identifiers,
// dollar-quoted bodies and comments, and never the "::" of a cast or a ':' inside a name.
TEST(PlaceholderText, EveryPlaceholderBecomesAPositionWithItsValue)
{
    // ":p" is a prefix of ":p2", so "b = :p2" must take 2, not the value 1 with a stray "2" behind
    // it. ":unused" occurs in none of the cases, and supplying it must not cause a refusal.
    const PlaceholderText::NamedValues named = {{QStringLiteral(":p"), 1},
                                                {QStringLiteral(":p2"), 2},
                                                {QStringLiteral(":名称"), QStringLiteral("机油")},
                                                {QStringLiteral(":unused"), 9}};
    const Rewrite cases[] = {
        {"a = :p AND b = :p2 OR c = :p", "a = ? AND b = ? OR c = ?", {1, 2, 1}},
        {"SELECT '10:30:00', 'it''s :p ?' WHERE x = :p", "SELECT '10:30:00', 'it''s :p ?' WHERE x = ?", {1}},
        {"x::text = :p2 AND \"odd:p\" = 1", "x::text = ? AND \"odd:p\" = 1", {2}},
        {"SELECT $$ :p ? $$, $f$ it's :p $f$ FROM t WHERE a$b$ = :p", "SELECT $$ :p ? $$, $f$ it's :p $f$ FROM t WHERE a$b$ = ?", {1}},
        {"E'it\\'s :p' = :p2", "E'it\\'s :p' = ?", {2}},
        {"x = :p -- :p2 ?\nAND y = /* ? :p */ :名称", "x = ?  \nAND y =   ?", {1, QStringLiteral("机油")}},
        {"a[1:2] = :p", "a[1:2] = ?", {1}},
        {"-- :p\nSELECT 1", "-- :p\nSELECT 1", {}},
        {"x = :p; -- done\n", "x = ?;  \n", {1}},
        {"x = :p; DELETE FROM t", nullptr, {}},
        {"x = :missing", nullptr, {}},
    };
    for (const Rewrite& c : cases) {
        QString text;
        QVariantList values;
        QString error;
        const bool ok = PlaceholderText::rewrite(QString::fromUtf8(c.sql), named, {}, &text, &values, &error);
        EXPECT_EQ(ok, c.text != nullptr) << c.sql;
        // A refused statement has no text or values to compare, only an error that must be filled.
        if (!ok) {
            EXPECT_FALSE(error.isEmpty()) << c.sql;
            continue;
        }
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.sql;
        EXPECT_EQ(values, c.values) << c.sql;
    }
}

// Only a '*' at the outermost level can make a statement's result take in a column its table gains.
TEST(PlaceholderText, ColumnsFollowTheTablesOnlyThroughAnOuterStar)
{
    // True means that the columns may follow the table: "a * 2" gives true although its star is a
    // multiplication. The star of COUNT(*) stands inside parentheses and so does not count.
    const struct
    {
        const char* sql;
        bool follows;
    } cases[] = {
        {"SELECT * FROM t WHERE a = ?", true},
        {"select t.*, u.name from t join u on t.u = u.id", true},
        {"SELECT * FROM (SELECT a FROM t) x", true},
        {"INSERT INTO t (a) VALUES (?) RETURNING *", true},
        {"SELECT a * 2 FROM t", true},
        {"SELECT COUNT(*) FROM t WHERE a = ?", false},
        {"SELECT MIN(id) FROM (select t.*, u.name from t join u on t.u = u.id) rows WHERE a = ?", false},
        {"SELECT a FROM t WHERE EXISTS (SELECT * FROM u WHERE u.t = t.id)", false},
        {"SELECT '*', \"odd*name\" FROM t -- *\n/* * */", false},
        {"SELECT a FROM t WHERE b = ')' AND c = (SELECT MAX(x) FROM (SELECT * FROM v) w)", false},
        {"UPDATE t SET a = ? WHERE id = ?", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceholderText::columnsFollowTables(QString::fromUtf8(c.sql)), c.follows) << c.sql;
}

TEST(PlaceholderText, PositionalValuesMatchTheQuestionMarksExactly)
{
    struct Case
    {
        const char* sql;
        QVariantList positional;
        PlaceholderText::NamedValues named;
        bool ok;
    };
    // Too few values, too many, and a "?" mixed with a ":p" are all refused, the mix even though
    // both placeholders have a value. The quoted '?' in the first case takes none, so two values
    // are enough there.
    const Case cases[] = {
        {"a = ? AND b = '?' AND c = ?", {1, 2}, {}, true},
        {"a = ? AND b = ?", {1}, {}, false},
        {"a = ?", {1, 2}, {}, false},
        {"SELECT 1", {1}, {}, false},
        {"a = ? AND b = :p", {1}, {{QStringLiteral(":p"), 2}}, false},
    };
    for (const Case& c : cases) {
        QString text;
        QVariantList values;
        QString error;
        EXPECT_EQ(PlaceholderText::rewrite(QString::fromUtf8(c.sql), c.named, c.positional, &text, &values, &error), c.ok) << c.sql;
        EXPECT_EQ(error.isEmpty(), c.ok) << c.sql;
        if (c.ok) {
            EXPECT_EQ(values, c.positional);
        }
    }
}

} // namespace
