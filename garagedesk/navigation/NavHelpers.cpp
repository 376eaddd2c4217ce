/*
 * Offers a node lookup, two text parsers and two picture caches to the navigation builders. The
 * lookup and the parsers keep no state. StyleIcon and FilePicture remember decoded pictures
 * between calls and, working with pixmaps and the application style, belong on the GUI thread.
 */
#include "NavHelpers.h"

#include "NavTreeView.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPixmapCache>
#include <QPointer>

#include <climits>

namespace NavHelpers {

bool NodeExists(const NavTreeView& tree, const QString& key)
{
    return tree.node(key) != nullptr;
}

QStringList ParseBracketCodes(const QString& text)
{
    // Element 0 is reserved for the count, and the duplicate check skips it so that a name "0" is
    // not taken for a repeat. "[A][B][A]" gives "2", "A", "B".
    QStringList result{QStringLiteral("0")};
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(QLatin1Char('['), from);
        if (open < 0)
            break;
        // The close is looked for after the open: a stray "]" in front of it belongs to no name.
        const qsizetype close = text.indexOf(QLatin1Char(']'), open);
        if (close < 0)
            break;
        QString name = text.mid(open, close - open + 1);
        name.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        if (!result.mid(1).contains(name))
            result << name;
        from = close + 1;
    }
    result[0] = QString::number(result.size() - 1);
    return result;
}

int NumberValue(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    const qsizetype digitsFrom = i;
    // Only ASCII digits count, as isDigit() also accepts those of other scripts.
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128)
        ++i;
    if (i == digitsFrom)
        return 0;
    bool ok = false;
    const qlonglong n = t.left(i).toLongLong(&ok);
    // With only a sign and digits left, conversion fails just on 64-bit overflow, so the sign
    // picks the limit.
    if (!ok)
        return t.startsWith(QLatin1Char('-')) ? INT_MIN : INT_MAX;
    return int(qBound(qlonglong(INT_MIN), n, qlonglong(INT_MAX)));
}

QIcon StyleIcon(QStyle::StandardPixmap which)
{
    static QPointer<QStyle> cachedStyle;
    static QHash<int, QIcon> icons;
    QStyle* style = QApplication::style();
    if (!style)
        return QIcon();
    // The QPointer turns null when its style is destroyed, so a new style at the same address
    // still empties the cache.
    if (cachedStyle != style) {
        icons.clear();
        cachedStyle = style;
    }
    auto it = icons.find(which);
    if (it == icons.end())
        it = icons.insert(which, style->standardIcon(which));
    return it.value();
}

QPixmap FilePicture(const QString& path, const QByteArray& version)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return QPixmap();
    // Put together piece by piece: a chain of arg() would also fill a "%2" found in the path.
    const QLatin1Char bar('|');
    const QString key = QLatin1String("nav-picture|") + file.absoluteFilePath() + bar + QString::number(file.size())
                        + bar + QString::number(file.lastModified().toMSecsSinceEpoch()) + bar
                        + QString::fromLatin1(version);
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    picture = QPixmap::fromImage(QImage(path));
    // A failed decode is not cached, so the next call tries the file again.
    if (!picture.isNull())
        QPixmapCache::insert(key, picture);
    return picture;
}

}  // namespace NavHelpers
