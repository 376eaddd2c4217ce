#include "Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace {

Shell::Handler g_handler;

bool isExistingFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// Whether the desktop names a program for the file's type. Its launcher takes any file and finds
// out only afterwards, unseen, that no program opens it; asked first, such a file is told as not
// opened. Where the desktop's tool cannot be asked or gives no clear answer, the launcher tries.
bool desktopHasProgramFor(const QString& path)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty())
        return true;
    const QString type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
    QProcess query;
    query.start(tool, {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished();
        return true;
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return true;
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

QUrl Shell::urlFor(const QString& fileOrAddress)
{
    if (isExistingFile(fileOrAddress))
        return QUrl::fromLocalFile(QFileInfo(fileOrAddress).absoluteFilePath());

    const QUrl url(fileOrAddress);
    if (!url.isValid())
        return {};
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        if (url.host().isEmpty())
            return {};
        return url;
    }
    if (scheme == QLatin1String("mailto"))
        return url;
    if (scheme == QLatin1String("file") && isExistingFile(url.toLocalFile()))
        return url;
    return {};
}

bool Shell::open(const QString& fileOrAddress)
{
    const QUrl url = urlFor(fileOrAddress);
    if (url.isEmpty())
        return false;
    if (g_handler)
        return g_handler(url);
    if (url.isLocalFile() && !desktopHasProgramFor(url.toLocalFile()))
        return false;
    return QDesktopServices::openUrl(url);
}

void Shell::setHandler(Handler handler)
{
    g_handler = std::move(handler);
}
