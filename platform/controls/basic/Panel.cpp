#include "Panel.h"

#include "EditTextRules.h"
#include "FrameLines.h"

#include <QEvent>
#include <QPainter>

Panel::Panel(QWidget* parent)
    : QWidget(parent)
{
    updateOpaque();
}

QColor Panel::fillColor() const
{
    const QColor back = EditTextRules::oleColor(m_backColor);
    return back.isValid() ? back : palette().color(QPalette::Window);
}

// A panel covers all of itself with its colour: whatever lies under it (the window's own
// background, for the bands) need not be painted first.
void Panel::updateOpaque()
{
    setAttribute(Qt::WA_OpaquePaintEvent, fillColor().alpha() == 255);
}

void Panel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        updateOpaque();
    QWidget::changeEvent(event);
}

void Panel::setRedraw(bool on)
{
    setUpdatesEnabled(on);
    if (on)
        update();
}

void Panel::setMode(int mode)
{
    if (mode != Flat && mode != Framed)
        return;
    m_mode = mode;
    update();
}

void Panel::setBackColor(qint64 color)
{
    m_backColor = color;
    updateOpaque();
    update();
}

void Panel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor fill = fillColor();
    FrameLines::fillArea(p, rect(), fill);
    if (m_mode == Framed) {
        FrameLines::rect(p, rect().adjusted(0, 0, -1, -1), fill.darker(130));
    }
}

#include "moc_Panel.cpp"
