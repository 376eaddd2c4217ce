/*
 * Draws a caption with an optional shadow, the shadow first so that the text lies over it. The
 * size from sizeHint is applied by fitToText while AutoSize is on, and the same m_text object
 * serves both measuring and painting. Most setters only queue a repaint with update, whereas
 * Refresh paints before it returns.
 */
#include "ShadowLabel.h"

#include "EditTextRules.h"

#include <QEvent>
#include <QPainter>

namespace {

// Room for the shadow's offset beside and below the text.
constexpr int kShadowOffset = 1;

}  // namespace

ShadowLabel::ShadowLabel(QWidget* parent)
    : QWidget(parent)
{
    fitToText();
}

void ShadowLabel::setCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    // Tells a surrounding layout that the size hint changed; fitToText then resizes the label
    // itself if AutoSize is on.
    updateGeometry();
    fitToText();
    update();
}

void ShadowLabel::setAutoSize(bool on)
{
    m_autoSize = on;
    fitToText();
}

void ShadowLabel::setAlignment(int alignment)
{
    if (alignment < LeftJustify || alignment > Center)
        return;
    m_alignment = alignment;
    update();
}

void ShadowLabel::setForeColor(qint64 color)
{
    m_foreColor = color;
    update();
}

void ShadowLabel::setShadowColor(qint64 color)
{
    m_shadowColor = color;
    update();
}

void ShadowLabel::setShadowVisible(bool on)
{
    m_shadowVisible = on;
    update();
}

void ShadowLabel::Refresh()
{
    repaint();
}

QSize ShadowLabel::sizeHint() const
{
    // Measured on the caption's layout, which the paint then draws without laying it out again.
    const QFont f = font();
    // An advance of 40 and a font height of 16 give 44 by 19; paintEvent's margins then leave 41
    // by 16 for the text.
    return {m_text.advance(f, m_caption) + 2 * kShadowOffset + 2, QFontMetrics(f).height() + kShadowOffset + 2};
}

void ShadowLabel::fitToText()
{
    if (m_autoSize)
        resize(sizeHint());
}

void ShadowLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        fitToText();
    }
    QWidget::changeEvent(event);
}

void ShadowLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    const Qt::Alignment horizontal = m_alignment == RightJustify ? Qt::AlignRight
                                     : m_alignment == Center    ? Qt::AlignHCenter
                                                                : Qt::AlignLeft;
    const int flags = int(horizontal | Qt::AlignVCenter);
    // The extra pixel kept free at the right and bottom is where the shifted shadow goes.
    const QRect text = rect().adjusted(1, 1, -1 - kShadowOffset, -1 - kShadowOffset);

    const QColor fore = EditTextRules::oleColor(m_foreColor);
    // The dimmed colour for a disabled label applies only without a valid ForeColor; a colour set
    // by the program stays.
    const QColor textColor = fore.isValid() ? fore : palette().color(isEnabled() ? QPalette::WindowText : QPalette::PlaceholderText);
    if (m_shadowVisible) {
        const QColor shadow = EditTextRules::oleColor(m_shadowColor);
        // Without a valid ShadowColor the shadow contrasts with the text: white text gets black,
        // black text gets light grey.
        QColor shadowColor = shadow.isValid() ? shadow : textColor.lightness() > 128 ? QColor(0, 0, 0) : QColor(190, 190, 190);
        p.setPen(shadowColor);
        m_text.draw(&p, text.translated(kShadowOffset, kShadowOffset), flags, m_caption);
    }
    p.setPen(textColor);
    m_text.draw(&p, text, flags, m_caption);
}

#include "moc_ShadowLabel.cpp"
