#include "CsvText.h"

#include <gtest/gtest.h>

namespace {

// What spreadsheets write: quoted fields with commas, doubled quotes and line breaks inside,
// CRLF, LF or CR between records, blank rows, no line break after the last record.
TEST(CsvText, ReadsRecordsAsASpreadsheetWritesThem)
{
    struct Case
    {
        const char* what;
        const char* text;
        QList<QStringList> records;
    };
    const Case cases[] = {
        {"CRLF", "类型,名称\r\n部门,机修\r\n", {{"类型", "名称"}, {"部门", "机修"}}},
        {"LF, no break at the end", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"CR", "a\rb\r", {{"a"}, {"b"}}},
        {"a comma, a quote and a line break in quotes", "\"x,y\",\"他说\"\"好\"\"\",\"一\r\n二\"\r\nz\r\n",
         {{"x,y", "他说\"好\"", "一\n二"}, {"z"}}},
        {"empty fields, quoted or not", "a,,\"\",\r\n", {{"a", "", "", ""}}},
        {"a blank row counts", "a\r\n\r\nb\r\n", {{"a"}, {""}, {"b"}}},
        {"a quote inside an unquoted field", "5\"轮毂,x\n", {{"5\"轮毂", "x"}}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<QStringList> records;
        int openRow = -1;
        ASSERT_TRUE(CsvText::parse(QString::fromUtf8(c.text), &records, &openRow));
        EXPECT_EQ(records, c.records);
    }
}

TEST(CsvText, NamesTheRowOfAQuoteLeftOpen)
{
    QList<QStringList> records;
    int openRow = 0;
    EXPECT_FALSE(CsvText::parse(u"a\r\n\"b\r\nc,d\r\n", &records, &openRow));
    EXPECT_EQ(openRow, 2);
}

// What is written reads back as it was, whatever it holds.
TEST(CsvText, WritesFieldsThatReadBackUnchanged)
{
    const QStringList fields{"机修车间", "a,b", "他说\"好\"", "一\n二", " 前后有空格 ", "", "0571-1234"};
    const QString text = CsvText::record(fields) + CsvText::record({"x"});
    EXPECT_TRUE(text.startsWith(QStringLiteral("机修车间,\"a,b\",\"他说\"\"好\"\"\",")));
    QList<QStringList> records;
    int openRow = 0;
    ASSERT_TRUE(CsvText::parse(text, &records, &openRow));
    EXPECT_EQ(records, (QList<QStringList>{fields, {"x"}}));
}

// A cell a spreadsheet would run or take for a number is written so that it shows as text, and
// every value reads back as it was: the guard is told from a text's own apostrophes.
TEST(CsvText, GuardsCellsASpreadsheetWouldRunAndReadsThemBack)
{
    const struct
    {
        const char* value;
        const char* cell;
    } cases[] = {
        {"=HYPERLINK(\"http://x\",\"点\")", "'=HYPERLINK(\"http://x\",\"点\")"},
        {"+8613800000000", "'+8613800000000"},
        {"-后备仓", "'-后备仓"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"'=已有撇号", "''=已有撇号"},
        {"'撇号开头", "'撇号开头"},
        {"''", "''"},
        {"王师傅", "王师傅"},
        {"a=b", "a=b"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const QString value = QString::fromUtf8(c.value);
        EXPECT_EQ(CsvText::guarded(value), QString::fromUtf8(c.cell));
        EXPECT_EQ(CsvText::unguarded(CsvText::guarded(value)), value);
    }
    // What a spreadsheet saves of a cell typed with the apostrophe is the value without it.
    EXPECT_EQ(CsvText::unguarded(QStringLiteral("'-1")), QStringLiteral("-1"));
}

// Columns asked for are quoted whenever they hold anything, so that a spreadsheet told to take
// quoted fields as text keeps their leading zeros; they read back the same.
TEST(CsvText, QuotesTheColumnsAskedFor)
{
    EXPECT_EQ(CsvText::record({"员工", "001", "", "057112345678"}, {1, 2, 3}),
              QStringLiteral("员工,\"001\",,\"057112345678\"\r\n"));
}

}  // namespace
