#include "FileTrouble.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString parentOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

// stat(2) of `path`: 0 when it is there, else the system's error number.
int statOf(const QString& path, struct stat* st)
{
    return ::stat(QFile::encodeName(path).constData(), st) == 0 ? 0 : errno;
}

// access(2) of `path`: 0 when granted, else the system's error number. Root is granted every
// permission but that of a disk mounted read-only.
int accessOf(const QString& path, int mode)
{
    return ::access(QFile::encodeName(path).constData(), mode) == 0 ? 0 : errno;
}

// The nearest folder above `path` that is there (a file, when a file stands where a folder should).
QString nearestThere(const QString& path)
{
    QString above = parentOf(path);
    struct stat st {};
    while (statOf(above, &st) != 0 && above != parentOf(above))
        above = parentOf(above);
    return above;
}

// The words of a system error number the tool has no words of its own for: the number, so that
// an administrator can still look it up.
QString otherTrouble(int error, const QString& path)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("%1 所在的磁盘已满").arg(path);
    case ENAMETOOLONG:
        return QStringLiteral("路径 %1 太长").arg(path);
    case ELOOP:
        return QStringLiteral("路径 %1 中的链接绕成了圈").arg(path);
    case EROFS:
        return QStringLiteral("%1 所在的磁盘只能读，不能写").arg(path);
    default:
        return QStringLiteral("系统不让使用 %1（系统错误号 %2）").arg(path).arg(error);
    }
}

// Why nothing can be made in `folder`, which is there.
QString folderTrouble(const QString& folder, const QString& what)
{
    struct stat st {};
    if (const int error = statOf(folder, &st))
        return otherTrouble(error, folder);
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("%1 是文件，不是文件夹").arg(folder);
    const int error = accessOf(folder, W_OK | X_OK);
    if (error == EACCES || error == EPERM)
        return QStringLiteral("没有在文件夹 %1 中建立%2的权限").arg(folder, what);
    return error ? otherTrouble(error, folder) : QString();
}

} // namespace

QString FileTrouble::ofWritable(const QString& file, bool mayBeMade)
{
    const QString path = QFileInfo(file).absoluteFilePath();
    struct stat st {};
    const int error = statOf(path, &st);
    if (error == 0) {
        if (S_ISDIR(st.st_mode))
            return QStringLiteral("%1 是文件夹，不是文件").arg(path);
        if (!S_ISREG(st.st_mode))
            return QStringLiteral("%1 不是普通文件").arg(path);
        const int denied = accessOf(path, R_OK | W_OK);
        if (denied == EACCES || denied == EPERM)
            return QStringLiteral("没有读写 %1 的权限").arg(path);
        if (denied)
            return otherTrouble(denied, path);
        return folderTrouble(parentOf(path), QStringLiteral("文件"));
    }
    if (error != ENOENT && error != ENOTDIR)
        return otherTrouble(error, path);
    const QString there = nearestThere(path);
    if (there == parentOf(path))
        return mayBeMade ? folderTrouble(there, QStringLiteral("文件")) : QStringLiteral("%1 不存在").arg(path);
    if (statOf(there, &st) == 0 && !S_ISDIR(st.st_mode))
        return QStringLiteral("%1 是文件，不是文件夹").arg(there);
    // The first folder below the one that is there.
    QString missing = parentOf(path);
    while (parentOf(missing) != there)
        missing = parentOf(missing);
    return QStringLiteral("文件夹 %1 不存在").arg(missing);
}

QString FileTrouble::ofDatabase(const QString& file, bool mayBeMade)
{
    const QString trouble = ofWritable(file, mayBeMade);
    if (!trouble.isEmpty())
        return trouble;
    // What the file database writes first; an empty file is a new one.
    static const QByteArray header("SQLite format 3", 16);
    QFile database(file);
    if (database.open(QIODevice::ReadOnly) && database.size() > 0 && database.read(header.size()) != header)
        return QStringLiteral("%1 不是数据库文件").arg(QFileInfo(file).absoluteFilePath());
    return QString();
}

bool FileTrouble::makeFolderOf(const QString& file, QString* trouble)
{
    const QString folder = parentOf(QFileInfo(file).absoluteFilePath());
    QStringList missing;
    struct stat st {};
    for (QString above = folder; statOf(above, &st) != 0 && above != parentOf(above); above = parentOf(above))
        missing.prepend(above);
    for (const QString& made : std::as_const(missing)) {
        if (::mkdir(QFile::encodeName(made).constData(), 0777) == 0 || errno == EEXIST)
            continue;
        const int error = errno;
        *trouble = folderTrouble(parentOf(made), QStringLiteral("文件夹"));
        if (trouble->isEmpty())
            *trouble = otherTrouble(error, made);
        return false;
    }
    return true;
}
