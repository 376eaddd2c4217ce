/*
 * Exercises the file helpers against real files: cutting a title from a path, making temporary
 * names, saving a binary field and creating folders. Results are checked on disk as well as by
 * return value, inside a QTemporaryDir that removes itself. The temporary names are the exception:
 * they land in the system's folder and are deleted by hand. Failures show as false or an empty
 * string.
 */
#include "FileUtilities.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

QByteArray savedBytes(const QString& path)
{
    // A file that cannot be opened reads as empty, so compare the result with contents that are
    // not empty.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(FileUtilities, FileTitle)
{
    struct Row {
        QString path;
        bool withoutExtension;
        QString expected;
    };
    // Slash, backslash and the drive colon all end the folder part. The extension is cut at the
    // first dot, not the last: a.b.bmp becomes a.
    const Row rows[] = {
        {QStringLiteral("C:\\temp\\icon\\a.b.bmp"), false, QStringLiteral("a.b.bmp")},
        {QStringLiteral("C:\\temp\\icon\\a.b.bmp"), true, QStringLiteral("a")},
        {QStringLiteral("C:pilot.htm"), false, QStringLiteral("pilot.htm")},
        {QStringLiteral("C:pilot.htm"), true, QStringLiteral("pilot")},
        {QStringLiteral("/tmp/menu/页面.htm"), true, QStringLiteral("页面")},
        {QStringLiteral("mixed/sep\\name.txt"), false, QStringLiteral("name.txt")},
        {QStringLiteral("plain"), true, QStringLiteral("plain")},
        {QStringLiteral("folder/"), false, QString()},
        {QString(), true, QString()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        EXPECT_EQ(FileTitle(row.path, row.withoutExtension), row.expected);
    }
}

TEST(FileUtilities, TempFileNameLeavesAnEmptyFile)
{
    const QString a = TempFileName(QStringLiteral("tmp"));
    const QString b = TempFileName(QStringLiteral("tmp"));
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NE(a, b);
    const QFileInfo info(a);
    EXPECT_TRUE(info.isFile());
    EXPECT_EQ(info.size(), 0);
    EXPECT_TRUE(info.fileName().startsWith(QLatin1String("tmp")));
    EXPECT_EQ(info.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    QFile::remove(a);
    QFile::remove(b);

    // A prefix that would lead out of the temporary folder is refused with an empty name.
    EXPECT_EQ(TempFileName(QStringLiteral("../x")), QString());
}

TEST(FileUtilities, SaveFieldToFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pic.jpg"));
    // The length is given because the blob starts with a zero byte, at which a plain C string
    // would end.
    const QByteArray blob("\x00\x01\xFFjpeg", 7);

    EXPECT_TRUE(SaveFieldToFile(path, QVariant(blob), false));
    EXPECT_EQ(savedBytes(path), blob);

    // Without overwrite an existing file stays as it was.
    EXPECT_FALSE(SaveFieldToFile(path, QVariant(QByteArray("new")), false));
    EXPECT_EQ(savedBytes(path), blob);
    EXPECT_TRUE(SaveFieldToFile(path, QVariant(QByteArray("new")), true));
    EXPECT_EQ(savedBytes(path), QByteArray("new"));

    const QString other = dir.filePath(QStringLiteral("other.jpg"));
    EXPECT_FALSE(SaveFieldToFile(other, QVariant(), true));                       // Null
    EXPECT_FALSE(SaveFieldToFile(other, QVariant(QStringLiteral("text")), true));  // not binary
    // Both refusals leave no file behind, even with overwrite allowed.
    EXPECT_FALSE(QFile::exists(other));
    EXPECT_FALSE(SaveFieldToFile(dir.filePath(QStringLiteral("no/such/pic.jpg")), QVariant(blob), true));
}

TEST(FileUtilities, MakeDirs)
{
    QTemporaryDir dir;
    EXPECT_TRUE(MakeDirs(dir.filePath(QStringLiteral("a\\b/c"))));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("a/b/c"))).isDir());
    EXPECT_TRUE(MakeDirs(dir.filePath(QStringLiteral("a/b"))));  // exists already

    // A plain file in the middle of the path cannot become a folder, so file/sub must fail.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(MakeDirs(dir.filePath(QStringLiteral("file/sub"))));
    EXPECT_FALSE(MakeDirs(QString()));
}
