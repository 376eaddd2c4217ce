#include "Shell.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace {

Shell::Handler g_handler;

bool isExistingFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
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
    return QDesktopServices::openUrl(url);
}

void Shell::setHandler(Handler handler)
{
    g_handler = std::move(handler);
}
