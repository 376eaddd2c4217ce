/*
 * Turns configured texts into paths, switches and numbers. Path functions change "\" to "/" and
 * put relative paths under one program folder, held in a function-local static that
 * SetProgramFolder fills. That call should come before relative paths are resolved, because until
 * then the folder of the running executable stands in.
 */
#include "bCommon.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <limits>

namespace {

QString& programFolderRef()
{
    static QString folder;
    return folder;
}

// Works on a copy, so callers keep their text as written.
QString withSlashes(const QString& text)
{
    QString result = text;
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return result;
}

// A path that names its own root: a POSIX absolute path, a share ("\\server\..."), or one that
// carries a drive. A single leading "\" is the old platform's "root of the current drive", which
// the program always took as its own folder.
bool isRooted(const QString& path)
{
    return path.startsWith(QLatin1Char('/')) || path.startsWith(QStringLiteral("\\\\"))
           || path.contains(QLatin1Char(':'));
}

// The joint may double the slash: "/opt/app" and "/data" give "/opt/app//data", which is reduced
// to "/opt/app/data".
QString underProgramFolder(const QString& relative)
{
    QString result = ProgramFolder() + QLatin1Char('/') + relative;
    result.replace(QStringLiteral("//"), QStringLiteral("/"));
    return result;
}

} // namespace

void SetProgramFolder(const QString& folder)
{
    QString clean = withSlashes(folder);
    // "C:\app\" becomes "C:/app". The size test keeps a lone "/", the root folder, from being
    // emptied.
    while (clean.size() > 1 && clean.endsWith(QLatin1Char('/')))
        clean.chop(1);
    programFolderRef() = clean;
}

QString ProgramFolder()
{
    // Without a set folder and without an application object the result is empty.
    if (programFolderRef().isEmpty() && QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return programFolderRef();
}

QString ExpandPath(const QString& text, bool keepRelative)
{
    QString path = text.trimmed();
    if (path.isEmpty())
        return path;
    const QString year = QString::number(QDate::currentDate().year());
    path.replace(QStringLiteral("%app.path%"), ProgramFolder(), Qt::CaseInsensitive);
    path.replace(QStringLiteral("%year%"), year, Qt::CaseInsensitive);
    path.replace(QStringLiteral("%shortyear%"), year.right(2), Qt::CaseInsensitive);
    // Rootedness is judged after the macros, since %app.path% can make the path absolute, but
    // before the slashes change. "\data" would otherwise become "/data" and pass for an absolute
    // path instead of landing in the program folder.
    const bool rooted = isRooted(path);
    path = withSlashes(path);
    if (!keepRelative && !rooted)
        path = underProgramFolder(path);
    return path;
}

QString FullPath(const QString& path)
{
    const QString trimmed = path.trimmed();
    if (isRooted(trimmed))
        return withSlashes(trimmed);
    return underProgramFolder(withSlashes(trimmed));
}

bool MakeDirs(const QString& path)
{
    const QString clean = withSlashes(path);
    if (clean.isEmpty())
        return false;
    QDir().mkpath(clean);
    // The folder itself is checked, not mkpath's result, so a path that ends in an existing file
    // gives false.
    return QFileInfo(clean).isDir();
}

bool ToBoolean(const QVariant& value)
{
    if (value.isNull())
        return false;
    const QString text = value.toString().trimmed().toLower();
    return !(text.isEmpty() || text == QLatin1String("0") || text == QLatin1String("false"));
}

int LeadingNumber(const QVariant& value)
{
    if (value.isNull())
        return 0;
    const QString text = value.toString();
    int i = 0;
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 number = 0;
    bool any = false;
    for (; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i) {
        any = true;
        number = number * 10 + (text.at(i).unicode() - '0');
        // Stopping here keeps the next multiplication by ten inside 64 bits, and the value is
        // already far beyond 32 bits, so the clamp below gives the same result. "12abc" gives 12,
        // "-7" gives -7 and "99999999999" gives 2147483647.
        if (number > std::numeric_limits<qint64>::max() / 20)
            break;
    }
    if (!any)
        return 0;
    if (negative)
        number = -number;
    return int(qBound(qint64(std::numeric_limits<int>::min()), number, qint64(std::numeric_limits<int>::max())));
}
