#include "CaptionText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QTextLine>
#include <QTextOption>

bool CaptionText::plain(int flags, const QString& text)
{
    constexpr int special = Qt::TextSingleLine | Qt::TextExpandTabs | Qt::TextShowMnemonic | Qt::TextHideMnemonic
                            | Qt::TextWordWrap | Qt::TextWrapAnywhere | Qt::TextJustificationForced | Qt::TextDontPrint
                            | Qt::TextIncludeTrailingSpaces | Qt::TextLongestVariant | Qt::TextForceRightToLeft
                            | Qt::AlignJustify;
    if ((flags & special) || text.isEmpty())
        return false;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\r':
        case u'\n':
        case u'\t':
        case u'&':
        case 0x9c:  // separates the length variants of a text
        case QChar::LineSeparator:
        case QChar::ParagraphSeparator:
            return false;
        default:
            break;
        }
    }
    return true;
}

void CaptionText::layOut(const QFont& font, const QString& text)
{
    m_text = text;
    m_font = font;
    m_valid = true;
    m_placed = false;

    // drawText's own steps for one unwrapped left-to-right line: laid out flush left on an
    // unbounded width at the top, then placed in the box by its alignment.
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    m_layout.setText(text);
    m_layout.setFont(font);
    m_layout.setTextOption(option);
    m_layout.setCacheEnabled(true);
    m_layout.beginLayout();
    QTextLine line = m_layout.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    m_layout.endLayout();
}

void CaptionText::place(const QSize& box, int flags)
{
    m_box = box;
    m_flags = flags;
    m_placed = true;

    const QTextLine line = m_layout.lineAt(0);
    const qreal width = line.naturalTextWidth();
    const qreal height = line.ascent() + line.descent();
    const qreal advance = line.horizontalAdvance();
    qreal x = 0;
    qreal boundsX = 0;
    if (flags & Qt::AlignRight) {
        x = box.width() - advance;
        boundsX = box.width() - width;
    } else if (flags & Qt::AlignHCenter) {
        x = (box.width() - advance) / 2;
        boundsX = (box.width() - width) / 2;
    }
    qreal y = 0;
    if (flags & Qt::AlignBottom)
        y = box.height() - height;
    else if (flags & Qt::AlignVCenter)
        y = (box.height() - height) / 2;
    m_offset = QPointF(x, y);
    m_bounds = QRectF(boundsX, y, width, height);
}

int CaptionText::advance(const QFont& font, const QString& text)
{
    // QFontMetrics measures a text with length variants by its first variant, one character by
    // its glyph alone, and spaces at the end too (a line's advance leaves them out): those go
    // to QFontMetrics itself.
    if (text.size() < 2 || !plain(0, text) || text.back().isSpace())
        return QFontMetrics(font).horizontalAdvance(text);
    if (!m_valid || text != m_text || font != m_font)
        layOut(font, text);
    return qRound(m_layout.lineAt(0).horizontalAdvance());
}

QSize CaptionText::boundingSize(const QFont& font, const QSize& box, int flags, const QString& text)
{
    if (!plain(flags, text))
        return QFontMetrics(font).boundingRect(QRect(QPoint(0, 0), box), flags, text).size();
    if (!m_valid || text != m_text || font != m_font)
        layOut(font, text);
    if (!m_placed || box != m_box || flags != m_flags)
        place(box, flags);
    return m_bounds.toAlignedRect().size();
}

void CaptionText::draw(QPainter* painter, const QRect& box, int flags, const QString& text)
{
    if (!plain(flags, text) || painter->layoutDirection() == Qt::RightToLeft) {
        painter->drawText(box, flags, text);
        return;
    }
    if (!m_valid || text != m_text || painter->font() != m_font)
        layOut(painter->font(), text);
    if (!m_placed || box.size() != m_box || flags != m_flags)
        place(box.size(), flags);

    // Like drawText, a text that leaves its box is cut at the box's edges.
    const bool clip = !(flags & Qt::TextDontClip) && !QRectF(QPointF(0, 0), QSizeF(box.size())).contains(m_bounds);
    if (clip) {
        painter->save();
        painter->setClipRect(QRectF(box), Qt::IntersectClip);
    }
    m_layout.lineAt(0).draw(painter, QPointF(box.x() + m_offset.x(), box.y() + m_offset.y()));
    if (clip)
        painter->restore();
}
