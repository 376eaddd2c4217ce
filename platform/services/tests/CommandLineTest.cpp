/*
 * Parses command lines given as one text or as a list of arguments, and checks the options that
 * come out. The table of cases flattens each result through options() and compares names, values
 * and order in one go. The other tests query a parsed CommandLine directly, by name and by
 * position.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

namespace {

// The options in order as "name=value" texts, a switch as its bare name.
QStringList options(const CommandLine& cl)
{
    QStringList out;
    for (int i = 1; i <= cl.Count(); ++i) {
        const CommandLineOption o = cl.Item(i);
        // An empty value prints like a switch, so the case empty="" expects the bare name.
        out << (o.Value().isEmpty() ? o.Name() : o.Name() + QLatin1Char('=') + o.Value());
    }
    return out;
}

struct ParseCase
{
    const char* text;
    QStringList expected;
};

class CommandLineParse : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(CommandLineParse, SplitsIntoOptionsInOrder)
{
    CommandLine cl;
    cl.Parse(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(options(cl), GetParam().expected) << GetParam().text;
}

// Blanks and semicolons separate options, and runs of them add none. Blanks around "=" do not
// separate: "glcode_je= 2241" is one option. Leading "/", "-" and "--" are dropped. Quotes of
// either kind keep separators inside a value, and a doubled quote stands for one. A value without
// a name, as in "=7", is dropped.
INSTANTIATE_TEST_SUITE_P(
    Texts, CommandLineParse,
    ::testing::Values(
        ParseCase{"", {}},
        ParseCase{"   ", {}},
        ParseCase{"mxprogid=500005 k=2", {"mxprogid=500005", "k=2"}},
        ParseCase{"s a w=800 h=600", {"s", "a", "w=800", "h=600"}},
        ParseCase{"mxprogid=500005;k=2;;", {"mxprogid=500005", "k=2"}},
        ParseCase{"k = 2  glcode_je= 2241 r =1", {"k=2", "glcode_je=2241", "r=1"}},
        ParseCase{"/s -a --cfg=shop.Config", {"s", "a", "cfg=shop.Config"}},
        ParseCase{"cfg=\"C:\\my files\\shop.config\" MultiThread=false",
                  {"cfg=C:\\my files\\shop.config", "MultiThread=false"}},
        ParseCase{"\"cfg=C:\\my files\\x.config\"", {"cfg=C:\\my files\\x.config"}},
        ParseCase{"title='a;b=c' note=\"say \"\"hi\"\"\"", {"title=a;b=c", "note=say \"hi\""}},
        ParseCase{"名称=维修单 k=1", {"名称=维修单", "k=1"}},
        ParseCase{"=7 x", {"x"}},
        ParseCase{"empty=\"\" next=1", {"empty", "next=1"}}));

TEST(CommandLine, LookupByNameAndPosition)
{
    CommandLine cl;
    cl.Parse(QStringLiteral("s MxProgID=500005 k=1 k=2"));

    EXPECT_TRUE(cl.Item(QStringLiteral("s")).Exists());
    EXPECT_EQ(cl.Item(QStringLiteral("s")).Value(), QString());
    EXPECT_EQ(cl.Item(QStringLiteral("k")).Value(), QStringLiteral("2")) << "the last of a repeated name counts";
    // Both k options stay in the list and are counted, though a lookup by name reaches only the
    // last.
    EXPECT_EQ(cl.Count(), 4);
    EXPECT_EQ(cl.Item(2).Name(), QStringLiteral("MxProgID"));

    const CommandLineOption missing = cl.Item(QStringLiteral("w"));
    EXPECT_FALSE(missing.Exists());
    EXPECT_TRUE(missing.Value().isEmpty());
    // Valid positions are 1 to 4 here; 0 and 5 lie just outside and give an option that does not
    // exist.
    EXPECT_FALSE(cl.Item(0).Exists());
    EXPECT_FALSE(cl.Item(5).Exists());

    // Names are exact unless Flag asks for the program command line's case-blind lookup.
    EXPECT_FALSE(cl.Exists(QStringLiteral("mxprogid")));
    // Set after Parse, so the flag has to act on the lookup and not on how the names were stored.
    cl.setFlag(true);
    EXPECT_EQ(cl.Item(QStringLiteral("mxprogid")).Value(), QStringLiteral("500005"));
}

TEST(CommandLine, ProgramArgumentsKeepTheirBlanks)
{
    CommandLine cl;
    // Each list entry is one option, so the blank in the path needs no quotes, unlike in the
    // single-text form.
    cl.Parse(QStringList{QStringLiteral("/cfg=C:\\my files\\a.config"), QStringLiteral("-MultiThread=false")});
    EXPECT_EQ(options(cl), (QStringList{"cfg=C:\\my files\\a.config", "MultiThread=false"}));

    cl.Parse(QStringLiteral("x=1"));
    EXPECT_EQ(cl.Count(), 1) << "a new Parse replaces the options";
}

}  // namespace
