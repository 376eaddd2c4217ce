#include "FileDialogText.h"

#include <QAbstractProxyModel>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether this process still holds a lock on the file, as the system lists it for everyone.
bool holdsLock(const QString& path)
{
    struct stat info {};
    if (stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    const QByteArray inode = ':' + QByteArray::number(qulonglong(info.st_ino)) + ' ';
    const QByteArray pid = ' ' + QByteArray::number(qint64(getpid())) + ' ';
    for (const QByteArray& line : locks.readAll().split('\n')) {
        if (line.contains(pid) && line.contains(inode))
            return true;
    }
    return false;
}

}  // namespace

// A file database and its journal lie in the folder a file dialog shows, locked by this process as
// a connection of the program locks them: the dialog lists them with their types and leaves the
// locks alone, where reading them to tell their types ended the locks and let another workstation
// write over what this one had open.
TEST(FileDialogText, AFileDialogNeverEndsTheLocksOnTheFilesItLists)
{
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("shop.db"));
    const QString journal = dir.filePath(QStringLiteral("shop.db-wal"));
    QList<int> handles;
    for (const QString& path : {database, journal}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("SQLite format 3", 16) + QByteArray(4080, '\0'));
        file.close();
        const int handle = open(QFile::encodeName(path).constData(), O_RDWR);
        ASSERT_GE(handle, 0);
        struct flock lock {};
        lock.l_type = F_RDLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0;
        lock.l_len = 1;
        ASSERT_EQ(fcntl(handle, F_SETLK, &lock), 0);
        handles << handle;
        ASSERT_TRUE(holdsLock(path));
    }

    QFileDialog dialog(nullptr, QStringLiteral("导出PDF"));
    FileDialogText::apply(dialog);
    dialog.setDirectory(dir.path());
    dialog.show();
    auto* files = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(files, nullptr);
    for (const QString& path : {database, journal}) {
        const QModelIndex type = dialog.proxyModel()->mapFromSource(files->index(path).siblingAtColumn(2));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !type.data().toString().isEmpty(); }, 5000)) << path.toStdString();
        dialog.proxyModel()->mapFromSource(files->index(path)).data(Qt::DecorationRole);
    }
    // What the dialog gathers of its files comes from a thread of its own.
    QTest::qWait(300);
    EXPECT_TRUE(holdsLock(database));
    EXPECT_TRUE(holdsLock(journal));
    dialog.close();
    for (int handle : handles)
        close(handle);
}
