/*
 * Creates temporary files and folders and cuts names that come from data down to their last part;
 * the temporary file maker uses that cut as a test and refuses a prefix or extension it would
 * change.
 */
#include "TempFiles.h"

#include <QDir>
#include <QTemporaryFile>

QString TempFiles::TempFileName(const QString& folder, const QString& prefix, const QString& extension)
{
    if ((!prefix.isEmpty() && PlainFileName(prefix) != prefix)
        || (!extension.isEmpty() && PlainFileName(extension) != extension))
        return {};
    const QString dir = folder.isEmpty() ? QDir::tempPath() : folder;
    QString ext = extension;
    if (!ext.isEmpty() && !ext.startsWith(u'.'))
        ext.prepend(u'.');

    QTemporaryFile file(dir + u'/' + prefix + QStringLiteral("XXXXXX") + ext);
    // Otherwise the file would vanish with this local object, before the caller could use the
    // returned name.
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    return QFileInfo(file.fileName()).absoluteFilePath();
}

bool TempFiles::MakeDirs(const QString& path)
{
    return !path.isEmpty() && QDir().mkpath(path);
}

QString TempFiles::PlainFileName(const QString& name)
{
    if (name.contains(QChar(0)))
        return {};
    QString plain = name;
    const qsizetype cut = std::max(plain.lastIndexOf(u'/'), plain.lastIndexOf(u'\\'));
    if (cut >= 0)
        plain = plain.mid(cut + 1);
    // Runs after the cut, so C:\dir\a.txt is already a.txt here, while C:a.txt still has its drive
    // to lose.
    if (plain.size() >= 2 && plain.at(1) == u':' && plain.at(0).isLetter() && plain.at(0).unicode() < 128)
        plain = plain.mid(2);
    if (plain.isEmpty() || plain == QLatin1String(".") || plain == QLatin1String(".."))
        return {};
    return plain;
}
