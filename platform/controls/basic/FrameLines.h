#pragma once

#include <QColor>
#include <QPaintEngine>
#include <QPainter>
#include <QRect>
#include <QTransform>

// The pixels of a frame or a rule that drawRect and drawLine paint with a plain one-pixel pen,
// filled as rectangles instead. The general stroker they go through is costly for so few pixels,
// above all under a clip of several rectangles (a widget partly covered by its children). For
// paints without antialiasing or a transform, where the two give the same pixels.
namespace FrameLines {

// Whether the painter works under a clip of several rectangles: a widget partly covered by opaque
// children. The raster engine turns such a clip into spans on every row of the widget the first
// time something is filled; a thin edge needs only the clip's part on its own rectangle.
inline bool clippedToPieces(QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    return engine && engine->systemClip().rectCount() > 1;
}

// Fills r under a clip of r alone.
inline void fillUnderOwnClip(QPainter& painter, const QRect& r, const QColor& color)
{
    painter.save();
    painter.setClipRect(r, Qt::IntersectClip);
    painter.fillRect(r, color);
    painter.restore();
}

// Fills r, under a clip of r alone where the painter's clip is in pieces.
inline void fill(QPainter& painter, const QRect& r, const QColor& color)
{
    if (clippedToPieces(painter))
        fillUnderOwnClip(painter, r, color);
    else
        painter.fillRect(r, color);
}

// As fillRect(area, color) with a plain colour: where the painter's clip is in pieces, each piece
// (as the widget sees it) is filled under a clip of its own rectangle.
inline void fillArea(QPainter& painter, const QRect& area, const QColor& color)
{
    const QTransform device = painter.deviceTransform();
    if (!clippedToPieces(painter) || device.type() > QTransform::TxTranslate || device.dx() != int(device.dx())
        || device.dy() != int(device.dy())) {
        painter.fillRect(area, color);
        return;
    }
    const QPoint offset(int(device.dx()), int(device.dy()));
    for (const QRect& piece : painter.paintEngine()->systemClip()) {
        const QRect part = piece.translated(-offset) & area;
        if (!part.isEmpty())
            fillUnderOwnClip(painter, part, color);
    }
}

// As drawRect(box): its edges, the right and bottom ones a pixel beyond box.right()/bottom().
inline void rect(QPainter& painter, const QRect& box, const QColor& color)
{
    const int left = box.left();
    const int top = box.top();
    const int right = box.left() + box.width();
    const int bottom = box.top() + box.height();
    if (box.width() < 2 || box.height() < 2) {
        // Where the edges meet or overlap the stroker's own blending is kept.
        const QPen pen = painter.pen();
        painter.setPen(color);
        painter.drawRect(box);
        painter.setPen(pen);
        return;
    }
    fill(painter, QRect(left, top, right - left + 1, 1), color);
    fill(painter, QRect(left, bottom, right - left + 1, 1), color);
    fill(painter, QRect(left, top + 1, 1, bottom - top - 1), color);
    fill(painter, QRect(right, top + 1, 1, bottom - top - 1), color);
}

// As drawLine(x1, y, x2, y): both ends included.
inline void horizontal(QPainter& painter, int x1, int x2, int y, const QColor& color)
{
    fill(painter, QRect(qMin(x1, x2), y, qAbs(x2 - x1) + 1, 1), color);
}

// As drawLine(x, y1, x, y2): both ends included.
inline void vertical(QPainter& painter, int x, int y1, int y2, const QColor& color)
{
    fill(painter, QRect(x, qMin(y1, y2), 1, qAbs(y2 - y1) + 1), color);
}

}  // namespace FrameLines
