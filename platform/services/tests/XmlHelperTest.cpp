/*
 * Runs XmlHelper over a small in-memory configuration and over files in a temporary directory,
 * checking reads, edits, saves and refusals. The fixture parses the same text anew for each test,
 * so an edit made in one test does not reach the next. Within a test the steps share one document
 * and build on each other: a position or count checked late depends on the insertions and removals
 * above it. A path that finds nothing reads as a null QVariant, counts as 0 and makes an edit
 * return false where the edit cannot create the path.
 */
#include "XmlHelper.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The tests rely on this exact shape: three elements under settings, one of them empty; two
// plugins, the second with an empty active; and no temporarypath, theme, log or messages. Adding
// or removing an element here shifts the counts and positions expected below.
const char* const config = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- shop settings -->
<configuration>
  <system>
    <settings>
      <treeWidth default="250"/>
      <splashdelay>1500</splashdelay>
      <layout></layout>
    </settings>
    <plugins>
      <plugin active="true"><friendlyname>甲</friendlyname><style>100</style></plugin>
      <plugin active=""><friendlyname>乙</friendlyname><style>101</style></plugin>
    </plugins>
  </system>
</configuration>
)";

// GoogleTest builds a new fixture object for each test, so the document and the directory are both
// fresh.
class XmlHelperTest : public ::testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on a document that
    // did not parse.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The helpers that tests create for themselves are opened without this call, so opening
        // does not depend on it.
        ASSERT_TRUE(xml.Initialize(99));
        ASSERT_TRUE(xml.OpenFromString(QString::fromUtf8(config)));
    }

    // Only forms the name inside the temporary directory; whether the file exists is up to the
    // test, and missing.xml relies on it not existing.
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    // Declared before xml and so destroyed after it: the directory and the files in it go last.
    QTemporaryDir dir;
    XmlHelper xml;
};

TEST_F(XmlHelperTest, ReadsTextsAttributesAndCounts)
{
    ASSERT_GT(xml.ParserVersion(), 3);
    EXPECT_EQ(xml.ReadNode(QStringLiteral("/configuration/system/settings/splashdelay")).toString(), QStringLiteral("1500"));
    // The descendant form from the root must reach the same element as the plain path above.
    EXPECT_EQ(xml.ReadNode(QStringLiteral("//configuration/system/settings/splashdelay")).toString(), QStringLiteral("1500"));
    EXPECT_EQ(xml.ReadAttribute(QStringLiteral("/configuration/system/settings/treeWidth"), QStringLiteral("default")).toString(),
              QStringLiteral("250"));

    // Present but empty is an empty text; missing is Null, for elements and attributes alike.
    const QVariant empty = xml.ReadNode(QStringLiteral("/configuration/system/settings/layout"));
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.toString().isEmpty());
    EXPECT_TRUE(xml.ReadNode(QStringLiteral("/configuration/system/temporarypath")).isNull());
    EXPECT_TRUE(xml.ReadAttribute(QStringLiteral("/configuration/system/settings/treeWidth"), QStringLiteral("x")).isNull());
    EXPECT_TRUE(xml.ReadAttribute(QStringLiteral("/configuration/nothing"), QStringLiteral("default")).isNull());

    // Positions count from 1.
    EXPECT_EQ(xml.NodeCount(QStringLiteral("/configuration/system/plugins/plugin")), 2);
    EXPECT_EQ(xml.ReadNode(QStringLiteral("/configuration/system/plugins/plugin[1]/friendlyname")).toString(), QStringLiteral("甲"));
    EXPECT_EQ(xml.ReadNode(QStringLiteral("/configuration/system/plugins/plugin[2]/friendlyname")).toString(), QStringLiteral("乙"));
    EXPECT_TRUE(xml.ReadNode(QStringLiteral("/configuration/system/plugins/plugin[3]/friendlyname")).isNull());
    // A null QString equals an empty one, so this comparison holds for the second plugin's active,
    // which is present but empty.
    EXPECT_EQ(xml.ReadAttribute(QStringLiteral("/configuration/system/plugins/plugin[2]"), QStringLiteral("active")).toString(), QString());
    // The text of an element with children is the text of all its descendants run together with no
    // separator: 甲 and 100 give 甲100.
    EXPECT_EQ(xml.ReadNode(QStringLiteral("/configuration/system/plugins/plugin[1]")).toString(), QStringLiteral("甲100"));
    // A last step of @name makes ReadNode give the attribute's value, as ReadAttribute does with
    // the element's path.
    EXPECT_EQ(xml.ReadNode(QStringLiteral("/configuration/system/plugins/plugin[1]/@active")).toString(), QStringLiteral("true"));

    // A malformed path is a miss, not a crash.
    EXPECT_TRUE(xml.ReadNode(QStringLiteral("/configuration/[")).isNull());
    // A count has no null to return, so a malformed path gives 0; lastError is what tells it from
    // a path that matches nothing.
    EXPECT_EQ(xml.NodeCount(QStringLiteral("//[")), 0);
    EXPECT_FALSE(xml.lastError().isEmpty());
}

// Plain element paths take the first match in document order across every branch, the way XPath does;
// the same path with spaces between its steps goes through the XPath engine and must agree.
TEST_F(XmlHelperTest, PlainPathsFindWhatXPathFinds)
{
    XmlHelper page;
    // The root holds three g elements with one, two and three i children, and x.y-z between the
    // second and the third. The comment and the processing instruction before the root check that
    // a search for the first step passes over nodes that are not elements.
    ASSERT_TRUE(page.OpenFromString(QStringLiteral(
        "<?xml version=\"1.0\"?><!-- r --><?r x?><r><g><i v=\"a\"/></g><g><i v=\"b\"/><i v=\"c\"/></g>"
        "<x.y-z v=\"d\"/><g><i v=\"e\"/><i v=\"f\"/><i v=\"g\"/></g></r>")));
    // A position counts within each parent, not over the whole result. /r/g/i[2] skips the first
    // g, which has a single i, and finds c in the second; /r/g/i[3] is met only in the third g and
    // gives g. A search that settled on the first g would miss both. Position 0 matches nothing,
    // as counting starts at 1.
    const struct
    {
        const char* path;
        const char* value;  // nullptr: no match
    } rows[] = {
        {"/r/g/i", "a"},          {"/r/g/i[2]", "c"},  {"/r/g/i[3]", "g"},   {"/r/g[2]/i", "b"},
        {"/r/g[3]/i[2]", "f"},    {"/r/g[0]/i", nullptr}, {"/r/g[4]", nullptr}, {"/r/x.y-z", "d"},
        {"/q/g/i", nullptr},      {"/r/i", nullptr},   {"/r/g/i[1]", "a"},
    };
    for (const auto& row : rows) {
        const QString path = QString::fromLatin1(row.path);
        QString spaced = path;
        // After trimming, /r/g/i becomes / r / g / i, the same path to XPath. A // would be torn
        // into two separate slashes, so the rows use single slashes only.
        spaced.replace(QLatin1Char('/'), QStringLiteral(" / "));
        const QVariant plain = page.ReadAttribute(path, QStringLiteral("v"));
        EXPECT_EQ(plain.isNull(), row.value == nullptr) << row.path;
        if (row.value) {
            EXPECT_EQ(plain.toString(), QString::fromLatin1(row.value)) << row.path;
        }
        // The variants are compared whole, so the two routes must agree on a miss as well as on
        // the text.
        EXPECT_EQ(page.ReadAttribute(spaced.trimmed(), QStringLiteral("v")), plain) << row.path;
    }
}

TEST_F(XmlHelperTest, WriteNodeSetsOrCreatesThePath)
{
    // The number is stored as its text; a zero is a value like any other and must not empty the
    // element.
    EXPECT_TRUE(xml.WriteNode(QStringLiteral("/configuration/system/settings/splashdelay"), 0));
    EXPECT_EQ(xml.ReadNode(QStringLiteral("/configuration/system/settings/splashdelay")).toString(), QStringLiteral("0"));

    EXPECT_TRUE(xml.WriteNode(QStringLiteral("/configuration/system/settings/theme"), QStringLiteral("蓝色")));
    EXPECT_EQ(xml.ReadNode(QStringLiteral("/configuration/system/settings/theme")).toString(), QStringLiteral("蓝色"));
    // Creating theme must reuse the settings element already there; a second settings would make
    // this count 2.
    EXPECT_EQ(xml.NodeCount(QStringLiteral("/configuration/system/settings")), 1);

    // Neither the log element nor its attribute exists, so one call makes both.
    EXPECT_TRUE(xml.WriteNode(QStringLiteral("/configuration/system/log/@maxsize"), 2048));
    EXPECT_EQ(xml.ReadAttribute(QStringLiteral("/configuration/system/log"), QStringLiteral("maxsize")).toString(), QStringLiteral("2048"));

    // With two plugins present, position 3 is the next free one, so a third plugin is appended and
    // style is made inside it.
    EXPECT_TRUE(xml.WriteNode(QStringLiteral("/configuration/system/plugins/plugin[3]/style"), 301));
    EXPECT_EQ(xml.NodeCount(QStringLiteral("/configuration/system/plugins/plugin")), 3);
    // The predicate also serves as instructions: the new message gets name='短信', without which the
    // read below would not find it.
    EXPECT_TRUE(xml.WriteNode(QStringLiteral("/configuration/system/messages/message[@name='短信']/style"), QStringLiteral("sms")));
    EXPECT_EQ(xml.ReadNode(QStringLiteral("//message[@name='短信']/style")).toString(), QStringLiteral("sms"));

    // What cannot be made from the path fails and leaves the document as it was.
    const QString before = xml.toString();
    // Three plugins exist by now, so position 9 would leave a gap. The // path names no parent to
    // create under, and a document can have only one root element. Comparing the whole text
    // afterwards also catches an element created halfway before the failure.
    EXPECT_FALSE(xml.WriteNode(QStringLiteral("/configuration/system/plugins/plugin[9]/style"), 1));
    EXPECT_FALSE(xml.WriteNode(QStringLiteral("//anywhere"), 1));
    EXPECT_FALSE(xml.WriteNode(QStringLiteral("/second-root"), 1));
    EXPECT_EQ(xml.toString(), before);
}

// The same path read again after each kind of change sees the document as it now is.
TEST_F(XmlHelperTest, AReadAfterAChangeSeesTheChange)
{
    const QString plugins = QStringLiteral("/configuration/system/plugins");
    const QString second = plugins + QStringLiteral("/plugin[2]");
    const QString active = QStringLiteral("active");
    // The second plugin's active is empty but present, hence not null. Reading it before the first
    // change gives any remembered result the chance to go stale.
    EXPECT_FALSE(xml.ReadAttribute(second, active).isNull());

    // With the first plugin gone, the former second is at position 1 and the same path finds
    // nothing.
    EXPECT_TRUE(xml.RemoveNode(plugins + QStringLiteral("/plugin[1]")));
    EXPECT_TRUE(xml.ReadAttribute(second, active).isNull());
    // The new element goes after its siblings, so it takes position 2 and the path matches again,
    // now with the new value.
    EXPECT_TRUE(xml.InsertNode(plugins, QStringLiteral("plugin"), QVariant(), active, QStringLiteral("新")));
    EXPECT_EQ(xml.ReadAttribute(second, active).toString(), QStringLiteral("新"));

    const QString log = QStringLiteral("/configuration/system/log");
    // A miss must not be remembered either: the write that follows creates both the element and
    // the attribute.
    EXPECT_TRUE(xml.ReadAttribute(log, QStringLiteral("maxsize")).isNull());
    EXPECT_TRUE(xml.WriteNode(log + QStringLiteral("/@maxsize"), 2048));
    EXPECT_EQ(xml.ReadAttribute(log, QStringLiteral("maxsize")).toString(), QStringLiteral("2048"));

    // The two removed are the remaining original plugin and the inserted one.
    EXPECT_EQ(xml.DeleteNode(plugins + QStringLiteral("/plugin")), 2);
    EXPECT_TRUE(xml.ReadAttribute(second, active).isNull());

    // Opening another text replaces the document, and the path from before must be looked up in
    // the new one.
    ASSERT_TRUE(xml.OpenFromString(QStringLiteral(
        "<configuration><system><plugins><plugin/><plugin active=\"再\"/></plugins></system></configuration>")));
    EXPECT_EQ(xml.ReadAttribute(second, active).toString(), QStringLiteral("再"));
}

TEST_F(XmlHelperTest, InsertAndRemoveRebuildAList)
{
    // The plug-in manager's save: drop the list, insert it again, one entry per row.
    EXPECT_TRUE(xml.RemoveNode(QStringLiteral("/configuration/system/plugins[1]")));
    EXPECT_EQ(xml.NodeCount(QStringLiteral("/configuration/system/plugins")), 0);
    EXPECT_TRUE(xml.InsertNode(QStringLiteral("/configuration/system"), QStringLiteral("plugins")));
    // A null value with an attribute name and value makes an element that has the attribute and no
    // text.
    EXPECT_TRUE(xml.InsertNode(QStringLiteral("/configuration/system/plugins"), QStringLiteral("plugin"), QVariant(),
                               QStringLiteral("active"), QStringLiteral("加载")));
    EXPECT_TRUE(xml.InsertNode(QStringLiteral("/configuration/system/plugins/plugin[1]"), QStringLiteral("friendlyname"), QStringLiteral("丙")));
    // InsertNode needs an existing parent; unlike WriteNode it does not create the steps leading
    // to it.
    EXPECT_FALSE(xml.InsertNode(QStringLiteral("/configuration/none"), QStringLiteral("x")));

    EXPECT_EQ(xml.NodeCount(QStringLiteral("/configuration/system/plugins/plugin")), 1);
    EXPECT_EQ(xml.ReadAttribute(QStringLiteral("/configuration/system/plugins/plugin[1]"), QStringLiteral("active")).toString(),
              QStringLiteral("加载"));
    EXPECT_EQ(xml.ReadNode(QStringLiteral("/configuration/system/plugins/plugin[1]/friendlyname")).toString(), QStringLiteral("丙"));

    // A path ending in @name removes the attribute alone; the plugin itself stays.
    EXPECT_TRUE(xml.RemoveNode(QStringLiteral("/configuration/system/plugins/plugin[1]/@active")));
    EXPECT_TRUE(xml.ReadAttribute(QStringLiteral("/configuration/system/plugins/plugin[1]"), QStringLiteral("active")).isNull());
    EXPECT_FALSE(xml.RemoveNode(QStringLiteral("/configuration/system/nothing")));

    // The union selects settings and its three children, 1 + 3 = 4. The children are counted
    // although their parent is removed with them.
    EXPECT_EQ(xml.DeleteNode(QStringLiteral("//settings | //settings/*")), 4);
    EXPECT_EQ(xml.NodeCount(QStringLiteral("//settings")), 0);
}

TEST_F(XmlHelperTest, SaveWritesUtf8AndKeepsComments)
{
    ASSERT_TRUE(xml.WriteNode(QStringLiteral("/configuration/system/settings/theme"), QStringLiteral("蓝色")));
    EXPECT_FALSE(xml.Save()) << "a document from a string has no file until one is named";
    const QString file = path("garagedesk.exe.Config");
    ASSERT_TRUE(xml.Save(file));

    XmlHelper again;
    ASSERT_TRUE(again.OpenFromFile(file));
    EXPECT_EQ(again.ReadNode(QStringLiteral("/configuration/system/settings/theme")).toString(), QStringLiteral("蓝色"));
    // The comment stands before the root element, so it survives only if the whole document is
    // written and not just its root.
    EXPECT_TRUE(again.toString().contains(QStringLiteral("shop settings")));
    ASSERT_TRUE(again.WriteNode(QStringLiteral("/configuration/system/settings/splashdelay"), 10));
    ASSERT_TRUE(again.Save());  // back to the file it came from

    XmlHelper third;
    ASSERT_TRUE(third.OpenFromFile(file));
    EXPECT_EQ(third.ReadNode(QStringLiteral("//splashdelay")).toString(), QStringLiteral("10"));
    // Two saves have gone to this name, one creating the file and one replacing it, and the
    // directory must hold that single file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"garagedesk.exe.Config"}) << "no temporary file left";
}

TEST_F(XmlHelperTest, ReadsFilesOfTheOldCodePageAndRefusesBrokenOnes)
{
    const QString file = path("old.xml");
    // GB18030 encodes these four characters in the same bytes as the gb2312 the file declares.
    QStringEncoder gb("GB18030");
    ASSERT_TRUE(gb.isValid());
    {
        // The inner block closes the file, which flushes it, before OpenFromFile reads it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"gb2312\"?>\n<site><menus><group caption=\"");
        f.write(gb.encode(QStringLiteral("维修管理")));
        f.write("\"/></menus></site>");
    }
    XmlHelper old;
    ASSERT_TRUE(old.OpenFromFile(file));
    EXPECT_EQ(old.ReadAttribute(QStringLiteral("/site/menus/group[1]"), QStringLiteral("caption")).toString(), QStringLiteral("维修管理"));
    EXPECT_EQ(old.NodeCount(QStringLiteral("/site/menus/group[@caption='维修管理']")), 1);
    // Saving puts UTF-8 in place of the old encoding, so the declaration has to change with the
    // bytes; the reread below would garble the caption if only one of them did.
    ASSERT_TRUE(old.Save());
    EXPECT_TRUE(old.toString().contains(QStringLiteral("UTF-8"))) << "the rewritten file declares what it is";
    XmlHelper reread;
    ASSERT_TRUE(reread.OpenFromFile(file));
    EXPECT_EQ(reread.ReadAttribute(QStringLiteral("/site/menus/group[1]"), QStringLiteral("caption")).toString(), QStringLiteral("维修管理"));

    XmlHelper broken;
    EXPECT_FALSE(broken.OpenFromString(QStringLiteral("<a><b></a>")));
    EXPECT_FALSE(broken.lastError().isEmpty());
    // After a failed open there is no half-parsed document to read from: even the root is a miss.
    EXPECT_TRUE(broken.ReadNode(QStringLiteral("/a")).isNull());
    EXPECT_FALSE(broken.OpenFromFile(path("missing.xml")));
}

// The node-level members: an element as text, an attribute set or added, a text as CDATA, and the
// declaration as a save writes it.
TEST_F(XmlHelperTest, NodeTextAttributesCDataAndDeclaration)
{
    const QString first = QStringLiteral("/configuration/system/plugins/plugin[1]");
    EXPECT_EQ(xml.ReadNodeXml(first + QStringLiteral("/style")), QStringLiteral("<style>100</style>"));
    // An attribute is given as it stands in a tag, with its name and quotes, where ReadNode gives
    // the value alone.
    EXPECT_EQ(xml.ReadNodeXml(first + QStringLiteral("/@active")), QStringLiteral("active=\"true\""));
    EXPECT_TRUE(xml.ReadNodeXml(QStringLiteral("/configuration/nothing")).isEmpty());

    EXPECT_TRUE(xml.WriteAttribute(first, QStringLiteral("active"), QStringLiteral("加载")));
    EXPECT_TRUE(xml.WriteAttribute(first, QStringLiteral("kind"), 3));
    // WriteAttribute adds a missing attribute but not a missing element.
    EXPECT_FALSE(xml.WriteAttribute(QStringLiteral("/configuration/nothing"), QStringLiteral("kind"), 3));
    EXPECT_EQ(xml.ReadAttribute(first, QStringLiteral("active")).toString(), QStringLiteral("加载"));
    EXPECT_EQ(xml.ReadAttribute(first, QStringLiteral("kind")).toString(), QStringLiteral("3"));

    // The first two rows repeat one path on purpose: writing over an existing CDATA section
    // replaces it and does not append a second. The third row replaces ordinary text. The last is
    // refused because the plugin has child elements, and it must come out unchanged.
    const struct
    {
        const char* path;
        bool written;
        const char* after;
    } cdata[] = {
        {"/configuration/system/settings/layout", true, "<layout><![CDATA[a<b]]></layout>"},
        {"/configuration/system/settings/layout", true, "<layout><![CDATA[a<b]]></layout>"},
        {"/configuration/system/settings/splashdelay", true, "<splashdelay><![CDATA[a<b]]></splashdelay>"},
        {"/configuration/system/plugins/plugin[2]", false, "<plugin active=\"\"><friendlyname>乙</friendlyname><style>101</style></plugin>"},
    };
    for (const auto& c : cdata) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(xml.WriteCData(QString::fromLatin1(c.path), QStringLiteral("a<b")), c.written);
        EXPECT_EQ(xml.ReadNodeXml(QString::fromLatin1(c.path)), QString::fromUtf8(c.after));
    }
    // Reading gives the content without the CDATA wrapping, and the < needs no escape.
    EXPECT_EQ(xml.ReadNode(QStringLiteral("/configuration/system/settings/layout")).toString(), QStringLiteral("a<b"));

    EXPECT_EQ(xml.Declaration(QStringLiteral("version")).toString(), QStringLiteral("1.0"));
    EXPECT_TRUE(xml.Declaration(QStringLiteral("standalone")).isNull());
    ASSERT_TRUE(xml.OpenFromString(QStringLiteral("<?xml version=\"1.0\" encoding=\"gb2312\"?><a/>")));
    // The text said gb2312, but the declaration is given as a save writes it, and saves are in
    // UTF-8.
    EXPECT_EQ(xml.Declaration(QStringLiteral("encoding")).toString(), QStringLiteral("UTF-8"));
    ASSERT_TRUE(xml.OpenFromString(QStringLiteral("<a/>")));
    EXPECT_TRUE(xml.Declaration(QStringLiteral("version")).isNull());
}

}  // namespace
