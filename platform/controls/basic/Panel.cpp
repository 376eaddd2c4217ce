#include "Panel.h"

#include "EditTextRules.h"

#include <QPainter>

Panel::Panel(QWidget* parent)
    : QWidget(parent)
{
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
    update();
}

void Panel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor back = EditTextRules::oleColor(m_backColor);
    const QColor fill = back.isValid() ? back : palette().color(QPalette::Window);
    p.fillRect(rect(), fill);
    if (m_mode == Framed) {
        p.setPen(fill.darker(130));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
