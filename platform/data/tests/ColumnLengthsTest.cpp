#include <gtest/gtest.h>

#include "Database.h"
#include "TestDatabase.h"

namespace {

class ColumnLengthsTest : public DbTest
{
};

// A text column's declared length, found on both backends by the names the code writes (any
// case, Chinese included); 0 for a text without one, another type, or a name the table does not
// have. Each table's declarations are read once: later lookups ask the catalogue nothing.
TEST_P(ColumnLengthsTest, EachTablesDeclaredLengthsAreReadOnce)
{
    ASSERT_TRUE(exec(QStringLiteral("CREATE TABLE GD_Notes (编号 varchar(20), Title VARCHAR(200), 备注 text,"
                                    " 代号 char(4), 金额 numeric(18,4), 数量 integer)")));
    const struct
    {
        const char* table;
        const char* column;
        int length;
    } cases[] = {
        {"GD_Notes", "编号", 20}, {"gd_notes", "title", 200}, {"GD_NOTES", "TITLE", 200}, {"GD_Notes", "代号", 4},
        {"GD_Notes", "备注", 0},  {"GD_Notes", "金额", 0},    {"GD_Notes", "数量", 0},    {"GD_Notes", "缺少", 0},
        {"gd_missing", "编号", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db().declaredLength(QString::fromUtf8(c.table), QString::fromUtf8(c.column)), c.length)
            << c.table << "." << c.column;

    int statements = 0;
    db().setStatementTrace([&statements](const QString&, const QVariantList&) { ++statements; });
    EXPECT_EQ(db().declaredLength(QStringLiteral("gd_notes"), QStringLiteral("编号")), 20);
    EXPECT_EQ(db().declaredLength(QStringLiteral("gd_missing"), QStringLiteral("x")), 0);
    db().setStatementTrace({});
    EXPECT_EQ(statements, 0);
}

TEST(ColumnLengthsTypeTest, OnlyATextTypeGivesALength)
{
    const struct
    {
        const char* type;
        int length;
    } cases[] = {
        {"varchar(200)", 200}, {"VARCHAR(40)", 40},  {"character varying(60)", 60}, {"character(4)", 4},
        {"char( 4 )", 4},      {"text", 0},          {"TEXT", 0},                   {"numeric(18,4)", 0},
        {"integer", 0},        {"character varying", 0}, {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColumnLengths::lengthOf(QString::fromLatin1(c.type)), c.length) << c.type;
}

} // namespace

GD_INSTANTIATE_DB_TEST(ColumnLengthsTest);
