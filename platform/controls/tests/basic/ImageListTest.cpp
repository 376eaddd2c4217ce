/*
 * Checks cVBALImageList through pictures of known colours, so that the colour of a pixel tells
 * which image sits where. The helpers make a strip file and plain squares; the tests then load,
 * look up, insert, remove, swap and draw them. An image is named by key or by a position counted
 * from 1, while ItemIndex and hIml count from 0, so expected values often differ by one. An
 * unknown item is expected to throw std::out_of_range, whereas a failed add from a file returns
 * false.
 */
#include "cVBALImageList.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

// A strip of `count` 16x16 cells on a magenta background, each with a differently coloured
// square, saved as a bitmap file.
QString makeStrip(const QTemporaryDir& dir, int count)
{
    QImage strip(16 * count, 16, QImage::Format_RGB32);
    strip.fill(QColor(255, 0, 255));
    QPainter p(&strip);
    // Cell 2 gets (40, 100, 180), the colour the strip test looks for. Red reaches 240 at cell 12,
    // so a strip may have 13 cells at most before the value leaves the colour range.
    for (int i = 0; i < count; ++i)
        p.fillRect(i * 16 + 4, 4, 8, 8, QColor(i * 20, 100, 200 - i * 10));
    p.end();
    const QString path = dir.filePath(QStringLiteral("explorer.bmp"));
    strip.save(path, "BMP");
    return path;
}

QImage square(QColor colour)
{
    // Twice the list's default of 16 pixels, so that adding one also shows it is scaled down.
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

QColor centre(const cVBALImageList& list, const QVariant& item)
{
    return list.ItemPicture(item).toImage().pixelColor(8, 8);
}

}  // namespace

TEST(cVBALImageList, LoadsTheMenuBarStrip)
{
    QTemporaryDir dir;
    cVBALImageList list;
    EXPECT_EQ(list.IconSizeX(), 16);
    EXPECT_EQ(list.ColourDepth(), 0);
    EXPECT_FALSE(list.AddFromFile(makeStrip(dir, 10), cVBALImageList::ImageBitmap));  // no list yet

    list.setColourDepth(4);
    ASSERT_TRUE(list.Create());
    ASSERT_TRUE(list.AddFromFile(makeStrip(dir, 10), cVBALImageList::ImageBitmap, QString(), true, -1));
    ASSERT_EQ(list.ImageCount(), 10);
    ASSERT_EQ(list.hIml().size(), 10);
    // Index 2 here is cell 2 of the strip, whose square starts at 4, so (0, 0) shows the
    // background and (8, 8) the square.
    const QImage third = list.hIml().at(2).toImage();
    EXPECT_EQ(third.pixelColor(0, 0).alpha(), 0);  // the top-left colour is transparent
    EXPECT_EQ(third.pixelColor(8, 8), QColor(40, 100, 180));
    EXPECT_EQ(list.ItemKey(1), QString());

    EXPECT_FALSE(list.AddFromFile(dir.filePath(QStringLiteral("missing.bmp")), cVBALImageList::ImageBitmap));
    list.Clear();
    EXPECT_EQ(list.ImageCount(), 0);
    EXPECT_EQ(list.ColourDepth(), 4);
}

TEST(cVBALImageList, KeysPositionsAndInsertion)
{
    cVBALImageList list;
    ASSERT_TRUE(list.Create());
    ASSERT_TRUE(list.AddFromHandle(square(Qt::red), cVBALImageList::ImageIcon, QStringLiteral("A")));
    ASSERT_TRUE(list.AddFromHandle(square(Qt::green), cVBALImageList::ImageIcon, QStringLiteral("B")));
    ASSERT_TRUE(list.AddFromHandle(square(Qt::blue), cVBALImageList::ImageIcon, QStringLiteral("C")));
    EXPECT_EQ(list.ItemPicture(1).size(), QSize(16, 16));

    struct Row {
        QVariant item;
        int position;  // -1: out of range
    };
    // Numbers 0 and 4 lie just outside the three images. The text "2" is taken as a position, a
    // key must match in case, and an empty text finds nothing.
    const Row rows[] = {{1, 0}, {3, 2}, {QStringLiteral("2"), 1}, {QStringLiteral("A"), 0},
                        {QStringLiteral("C"), 2}, {0, -1}, {4, -1}, {QStringLiteral("a"), -1},
                        {QString(), -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item.toString().toStdString());
        if (row.position < 0)
            EXPECT_THROW(list.ItemIndex(row.item), std::out_of_range);
        else
            EXPECT_EQ(list.ItemIndex(row.item), row.position);
    }

    // A duplicate key leaves the new image without one; the add still succeeds.
    EXPECT_TRUE(list.AddFromHandle(square(Qt::black), cVBALImageList::ImageIcon, QStringLiteral("A")));
    EXPECT_EQ(list.ItemKey(4), QString());
    // Back to A, B, C, which the counts below rely on.
    list.RemoveImage(4);

    // Inserted in front of B: A, new, B, C, the key on the new image.
    ASSERT_TRUE(list.AddFromHandle(square(Qt::yellow), cVBALImageList::ImageIcon, QStringLiteral("N"), -1,
                                   QStringLiteral("B")));
    EXPECT_EQ(list.ImageCount(), 4);
    EXPECT_EQ(list.ItemIndex(QStringLiteral("N")), 1);
    EXPECT_EQ(list.ItemIndex(QStringLiteral("B")), 2);
    EXPECT_EQ(centre(list, QStringLiteral("N")), QColor(Qt::yellow));
    EXPECT_EQ(centre(list, QStringLiteral("B")), QColor(Qt::green));
    EXPECT_THROW(list.AddFromHandle(square(Qt::gray), cVBALImageList::ImageIcon, QString(), -1, QStringLiteral("Z")),
                 std::out_of_range);
    EXPECT_EQ(list.ImageCount(), 4);

    // Position 2 is N, so B moves back from index 2 to 1.
    list.RemoveImage(2);
    EXPECT_EQ(list.ItemIndex(QStringLiteral("B")), 1);
    EXPECT_FALSE(list.KeyExists(QStringLiteral("N")));

    // A, B, C becomes A, C, B, which puts B at index 2.
    list.SwapOrCopyImage(2, 3, 1);  // the keys travel with the images
    EXPECT_EQ(centre(list, QStringLiteral("B")), QColor(Qt::green));
    EXPECT_EQ(list.ItemIndex(QStringLiteral("B")), 2);
    // The green picture of B is copied onto position 1, and A's key moves to position 3, index 2.
    list.SwapOrCopyImage(QStringLiteral("A"), QStringLiteral("B"), 0);  // a copy swaps only the keys
    EXPECT_EQ(centre(list, 1), QColor(Qt::green));
    EXPECT_EQ(list.ItemIndex(QStringLiteral("A")), 2);

    list.setItemKey(1, QStringLiteral("first"));
    EXPECT_EQ(list.ItemIndex(QStringLiteral("first")), 0);
    EXPECT_THROW(list.setItemKey(9, QStringLiteral("x")), std::out_of_range);
    EXPECT_THROW(list.ItemKey(0), std::out_of_range);
}

TEST(cVBALImageList, PictureStrip)
{
    cVBALImageList list;
    ASSERT_TRUE(list.Create());
    ASSERT_TRUE(list.AddFromHandle(square(Qt::red), cVBALImageList::ImageIcon));
    EXPECT_TRUE(list.ImagePictureStrip({}, {}, 0xFFFFFF).isNull());  // one image: last is not beyond first
    ASSERT_TRUE(list.AddFromHandle(square(Qt::blue), cVBALImageList::ImageIcon));
    // Two 16 pixel images side by side: the second one's centre is at 16 + 8 = 24.
    const QImage strip = list.ImagePictureStrip({}, {}, 0xFFFFFF).toImage();
    ASSERT_EQ(strip.size(), QSize(32, 16));
    EXPECT_EQ(strip.pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(strip.pixelColor(24, 8), QColor(Qt::blue));
}

TEST(cVBALImageList, DrawImageLooks)
{
    cVBALImageList list;
    ASSERT_TRUE(list.Create());
    ASSERT_TRUE(list.AddFromHandle(square(Qt::red), cVBALImageList::ImageIcon, QStringLiteral("R")));
    const auto draw = [&](bool cut, bool disabled) {
        QImage canvas(16, 16, QImage::Format_ARGB32);
        canvas.fill(Qt::white);
        QPainter p(&canvas);
        list.DrawImage(QStringLiteral("R"), p, 0, 0, false, cut, disabled, 0x0000FF00);  // green cut colour
        p.end();
        return canvas.pixelColor(8, 8);
    };
    EXPECT_EQ(draw(false, false), QColor(Qt::red));
    const QColor cut = draw(true, false);
    // An even mix of red and green is near 128 each; 100 leaves room for rounding.
    EXPECT_GT(cut.green(), 100);  // half red, half green
    EXPECT_GT(cut.red(), 100);
    EXPECT_NE(draw(false, true), QColor(Qt::red));
    QImage canvas(16, 16, QImage::Format_ARGB32);
    QPainter p(&canvas);
    // The list holds one image, so position 2 is the first one out of range.
    EXPECT_THROW(list.DrawImage(2, p, 0, 0), std::out_of_range);
}
