#include "MenuFileCache.h"

#include "AtomicFile.h"
#include "FileUtilities.h"
#include "NavFailure.h"
#include "Recordset.h"
#include "TempFiles.h"
#include "UnzipFile.h"
#include "ValueConverter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

QByteArray bytesOf(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    return value.toString().toUtf8();
}

QString digestPath(const QString& path)
{
    return path + QStringLiteral(".sha256");
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

// Whether the file holds exactly these bytes.
bool holds(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.size() == bytes.size() && file.readAll() == bytes;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    if (!AtomicFile::write(path, bytes))
        navFail(QStringLiteral("无法写入文件 %1").arg(path));
}

// The member `name` of the archive, read through the shared unzip routine in a folder of our own.
QByteArray extractMember(const QByteArray& archive, const QString& name)
{
    QTemporaryDir work;
    if (!work.isValid())
        navFail(QStringLiteral("无法建立临时文件夹"));
    const QString zipPath = work.filePath(QStringLiteral("stored.zip"));
    writeFile(zipPath, archive);
    const QString outDir = work.filePath(QStringLiteral("out"));
    QDir().mkpath(outDir);
    // The routine's own message box would stop a build that reports its failures itself.
    QString problem;
    if (UnzipFile(zipPath, outDir, QString(), true, true, &problem) > 1)
        navFail(problem);
    QFile member(QDir(outDir).filePath(name));
    if (!member.open(QIODevice::ReadOnly)) {
        const QString missing = QStringLiteral("压缩文件中没有 %1").arg(name);
        navFail(problem.isEmpty() ? missing : missing + QStringLiteral("：") + problem);
    }
    return member.readAll();
}

}  // namespace

QString MenuFileCache::pathIn(const QString& folder, const QString& name)
{
    const QString plain = TempFiles::PlainFileName(name);
    if (plain.isEmpty())
        navFail(QStringLiteral("文件名无效：%1").arg(name));
    return QDir(folder).filePath(plain);
}

QString MenuFileCache::store(const Recordset& row, const QString& folder, const QString& targetName,
                             QByteArray* digestOut)
{
    const QString path = pathIn(folder, targetName);
    const QByteArray stored = bytesOf(row.Fields(QStringLiteral("contents")));
    const bool compressed = ValueConverter::leadingNumber(row.Fields(QStringLiteral("iscompress")).toString()) == 1;
    // A file kept as stored is compared with the stored bytes as they are, which costs less than
    // their digest; the digest is taken when a caller wants it, or to tell an extracted file's
    // archive from another.
    if (!compressed && !digestOut && holds(path, stored))
        return path;
    const QByteArray digest = QCryptographicHash::hash(stored, QCryptographicHash::Sha256).toHex();
    if (digestOut)
        *digestOut = digest;
    if (QFileInfo(path).isFile() && readAll(digestPath(path)) == digest)
        return path;

    if (!QFileInfo(folder).isDir())
        MakeDirs(folder);
    QByteArray contents = stored;
    if (compressed) {
        const QString member = TempFiles::PlainFileName(row.Fields(QStringLiteral("filename")).toString());
        if (member.isEmpty())
            navFail(QStringLiteral("压缩文件没有指明文件名"));
        contents = extractMember(stored, member);
    }
    writeFile(path, contents);
    writeFile(digestPath(path), digest);
    return path;
}
