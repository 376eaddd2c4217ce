/*
 * Reads a theme's style sheet, makes its relative picture paths absolute and hands sheet and
 * pictures to windows. Load must have succeeded before ApplyToForm has a sheet to set or Picture a
 * folder to look in.
 */
#include "ThemeManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QWidget>

namespace {

// url(picture.png) → url("/abs/theme/picture.png"); absolute paths and resources stay as written.
QString resolveUrls(const QString& sheet, const QDir& folder)
{
    // The closing quote must match the opening one, or both be absent.
    static const QRegularExpression url(QStringLiteral("url\\(\\s*([\"']?)([^\"')]+)\\1\\s*\\)"));
    QString result;
    qsizetype last = 0;
    auto it = url.globalMatch(sheet);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString target = m.captured(2).trimmed();
        // Copies the text since the previous match, so everything outside url(...) passes through
        // unchanged.
        result += sheet.mid(last, m.capturedStart() - last);
        if (QDir::isAbsolutePath(target) || target.startsWith(QLatin1Char(':')))
            result += m.captured(0);
        else
            result += QStringLiteral("url(\"%1\")").arg(folder.absoluteFilePath(target));
        last = m.capturedEnd();
    }
    result += sheet.mid(last);
    return result;
}

} // namespace

ThemeManager::ThemeManager(QObject* parent)
    : QObject(parent)
{
}

bool ThemeManager::Load(const QString& name, const QString& folder, bool* ok)
{
    const QDir dir(folder);
    QFile file(dir.filePath(styleSheetFileName()));
    const bool loaded = dir.exists() && file.open(QIODevice::ReadOnly);
    // The fields change only on success, so a failed load keeps the earlier theme.
    if (loaded) {
        m_name = name;
        m_folder = dir.absolutePath();
        m_styleSheet = resolveUrls(QString::fromUtf8(file.readAll()), dir);
    }
    if (ok)
        *ok = loaded;
    return loaded;
}

bool ThemeManager::ApplyToForm(QWidget* window, bool* ok)
{
    // A window counts as applied even when no sheet is loaded; only null gives false.
    const bool applied = window != nullptr;
    if (window && !m_styleSheet.isEmpty())
        window->setStyleSheet(m_styleSheet);
    if (ok)
        *ok = applied;
    return applied;
}

QPixmap ThemeManager::Picture(const QString& fileName) const
{
    // Keeps only the last part of the path: "icons/save.png" is looked up as "save.png" directly
    // in the theme folder.
    const QString plain = QFileInfo(fileName).fileName();
    if (m_folder.isEmpty() || plain.isEmpty())
        return {};
    return QPixmap(QDir(m_folder).filePath(plain));
}

#include "moc_ThemeManager.cpp"
