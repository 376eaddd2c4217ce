/*
 * Checks how attribute texts, data sources and item lists are read from xt_billattribute for one
 * program. SetUp fills the table with rows of two programs that share attributes and captions, so
 * a read that ignores the program, the caption or the age of a row gives a visibly different
 * answer. Each test builds a ProgramAttributes from the database and a program number, reads
 * through it, and looks at lastError() to tell a missing row from a failed read.
 */
#include <gtest/gtest.h>

#include "AccountSetFixture.h"
#include "Database.h"
#include "ProgramAttributes.h"

namespace {

// The rows in SetUp spell these two numbers out in SQL, so both places must change together.
constexpr qint64 Program = 700001;
constexpr qint64 OtherProgram = 700002;

} // namespace

class ProgramAttributesTest : public AccountSetFixture
{
protected:
    // The rows are inserted out of code order ('02' before '01') and with a decoy under the other
    // program, so that sorting and filtering both show in the results.
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        // Two rows of one attribute and caption: the older one counts.
        for (const char* row : {
                 "(990101, 700001, '测试开关', '', '合并显示', '1', '')",
                 "(990102, 700001, '测试开关', '', '合并显示', '0', '')",
                 "(990103, 700001, '测试开关', '', '别的说明', '7', '')",
                 "(990104, 700002, '只在别处', '', '合并显示', '5', '')",
                 "(990105, 700001, '测试项目', '02', '保险', '', '')",
                 "(990106, 700001, '测试项目', '01', '年检', '', '')",
                 "(990107, 700002, '测试项目', '03', '保养', '', '')",
                 "(990108, 700001, '测试方案', '', '', '', 'a''b%_')",
             })
            ASSERT_TRUE(exec(QStringLiteral("INSERT INTO xt_billattribute (autoid, ProgID, attribute, code, caption, text,"
                                            " data_source) VALUES ")
                             + QString::fromUtf8(row)));
    }

    // The system hands out a pointer, while ProgramAttributes takes a reference.
    Database& database() { return *system().Database(); }
};

TEST_P(ProgramAttributesTest, TextIsTheOldestRowOfTheProgramsAttributeAndCaption)
{
    struct Case
    {
        const char* what;
        qint64 program;
        const char* attribute;
        const char* caption;  // nullptr: any caption
        const char* expected;
    };
    const Case cases[] = {
        {"present, the oldest of two rows", Program, "测试开关", "合并显示", "1"},
        {"present under another caption", Program, "测试开关", "别的说明", "7"},
        {"any caption", Program, "测试开关", nullptr, "1"},
        {"missing caption", Program, "测试开关", "没有这一行", ""},
        {"missing attribute", Program, "没有这一项", nullptr, ""},
        {"held by another program only", Program, "只在别处", "合并显示", ""},
        {"the other program's own", OtherProgram, "只在别处", "合并显示", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramAttributes attributes(database(), c.program);
        // A null QString stands for any caption. With it "测试开关" matches rows 990101 to 990103, and
        // the lowest autoid gives "1".
        const QString caption = c.caption ? QString::fromUtf8(c.caption) : QString();
        EXPECT_EQ(attributes.text(QString::fromUtf8(c.attribute), caption), QString::fromUtf8(c.expected));
        // Finding nothing is not an error: the text is empty and so is lastError().
        EXPECT_EQ(attributes.lastError(), QString());
    }
    // Without a program filter the row of 700002 is found, which the same attribute under 700001
    // does not give.
    EXPECT_EQ(ProgramAttributes::anyProgram(database()).text(QStringLiteral("只在别处")), QStringLiteral("5"));
    // The doubled quote in the INSERT is SQL escaping for one quote; the quote, percent sign and
    // underscore come back as plain characters.
    EXPECT_EQ(ProgramAttributes(database(), Program).dataSource(QStringLiteral("测试方案")), QStringLiteral("a'b%_"));
}

TEST_P(ProgramAttributesTest, ItemsAreTheProgramsOwnInCodeOrder)
{
    ProgramAttributes attributes(database(), Program);
    Recordset rows = attributes.items(QStringLiteral("测试项目"));
    ASSERT_TRUE(rows.isValid()) << attributes.lastError().toStdString();
    QStringList seen;
    // The recordset already stands on its first row, so it is read before MoveNext().
    for (; !rows.Eof(); rows.MoveNext())
        seen << rows.Fields(QStringLiteral("code")).toString() + rows.Fields(QStringLiteral("caption")).toString();
    // Code 03 is missing because it belongs to the other program.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("01年检"), QStringLiteral("02保险")}));

    // The statement handed to a picker that binds nothing reads the same rows.
    Recordset picked = database().Command(ProgramAttributes::itemsStatement(Program, QStringLiteral("测试项目"))
                                          + QStringLiteral(" order by code")).Recordset();
    ASSERT_TRUE(picked.isValid());
    QStringList captions;
    for (; !picked.Eof(); picked.MoveNext())
        captions << picked.Fields(QStringLiteral("caption")).toString();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("年检"), QStringLiteral("保险")}));
}

TEST_P(ProgramAttributesTest, AFailedReadReportsTheDatabasesError)
{
    // Dropping the table is a sure way to make the next read fail in the database itself.
    ASSERT_TRUE(exec(QStringLiteral("DROP TABLE xt_billattribute")));
    ProgramAttributes attributes(database(), Program);
    // The text alone looks just like a missing row; only lastError() tells the two apart.
    EXPECT_EQ(attributes.text(QStringLiteral("测试开关")), QString());
    EXPECT_FALSE(attributes.lastError().isEmpty());
}

GD_INSTANTIATE_DB_TEST(ProgramAttributesTest);
