/*
 * Runs SqlScript::split over a table of scripts and compares each result with the exact list of
 * statements expected. The cases place semicolons inside quotes, comments and dollar-quoted
 * bodies, where a split on every semicolon would go wrong.
 */
#include <gtest/gtest.h>

#include "SqlScript.h"

TEST(SqlScript, SplitsOnlyAtStatementEnds)
{
    struct Case
    {
        const char* script;
        QStringList statements;
    };
    // Expected texts also fix what is dropped: blanks around a statement, the semicolon that ends
    // it and a comment standing between statements. `$1` must not be taken for the start of a
    // dollar quote.
    const Case cases[] = {
        {"CREATE TABLE a (x int);\n\nCREATE TABLE b (y int)  ;  ", {"CREATE TABLE a (x int)", "CREATE TABLE b (y int)"}},
        {"-- heading; with a semicolon\nINSERT INTO a VALUES ('x;y');", {"INSERT INTO a VALUES ('x;y')"}},
        {"INSERT INTO a VALUES ('it''s; fine');", {"INSERT INTO a VALUES ('it''s; fine')"}},
        {"SELECT \"odd;name\" FROM a; /* block; comment */ SELECT 2;", {"SELECT \"odd;name\" FROM a", "SELECT 2"}},
        {"INSERT INTO a VALUES ('-- not a comment');", {"INSERT INTO a VALUES ('-- not a comment')"}},
        {"CREATE FUNCTION f() RETURNS int LANGUAGE plpgsql AS $$ BEGIN RETURN 1; END $$;\nSELECT f();",
         {"CREATE FUNCTION f() RETURNS int LANGUAGE plpgsql AS $$ BEGIN RETURN 1; END $$", "SELECT f()"}},
        {"CREATE FUNCTION g() RETURNS int AS $body$ SELECT 1; $body$ LANGUAGE sql; SELECT $1;",
         {"CREATE FUNCTION g() RETURNS int AS $body$ SELECT 1; $body$ LANGUAGE sql", "SELECT $1"}},
        {"  -- only a comment\n", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SqlScript::split(QString::fromUtf8(c.script)), c.statements) << c.script;
}
