/*
 * Runs IniFile over real files and checks both what it answers and the exact bytes it leaves on
 * disk. Each test writes a starting file or leaves it missing, changes it through an IniFile, then
 * compares the bytes or reads them with a second object. Changes stay in memory until save() or
 * the destructor writes them, which is why several tests put the object in an inner block.
 * Sections and keys are looked up without regard to case throughout.
 */
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Gives each test its own temporary directory, since gtest builds a new fixture object per test;
// the directory is removed with it, so no file carries over.
class IniFileTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a usable
    // directory.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    // Returns void because ASSERT_TRUE needs it. A failure leaves only this helper: it marks the
    // test as failed, but the caller goes on.
    static void writeFile(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // A missing file reads as empty here, so tests that care about the difference ask
    // QFile::exists.
    static QByteArray readFile(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

TEST_F(IniFileTest, ChangesKeepEverythingElseInPlace)
{
    const QString file = path("oEdit200021.txt");
    writeFile(file,
              "; written by hand\r\n"
              "[Form]\r\n"
              "CHECKBOX_ChkFind=1\r\n"
              "JQTXT_S_jqTxt_3_Text = 京A12345 \r\n"
              "\r\n"
              "[VsColWidth]\r\n"
              "VsCol0=300\r\n");
    {
        IniFile ini(file);
        // The blanks around the key and the value are trimmed for the answer, while the expected
        // bytes below show the line itself unchanged.
        EXPECT_EQ(ini.ReadValue(QStringLiteral("form"), QStringLiteral("jqtxt_s_jqtxt_3_text")), QStringLiteral("京A12345"));
        EXPECT_TRUE(ini.WriteValue(QStringLiteral("Form"), QStringLiteral("CHECKBOX_ChkFind"), 0));
        // A new key goes after the last key of its section and before the blank line that closes
        // it, not at the end of the file.
        EXPECT_TRUE(ini.WriteValue(QStringLiteral("Form"), QStringLiteral("车牌号_Value"), QStringLiteral("京B 1")));
        EXPECT_TRUE(ini.WriteInteger(QStringLiteral("VsColWidth"), QStringLiteral("VsCol1"), 1200));
        // The section does not exist yet, so it is added at the end of the file with a blank line
        // before it.
        EXPECT_TRUE(ini.WriteBoolean(QStringLiteral("界面"), QStringLiteral("显示图片"), true));
        EXPECT_TRUE(ini.isDirty());
    }  // written when the object goes

    // Added lines end in CRLF like the lines already there, and the comment, the blank lines and
    // the odd spacing survive.
    EXPECT_EQ(QString::fromUtf8(readFile(file)),
              QStringLiteral("; written by hand\r\n"
                             "[Form]\r\n"
                             "CHECKBOX_ChkFind=0\r\n"
                             "JQTXT_S_jqTxt_3_Text = 京A12345 \r\n"
                             "车牌号_Value=京B 1\r\n"
                             "\r\n"
                             "[VsColWidth]\r\n"
                             "VsCol0=300\r\n"
                             "VsCol1=1200\r\n"
                             "\r\n"
                             "[界面]\r\n"
                             "显示图片=true\r\n"));

    IniFile again(file);
    EXPECT_EQ(again.sectionNames(), (QStringList{"Form", "VsColWidth", "界面"}));
    EXPECT_EQ(again.keyNames(QStringLiteral("form")), (QStringList{"CHECKBOX_ChkFind", "JQTXT_S_jqTxt_3_Text", "车牌号_Value"}));
    EXPECT_TRUE(again.ReadBoolean(QStringLiteral("界面"), QStringLiteral("显示图片")));
    EXPECT_TRUE(again.deleteKey(QStringLiteral("FORM"), QStringLiteral("checkbox_chkfind")));
    EXPECT_TRUE(again.deleteSection(QStringLiteral("vscolwidth")));
    // The first call removed the section, so a second one finds nothing and says so.
    EXPECT_FALSE(again.deleteSection(QStringLiteral("vscolwidth")));
    ASSERT_TRUE(again.save());
    // "VsCol" is also the start of the header [VsColWidth], so this covers the header as well as
    // the keys VsCol0 and VsCol1.
    EXPECT_FALSE(QString::fromUtf8(readFile(file)).contains(QStringLiteral("VsCol")));
    EXPECT_FALSE(again.hasKey(QStringLiteral("Form"), QStringLiteral("CHECKBOX_ChkFind")));
    EXPECT_TRUE(again.hasKey(QStringLiteral("Form"), QStringLiteral("车牌号_Value")));
}

// Reads answer from the lines as they are now: a key given twice answers its first line, keys
// written above a read key move it down, deleted keys are gone, names compare without case.
TEST_F(IniFileTest, ReadsFollowEveryChangeOfTheLines)
{
    const QString file = path("oEdit500004.txt");
    writeFile(file, "[Vs_3]\nVsRowHeight=300\nVsRowHeight=999\n[VsColWidth_3]\nVsCol1=1200\nVsCol2=900\n");
    IniFile ini(file);
    EXPECT_EQ(ini.ReadValue(QStringLiteral("vs_3"), QStringLiteral("vsrowheight")), QStringLiteral("300"));
    // Twenty new keys in the first section push [VsColWidth_3] down twenty lines, so a line
    // position remembered from before would give the wrong answer for VsCol2.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(ini.WriteValue(QStringLiteral("Vs_3"), QStringLiteral("Key%1").arg(i), i));
    EXPECT_EQ(ini.ReadValue(QStringLiteral("VSCOLWIDTH_3"), QStringLiteral("VsCol2")), QStringLiteral("900"));
    EXPECT_EQ(ini.ReadValue(QStringLiteral("Vs_3"), QStringLiteral("Key19")), QStringLiteral("19"));
    ASSERT_TRUE(ini.WriteValue(QStringLiteral("VsColWidth_3"), QStringLiteral("vscol1"), 1500));
    EXPECT_EQ(ini.ReadValue(QStringLiteral("VsColWidth_3"), QStringLiteral("VsCol1")), QStringLiteral("1500"));
    // The key stands in the section twice, with 300 and 999. One call has to remove both lines, or
    // the second would now answer.
    EXPECT_TRUE(ini.deleteKey(QStringLiteral("Vs_3"), QStringLiteral("VsRowHeight")));
    EXPECT_FALSE(ini.hasKey(QStringLiteral("Vs_3"), QStringLiteral("VsRowHeight")));
    EXPECT_TRUE(ini.deleteSection(QStringLiteral("Vs_3")));
    EXPECT_EQ(ini.ReadValue(QStringLiteral("Vs_3"), QStringLiteral("Key3"), QStringLiteral("-")), QStringLiteral("-"));
    EXPECT_EQ(ini.ReadValue(QStringLiteral("VsColWidth_3"), QStringLiteral("VsCol2")), QStringLiteral("900"));
}

TEST_F(IniFileTest, ReadsWithDefaultsAndLeadingNumbers)
{
    const QString file = path("Car200021.txt");
    writeFile(file, "[Vs]\nVsRowHeight=300twips\nVsFixedCols=abc\nFlag=0\nEmpty=\n");
    IniFile ini(file);
    // Expected answers when the defaults passed are -7 and true.
    struct Row
    {
        const char* key;
        int integer;
        bool boolean;
    } const rows[] = {{"VsRowHeight", 300, true}, {"VsFixedCols", 0, true}, {"Flag", 0, false}, {"Empty", 0, false},
                      {"Missing", -7, true}};
    // The default serves only a missing key. A present value is read by its leading digits:
    // "300twips" gives 300, while "abc" and an empty value give 0 and not -7. As booleans, "0" and
    // an empty value are false despite the default of true.
    for (const Row& r : rows) {
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Vs"), QString::fromUtf8(r.key), -7), r.integer) << r.key;
        EXPECT_EQ(ini.ReadBoolean(QStringLiteral("Vs"), QString::fromUtf8(r.key), true), r.boolean) << r.key;
    }
    EXPECT_EQ(ini.ReadValue(QStringLiteral("Nope"), QStringLiteral("VsRowHeight"), QStringLiteral("d")), QStringLiteral("d"));

    // Names that would break the file are refused; a value keeps to its line.
    EXPECT_FALSE(ini.WriteValue(QStringLiteral("Vs"), QStringLiteral("a=b"), 1));
    EXPECT_FALSE(ini.WriteValue(QStringLiteral("V]s"), QStringLiteral("k"), 1));
    EXPECT_FALSE(ini.WriteValue(QString(), QStringLiteral("k"), 1));
    // The CRLF inside the value becomes a single blank; kept as it is, "line2" would turn into a
    // line of its own in the file.
    EXPECT_TRUE(ini.WriteValue(QStringLiteral("Form"), QStringLiteral("TEXTBOX_Memo"), QStringLiteral("line1\r\nline2")));
    ASSERT_TRUE(ini.save());
    IniFile reread(file);
    EXPECT_EQ(reread.ReadValue(QStringLiteral("Form"), QStringLiteral("TEXTBOX_Memo")), QStringLiteral("line1 line2"));
    EXPECT_EQ(reread.ReadValue(QStringLiteral("Vs"), QStringLiteral("Flag")), QStringLiteral("0"));
}

TEST_F(IniFileTest, OldCodePageIsReadAndRewrittenAsUtf8)
{
    const QString file = path("HyJb.txt");
    QStringEncoder gb("GB18030");
    // Qt may be built without this code page; the encoder is then invalid and the test stops
    // before writing a useless file.
    ASSERT_TRUE(gb.isValid());
    writeFile(file, gb.encode(QStringLiteral("[会员级别]\n默认级别=金卡\n")));

    IniFile ini(file);
    EXPECT_EQ(ini.ReadValue(QStringLiteral("会员级别"), QStringLiteral("默认级别")), QStringLiteral("金卡"));
    ASSERT_TRUE(ini.WriteValue(QStringLiteral("会员级别"), QStringLiteral("折扣"), QStringLiteral("九折")));
    ASSERT_TRUE(ini.save());
    // The whole file is compared, so the lines that were not touched must have been converted too;
    // a mix of two encodings would fail.
    EXPECT_EQ(readFile(file), QStringLiteral("[会员级别]\n默认级别=金卡\n折扣=九折\n").toUtf8());
}

TEST_F(IniFileTest, MissingFileIsCreatedOnlyWhenWrittenTo)
{
    const QString file = path("FrmAlert100.txt");
    {
        IniFile ini(file);
        EXPECT_EQ(ini.ReadValue(QStringLiteral("Form"), QStringLiteral("x"), QStringLiteral("d")), QStringLiteral("d"));
    }
    EXPECT_FALSE(QFile::exists(file)) << "reading creates nothing";
    {
        IniFile ini(file);
        ini.WriteValue(QStringLiteral("Form"), QStringLiteral("x"), 1);
    }
    EXPECT_EQ(readFile(file), QByteArray("[Form]\nx=1\n"));

    IniFile noFolder(dir.filePath(QStringLiteral("no/such/folder/x.txt")));
    // The write succeeds because it only changes the lines in memory; the missing folder shows up
    // first in save().
    ASSERT_TRUE(noFolder.WriteValue(QStringLiteral("Form"), QStringLiteral("x"), 1));
    EXPECT_FALSE(noFolder.save());
    EXPECT_FALSE(noFolder.lastError().isEmpty());
}

}  // namespace
