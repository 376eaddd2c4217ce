/*
 * Turns the twips and colour numbers used by callers into Qt's pixels and colours. The geometry
 * setters all round through the same conversion and then move or resize the widget, which alone
 * holds the position and size; nothing is kept in twips. A value read back is therefore a whole
 * number of pixels: a left edge set to 20 twips reads as 15.
 */
#include "MainWinControl.h"

#include "ControlCodes.h"
#include "EditTextRules.h"

#include <QPalette>

#include <cmath>

MainWinControl::MainWinControl(QWidget* parent)
    : QWidget(parent)
{
}

int MainWinControl::toPixels(double twips)
{
    if (!std::isfinite(twips))
        return 0;
    return int(std::lround(twips / TwipsPerPixel));
}

QColor MainWinControl::colorFromNumber(qint64 color, const QPalette& palette)
{
    // Keeping the low 32 bits lets a system colour arrive as a negative number too: -2147483643
    // becomes 0x80000005 and picks the palette's Base.
    const quint32 value = quint32(color & 0xFFFFFFFF);
    if (ControlCodes::isSystemColor(value)) {
        switch (value & 0xFF) {
        case 5: return palette.color(QPalette::Base);
        case 8: case 9: case 18: case 19: return palette.color(QPalette::WindowText);
        case 13: return palette.color(QPalette::Highlight);
        case 14: return palette.color(QPalette::HighlightedText);
        case 16: return palette.color(QPalette::Dark);
        case 17: return palette.color(QPalette::PlaceholderText);
        case 20: return palette.color(QPalette::Light);
        case 21: return palette.color(QPalette::Shadow);
        case 22: return palette.color(QPalette::Midlight);
        case 24: return palette.color(QPalette::ToolTipBase);
        case 23: return palette.color(QPalette::ToolTipText);
        default: return palette.color(QPalette::Window);
        }
    }
    return ControlCodes::rgbColor(value);
}

int MainWinControl::shiftState(Qt::KeyboardModifiers modifiers)
{
    return ControlCodes::shiftState(modifiers);
}

int MainWinControl::buttonCode(Qt::MouseButton button)
{
    return ControlCodes::buttonCode(button);
}

void MainWinControl::setLeft(double twips)
{
    move(toPixels(twips), y());
}

void MainWinControl::setTop(double twips)
{
    move(x(), toPixels(twips));
}

void MainWinControl::setWidth(double twips)
{
    // A negative width counts as 0.
    resize(qMax(0, toPixels(twips)), height());
}

void MainWinControl::setHeight(double twips)
{
    resize(width(), qMax(0, toPixels(twips)));
}

void MainWinControl::Move(double Left, double Top, double Width, double Height)
{
    // NaN has to be tested before the conversion, since toPixels turns it into 0 and would move
    // the control to the edge instead of leaving it in place.
    const int px = std::isnan(Left) ? x() : toPixels(Left);
    const int py = std::isnan(Top) ? y() : toPixels(Top);
    const int pw = std::isnan(Width) ? width() : qMax(0, toPixels(Width));
    const int ph = std::isnan(Height) ? height() : qMax(0, toPixels(Height));
    setGeometry(px, py, pw, ph);
}

void MainWinControl::ZOrder(int Position)
{
    if (Position == 0)
        raise();
    else
        lower();
}

int MainWinControl::Index() const
{
    return EditTextRules::controlIndex(objectName());
}

#include "moc_MainWinControl.cpp"
