/*
 * Runs cGOXML, an XML document wrapper addressed by path queries, through start-up, reading,
 * editing, opening and saving. Most cases start from open(), which initialises the object, checks
 * the version it settles on and loads a small channel list from a string. Successful calls are
 * mixed with calls whose query finds nothing, so the return value of a failure is pinned beside
 * that of a success. Edits within a test build on one another, so the order of its lines matters.
 */
#include "DialogService.h"
#include "ScriptedDialogs.h"
#include "cGOXML.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The declaration names gb2312 although the text is already a decoded QString, so the parser must
// not decode it a second time; the read of 加载 below would show it. The second message carries a
// CDATA note with a bare '<' to prove that such text comes back unescaped.
const QString Channels = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"gb2312\" standalone=\"yes\"?>\n"
    "<configuration><system><messages>"
    "<message active=\"加载\"><friendlyname>甲</friendlyname><classname>a.One</classname></message>"
    "<message active=\"true\"><classname>a.Two</classname><note><![CDATA[x<y]]></note></message>"
    "</messages></system></configuration>");

void open(cGOXML& xml, const QString& text = Channels)
{
    // Initialize takes the version by reference and writes back the one it kept, so 99 goes in and
    // 6 must come out of both the return value and the argument.
    QVariant version = 99;
    EXPECT_EQ(xml.Initialize(version), 6);
    EXPECT_EQ(version, QVariant(6));
    EXPECT_TRUE(xml.OpenFromString(text, false));
}

TEST(cGOXMLTest, InitializeKeepsTheVersionAskedFor)
{
    // Anything from 0 to 6 in this table is kept, 99 falls back to 6, while 7 and -3 give 0. The
    // large value is therefore not treated like other unknown versions.
    const struct
    {
        int asked;
        int kept;
    } cases[] = {{99, 6}, {6, 6}, {4, 4}, {2, 2}, {1, 1}, {0, 0}, {7, 0}, {-3, 0}};
    for (const auto& c : cases) {
        cGOXML xml;
        QVariant version = c.asked;
        EXPECT_EQ(xml.Initialize(version), c.kept) << c.asked;
        EXPECT_EQ(version.toInt(), c.kept);
        EXPECT_EQ(xml.XMLParserVersion(), c.kept);
    }
}

// The reads a channel list needs, by position from 1, and the failure values of each reader.
TEST(cGOXMLTest, ReadsAndTheirFailureValues)
{
    cGOXML xml;
    open(xml);
    const QString list = QStringLiteral("/configuration/system/messages/message");
    EXPECT_EQ(xml.NodeCount(list), 2);
    EXPECT_EQ(xml.ReadAttribute(list + QStringLiteral("[1]"), QStringLiteral("active")), QVariant(QStringLiteral("加载")));
    EXPECT_EQ(xml.ReadNode(list + QStringLiteral("[2]/classname")), QVariant(QStringLiteral("a.Two")));
    EXPECT_EQ(xml.ReadNode(list + QStringLiteral("[2]/note")), QVariant(QStringLiteral("x<y")));
    // ReadNodeXML gives the element with its own tags, where ReadNode gives just the text inside.
    EXPECT_EQ(xml.ReadNodeXML(list + QStringLiteral("[1]/classname")), QStringLiteral("<classname>a.One</classname>"));
    EXPECT_EQ(xml.XMLDocumentInfo(cGOXML::InfoVersion), QVariant(QStringLiteral("1.0")));
    EXPECT_EQ(xml.XMLDocumentInfo(cGOXML::InfoStandalone), QVariant(QStringLiteral("yes")));

    // Position 3 is one past the two messages, and the second message has no style attribute. Both
    // reads answer with a null variant rather than an empty string.
    EXPECT_TRUE(xml.ReadNode(list + QStringLiteral("[3]")).isNull());
    EXPECT_TRUE(xml.ReadAttribute(list + QStringLiteral("[2]"), QStringLiteral("style")).isNull());
    EXPECT_TRUE(xml.ReadNodeXML(QStringLiteral("/nothing")).isEmpty());
    EXPECT_EQ(xml.NodeCount(QStringLiteral("/nothing")), 0);

    // An object that never opened a document counts -1, which keeps "no document" apart from the 0
    // of a query without matches.
    cGOXML none;
    EXPECT_EQ(none.NodeCount(list), -1);
    EXPECT_TRUE(none.ReadNode(list).isNull());
    EXPECT_FALSE(none.WriteNode(list, 1));
    EXPECT_TRUE(cGOXML().XMLDocumentInfo(cGOXML::InfoVersion).isNull());
    // This document loads but has no XML declaration, so there is no version to report.
    cGOXML bare;
    open(bare, QStringLiteral("<a/>"));
    EXPECT_TRUE(bare.XMLDocumentInfo(cGOXML::InfoVersion).isNull());
}

// Changes land where the query points; a query that finds nothing changes nothing.
TEST(cGOXMLTest, ChangesAndTheirFailureValues)
{
    cGOXML xml;
    open(xml);
    const QString first = QStringLiteral("/configuration/system/messages/message[1]");
    EXPECT_TRUE(xml.WriteNode(first + QStringLiteral("/classname"), QStringLiteral("a.Uno")));
    // WriteNode changes existing nodes only: the message has no filename, so the call fails, and
    // the count of 0 shows that none was created on the way.
    EXPECT_FALSE(xml.WriteNode(first + QStringLiteral("/filename"), QStringLiteral("x.so")));
    EXPECT_EQ(xml.NodeCount(first + QStringLiteral("/filename")), 0);
    // WriteAttribute differs from WriteNode here: it overwrites active and also creates the
    // missing style. The second delete of style fails because the first one removed it.
    EXPECT_TRUE(xml.WriteAttribute(first, QStringLiteral("active"), QStringLiteral("卸载")));
    EXPECT_TRUE(xml.WriteAttribute(first, QStringLiteral("style"), QStringLiteral("sms")));
    EXPECT_FALSE(xml.WriteAttribute(QStringLiteral("/nothing"), QStringLiteral("style"), 1));
    EXPECT_TRUE(xml.DeleteAttribute(first, QStringLiteral("style")));
    EXPECT_FALSE(xml.DeleteAttribute(first, QStringLiteral("style")));

    // ToNode puts the new element inside the node found, ToParent puts it beside that node as the
    // last child of the same parent. The list thus grows from 2 to 3 messages, and the new one is
    // read at position 3.
    EXPECT_TRUE(xml.InsertNode(first, QStringLiteral("filename"), QStringLiteral("plugin/a.so"), QString(), QVariant(),
                               cGOXML::ToNode));
    EXPECT_TRUE(xml.InsertNode(first, QStringLiteral("message"), QVariant(), QStringLiteral("active"), QStringLiteral("true"),
                               cGOXML::ToParent));
    EXPECT_FALSE(xml.InsertNode(QStringLiteral("/nothing"), QStringLiteral("x"), 1, QString(), QVariant(), cGOXML::ToNode));
    EXPECT_EQ(xml.NodeCount(QStringLiteral("/configuration/system/messages/message")), 3);
    EXPECT_EQ(xml.ReadAttribute(QStringLiteral("/configuration/system/messages/message[3]"), QStringLiteral("active")),
              QVariant(QStringLiteral("true")));

    // CDATA: a childless node gets one, a CDATA child is replaced, one other child makes way,
    // more children stay.
    const QString second = QStringLiteral("/configuration/system/messages/message[2]");
    EXPECT_TRUE(xml.WriteCDataSection(second + QStringLiteral("/note"), QStringLiteral("a&b")));
    EXPECT_EQ(xml.ReadNodeXML(second + QStringLiteral("/note")), QStringLiteral("<note><![CDATA[a&b]]></note>"));
    EXPECT_TRUE(xml.WriteCDataSection(second + QStringLiteral("/classname"), QStringLiteral("c")));
    EXPECT_EQ(xml.ReadNodeXML(second + QStringLiteral("/classname")), QStringLiteral("<classname><![CDATA[c]]></classname>"));
    // The second message holds two children, classname and note, so the write is refused instead
    // of discarding them.
    EXPECT_FALSE(xml.WriteCDataSection(second, QStringLiteral("d")));

    // Positions are worked out afresh for each query: once the first message is gone, the same
    // path finds the former second one, whose active is "true".
    EXPECT_TRUE(xml.DeleteNode(first));
    EXPECT_FALSE(xml.DeleteNode(QStringLiteral("/nothing")));
    EXPECT_EQ(xml.ReadAttribute(first, QStringLiteral("active")), QVariant(QStringLiteral("true")));
    EXPECT_TRUE(xml.Reparse());
}

// A file is read in its own code page; a broken one is refused, told to the user only when asked.
TEST(cGOXMLTest, OpensFilesAndSaves)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("garagedesk.exe.Config"));
    {
        // The inner block closes the file before the parser opens it, so the bytes are flushed to
        // disk by then.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The attribute is written as raw gb2312 bytes, two for each character, so reading 加载 back
        // proves that the declared encoding was followed.
        file.write(QByteArray("<?xml version=\"1.0\" encoding=\"gb2312\"?>\n<configuration><system><messages>"
                              "<message active=\"\xBC\xD3\xD4\xD8\"/></messages></system></configuration>"));
    }
    cGOXML xml;
    QVariant version = 99;
    xml.Initialize(version);
    ASSERT_TRUE(xml.OpenFromFile(path, true));
    EXPECT_EQ(xml.ReadAttribute(QStringLiteral("/configuration/system/messages/message"), QStringLiteral("active")),
              QVariant(QStringLiteral("加载")));
    EXPECT_TRUE(xml.WriteAttribute(QStringLiteral("/configuration/system/messages/message"), QStringLiteral("active"),
                                   QStringLiteral("true")));
    const QString copy = dir.filePath(QStringLiteral("copy.xml"));
    ASSERT_TRUE(xml.Save(copy));
    // A second object reads the copy, so the changed attribute must have reached the disk and not
    // just the first object's memory.
    cGOXML again;
    ASSERT_TRUE(again.OpenFromFile(copy, false));
    EXPECT_EQ(again.ReadAttribute(QStringLiteral("/configuration/system/messages/message"), QStringLiteral("active")),
              QVariant(QStringLiteral("true")));

    ScriptedDialogs dialogs;
    cGOXML broken;
    EXPECT_FALSE(broken.OpenFromString(QStringLiteral("<a>\n<b></a>"), false));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_FALSE(broken.OpenFromString(QStringLiteral("<a>\n<b></a>"), true));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().title, DialogService::applicationTitle()) << "a clerk reads the program's title";
    EXPECT_EQ(dialogs.last().icon, 48);
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("Error loading XML\n\n"))) << dialogs.last().text.toStdString();
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("Line 2, Position "))) << dialogs.last().text.toStdString();
    // A refused text leaves the object without a document, hence -1 and not 0.
    EXPECT_EQ(broken.NodeCount(QStringLiteral("/a")), -1);
    EXPECT_FALSE(broken.OpenFromFile(dir.filePath(QStringLiteral("missing.xml")), false));
}

} // namespace
