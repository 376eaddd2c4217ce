#include "JsonReader.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// A result written out in one line: {key=value,…}, [value,…], "text", a plain decimal, true,
// false, null, <empty> for the empty value and <nothing> when no object or list was read.
QString jsonDump(const QVariant& value)
{
    if (!value.isValid())
        return QStringLiteral("<empty>");
    if (value.metaType() == QMetaType::fromType<JsonObject>()) {
        const JsonObject object = value.value<JsonObject>();
        QStringList members;
        for (const QString& key : object.keys())
            members.append(key + QLatin1Char('=') + jsonDump(object.value(key)));
        return QLatin1Char('{') + members.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    if (value.metaType() == QMetaType::fromType<QVariantList>()) {
        QStringList items;
        for (const QVariant& item : value.toList())
            items.append(jsonDump(item));
        return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    if (value.metaType() == QMetaType::fromType<JsonDecimal>())
        return value.value<JsonDecimal>().toString();
    if (value.metaType() == QMetaType::fromType<bool>())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.metaType() == QMetaType::fromType<std::nullptr_t>())
        return QStringLiteral("null");
    return QLatin1Char('"') + value.toString() + QLatin1Char('"');
}

QString jsonReadDump(const QString& text)
{
    const QVariant read = ReadJson(text);
    return read.isValid() ? jsonDump(read) : QStringLiteral("<nothing>");
}

struct JsonCase
{
    const char* text;
    const char* read;
    const char* errors;
};

class JsonReaderCases : public ::testing::TestWithParam<JsonCase>
{
};

TEST_P(JsonReaderCases, ReadsWhatTheTextHoldsAndReportsEachFailureLine)
{
    const JsonCase& c = GetParam();
    EXPECT_EQ(jsonReadDump(QString::fromUtf8(c.text)), QString::fromUtf8(c.read)) << c.text;
    EXPECT_EQ(JsonErrors(), QString::fromUtf8(c.errors)) << c.text;
}

const JsonCase JsonEdgeCases[] = {
    // A channel's settings text.
    {"{ name:'10086', password:'pw', service:'01', sign:'车行'}",
     R"({name="10086",password="pw",service="01",sign="车行"})", ""},
    // Keys: quotes are no part of them, blanks are dropped, a quoted colon stays.
    {"{'a b':1}", "{ab=1}", ""},
    {"{'a':1}", "{a=1}", ""},
    {"{a:1}", "{a=1}", ""},
    {"{'a:b':1}", "{a:b=1}", ""},
    {"{\"a\" 1}", "{a=1}", "Invalid Key at position 6 : a\r\n"},
    // Optional commas, parentheses as blanks, comments where blanks may stand.
    {"{a:1 b:2}", "{a=1,b=2}", ""},
    {"( {a:'x'} )", R"({a="x"})", ""},
    {"// the account\n{a:1}", "{a=1}", ""},
    {"/* the account */{a:1}", "{a=1}", ""},
    {"*/{a:1}", "<nothing>", "Invalid JSON"},
    // Texts and their escapes.
    {"{a:'x\\u0041y'}", R"({a="xAy"})", ""},
    {"{a:'x\\u4e2dy'}", R"({a="x中y"})", ""},
    {"{a:'x\\qy'}", R"({a="xqy"})", ""},
    {"{a:'say \"hi\"'}", R"({a="say "hi""})", ""},
    {"{a:'it\\'s \\\\ here'}", R"({a="it's \ here"})", ""},
    {"{a:'x\\/y'}", R"({a="x/y"})", ""},
    {"{a:'open", R"({a="open"})", "Missing '}': {a:'open\r\n"},
    // Numbers as exact decimals; a number the text ends in is the empty value.
    {"{a:12}", "{a=12}", ""},
    {"{a:-1.5e2}", "{a=-150}", ""},
    {"{a:0.1}", "{a=0.1}", ""},
    {"{a:12345678901234567890.125}", "{a=12345678901234567890.125}", ""},
    {"{a:1.00000000000000000000000000015}", "{a=1.0000000000000000000000000002}", ""},
    {"{a:12", "{a=<empty>}", "Missing '}': {a:12\r\n"},
    {"{a:1e40}", "{}", "Overflow: a\r\n"},
    {"{a:1,}", "{a=1,}=<empty>}", "Missing '}': {a:1,}\r\n"},
    // Booleans and null.
    {"{a:true,b:false,c:null}", "{a=true,b=false,c=null}", ""},
    {"{a:tru}", "{a=false,tru}=<empty>}", "Invalid Boolean at position 4 : tru}\r\nMissing '}': {a:tru}\r\n"},
    {"{a:nul}", "{a=<empty>,nul}=<empty>}", "Invalid null value at position 4 : nul}\r\nMissing '}': {a:nul}\r\n"},
    // A failure ends the object and every one enclosing it; what was read stays.
    {"{a:1,a:2}", "{a=1}", "Key already present: a\r\n"},
    {"{a:{b:x},c:1}", "{a={}}", "Type mismatch: b\r\nType mismatch: a\r\n"},
    {"{list:[1,{b:x}],c:1}", "{list=[1,{}]}", "Type mismatch: b\r\nType mismatch: x}],c:1}\r\nType mismatch: list\r\n"},
    {"{ name:'a long account name', sign:", R"({name="a long account name",sign=<empty>})",
     "Missing '}': account name', sign:\r\n"},
    // Lists.
    {"[1,2]", "[1,2]", ""},
    {"[1,]", "[1]", "Type mismatch: ]\r\n"},
    {"[1", "[<empty>]", "Missing ']': [1\r\n"},
    // A word that is no value ends its list instead of being read again and again.
    {"[f", "[]", "Invalid Boolean at position 2 : f\r\nInvalid value: f\r\n"},
    {"{a:[f]}", "{a=[]}", "Invalid Boolean at position 5 : f]}\r\nInvalid value: f]}\r\nInvalid value: a\r\n"},
    {"[1, 2.5nn", "[1,2.5]", "Invalid null value at position 8 : nn\r\nInvalid value: nn\r\n"},
    {"[true,nul,1]", "[true]", "Invalid null value at position 7 : nul,1]\r\nInvalid value: nul,1]\r\n"},
    {"[1,2,false,fa,null]", "[1,2,false]",
     "Invalid Boolean at position 12 : fa,null]\r\nInvalid value: fa,null]\r\n"},
    // No object or list; nothing after the first value is read.
    {"", "<nothing>", "Invalid JSON"},
    {"   ", "<nothing>", "Invalid JSON"},
    {"abc", "<nothing>", "Invalid JSON"},
    {"{a:1} and other words", "{a=1}", ""},
};

INSTANTIATE_TEST_SUITE_P(EdgeCases, JsonReaderCases, ::testing::ValuesIn(JsonEdgeCases));

TEST(JsonReader, MissingKeyReadsAsEmptyTextAndNumbersAsTheirDecimals)
{
    const JsonObject object = ReadJson(QStringLiteral("{name:'x', code:007, rate:2.50}")).value<JsonObject>();
    EXPECT_EQ(object.text(QStringLiteral("sign")), QString());
    EXPECT_FALSE(object.value(QStringLiteral("sign")).isValid());
    EXPECT_EQ(object.text(QStringLiteral("code")), QStringLiteral("7"));
    EXPECT_EQ(object.value(QStringLiteral("rate")).toString(), QStringLiteral("2.5"));
}

TEST(JsonReader, NestingPastTheLimitIsRefusedAndWhatWasReadStays)
{
    const QString deep = QString(JsonMaxNesting, QLatin1Char('[')) + QString(JsonMaxNesting, QLatin1Char(']'));
    EXPECT_TRUE(ReadJson(deep).isValid());
    EXPECT_EQ(JsonErrors(), QString());

    for (const QString& opener : {QStringLiteral("["), QStringLiteral("{a:"), QStringLiteral(" ( [{k:")}) {
        QString text;
        for (int i = 0; i < 20000; ++i)
            text += opener;
        const QVariant read = ReadJson(text);
        EXPECT_TRUE(read.isValid()) << opener.toStdString();
        const QStringList lines = JsonErrors().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty()) << opener.toStdString();
        EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Too deeply nested: "))) << lines.first().toStdString();
        EXPECT_LE(lines.size(), JsonMaxNesting) << opener.toStdString();
    }
}

// Each failed Boolean adds the rest of the text to its line: thousands of them in a long text
// would hold the text thousands of times over. The failure text stops growing at its limit.
TEST(JsonReader, TheFailureTextStopsAtItsLimit)
{
    QString text = QStringLiteral("{");
    for (int i = 0; i < 3000; ++i)
        text += QStringLiteral("k%1:t ").arg(i);
    const QVariant read = ReadJson(text);
    EXPECT_GE(read.value<JsonObject>().size(), 3000);
    const QString errors = JsonErrors();
    EXPECT_TRUE(errors.startsWith(QStringLiteral("Invalid Boolean at position 5 : t k1:t k2:t"))) << errors.left(60).toStdString();
    EXPECT_LE(errors.size(), JsonMaxFailureText + 2);
    EXPECT_TRUE(errors.endsWith(QStringLiteral("\r\n")));
}

TEST(JsonReader, EveryReadingStartsWithAnEmptyFailureText)
{
    ReadJson(QStringLiteral("abc"));
    ASSERT_EQ(JsonErrors(), QStringLiteral("Invalid JSON"));
    ReadJson(QStringLiteral("{a:1}"));
    EXPECT_EQ(JsonErrors(), QString());
}

} // namespace
