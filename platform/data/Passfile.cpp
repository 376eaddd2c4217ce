/*
 * Checks run from existence to content and the first failure gives the message, so each step may
 * count on those before it.
 */
#include "Passfile.h"

#include <QFile>
#include <QFileInfo>

QString passfileTrouble(const QString& path, QString* detail)
{
    // Cleared first, so text from an earlier call can't linger; only a failed open fills it.
    detail->clear();
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("数据库密码文件 %1 不存在").arg(path);
    if (!info.isFile())
        return QStringLiteral("数据库密码文件 %1 不是普通文件，无法读取").arg(path);
    // libpq ignores a file that others may read or write.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther;
    // One such bit is enough: 0640 is refused, 0600 passes.
    if (info.permissions() & others)
        return QStringLiteral("数据库密码文件 %1 别人也能读，数据库驱动因此不用它；请把它的权限改为 0600").arg(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *detail = file.errorString();
        return QStringLiteral("无法读取数据库密码文件 %1").arg(path);
    }
    // Blanks and line ends alone count as empty.
    if (file.readAll().trimmed().isEmpty())
        return QStringLiteral("数据库密码文件 %1 是空的").arg(path);
    return QString();
}
