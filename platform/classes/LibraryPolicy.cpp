/*
 * Turns library paths into canonical ones and lets through those that lie directly in an allowed
 * folder or match a listed file. Relative paths start from the program folder, so that folder has
 * to be set before files are allowed. resolve() gives the verdict, while identity() and
 * storedForm() serve comparing and storing paths without judging them.
 */
#include "LibraryPolicy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

void LibraryPolicy::setProgramFolder(const QString& path)
{
    // A relative path is fixed against the current directory now, so a later change of directory
    // does not move it.
    m_programFolder = path.isEmpty() ? QString() : QDir::cleanPath(QDir(path).absolutePath());
}

QString LibraryPolicy::programFolder() const
{
    return m_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_programFolder;
}

QString LibraryPolicy::pluginFolder() const
{
    return programFolder() + QLatin1Char('/') + pluginFolderName();
}

QStringList LibraryPolicy::allowedFolders() const
{
    return {programFolder(), pluginFolder()};
}

void LibraryPolicy::allowFile(const QString& path)
{
    const QString absolute = absolutePath(path);
    if (!m_allowedFiles.contains(absolute))
        m_allowedFiles.append(absolute);
}

QString LibraryPolicy::absolutePath(const QString& path) const
{
    return QDir::cleanPath(QDir(programFolder()).absoluteFilePath(path));
}

QString LibraryPolicy::resolve(const QString& path, QString* error) const
{
    const QFileInfo info(absolutePath(path));
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty() || !QFileInfo(canonical).isFile()) {
        setError(error, QStringLiteral("组件库文件 %1 不存在。").arg(info.filePath()));
        return {};
    }
    // canonical is not empty here, so a listed file that is missing cannot match.
    for (const QString& allowed : m_allowedFiles) {
        if (QFileInfo(allowed).canonicalFilePath() == canonical)
            return canonical;
    }
    const QString folder = QFileInfo(canonical).absolutePath();
    // Comparing whole folders admits direct children only: plugin/sub/x.so has the folder
    // plugin/sub and is refused.
    for (const QString& allowed : allowedFolders()) {
        const QString canonicalFolder = QDir(allowed).canonicalPath();
        if (!canonicalFolder.isEmpty() && canonicalFolder == folder)
            return canonical;
    }
    setError(error,
             QStringLiteral("组件库文件 %1 不在程序文件夹或其插件文件夹中，只有配置文件指定时才加载。")
                 .arg(info.filePath()));
    return {};
}

QString LibraryPolicy::identity(const QString& path) const
{
    const QString absolute = absolutePath(path);
    const QString canonical = QFileInfo(absolute).canonicalFilePath();
    return canonical.isEmpty() ? absolute : canonical;
}

QString LibraryPolicy::storedForm(const QString& canonicalPath) const
{
    const QString folder = QDir(programFolder()).canonicalPath();
    // The slash keeps /opt/app2/x.so from counting as inside /opt/app; /opt/app/plugin/x.so
    // becomes plugin/x.so.
    if (!folder.isEmpty() && canonicalPath.startsWith(folder + QLatin1Char('/')))
        return canonicalPath.mid(folder.size() + 1);
    return canonicalPath;
}
