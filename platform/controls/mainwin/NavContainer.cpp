/*
 * Keeps a list of separator lines and paints them over the pane's base-coloured background, in the
 * order they were added. Adding and clearing lines change the list and ask for a repaint. The
 * lines keep their pixel positions when the pane is resized, so a listener to the resize signal
 * has to clear and add them again to fit a new width.
 */
#include "NavContainer.h"

#include "FrameLines.h"

#include <QPainter>

#include <cmath>

NavContainer::NavContainer(QWidget* parent)
    : MainWinControl(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void NavContainer::AddLine(int Left, float Color, float Top, float Width, float Style)
{
    const int width = int(std::lround(Width));
    if (width <= 0 || !std::isfinite(Top))
        return;
    m_lines.append({Left, int(std::lround(Top)), width, qint64(std::llround(Color)), int(std::lround(Style))});
    update();
}

void NavContainer::ClearLines(const QString&)
{
    if (m_lines.isEmpty())
        return;
    m_lines.clear();
    update();
}

void NavContainer::resizeEvent(QResizeEvent* event)
{
    MainWinControl::resizeEvent(event);
    emit Resize();
}

void NavContainer::paintEvent(QPaintEvent*)
{
    if (m_lines.isEmpty())
        return;
    QPainter painter(this);
    const QPalette& pal = palette();
    for (const Line& line : m_lines) {
        const QColor color = line.color == -1 ? pal.color(QPalette::Dark) : colorFromNumber(line.color, pal);
        // The last pixel belongs to the line: left 10 and width 5 cover 10 to 14.
        const int right = line.left + line.width - 1;
        FrameLines::horizontal(painter, line.left, right, line.top, color);
        if (line.style == 0)
            FrameLines::horizontal(painter, line.left, right, line.top + 1, pal.color(QPalette::Light));
    }
}

#include "moc_NavContainer.cpp"
