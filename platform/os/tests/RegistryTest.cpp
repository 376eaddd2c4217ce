#include "ClassRegistry.h"
#include "RegEditText.h"
#include "Registry.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

// Readable failures for value comparisons.
void PrintTo(const RegistryValue& v, std::ostream* os)
{
    *os << '"' << v.name.toStdString() << "\" type " << v.type << ": \"" << v.text.toStdString() << "\" "
        << v.number << " 0x" << v.bytes.toHex().toStdString();
}

namespace {

// Does not exist when a test begins; the first write below it creates it together with its
// parents.
const QString kKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\garagedesk");

// Gives empty bytes for an empty file and also for one that cannot be opened.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Rewrites the file in place, unlike the hive's own atomic save, so a test can play another
// program or damage a hive. The ASSERT leaves just this helper; the test itself goes on after a
// failure. The file is closed, and so flushed, on return.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Neither folder exists yet, just the temporary one above them; the first save creates
        // what it needs.
        Registry::setUserFolder(path(QStringLiteral("user/registry")));
        Registry::setMachineFolder(path(QStringLiteral("program/registry")));
    }
    void TearDown() override
    {
        // The folders are static state of Registry and would go on pointing into m_dir, which is
        // deleted after this method together with the fixture.
        Registry::setUserFolder({});
        Registry::setMachineFolder({});
    }

    QString path(const QString& relative) const { return m_dir.filePath(relative); }
    QString userHive() const { return path(QStringLiteral("user/registry/HKEY_CURRENT_USER.json")); }

    QTemporaryDir m_dir;
};

TEST_F(RegistryTest, RootNamesAndCaseReachTheSameKey)
{
    ASSERT_TRUE(Registry::writeString(kKey + QStringLiteral("\\Main"), QStringLiteral("ZT"), QStringLiteral("001")));
    // Covers the long and the short root name, other case in each part, and one trailing
    // backslash, which is ignored.
    for (const char* form : {"HKEY_CURRENT_USER\\Software\\garagedesk\\Main", "hkcu\\SOFTWARE\\GarageDesk\\main",
                             "Hkey_Current_User\\software\\garagedesk\\MAIN\\"}) {
        SCOPED_TRACE(form);
        EXPECT_TRUE(Registry::keyExists(QString::fromLatin1(form)));
        EXPECT_EQ(Registry::readString(QString::fromLatin1(form), QStringLiteral("zt")), QStringLiteral("001"));
    }
    // Names keep the case they were created in.
    EXPECT_EQ(Registry::subKeys(QStringLiteral("HKCU\\software")), QStringList{QStringLiteral("garagedesk")});
    // Reached through main and read as zt, the value still reports the name ZT it was written
    // with.
    EXPECT_EQ(Registry::values(kKey + QStringLiteral("\\main"))->first().name, QStringLiteral("ZT"));
    // A root alone names the hive itself, so it exists without any key part.
    EXPECT_TRUE(Registry::keyExists(QStringLiteral("HKCU")));

    // Machine values live in their own hive; roots without a hive and unknown roots hold nothing.
    EXPECT_FALSE(Registry::keyExists(QStringLiteral("HKLM\\Software\\garagedesk\\Main")));
    // Two roots that have no hive, one unknown root, an empty path, and an empty part between two
    // backslashes; unlike a trailing backslash, that last one makes the path invalid.
    for (const char* bad : {"HKCC\\Software", "HKEY_USERS\\x", "HKXX\\Software", "", "HKCU\\a\\\\b"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Registry::writeString(QString::fromLatin1(bad), QStringLiteral("v"), QStringLiteral("x")));
        EXPECT_FALSE(Registry::keyExists(QString::fromLatin1(bad)));
    }
}

TEST_F(RegistryTest, TypedReadsFallBackToTheirDefault)
{
    ASSERT_TRUE(Registry::writeDword(kKey, QStringLiteral("n"), 26));
    ASSERT_TRUE(Registry::writeString(kKey, QStringLiteral("s"), QStringLiteral("中文")));
    // The length is given because the bytes begin with a zero, at which a plain C string would
    // end.
    ASSERT_TRUE(Registry::writeBinary(kKey, QStringLiteral("b"), QByteArray("\x00\xff", 2)));

    EXPECT_EQ(Registry::readDword(kKey, QStringLiteral("n"), 7), 26u);
    // A value of another type counts as absent: the text s read as a number gives the fallback 7,
    // with no attempt to convert it, and the number n read as text gives d.
    EXPECT_EQ(Registry::readDword(kKey, QStringLiteral("s"), 7), 7u);
    EXPECT_EQ(Registry::readString(kKey, QStringLiteral("n"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(Registry::readString(kKey, QStringLiteral("s")), QStringLiteral("中文"));
    EXPECT_EQ(Registry::readBinary(kKey, QStringLiteral("b")), QByteArray("\x00\xff", 2));
    EXPECT_EQ(Registry::readString(kKey + QStringLiteral("\\missing"), QStringLiteral("s"), QStringLiteral("d")),
              QStringLiteral("d"));

    // Overwriting keeps the value's place; deleting removes it.
    ASSERT_TRUE(Registry::writeString(kKey, QStringLiteral("N"), QStringLiteral("now text")));
    // The key held n, s and b in that order. Writing N finds n without regard to case and replaces
    // it in place, type included, so the first value is now a string.
    EXPECT_EQ(Registry::values(kKey)->first().type, RegistryValue::String);
    EXPECT_TRUE(Registry::deleteValue(kKey, QStringLiteral("n")));
    // The return value tells whether something was removed, so deleting the same name twice fails
    // the second time.
    EXPECT_FALSE(Registry::deleteValue(kKey, QStringLiteral("n")));
    EXPECT_FALSE(Registry::value(kKey, QStringLiteral("n")).has_value());
}

TEST_F(RegistryTest, DeleteKeyTakesItsSubkeysAlong)
{
    // Writing three levels down creates a and a\b on the way, which gives the deletion below a
    // whole branch to remove.
    ASSERT_TRUE(Registry::writeString(kKey + QStringLiteral("\\a\\b\\c"), QStringLiteral("v"), QStringLiteral("1")));
    ASSERT_TRUE(Registry::writeString(kKey + QStringLiteral("\\keep"), QStringLiteral("v"), QStringLiteral("2")));

    // Spelled with a capital A to show that deleting looks names up without regard to case as
    // well.
    EXPECT_TRUE(Registry::deleteKey(kKey + QStringLiteral("\\A")));
    EXPECT_FALSE(Registry::keyExists(kKey + QStringLiteral("\\a\\b\\c")));
    EXPECT_FALSE(Registry::keyExists(kKey + QStringLiteral("\\a")));
    EXPECT_EQ(Registry::subKeys(kKey), QStringList{QStringLiteral("keep")});
    // An absent key and the root are both refused, and subKeys returns no value at all for an
    // absent key.
    EXPECT_FALSE(Registry::deleteKey(kKey + QStringLiteral("\\a")));
    EXPECT_FALSE(Registry::deleteKey(QStringLiteral("HKCU")));
    EXPECT_FALSE(Registry::subKeys(kKey + QStringLiteral("\\a")).has_value());
}

// What the sign-in remembered is carried from one key to another: the named values leave the one
// and reach the other in the same write, replacing a value of that name; the others stay put.
TEST_F(RegistryTest, MoveValuesCarriesTheNamedValuesInOneWrite)
{
    const QString from = kKey + QStringLiteral("\\main");
    const QString to = from + QStringLiteral("\\set");
    ASSERT_TRUE(Registry::writeString(from, QStringLiteral("LogonUser"), QStringLiteral("admin")));
    ASSERT_TRUE(Registry::writeDword(from, QStringLiteral("remerber"), 1));
    ASSERT_TRUE(Registry::writeString(from, QStringLiteral("ZT"), QStringLiteral("001")));
    // The target already has this name in other case and with another type, so the move has to
    // replace a value and not just add one.
    ASSERT_TRUE(Registry::writeString(to, QStringLiteral("REMERBER"), QStringLiteral("0")));
    ASSERT_TRUE(Registry::writeString(to, QStringLiteral("other"), QStringLiteral("x")));

    // Names are matched without regard to case, and one the source does not have is skipped
    // without failing the move.
    ASSERT_TRUE(Registry::moveValues(from, to, {QStringLiteral("logonuser"), QStringLiteral("remerber"),
                                                QStringLiteral("missing")}));
    EXPECT_EQ(*Registry::values(from), QList<RegistryValue>{RegistryValue::fromString(QStringLiteral("ZT"), QStringLiteral("001"))});
    // REMERBER keeps the target's place and spelling but takes the type and number of the source,
    // so text 0 becomes number 1. LogonUser had no counterpart there, so it is added at the end
    // with the case it had in the source.
    EXPECT_EQ(*Registry::values(to), (QList<RegistryValue>{RegistryValue::fromDword(QStringLiteral("REMERBER"), 1),
                                                           RegistryValue::fromString(QStringLiteral("other"), QStringLiteral("x")),
                                                           RegistryValue::fromString(QStringLiteral("LogonUser"), QStringLiteral("admin"))}));

    // Nothing to move writes nothing; a key of another hive or no key at all is refused.
    const QByteArray hive = readBytes(userHive());
    // LogonUser left the source in the first move, so nothing is left to carry, and that counts as
    // success. The same holds for a source key that does not exist.
    EXPECT_TRUE(Registry::moveValues(from, to, {QStringLiteral("LogonUser")}));
    EXPECT_TRUE(Registry::moveValues(kKey + QStringLiteral("\\none"), to, {QStringLiteral("ZT")}));
    EXPECT_FALSE(Registry::moveValues(from, QStringLiteral("HKEY_LOCAL_MACHINE\\Software"), {QStringLiteral("ZT")}));
    EXPECT_FALSE(Registry::moveValues(from, QStringLiteral("nowhere\\x"), {QStringLiteral("ZT")}));
    // One comparison covers the four calls above: neither the empty moves nor the refused ones may
    // change a byte of the file.
    EXPECT_EQ(readBytes(userHive()), hive);
    EXPECT_EQ(Registry::readString(from, QStringLiteral("ZT")), QStringLiteral("001"));
}

TEST_F(RegistryTest, UserHiveIsPrivateAndWrittenWhole)
{
    ASSERT_TRUE(Registry::writeString(kKey, QStringLiteral("remerberString"), QStringLiteral("x")));
    // For a file owned by the running user, Qt reports the owner's rights a second time as the
    // User flags, so both pairs are expected and nothing for group or others.
    EXPECT_EQ(QFileInfo(userHive()).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    // A file that was readable by others is narrowed on the next write.
    QFile::setPermissions(userHive(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    ASSERT_TRUE(Registry::writeString(kKey, QStringLiteral("remerber"), QStringLiteral("1")));
    EXPECT_FALSE(QFileInfo(userHive()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup));
    // The folder is checked too, since rights on it would let others list or enter it even while
    // the file itself is closed to them.
    EXPECT_FALSE(QFileInfo(QFileInfo(userHive()).absolutePath()).permissions()
                 & (QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup));
    // Hidden files are listed as well, so a temporary or lock file left beside the hive by the
    // writes would show.
    EXPECT_TRUE(QDir(QFileInfo(userHive()).absolutePath()).entryList(QDir::Files | QDir::Hidden)
                == QStringList{QStringLiteral("HKEY_CURRENT_USER.json")});
}

TEST_F(RegistryTest, DamagedHiveIsNeitherReadNorOverwritten)
{
    ASSERT_TRUE(Registry::writeString(kKey, QStringLiteral("v"), QStringLiteral("1")));
    writeBytes(userHive(), "{ not json");
    // A damaged hive does not show up as an error when reading; the caller just gets its default,
    // as for a value that is absent.
    EXPECT_EQ(Registry::readString(kKey, QStringLiteral("v"), QStringLiteral("d")), QStringLiteral("d"));
    // Saving would replace the damaged text with a hive holding little more than this value, so
    // the write has to fail and leave the bytes for someone to repair.
    EXPECT_FALSE(Registry::writeString(kKey, QStringLiteral("v"), QStringLiteral("2")));
    EXPECT_EQ(readBytes(userHive()), QByteArray("{ not json"));
}

TEST_F(RegistryTest, ReadsSeeWhatAnotherProgramWrote)
{
    // The other program rewrites the file in place with a value of the same length, once right
    // after this one read it and once after the file had been left alone for a while.
    ASSERT_TRUE(Registry::writeString(kKey, QStringLiteral("v"), QStringLiteral("1")));
    // Pass one changes 1 to 2 right after the registry wrote and read the file; pass two changes 2
    // to 3 after the pause that ended pass one.
    for (const char* next : {"2", "3"}) {
        SCOPED_TRACE(next);
        const QString before = Registry::readString(kKey, QStringLiteral("v"));
        QByteArray bytes = readBytes(userHive());
        // The quotes limit the replacement to the stored text, and one digit for another keeps the
        // file's size, so a change of size cannot give the new content away.
        bytes.replace(QByteArray("\"") + before.toLatin1() + '"', QByteArray("\"") + next + '"');
        writeBytes(userHive(), bytes);
        EXPECT_EQ(Registry::readString(kKey, QStringLiteral("v")), QString::fromLatin1(next));
        // Reading again later shows that the new value stays, and the pause leaves the file
        // untouched for a while before the next pass.
        QThread::msleep(100);
        EXPECT_EQ(Registry::readString(kKey, QStringLiteral("v")), QString::fromLatin1(next));
    }
    // A missing file reads as an empty hive again.
    ASSERT_TRUE(QFile::remove(userHive()));
    // Values read earlier must not outlive the file they came from.
    EXPECT_FALSE(Registry::value(kKey, QStringLiteral("v")).has_value());
}

TEST_F(RegistryTest, ExportImportRoundTripKeepsEveryValue)
{
    // Chosen for what the text format can confuse: the unnamed default value beside one really
    // named @, trailing backslashes, quotes and an equals sign, line breaks around a forged key
    // header, the largest number, and binary data of no length.
    const QList<RegistryValue> values = {
        RegistryValue::fromString(QString(), QStringLiteral("默认")),
        RegistryValue::fromString(QStringLiteral("path"), QStringLiteral("C:\\Program Files\\x\\")),
        RegistryValue::fromString(QStringLiteral("say \"hi\""), QStringLiteral("他说\"好\"=是")),
        RegistryValue::fromString(QStringLiteral("empty"), QString()),
        RegistryValue::fromString(QStringLiteral("lines"), QStringLiteral("一\r\n[HKEY_CURRENT_USER\\Evil]\n\"x\"=\"y\"")),
        RegistryValue::fromString(QStringLiteral("@"), QStringLiteral("named at")),
        RegistryValue::fromDword(QStringLiteral("n"), 0x1f),
        RegistryValue::fromDword(QStringLiteral("max"), 0xFFFFFFFFu),
        RegistryValue::fromBinary(QStringLiteral("bin"), QByteArray("\x00\x1a\xff", 3)),
        RegistryValue::fromBinary(QStringLiteral("nobytes"), QByteArray()),
    };
    for (const RegistryValue& value : values)
        ASSERT_TRUE(Registry::setValue(kKey + QStringLiteral("\\设置"), value));
    ASSERT_TRUE(Registry::writeDword(kKey + QStringLiteral("\\设置\\子"), QStringLiteral("d"), 26));
    // A key without values has nothing but its header in the file, and must survive on that alone.
    ASSERT_TRUE(Registry::createKey(kKey + QStringLiteral("\\设置\\空")));

    const QString file = path(QStringLiteral("export.reg"));
    // The path is given with the short root and other case, yet the exported header below shows
    // the full root name and the case the keys were created in.
    ASSERT_TRUE(Registry::exportKey(QStringLiteral("hkcu\\software\\GARAGEDESK\\设置"), file, true));
    const QString text = QString::fromUtf8(readBytes(file));
    EXPECT_TRUE(text.startsWith(QStringLiteral("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\garagedesk\\设置]\r\n@=\"默认\"\r\n")))
        << text.toStdString();
    // Backslashes and quotes each gain a backslash. Numbers are written as eight upper-case hex
    // digits, so 0x1f becomes 0000001F and 26 becomes 0000001A, and bytes as pairs split by
    // commas.
    for (const char* line : {"\"path\"=\"C:\\\\Program Files\\\\x\\\\\"\r\n",
                             "\"say \\\"hi\\\"\"=\"他说\\\"好\\\"=是\"\r\n",
                             "\"n\"=dword:0000001F\r\n", "\"bin\"=hex:00,1A,FF\r\n",
                             "[HKEY_CURRENT_USER\\Software\\garagedesk\\设置\\子]\r\n\"d\"=dword:0000001A\r\n"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;
    }
    // The value's own line break must not put this text at the start of a line, where an import
    // would take it for a key.
    EXPECT_FALSE(text.contains(QStringLiteral("\n[HKEY_CURRENT_USER\\Evil]")));

    // Removed first, so whatever is read below can have come from the file alone.
    ASSERT_TRUE(Registry::deleteKey(kKey));
    ASSERT_TRUE(Registry::importFile(file));
    // The file groups the values by type, so only the set of values survives, not their order.
    const auto byName = [](QList<RegistryValue> list) {
        std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
        return list;
    };
    // Both sides are sorted by a copy, which settles the order because the names are distinct; the
    // comparison then covers type and payload too.
    EXPECT_EQ(byName(*Registry::values(kKey + QStringLiteral("\\设置"))), byName(values));
    EXPECT_EQ(Registry::readDword(kKey + QStringLiteral("\\设置\\子"), QStringLiteral("d")), 26u);
    EXPECT_TRUE(Registry::keyExists(kKey + QStringLiteral("\\设置\\空")));
    EXPECT_FALSE(Registry::keyExists(QStringLiteral("HKCU\\Evil")));

    // An existing file is never overwritten; a missing key exports nothing.
    EXPECT_FALSE(Registry::exportKey(kKey, file, true));
    EXPECT_EQ(QString::fromUtf8(readBytes(file)), text);
    EXPECT_FALSE(Registry::exportKey(kKey + QStringLiteral("\\missing"), path(QStringLiteral("none.reg")), true));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("none.reg"))));
}

TEST_F(RegistryTest, ImportFollowsTheLinesOfTheFile)
{
    // Two things for the file to remove: the key old by a header with a minus, and the value gone
    // by a minus in place of data.
    ASSERT_TRUE(Registry::writeString(kKey + QStringLiteral("\\old"), QStringLiteral("v"), QStringLiteral("1")));
    ASSERT_TRUE(Registry::writeString(kKey, QStringLiteral("gone"), QStringLiteral("1")));
    const QString file = path(QStringLiteral("in.reg"));
    // The header is accepted in lower case, and lines may end in LF or CRLF. Value lines before
    // the first key or after a deleted key belong to no key and are dropped, while the lines
    // around them still count.
    writeBytes(file,
               "regedit4\n"
               "\"ignored\"=\"before any key\"\n"
               "[HKEY_CURRENT_USER\\Software\\garagedesk]\n"
               "; a comment\n"
               "\"url\"=\"a=b=c\"\n"
               "\"gone\"=-\n"
               "plain=unquoted text\n"
               "no equals sign\n"
               "\"wrapped\"=hex:01,02,\\\n"
               "  03,04\n"
               "\"odd\"=hex:1,2,3\n"
               "\"big\"=dword:123456789\n"
               "\"lower\"=dword:ffffffff\n"
               "[-HKEY_CURRENT_USER\\Software\\garagedesk\\old]\n"
               "\"lost\"=\"inside a deleted key\"\n"
               "[HKLM\\Software\\garagedesk]\r\n"
               "@=\"machine\"\r\n");
    ASSERT_TRUE(Registry::importFile(file));

    // Split at the first equals sign after the name; the later ones belong to the text.
    EXPECT_EQ(Registry::readString(kKey, QStringLiteral("url")), QStringLiteral("a=b=c"));
    EXPECT_FALSE(Registry::value(kKey, QStringLiteral("gone")).has_value());
    EXPECT_EQ(Registry::readString(kKey, QStringLiteral("plain")), QStringLiteral("unquoted text"));
    // The backslash at the end of the line joins the next one to it and the leading blanks do not
    // count, so 01,02 and 03,04 give four bytes.
    EXPECT_EQ(Registry::readBinary(kKey, QStringLiteral("wrapped")), QByteArray("\x01\x02\x03\x04"));
    // A line whose data cannot be read is left out as a whole, and the lines after it are still
    // imported.
    EXPECT_FALSE(Registry::value(kKey, QStringLiteral("odd")).has_value());
    // Nine hex digits exceed 32 bits: 0x123456789 is above 0xFFFFFFFF. The value is dropped rather
    // than cut to its lower digits.
    EXPECT_FALSE(Registry::value(kKey, QStringLiteral("big")).has_value());
    EXPECT_EQ(Registry::readDword(kKey, QStringLiteral("lower")), 0xFFFFFFFFu);
    EXPECT_FALSE(Registry::value(kKey, QStringLiteral("ignored")).has_value());
    // Also proves that the value line below the deletion was not written, since writing it would
    // have created the key again.
    EXPECT_FALSE(Registry::keyExists(kKey + QStringLiteral("\\old")));
    EXPECT_EQ(Registry::readString(QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\garagedesk"), QString()),
              QStringLiteral("machine"));
    // One import can fill two hives; the HKLM part goes to a file in the machine folder, apart
    // from the user's.
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("program/registry/HKEY_LOCAL_MACHINE.json"))));
}

TEST_F(RegistryTest, ImportRefusesFilesWithoutTheHeader)
{
    // Except for the empty one, these files hold a well-formed key and value after the wrong
    // start, so an import that overlooked the header would create kKey and be noticed.
    const struct {
        const char* name;
        QByteArray bytes;
    } rows[] = {
        {"newer header", "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\Software\\garagedesk]\r\n\"v\"=\"1\"\r\n"},
        {"empty", ""},
        {"header not first", "\r\nREGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\garagedesk]\r\n\"v\"=\"1\"\r\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        writeBytes(path(QStringLiteral("bad.reg")), row.bytes);
        EXPECT_FALSE(Registry::importFile(path(QStringLiteral("bad.reg"))));
        // A refusal must leave no trace, not even the key.
        EXPECT_FALSE(Registry::keyExists(kKey));
    }
    EXPECT_FALSE(Registry::importFile(path(QStringLiteral("missing.reg"))));
}

TEST_F(RegistryTest, ImportReadsTheOldCodePage)
{
    // The path ends in a single backslash right before the closing quote. Read as an escape, that
    // pair would swallow the quote that ends the value.
    const QString text = QStringLiteral("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\garagedesk\\主要]\r\n"
                                        "\"用户\"=\"张三\"\r\n\"路径\"=\"D:\\修理\\\"\r\n");
    QStringEncoder gb18030("GB18030");
    ASSERT_TRUE(gb18030.isValid());
    const QByteArray bytes = gb18030.encode(text);
    // Guards the test itself: if both encodings gave the same bytes, the import below would say
    // nothing about the old code page.
    ASSERT_NE(bytes, text.toUtf8());
    writeBytes(path(QStringLiteral("old.reg")), bytes);

    ASSERT_TRUE(Registry::importFile(path(QStringLiteral("old.reg"))));
    const QString key = kKey + QStringLiteral("\\主要");
    EXPECT_EQ(Registry::readString(key, QStringLiteral("用户")), QStringLiteral("张三"));
    // Files written without escapes: a lone backslash stands for itself.
    EXPECT_EQ(Registry::readString(key, QStringLiteral("路径")), QStringLiteral("D:\\修理\\"));

    // A UTF-8 file with a byte-order mark reads the same.
    writeBytes(path(QStringLiteral("bom.reg")), "\xEF\xBB\xBF" + text.toUtf8().replace("张三", "李四"));
    // This file carries another name for the same value, so 李四 can be read below just when the
    // second import really took effect.
    ASSERT_TRUE(Registry::importFile(path(QStringLiteral("bom.reg"))));
    EXPECT_EQ(Registry::readString(key, QStringLiteral("用户")), QStringLiteral("李四"));
}

TEST_F(RegistryTest, ClassesRootAnswersFromTheClassRegistry)
{
    // Only the class registry is told of this name; no hive is written, yet the key checks below
    // must find it, in any case.
    ClassRegistry::instance().add<QObject>(QStringLiteral("regtest.Registered"));
    EXPECT_TRUE(Registry::keyExists(QStringLiteral("HKEY_CLASSES_ROOT\\regtest.Registered")));
    EXPECT_TRUE(Registry::keyExists(QStringLiteral("hkcr\\REGTEST.registered")));
    EXPECT_FALSE(Registry::keyExists(QStringLiteral("HKCR\\regtest.Unknown")));
    // A registered name is a key with nothing beneath it, so a longer path is not found.
    EXPECT_FALSE(Registry::keyExists(QStringLiteral("HKCR\\regtest.Registered\\CLSID")));
    // This root is answered from the class registry and cannot be written to.
    EXPECT_FALSE(Registry::writeString(QStringLiteral("HKCR\\regtest.Registered"), QString(), QStringLiteral("x")));
    // The class registry is a single shared instance, so without this the name would remain for
    // the tests that run later.
    ClassRegistry::instance().unregister(QStringLiteral("regtest.Registered"));
}

} // namespace
