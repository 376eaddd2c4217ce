/*
 * Pins the Base64 decoder down for raw bytes, MIME words, text and files. Tables pair inputs with
 * the expected result, and small helpers build those inputs: GB18030 bytes, the gb2312 word
 * wrapper and line breaks every 72 characters. Missing pads and blanks are accepted, while foreign
 * characters and misplaced pads reject the whole input. Rejected input leaves no partial result:
 * the output is empty, the caption unchanged or the file untouched.
 */
#include "Base64.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

namespace {

QByteArray gb18030Bytes(const QString& text)
{
    QStringEncoder encoder("GB18030");
    return encoder(text);
}

QString mimeWord(const QByteArray& base64)
{
    return QStringLiteral("=?gb2312?B?") + QString::fromLatin1(base64) + QStringLiteral("?=");
}

// Lines of 72 characters as the pilot pages carry them.
QByteArray wrapped(const QByteArray& base64, const QByteArray& lineBreak)
{
    QByteArray out;
    // A break goes before each piece but the first, so the text does not end with one; mid()
    // shortens the last piece by itself.
    for (qsizetype i = 0; i < base64.size(); i += 72) {
        if (i > 0)
            out += lineBreak;
        out += base64.mid(i, 72);
    }
    return out;
}

}  // namespace

TEST(Base64, DecodeTable)
{
    QByteArray binary;
    // 37 is odd, so the products modulo 256 run through every byte value. 7300 bytes leave one
    // over after 2433 groups of three, which makes the encoded text 9736 characters long with two
    // pads at its end.
    for (int i = 0; i < 7300; ++i)
        binary.append(char((i * 37) & 0xFF));
    const QByteArray encoded = binary.toBase64();

    struct Row {
        const char* name;
        QByteArray input;
        bool ok;
        QByteArray expected;
    };
    // A lone trailing digit carries six bits, too few for a byte, so it is an error, while YWI
    // lacks just its pad and still gives ab.
    const Row rows[] = {
        {"padded", "YWI=", true, "ab"},
        {"pads missing", "YWI", true, "ab"},
        {"one pad missing", "YQ=", true, "a"},
        {"empty", "", true, ""},
        {"LF every 72", wrapped(encoded, "\n"), true, binary},
        {"CR LF every 72", wrapped(encoded, "\r\n"), true, binary},
        {"one long line", encoded, true, binary},
        {"blanks inside", " YW\tI =\r\n", true, "ab"},
        {"foreign character", "YW*I", false, ""},
        {"byte above ASCII", "YW\xEAI", false, ""},
        {"pad inside", "YQ==YWI=", false, ""},
        {"lone trailing digit", "YWJjZ", false, ""},
        {"three pads", "YQ===", false, ""},
        {"pad after full group", "YWJj=", false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Filled beforehand to show that the decoder replaces what the caller's array held, also
        // when it returns false.
        QByteArray out("left over");
        EXPECT_EQ(Base64Decode(row.input, out), row.ok);
        EXPECT_EQ(out, row.expected);
    }
}

TEST(Base64, MimeWords)
{
    const QString caption = QStringLiteral("维修接待");
    const QByteArray b64 = gb18030Bytes(caption).toBase64();
    struct Row {
        const char* name;
        QString input;
        QString expected;
    };
    const Row rows[] = {
        {"gb2312 word", mimeWord(b64), caption},
        {"word without pads", mimeWord(QByteArray("YWI")), QStringLiteral("ab")},
        {"charset in capitals passes", QStringLiteral("=?GB2312?B?") + QString::fromLatin1(b64) + QStringLiteral("?="),
         QStringLiteral("=?GB2312?B?") + QString::fromLatin1(b64) + QStringLiteral("?=")},
        {"plain caption passes", caption, caption},
        {"empty", QString(), QString()},
        {"prefix only", QStringLiteral("=?gb2312?B?"), QStringLiteral("=?gb2312?B?")},
        {"empty Base64", QStringLiteral("=?gb2312?B?" "?="), QString()},
        {"bad Base64 passes unchanged", mimeWord("5L*7"), mimeWord("5L*7")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DecodeMimeWord(row.input), row.expected);
    }
    EXPECT_EQ(Base64DecodeText(QString::fromLatin1(b64)), caption);
    EXPECT_EQ(Base64DecodeText(QStringLiteral("维修")), QString());
}

TEST(Base64, ToFileWritesOnlyGoodInput)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("icon.bmp"));
    QByteArray icon;
    for (int i = 0; i < 500; ++i)
        icon.append(char(i & 0xFF));

    EXPECT_TRUE(Base64ToFile(path, QString::fromLatin1(wrapped(icon.toBase64(), "\r\n"))));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), icon);
    f.close();

    const QString other = dir.filePath(QStringLiteral("other.bmp"));
    EXPECT_FALSE(Base64ToFile(other, QStringLiteral("AAAA*AAA")));
    EXPECT_FALSE(Base64ToFile(other, QString()));
    EXPECT_FALSE(QFile::exists(other));

    // Bad input must be found out before the target is opened for writing, since opening would
    // truncate the existing icon.
    EXPECT_FALSE(Base64ToFile(path, QStringLiteral("not base64!")));  // the existing file stays whole
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), icon);

    // The folder of the target is not created on the way.
    EXPECT_FALSE(Base64ToFile(dir.filePath(QStringLiteral("missing/x.bmp")), QStringLiteral("YWI=")));
}
