/*
 * Drives AtomicFile::write against real files in a temporary directory and compares them
 * afterwards as raw bytes. One test follows successful writes, the other a missing folder, a write
 * under a FileWriteCap and a writer callback that returns false. Both end by listing the directory
 * with hidden files included, so that a leftover working file fails the test.
 */
#include "AtomicFile.h"
#include "FileWriteCap.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The marker text keeps a file that cannot be opened apart from an empty one, which the empty
// write below relies on.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

TEST(AtomicFile, WritesAndReplacesWholeFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("最近.txt"));

    QString error;
    ASSERT_TRUE(AtomicFile::write(path, "nam=一\r\n", &error)) << error.toStdString();
    EXPECT_EQ(contents(path), QByteArray("nam=一\r\n"));
    // 3 bytes replace 9, so a write that only overwrote the start would leave the old tail behind.
    ASSERT_TRUE(AtomicFile::write(path, "短", &error)) << error.toStdString();
    EXPECT_EQ(contents(path), QByteArray("短"));
    ASSERT_TRUE(AtomicFile::write(path, QByteArray(), &error));
    EXPECT_EQ(contents(path), QByteArray());

    const QString secret = dir.filePath(QStringLiteral("user.hive"));
    ASSERT_TRUE(AtomicFile::write(secret, "key", &error, AtomicFile::OwnerOnly));
    // Qt reports the current user's rights in the User bits beside the Owner bits, so they are
    // masked out; a group or other bit would still fail.
    EXPECT_EQ(QFile::permissions(secret) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // Nothing but the two targets is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(AtomicFile, AFailedWriteLeavesTheOldFileAndSaysWhy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("layout.ini"));
    ASSERT_TRUE(AtomicFile::write(path, "[old]\r\n"));

    QString error;
    EXPECT_FALSE(AtomicFile::write(dir.filePath(QStringLiteral("missing/layout.ini")), "x", &error));
    EXPECT_FALSE(error.isEmpty());

    bool written = true;
    error.clear();
    {
        // The cap lives in this inner block so that it is gone before the checks below read the
        // file.
        FileWriteCap cap(16);
        ASSERT_TRUE(cap.active());
        written = AtomicFile::write(path, QByteArray(4096, 'n'), &error);
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(contents(path), QByteArray("[old]\r\n"));

    // Contents written in several steps are given up by the writer.
    EXPECT_FALSE(AtomicFile::write(path, [](QIODevice& device) {
        device.write("[new]");
        return false;
    }));
    EXPECT_EQ(contents(path), QByteArray("[old]\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("layout.ini")});
}

}  // namespace
