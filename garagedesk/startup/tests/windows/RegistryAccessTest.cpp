/*
 * Checks registry-style keys and values, their export to and import from REGEDIT4 text, the
 * per-application settings, and the scrambling of text with a key made for each user. Tests that
 * touch stored data create a WindowTestSupport first; its hive folder holds the files, and a new
 * instance acts as another user. The registry calls return 1 for success and 0 for refusal, which
 * the tests compare directly.
 */
#include "WindowTestSupport.h"

#include "Scrambler.h"
#include "UserSettings.h"
#include "clsRegistryAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Other spellings of the root, such as HKCU, hkcu or hkey_current_user, must lead to this same
// key; the tests mix them on purpose.
const QString kKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\gdtest");

TEST(RegistryAccess, ExportThenImportGivesBackTheSameValues)
{
    WindowTestSupport support;
    QTemporaryDir dir;
    clsRegistryAccess reg;
    // Quotes and backslashes need escaping in the exported text, and the backslash at the end
    // would otherwise swallow the closing quote.
    const QString tricky = QStringLiteral("他说 \"你好\" C:\\temp\\");
    // The name "@" means the key's default value, which is read back below with an empty name.
    ASSERT_TRUE(reg.WriteString(kKey, QStringLiteral("@"), QStringLiteral("默认")));
    ASSERT_TRUE(reg.WriteString(kKey, QStringLiteral("text"), tricky));
    ASSERT_TRUE(reg.WriteDword(QStringLiteral("hkcu\\Software\\gdtest"), QStringLiteral("count"), 26));
    ASSERT_TRUE(reg.WriteBinary(kKey, QStringLiteral("bytes"), QStringLiteral("0a 1B ff")));
    // Equals signs in both name and data make sure the import splits the line at the one between
    // the quoted parts.
    ASSERT_TRUE(reg.WriteString(kKey + QStringLiteral("\\child"), QStringLiteral("a=b"), QStringLiteral("x=y")));

    const QString file = dir.filePath(QStringLiteral("export.reg"));
    bool recursive = true;
    ASSERT_EQ(reg.ExportToReg(QStringLiteral("HKCU\\Software\\gdtest"), file, recursive), 1);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("REGEDIT4")));
    EXPECT_TRUE(text.contains(QStringLiteral("[HKEY_CURRENT_USER\\Software\\gdtest]")));
    // 26 is 1A in hexadecimal, padded to eight digits.
    EXPECT_TRUE(text.contains(QStringLiteral("\"count\"=dword:0000001A")));
    EXPECT_EQ(reg.ExportToReg(kKey, file, recursive), 0) << "an existing file is left alone";

    // Subkeys have to go first, so the child is deleted before its parent. With the key gone, the
    // values read after the import can only come from the file.
    ASSERT_EQ(reg.KillKey(kKey), 0) << "a key with subkeys stays";
    ASSERT_EQ(reg.KillKey(kKey + QStringLiteral("\\child")), 1);
    ASSERT_EQ(reg.KillKey(kKey), 1);
    ASSERT_FALSE(reg.KeyExists(kKey));

    ASSERT_EQ(reg.ImportFromReg(file), 1);
    EXPECT_EQ(reg.ReadString(kKey, QString()), QStringLiteral("默认"));
    EXPECT_EQ(reg.ReadString(kKey, QStringLiteral("text")), tricky);
    // The default of -1 would show up if the value were missing. The bytes below were written as
    // "0a 1B ff" and come back in upper case.
    EXPECT_EQ(reg.ReadDword(kKey, QStringLiteral("count"), -1), 26);
    EXPECT_EQ(reg.ReadBinary(kKey, QStringLiteral("bytes")), QStringLiteral("0A 1B FF"));
    EXPECT_EQ(reg.ReadString(kKey + QStringLiteral("\\child"), QStringLiteral("a=b")), QStringLiteral("x=y"));

    QStringList names;
    QVariantList values;
    // Type 1 asks for strings only. The key holds four values, but count is a number and bytes is
    // binary, which leaves the default value and text: two. The child's value is not counted.
    int strings = 1;
    EXPECT_EQ(reg.EnumValues(kKey, names, values, strings), 2);
    EXPECT_TRUE(names.contains(QStringLiteral("text")));
}

TEST(RegistryAccess, ImportRefusesFilesWithoutTheHeaderAndAppliesDeletions)
{
    WindowTestSupport support;
    QTemporaryDir dir;
    clsRegistryAccess reg;
    // The file closes when f goes out of scope, so its content is on disk before the caller hands
    // the returned path to the import.
    const auto write = [&](const char* name, const QByteArray& content) {
        QFile f(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return f.fileName();
    };
    // A file with the newer header is refused as a whole: the result is 0 and its key is not
    // created.
    EXPECT_EQ(reg.ImportFromReg(write("unicode.reg", "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\x]\r\n")), 0);
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("HKCU\\x")));

    reg.WriteString(kKey, QStringLiteral("gone"), QStringLiteral("1"));
    reg.WriteString(kKey + QStringLiteral("\\old"), QStringLiteral("v"), QStringLiteral("1"));
    // The header is accepted in lower case too. A minus after the equals sign deletes one value,
    // and a minus inside the bracket deletes a key together with the value it holds.
    EXPECT_EQ(reg.ImportFromReg(write("delete.reg", "regedit4\r\n\r\n[HKEY_CURRENT_USER\\Software\\gdtest]\r\n"
                                                    "\"gone\"=-\r\n\r\n[-HKEY_CURRENT_USER\\Software\\gdtest\\old]\r\n")),
              1);
    EXPECT_FALSE(reg.ValueExists(kKey, QStringLiteral("gone")));
    EXPECT_FALSE(reg.KeyExists(kKey + QStringLiteral("\\old")));
}

TEST(RegistryAccess, WritesFollowTheCreateSwitchAndTheDefaultValueName)
{
    WindowTestSupport support;
    clsRegistryAccess reg;
    // With the switch off, a write to a missing key must fail without leaving an empty key behind.
    reg.setCreateKeyIfDoesntExists(false);
    EXPECT_EQ(reg.WriteString(kKey, QStringLiteral("v"), QStringLiteral("x")), 0);
    EXPECT_FALSE(reg.KeyExists(kKey));
    reg.setCreateKeyIfDoesntExists(true);
    EXPECT_EQ(reg.WriteString(kKey, QStringLiteral("@"), QStringLiteral("d")), 1);
    EXPECT_EQ(reg.ReadString(QStringLiteral("hkey_current_user\\Software\\gdtest"), QString()), QStringLiteral("d"));
    // Writing a number over the default string replaces it, type included, so a value does not
    // keep the type it was first given.
    EXPECT_EQ(reg.WriteDword(kKey, QStringLiteral("@"), 5), 1);
    EXPECT_EQ(reg.ReadDword(kKey, QStringLiteral("@")), 5);
    EXPECT_EQ(reg.ReadString(kKey, QStringLiteral("missing"), QStringLiteral("def")), QStringLiteral("def"));
    // Pins a limit on reading: 255 characters are written successfully, yet ReadString answers
    // with the default.
    EXPECT_EQ(reg.WriteString(kKey, QStringLiteral("long"), QString(255, u'x')), 1);
    EXPECT_EQ(reg.ReadString(kKey, QStringLiteral("long"), QStringLiteral("def")), QStringLiteral("def"));
    EXPECT_EQ(reg.WriteString(QStringLiteral("HKXX\\Software"), QStringLiteral("v"), QStringLiteral("x")), 0);
}

TEST(RegistryAccess, HexTextConversions)
{
    clsRegistryAccess reg;
    struct Row {
        QString text;
        bool valid;
    };
    // Empty text and text of spaces alone count as invalid, not as zero bytes; 0G fails because G
    // is no hexadecimal digit.
    const Row rows[] = {{QString(), false}, {QStringLiteral("0a 1b ff"), true}, {QStringLiteral("0G"), false}, {QStringLiteral("  "), false}};
    for (const Row& row : rows)
        EXPECT_EQ(reg.isBinValid(row.text), row.valid) << row.text.toStdString();
    EXPECT_EQ(reg.BinToStr(QByteArray()), QString());
    // BinToStr puts a space before every byte, the first one included, unlike the result of
    // ReadBinary above.
    EXPECT_EQ(reg.BinToStr(QByteArray("\x01\xab\x10", 3)), QStringLiteral(" 01 AB 10"));
    QString hex = QStringLiteral("01 ab 10");
    // StrToBin strips the spaces from the variable it is given, so a caller that still needs the
    // spaced text must keep a copy.
    EXPECT_EQ(reg.StrToBin(hex), QByteArray("\x01\xab\x10", 3));
    EXPECT_EQ(hex, QStringLiteral("01ab10"));
}

TEST(UserSettings, RoundTripDefaultsAndSeparateApplications)
{
    WindowTestSupport support;
    EXPECT_EQ(UserSettings::GetSetting(QStringLiteral("A"), QStringLiteral("main"), QStringLiteral("ZT"), QStringLiteral("d")),
              QStringLiteral("d"));
    // Asked after the read above, so it also shows that returning a default does not store it.
    EXPECT_FALSE(UserSettings::find(QStringLiteral("A"), QStringLiteral("main"), QStringLiteral("ZT")));
    ASSERT_TRUE(UserSettings::SaveSetting(QStringLiteral("A"), QStringLiteral("main"), QStringLiteral("ZT"), QStringLiteral("001")));
    ASSERT_TRUE(UserSettings::SaveSetting(QStringLiteral("B"), QStringLiteral("main"), QStringLiteral("ZT"), QStringLiteral("002")));
    // Saved as ZT and read as zt: names ignore case, while the application name keeps 001 and 002
    // apart.
    EXPECT_EQ(UserSettings::GetSetting(QStringLiteral("A"), QStringLiteral("main"), QStringLiteral("zt")), QStringLiteral("001"));
    EXPECT_EQ(UserSettings::GetSetting(QStringLiteral("B"), QStringLiteral("main"), QStringLiteral("ZT")), QStringLiteral("002"));

    UserSettings::SaveSetting(QStringLiteral("A"), QStringLiteral("settings"), QStringLiteral("alertshow"), QStringLiteral("abc"));
    // Stored text that is no number gives 0, not the default 7. The default is used only when the
    // value is missing, as with tipindex.
    EXPECT_EQ(UserSettings::GetNumber(QStringLiteral("A"), QStringLiteral("settings"), QStringLiteral("alertshow"), 7), 0);
    EXPECT_EQ(UserSettings::GetNumber(QStringLiteral("A"), QStringLiteral("settings"), QStringLiteral("tipindex"), 1), 1);

    // The store lives in the user's own hive, which no other user may read.
    const QFileInfoList hives = QDir(support.hiveFolder()).entryInfoList(QDir::Files);
    // Without this check an empty folder would let the loop below pass without testing anything.
    ASSERT_FALSE(hives.isEmpty());
    for (const QFileInfo& hive : hives)
        EXPECT_FALSE(hive.permissions() & (QFile::ReadGroup | QFile::ReadOther)) << hive.fileName().toStdString();
}

TEST(Scrambler, RoundTripNeedsTheSameKeyAndHidesTheText)
{
    Scrambler s;
    const QString secret = QStringLiteral("Pa55-密码");
    const QString a = s.Scramble(secret, QStringLiteral("qbot"));
    EXPECT_FALSE(a.contains(QStringLiteral("Pa55")));
    // The same text and key give a different result each time, so scrambled texts cannot be
    // compared to see whether two passwords match.
    EXPECT_NE(a, s.Scramble(secret, QStringLiteral("qbot")));
    EXPECT_EQ(s.Unscramble(a, QStringLiteral("qbot")), secret);
    // A wrong key and damaged input both give an empty string, not unreadable text.
    EXPECT_EQ(s.Unscramble(a, QStringLiteral("other")), QString());
    EXPECT_EQ(s.Unscramble(QStringLiteral("garbage"), QStringLiteral("qbot")), QString());
}

TEST(Scrambler, UserKeyIsARandomSecretOfThatUserAlone)
{
    QString first;
    {
        WindowTestSupport support;
        first = Scrambler::userKey();
        EXPECT_EQ(first.size(), 64);
        EXPECT_EQ(Scrambler::userKey(), first);  // made once, then read
        const QFileInfo file(Scrambler::userKeyFile());
        EXPECT_EQ(file.absolutePath(), QFileInfo(support.hiveFolder()).absoluteFilePath());
        // Masks out the owner's read and write bits; whatever is left, such as group, other or
        // execute rights, must be nothing.
        EXPECT_EQ(file.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner),
                  QFile::Permissions());

        // A damaged key file is replaced rather than leaving the user without a key.
        QFile damaged(file.filePath());
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Four characters instead of 64 make the file recognisably damaged.
        damaged.write("qbot");
        damaged.close();
        const QString fresh = Scrambler::userKey();
        EXPECT_EQ(fresh.size(), 64);
        EXPECT_NE(fresh, first);
        // Keeps the key now in force, so the comparison below is with the first user's latest key.
        first = fresh;
    }
    // The first support object is already destroyed here; the new one must lead to a key of its
    // own.
    WindowTestSupport otherUser;
    EXPECT_NE(Scrambler::userKey(), first);
}

} // namespace
