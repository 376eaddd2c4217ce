#pragma once

#include <QFont>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTextLayout>

class QPainter;
class QRect;

// A one-line plain caption that a control paints again and again, or twice in one paint (a text
// and its shadow): laid out once for its text, font and box size, and drawn exactly as
// QPainter::drawText(box, flags, text) draws it. What drawText would treat specially (line
// breaks, tabs, mnemonics, wrapping, right-to-left painting) is left to drawText itself.
class CaptionText
{
public:
    // Draws text in the painter's font and pen.
    void draw(QPainter* painter, const QRect& box, int flags, const QString& text);
    // The width QFontMetrics(font).horizontalAdvance(text) gives, measured on the layout that a
    // later draw in the same font reuses.
    int advance(const QFont& font, const QString& text);
    // The size QFontMetrics(font).boundingRect(QRect(QPoint(), box), flags, text) gives, measured
    // on that layout too.
    QSize boundingSize(const QFont& font, const QSize& box, int flags, const QString& text);

private:
    static bool plain(int flags, const QString& text);
    void layOut(const QFont& font, const QString& text);
    void place(const QSize& box, int flags);

    QTextLayout m_layout;
    QString m_text;
    QFont m_font;
    QSize m_box;
    int m_flags = 0;
    bool m_valid = false;
    bool m_placed = false;
    // Where drawText puts the line inside the box, and the extent it clips by.
    QPointF m_offset;
    QRectF m_bounds;
};
