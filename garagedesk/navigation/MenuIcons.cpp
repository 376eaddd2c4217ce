/*
 * Turns a stored icon row into a picture: the row's bytes become a file in the icon cache, and
 * that file is decoded through the shared picture cache.
 */
#include "MenuIcons.h"

#include "Database.h"
#include "MenuFileCache.h"
#include "MenuRows.h"
#include "NavFailure.h"
#include "NavHelpers.h"

#include <QDir>

QPixmap MenuIcons::fetch(Database& db, const QString& tempPath, const QString& menuCode, int rowType)
{
    Recordset row = MenuRows(db, QString()).pilotRow(menuCode, rowType);
    if (!row.isValid())
        navFail(db.Errors().Description());
    if (row.IsEmpty())
        return {};
    row.MoveFirst();
    return fromRow(row, tempPath);
}

QPixmap MenuIcons::fromRow(const Recordset& row, const QString& tempPath)
{
    QByteArray digest;
    const QString path = MenuFileCache::store(row, QDir(tempPath).filePath(QStringLiteral("icon")),
                                              row.Fields(QStringLiteral("filename")).toString(), &digest);
    // With the digest in the picture's cache key, new contents are decoded even when file size and
    // time match.
    const QPixmap picture = NavHelpers::FilePicture(path, digest);
    if (picture.isNull())
        navFail(QStringLiteral("无法加载图片 %1").arg(path));
    return picture;
}
