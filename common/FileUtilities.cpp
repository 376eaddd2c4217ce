/*
 * Path and file helpers that build on TempFiles, AtomicFile and Qt's file classes and share no
 * state with each other.
 */
#include "FileUtilities.h"

#include "AtomicFile.h"
#include "TempFiles.h"

#include <QDir>
#include <QFile>

QString TempFileName(const QString& prefix)
{
    return TempFiles::TempFileName(QString(), prefix, QStringLiteral("tmp"));
}

bool SaveFieldToFile(const QString& path, const QVariant& field, bool overwrite)
{
    if (field.isNull() || field.metaType().id() != QMetaType::QByteArray || path.isEmpty())
        return false;
    const QByteArray bytes = field.toByteArray();
    if (overwrite)
        return AtomicFile::write(path, bytes);
    // NewOnly makes the existence test and the creation one step.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    // A partly written file is removed, or it would block the next attempt without overwrite.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.close();
        file.remove();
        return false;
    }
    return true;
}

QString FileTitle(const QString& path, bool withoutExtension)
{
    QString title;
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    if (cut >= 0)
        title = path.mid(cut + 1);
    else if (path.size() >= 2 && path.at(1) == u':')
        title = path.mid(2);
    else
        title = path;
    if (withoutExtension) {
        // The first dot counts: "a.tar.gz" becomes "a" and ".profile" becomes empty.
        const qsizetype dot = title.indexOf(u'.');
        if (dot >= 0)
            title.truncate(dot);
    }
    return title;
}

bool MakeDirs(const QString& path)
{
    QString folder = path.trimmed();
    folder.replace(u'\\', u'/');
    if (folder.isEmpty())
        return false;
    // The result of mkpath is passed over because the check below decides, so a folder that
    // already exists counts as success.
    QDir().mkpath(folder);
    return QDir(folder).exists();
}
