/*
 * Converts between twips and whole pixels and wraps the widget geometry calls in twips. Writes
 * round to the nearest pixel, so a value read back can differ: 100 twips become 7 pixels, read as
 * 105. Negative sizes become 0, while positions may be negative.
 */
#pragma once

#include <QRect>
#include <QWidget>

#include <cmath>

// The main window keeps its geometry in twips, 15 to the pixel.
namespace Twips {

constexpr int perPixel = 15;

inline int px(double twips) { return int(std::lround(twips / perPixel)); }
inline double tw(int pixels) { return double(pixels) * perPixel; }

inline double left(const QWidget* w) { return tw(w->x()); }
inline double top(const QWidget* w) { return tw(w->y()); }
inline double width(const QWidget* w) { return tw(w->width()); }
inline double height(const QWidget* w) { return tw(w->height()); }
inline void move(QWidget* w, double l, double t) { w->move(px(l), px(t)); }
inline void setGeometry(QWidget* w, double l, double t, double width, double height)
{
    // Position and size are rounded separately: 7 + 7 twips give 0 + 0 pixels, though 14 would
    // round to 1.
    w->setGeometry(px(l), px(t), std::max(0, px(width)), std::max(0, px(height)));
}
inline void setLeft(QWidget* w, double l) { w->move(px(l), w->y()); }
inline void setTop(QWidget* w, double t) { w->move(w->x(), px(t)); }
inline void setWidth(QWidget* w, double width) { w->resize(std::max(0, px(width)), w->height()); }
inline void setHeight(QWidget* w, double height) { w->resize(w->width(), std::max(0, px(height))); }

} // namespace Twips
