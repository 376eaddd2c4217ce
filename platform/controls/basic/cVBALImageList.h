#pragma once

#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVariant>

class QPainter;

// An image list of equally sized images, each addressable by a text key or by its 1-based
// position. The menu bar loads its toolbar strip into one and hands the images (hIml) to the
// toolbar.
//
// A key-or-position argument is a number (or numeric text) for a 1-based position, anything else
// a key. A position outside 1..ImageCount or a key no image bears throws std::out_of_range, as
// does ItemKey with a bad position.
//
// Colours are 0x00BBGGRR values; -1 as a background colour means "the top-left pixel's colour".
class cVBALImageList
{
public:
    enum ImageType { ImageBitmap = 0, ImageIcon = 1, ImageCursor = 2 };

    cVBALImageList() = default;

    // Bits per pixel of the primary screen.
    static int SystemColourDepth();

    // Copies (flags 0) or swaps (flags 1) the image of source into destination; the keys of the
    // two are swapped in either case.
    void SwapOrCopyImage(const QVariant& destination, const QVariant& source, int flags);

    // Makes the list anew, empty, with the current icon size and colour depth.
    bool Create();
    void Destroy();
    bool exists() const { return m_exists; }

    // Draws the image at x, y: blended with the cut colour when cut (or with the selection look
    // when selected), greyed when disabled. `other` draws from another list with this one's keys.
    void DrawImage(const QVariant& keyOrPosition, QPainter& painter, int x, int y, bool selected = false,
                   bool cut = false, bool disabled = false, int cutColour = -1, const cVBALImageList* other = nullptr);

    int IconSizeX() const { return m_iconWidth; }
    void setIconSizeX(int width) { m_iconWidth = width; }
    int IconSizeY() const { return m_iconHeight; }
    void setIconSizeY(int height) { m_iconHeight = height; }
    // Kept for the next Create; Qt images carry their own depth.
    int ColourDepth() const { return m_colourDepth; }
    void setColourDepth(int depth) { m_colourDepth = depth; }

    qint16 ImageCount() const { return qint16(m_images.size()); }
    void RemoveImage(const QVariant& keyOrPosition);
    bool KeyExists(const QString& key) const;
    // Zero-based position.
    int ItemIndex(const QVariant& keyOrPosition) const;
    QString ItemKey(int position) const;
    // A key that another image bears already is not stored, silently.
    void setItemKey(int position, const QString& key);
    // A copy of the image; a null pixmap when there is no list.
    QPixmap ItemPicture(const QVariant& keyOrPosition) const;
    QIcon ItemCopyOfIcon(const QVariant& keyOrPosition) const;

    void Clear() { Create(); }

    // A bitmap strip adds as many images as it holds icon widths (at least one), with the
    // background colour transparent; an icon or cursor adds one image scaled to the icon size.
    // mapSystemColours is accepted for the callers' sake; Qt has no 3-D colour mapping to apply.
    // insertBefore (a key-or-position, null for none) puts the new images in front of that one.
    bool AddFromFile(const QString& fileName, int imageType, const QString& key = QString(),
                     bool mapSystemColours = false, int backgroundColour = -1, const QVariant& insertBefore = {});
    bool AddFromHandle(const QImage& image, int imageType, const QString& key = QString(), int backgroundColour = -1,
                       const QVariant& insertBefore = {});

    // The images, for a toolbar; empty when there is no list.
    const QList<QPixmap>& hIml() const { return m_images; }

    // The images from first to last (zero-based through ItemIndex; null for the whole list) side
    // by side on the background colour, each at its own position's offset. A null pixmap when
    // last is not beyond first.
    QPixmap ImagePictureStrip(const QVariant& first, const QVariant& last, int backgroundColour) const;

private:
    void storeKey(int position, const QString& key);
    void fitKeysToCount();
    QList<QImage> sliceStrip(const QImage& image, int backgroundColour) const;

    bool m_exists = false;
    int m_iconWidth = 16;
    int m_iconHeight = 16;
    int m_colourDepth = 0;
    QList<QPixmap> m_images;
    QStringList m_keys;
};
