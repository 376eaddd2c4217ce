#include "FrameLines.h"

#include <QImage>
#include <QPaintEngine>
#include <QRegion>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Whether the clip of two rectangles is the painter's own or, as a widget with an opaque child
// gets it, the paint engine's system clip.
bool g_systemClip = false;

// One drawing onto a fresh picture, under a clip of two rectangles.
QImage paintLines(const std::function<void(QPainter&)>& draw)
{
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(200, 210, 220));
    const QRegion pieces = QRegion(0, 0, 40, 12) + QRegion(0, 12, 25, 18);
    if (g_systemClip)
        image.paintEngine()->setSystemClip(pieces);
    QPainter painter(&image);
    if (!g_systemClip)
        painter.setClipRegion(pieces);
    draw(painter);
    painter.end();
    if (g_systemClip)
        image.paintEngine()->setSystemClip(QRegion());
    return image;
}

}  // namespace

// Frames and rules filled as rectangles give exactly the pixels of drawRect and drawLine, and an
// area filled piece by piece those of fillRect.
TEST(FrameLines, PaintsThePixelsOfDrawRectAndDrawLine)
{
    const QColor colors[] = {QColor(0x80, 0x80, 0x80), QColor(10, 20, 200, 120)};
    const QRect boxes[] = {{0, 0, 39, 29}, {3, 4, 20, 10}, {5, 5, 0, 8}, {5, 5, 8, 0}, {5, 5, 1, 1}, {30, 20, 20, 20}};
    for (const bool systemClip : {false, true}) {
        g_systemClip = systemClip;
        SCOPED_TRACE(systemClip ? "system clip" : "painter clip");
        for (const QColor& color : colors) {
            for (const QRect& box : boxes) {
                SCOPED_TRACE(testing::Message() << box.x() << ',' << box.y() << ' ' << box.width() << 'x'
                                                << box.height() << " alpha " << color.alpha());
                EXPECT_EQ(paintLines([&](QPainter& p) { FrameLines::rect(p, box, color); }),
                          paintLines([&](QPainter& p) { p.setPen(color); p.drawRect(box); }));
            }
            EXPECT_EQ(paintLines([&](QPainter& p) { FrameLines::horizontal(p, 1, 38, 20, color); }),
                      paintLines([&](QPainter& p) { p.setPen(color); p.drawLine(1, 20, 38, 20); }));
            EXPECT_EQ(paintLines([&](QPainter& p) { FrameLines::horizontal(p, 30, 2, 3, color); }),
                      paintLines([&](QPainter& p) { p.setPen(color); p.drawLine(30, 3, 2, 3); }));
            EXPECT_EQ(paintLines([&](QPainter& p) { FrameLines::vertical(p, 24, 1, 28, color); }),
                      paintLines([&](QPainter& p) { p.setPen(color); p.drawLine(24, 1, 24, 28); }));
            for (const QRect& area : {QRect(0, 0, 40, 30), QRect(10, 8, 30, 10), QRect(30, 20, 5, 5)}) {
                EXPECT_EQ(paintLines([&](QPainter& p) { FrameLines::fillArea(p, area, color); }),
                          paintLines([&](QPainter& p) { p.fillRect(area, color); }));
            }
        }
    }
    g_systemClip = false;
}
