/*
 * Keeps pixmaps and their text keys in two parallel lists, where the same zero-based index means
 * the same image. Callers' keys and 1-based positions pass through ItemIndex, which turns them
 * into that index or throws. Both ways of adding end in AddFromHandle, which slices or scales the
 * source to the icon size, inserts the pixmaps with blank keys and then names the first. Create
 * must run before images can be added; without a list, adding returns false and the picture
 * getters return null objects.
 */
#include "cVBALImageList.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QScreen>

#include <stdexcept>

namespace {

[[noreturn]] void subscriptOutOfRange()
{
    const QString source = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
        + QStringLiteral(".vbalImageList");
    throw std::out_of_range(source.toStdString());
}

// Red sits in the lowest byte, the reverse of QRgb: 0xFF8000 gives red 0, green 128, blue 255.
QColor fromColourRef(int colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

}  // namespace

int cVBALImageList::SystemColourDepth()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 0;
}

bool cVBALImageList::Create()
{
    // Destroy resets m_exists, so the flag is set after it. The icon size survives.
    Destroy();
    m_exists = true;
    return true;
}

void cVBALImageList::Destroy()
{
    m_exists = false;
    m_images.clear();
    m_keys.clear();
}

int cVBALImageList::ItemIndex(const QVariant& keyOrPosition) const
{
    bool numeric = false;
    const double n = keyOrPosition.typeId() == QMetaType::QString
        ? keyOrPosition.toString().trimmed().toDouble(&numeric)
        : keyOrPosition.toDouble(&numeric);
    // Numeric text is taken as a position, so an image keyed "2" can't be reached by that key.
    // Fractions are cut: 2.7 in a list of three gives index 1.
    if (numeric) {
        if (n < 1 || n > ImageCount())
            subscriptOutOfRange();
        return int(n) - 1;
    }
    const QString key = keyOrPosition.toString();
    // Blank keys mark images without a name, so an empty key is never looked up and throws.
    const qsizetype found = key.isEmpty() ? -1 : m_keys.indexOf(key);
    if (found < 0 || found >= ImageCount())
        subscriptOutOfRange();
    return int(found);
}

void cVBALImageList::storeKey(int position, const QString& key)
{
    if (!m_exists)
        return;
    // Padding makes the assignment below valid when the key list is still short.
    while (m_keys.size() <= position)
        m_keys.append(QString());
    // Only keys with visible text must be unique; any number of images may have a blank one. On a
    // duplicate the image keeps its former key.
    if (!key.trimmed().isEmpty()) {
        for (qsizetype i = 0; i < m_keys.size(); ++i) {
            if (i != position && m_keys.at(i) == key)
                return;
        }
    }
    m_keys[position] = key;
}

void cVBALImageList::fitKeysToCount()
{
    if (!m_exists)
        return;
    m_keys.resize(m_images.size());
}

QString cVBALImageList::ItemKey(int position) const
{
    if (position < 1 || position > ImageCount())
        subscriptOutOfRange();
    return position - 1 < m_keys.size() ? m_keys.at(position - 1) : QString();
}

void cVBALImageList::setItemKey(int position, const QString& key)
{
    if (position < 1 || position > ImageCount())
        subscriptOutOfRange();
    storeKey(position - 1, key);
}

bool cVBALImageList::KeyExists(const QString& key) const
{
    return !m_images.isEmpty() && m_keys.mid(0, m_images.size()).contains(key);
}

void cVBALImageList::SwapOrCopyImage(const QVariant& destination, const QVariant& source, int flags)
{
    // Both arguments are resolved before anything changes, so a bad one throws with the list
    // intact.
    const int to = ItemIndex(destination);
    const int from = ItemIndex(source);
    if (flags == 1)
        m_images.swapItemsAt(to, from);
    else
        m_images[to] = m_images.at(from);
    // Copying position 2 (key "b") over position 1 (key "a") leaves the same image in both, with
    // "b" now at 1 and "a" at 2.
    m_keys.swapItemsAt(to, from);
}

void cVBALImageList::RemoveImage(const QVariant& keyOrPosition)
{
    if (!m_exists)
        return;
    const int position = ItemIndex(keyOrPosition);
    m_images.removeAt(position);
    if (position < m_keys.size())
        m_keys.removeAt(position);
    fitKeysToCount();
}

QPixmap cVBALImageList::ItemPicture(const QVariant& keyOrPosition) const
{
    if (!m_exists)
        return {};
    return m_images.at(ItemIndex(keyOrPosition));
}

QIcon cVBALImageList::ItemCopyOfIcon(const QVariant& keyOrPosition) const
{
    if (!m_exists)
        return {};
    return QIcon(m_images.at(ItemIndex(keyOrPosition)));
}

QList<QImage> cVBALImageList::sliceStrip(const QImage& image, int backgroundColour) const
{
    // ARGB32 stores each pixel as one QRgb, which the scan line cast below relies on.
    QImage strip = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = backgroundColour == -1 ? strip.pixel(0, 0) : fromColourRef(backgroundColour).rgb();
    for (int y = 0; y < strip.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
        for (int x = 0; x < strip.width(); ++x) {
            // Alpha is masked out, so a pixel matches by colour alone.
            if ((line[x] & 0x00FFFFFF) == (transparent & 0x00FFFFFF))
                line[x] = 0;
        }
    }
    // With 16-pixel icons a strip 50 wide gives 3 images and its last 2 columns are dropped; one
    // 10 wide gives a single image, transparent on the right.
    const int count = std::max(1, strip.width() / m_iconWidth);
    QList<QImage> images;
    for (int i = 0; i < count; ++i) {
        QImage cell(m_iconWidth, m_iconHeight, QImage::Format_ARGB32);
        cell.fill(Qt::transparent);
        QPainter p(&cell);
        p.drawImage(0, 0, strip, i * m_iconWidth, 0, m_iconWidth, m_iconHeight);
        p.end();
        images.append(cell);
    }
    return images;
}

bool cVBALImageList::AddFromHandle(const QImage& image, int imageType, const QString& key, int backgroundColour,
                                   const QVariant& insertBefore)
{
    if (!m_exists || image.isNull())
        return false;
    const int before = m_images.size();
    int insertAt = -1;
    // An insertBefore of 0 appends, like a null one. A bad position or key throws here, before the
    // list is touched.
    if (insertBefore.isValid() && !insertBefore.isNull() && before > 0 && insertBefore.toString() != u'0')
        insertAt = ItemIndex(insertBefore);

    QList<QImage> added;
    if (imageType == ImageBitmap)
        added = sliceStrip(image, backgroundColour);
    else
        added.append(image.scaled(m_iconWidth, m_iconHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));

    fitKeysToCount();
    const int at = insertAt < 0 ? before : insertAt;
    // Inserting two images before position 2 puts them at indexes 1 and 2 and moves the old second
    // image to 3; the key goes to index 1.
    for (int i = 0; i < added.size(); ++i) {
        m_images.insert(at + i, QPixmap::fromImage(added.at(i)));
        m_keys.insert(at + i, QString());
    }
    storeKey(at, key);
    fitKeysToCount();
    return true;
}

bool cVBALImageList::AddFromFile(const QString& fileName, int imageType, const QString& key, bool mapSystemColours,
                                 int backgroundColour, const QVariant& insertBefore)
{
    Q_UNUSED(mapSystemColours);
    if (!m_exists)
        return false;
    const QImage image(fileName);
    if (image.isNull())
        return false;
    return AddFromHandle(image, imageType, key, backgroundColour, insertBefore);
}

void cVBALImageList::DrawImage(const QVariant& keyOrPosition, QPainter& painter, int x, int y, bool selected, bool cut,
                               bool disabled, int cutColour, const cVBALImageList* other)
{
    // The key is resolved in this list, but the pixmap comes from the same index of the other one;
    // if that list is shorter, nothing is drawn.
    const int position = ItemIndex(keyOrPosition);
    const cVBALImageList& from = other ? *other : *this;
    if (position >= from.m_images.size())
        return;
    const QPixmap& pixmap = from.m_images.at(position);
    // Cut wins over selected, and disabled counts only when neither is set.
    if (cut || selected) {
        QImage blended = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        QPainter p(&blended);
        // SourceAtop keeps the image's own alpha, so transparent areas stay clear while the rest
        // is mixed half and half: 200 with 100 gives 150.
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.setOpacity(0.5);
        const QColor colour = cut ? (cutColour == -1 ? QGuiApplication::palette().color(QPalette::Base)
                                                     : fromColourRef(cutColour))
                                  : QGuiApplication::palette().color(QPalette::Highlight);
        p.fillRect(blended.rect(), colour);
        p.end();
        painter.drawImage(x, y, blended);
    } else if (disabled) {
        painter.drawPixmap(x, y, QIcon(pixmap).pixmap(pixmap.size(), QIcon::Disabled));
    } else {
        painter.drawPixmap(x, y, pixmap);
    }
}

QPixmap cVBALImageList::ImagePictureStrip(const QVariant& first, const QVariant& last, int backgroundColour) const
{
    if (!m_exists)
        return {};
    const int from = first.isNull() || !first.isValid() ? 0 : ItemIndex(first);
    const int to = last.isNull() || !last.isValid() ? ImageCount() - 1 : ItemIndex(last);
    if (to <= from || to < 0)
        return {};
    // The strip is as wide as the whole list, not the range: with five 16-pixel images, positions
    // 2 to 4 land at x 16, 32 and 48 of 80, and the other slots show only the background.
    QPixmap strip(ImageCount() * m_iconWidth, m_iconHeight);
    strip.fill(fromColourRef(backgroundColour));
    QPainter p(&strip);
    for (int i = from; i <= to; ++i)
        p.drawPixmap(i * m_iconWidth, 0, m_images.at(i));
    return strip;
}
