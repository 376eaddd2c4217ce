#include "ProductPicture.h"

#include "Database.h"
#include "Recordset.h"
#include "SqlCommand.h"
#include "UnzipFile.h"
#include "ValueConverter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace ProductPicture {

namespace {

// The one member of a zipped picture, unpacked without its folder names; the folder goes with
// the function.
QByteArray unzipped(const QByteArray& archive)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return {};
    const QString zipFile = folder.filePath(QStringLiteral("picture.zip"));
    QFile out(zipFile);
    if (!out.open(QIODevice::WriteOnly) || out.write(archive) != archive.size())
        return {};
    out.close();
    const QString target = folder.filePath(QStringLiteral("x"));
    if (!QDir().mkpath(target))
        return {};
    QString problem;
    UnzipFile(zipFile, target, QString(), true, false, &problem);
    const QFileInfoList files = QDir(target).entryInfoList(QDir::Files, QDir::Name);
    if (files.isEmpty())
        return {};
    QFile in(files.first().absoluteFilePath());
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

}  // namespace

QImage read(Database& db, qint64 productId)
{
    if (productId <= 0)
        return {};
    Recordset rs = db.Command(QStringLiteral("select filesize,isCompress,contents from pubattach where progID=:prog and style=1"
                                             " and ID=:id order by rowIndex"))
                       .bind(QStringLiteral("prog"), CardProgram)
                       .bind(QStringLiteral("id"), productId)
                       .Recordset();
    if (!rs.isValid() || rs.IsEmpty() || ValueConverter::ToLong(rs.Fields(0)) <= 0)
        return {};
    QByteArray bytes = rs.Fields(2).toByteArray();
    if (ValueConverter::ToLong(rs.Fields(1)) == 1)
        bytes = unzipped(bytes);
    return QImage::fromData(bytes);
}

}  // namespace ProductPicture
