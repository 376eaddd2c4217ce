/*
 * Splits and rebuilds path texts, and resolves some of them against the file system or the folder
 * of the loaded binary. Most functions are pure text work built on a few index helpers, where -1
 * means not found and both kinds of slash count. PathPart goes further and first sorts the path
 * into one of five shapes, which then decide what each part number gives. No state is kept between
 * calls.
 */
#include "PathParts.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

bool isSeparator(QChar c)
{
    return c == u'\\' || c == u'/';
}

qsizetype lastSeparator(const QString& path, qsizetype before = -1)
{
    // `before` is exclusive and a negative value means the whole path. With 0 the loop does not
    // run and the result is -1.
    const qsizetype from = before < 0 ? path.size() - 1 : before - 1;
    for (qsizetype i = from; i >= 0; --i) {
        if (isSeparator(path.at(i)))
            return i;
    }
    return -1;
}

qsizetype firstSeparator(const QString& path, qsizetype from = 0)
{
    for (qsizetype i = from; i < path.size(); ++i) {
        if (isSeparator(path.at(i)))
            return i;
    }
    return -1;
}

// The last "." before the final character, -1 when there is none.
qsizetype extensionDot(const QString& path)
{
    // Searching from size - 2 skips a final dot: "a.b." gives 1. The size check is needed because
    // lastIndexOf counts a negative start from the end, so a single "." would otherwise be found.
    return path.size() < 2 ? -1 : path.lastIndexOf(u'.', path.size() - 2);
}

QString singleSeparators(QString path)
{
    path.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    path.replace(QStringLiteral("//"), QStringLiteral("/"));
    return path;
}

bool hasDrive(const QString& path)
{
    return path.size() >= 2 && path.at(1) == u':';
}

} // namespace

QString TempFolder()
{
    return QDir::tempPath() + u'/';
}

QString FolderWithBackslash(const QString& path)
{
    const qsizetype cut = lastSeparator(path);
    return cut < 0 ? QString() : path.left(cut + 1);
}

QString FileNameFromPath(const QString& path)
{
    // Without a separator -1 + 1 is 0, so the whole text comes back with no case of its own.
    return path.mid(lastSeparator(path) + 1);
}

QString FolderPart(const QString& path)
{
    const qsizetype cut = lastSeparator(path);
    return cut < 0 ? path : path.left(cut);
}

bool PathExists(const QString& path, int attributes)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return attributes == 16 ? info.exists() : info.isFile();
}

QString DriveOf(const QString& path, bool withBackslash)
{
    return path.left(withBackslash ? 3 : 2).toLower();
}

QString LastPathPart(const QString& path)
{
    return FileNameFromPath(path);
}

QString PathWithoutExtension(const QString& path)
{
    const qsizetype dot = extensionDot(path);
    return dot < 0 ? path : path.left(dot);
}

QString ExtensionOf(const QString& path, bool lowerCase)
{
    const qsizetype dot = extensionDot(path);
    const QString extension = dot < 0 ? path : path.mid(dot + 1);
    return lowerCase ? extension.toLower() : extension;
}

QString FolderOfPath(const QString& path, bool keepDrive)
{
    const QString rest = keepDrive ? path : path.mid(3);
    // The final character is kept out of the search, so a closing separator does not count:
    // "c:\a\b\" without its drive is "a\b\", is cut at index 1 and gives "a".
    const qsizetype cut = rest.size() < 2 ? -1 : lastSeparator(rest, rest.size() - 1);
    return cut < 0 ? rest : rest.left(cut);
}

QString LongPathName(const QString& path)
{
    // The backslashes are replaced by hand because fromNativeSeparators leaves them alone where
    // "/" is the native separator, and the absolute path check and the split below rely on "/".
    const QString absolute = QDir::fromNativeSeparators(QString(path).replace(u'\\', u'/'));
    if (!QDir::isAbsolutePath(absolute))
        return QString();
    QString found = QStringLiteral("/");
    const QStringList steps = absolute.split(u'/', Qt::SkipEmptyParts);
    for (const QString& step : steps) {
        const QDir folder(found);
        QString match;
        // An exact match wins, so of two names that differ only in case the one asked for is
        // taken. The folder is listed only when there is none, and then the first entry that
        // matches without regard to case is used.
        if (QFileInfo::exists(folder.filePath(step))) {
            match = step;
        } else {
            const QStringList entries =
                folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString& entry : entries) {
                if (entry.compare(step, Qt::CaseInsensitive) == 0) {
                    match = entry;
                    break;
                }
            }
        }
        if (match.isEmpty())
            return QString();
        found = folder.filePath(match);
    }
    return found;
}

QString SystemFileTitle(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? info.fileName() : QString();
}

QString LibraryFolder()
{
    // The folder of the binary this code is linked into, whichever library or program that is.
    Dl_info info{};
    // dladdr looks up the loaded binary that holds the address of this very function, so a shared
    // library gets its own folder and not that of the program using it.
    if (dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) == 0 || !info.dli_fname)
        return QDir::currentPath();
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

QString AppFullPath(const QString& path)
{
    QString full = path.trimmed();
    // A colon anywhere or a leading "/" marks the path as complete; "data/x" is put behind the
    // library's folder.
    if (!full.contains(u':') && !full.startsWith(u'/'))
        full = LibraryFolder() + u'/' + full;
    return singleSeparators(full);
}

QString AppRelativePath(const QString& path)
{
    QString relative = path;
    const QString folder = LibraryFolder();
    if (relative.startsWith(folder))
        relative = relative.mid(folder.size());
    // LibraryFolder has no closing separator, so with the folder "/opt/app" the path
    // "/opt/app/data/x" is "/data/x" by now and becomes "data/x". A lone separator is kept.
    if (relative.size() > 1 && isSeparator(relative.at(0)))
        relative = relative.mid(1);
    return singleSeparators(relative);
}

QString PathPart(const QString& path, int part)
{
    if (part == 10)
        return path;
    const qsizetype sep = lastSeparator(path);
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype size = path.size();
    // The shapes exclude each other: a bare name with a dot, a folder ending in a separator, a
    // drive, and for the rest a file or a plain path. The size limit on folders keeps "c:\" a
    // drive.
    const bool bare = sep < 0 && !path.contains(u':') && dot >= 0;
    const bool folder = size > 3 && isSeparator(path.at(size - 1));
    const bool drive = (size == 3 && path.at(1) == u':' && isSeparator(path.at(2))) || (size == 2 && path.at(1) == u':');
    const bool other = !bare && !folder && !drive;
    // The last dot must stand in the last name: "c:\v1.2\readme" has its dot at 5 and its
    // separator at 7, so it is plain and has no extension. A plain path therefore has a separator
    // in every case, and the check below ensures the same for a file, which makes sep a valid
    // index for both.
    const bool file = other && dot >= sep;
    const bool plain = other && !file;
    // A file path without a separator or without a dot names nothing that can be taken apart.
    if (file && (sep < 0 || dot < 0))
        return QString();

    auto withoutLeadingSeparator = [](const QString& text) {
        return !text.isEmpty() && isSeparator(text.at(0)) ? text.mid(1) : text;
    };
    // For "c:\a\b\f.txt" the cut is "c:\a\b" and the result "b". A folder path gives its own last
    // name, since sep is then its closing separator.
    auto innermostFolder = [&]() {
        const QString cut = path.left(sep);
        return cut.mid(lastSeparator(cut) + 1);
    };

    switch (part) {
    case 1:
        return bare ? path : (file || plain) ? path.mid(sep + 1) : QString();
    case 2:
        if (file)
            return path.mid(sep + 1, dot - sep - 1);
        if (bare)
            return path.left(dot);
        return plain ? path.mid(sep + 1) : QString();
    case 3:
        return file || bare ? path.mid(dot + 1) : QString();
    case 4:
        if (file || plain)
            return withoutLeadingSeparator(path.left(sep));
        return withoutLeadingSeparator(folder ? path.left(size - 1) : path);
    case 5:
        return !bare && hasDrive(path) ? path.left(2) : QString();
    case 6:
        return bare || drive ? QString() : innermostFolder();
    case 7: {
        if (bare || drive)
            return QString();
        // A relative path gets a leading separator so that its first name also stands between two:
        // "a\b\f.txt" becomes "\a\b\f.txt" and gives "a". For "c:\f.txt" there is no second
        // separator and the result is empty.
        const QString rooted = size > 0 && (isSeparator(path.at(0)) || hasDrive(path)) ? path : u'\\' + path;
        const qsizetype first = firstSeparator(rooted);
        const qsizetype second = first < 0 ? -1 : firstSeparator(rooted, first + 1);
        return second < 0 ? QString() : rooted.mid(first + 1, second - first - 1);
    }
    case 8:
        // The separator is copied from the path, so "c:\a\b\f.txt" gives "b\f.txt" and
        // "/a/b/f.txt" gives "b/f.txt".
        return bare || folder || drive ? QString() : innermostFolder() + path.at(sep) + path.mid(sep + 1);
    case 9: {
        if (!(file || plain || folder) || !hasDrive(path))
            return QString();
        const qsizetype first = firstSeparator(path);
        const qsizetype second = first < 0 ? -1 : firstSeparator(path, first + 1);
        // "c:\a\b\f.txt" gives "c:\a": the first three characters, then the name between the first
        // two separators.
        return second < 0 ? QString() : path.left(3) + path.mid(first + 1, second - first - 1);
    }
    default:
        return QString();
    }
}
