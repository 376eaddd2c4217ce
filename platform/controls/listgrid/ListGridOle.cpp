/*
 * Translates between the grid's classic numbers and Qt's values, for colours in both directions
 * and for keys from Qt to the codes that key events carry. The functions keep no state. System
 * colours are looked up in the palette the caller passes, so the same number can give different
 * colours under different palettes.
 */
#include "ListGridOle.h"

#include "ControlCodes.h"

#include <QPalette>

QColor ListGridOle::toColor(quint32 value, const QPalette& palette)
{
    // A plain colour number is the same under every palette, so it never reaches the table below.
    if (!ControlCodes::isSystemColor(value))
        return ControlCodes::rgbColor(value);
    // The lowest byte alone picks the entry: 0x8000000F gives 15, the button colour.
    switch (value & 0xFF) {
    case 1: return palette.color(QPalette::Window);
    case 2: case 13: return palette.color(QPalette::Highlight);
    case 4: return palette.color(QPalette::Window);
    case 5: return palette.color(QPalette::Base);
    case 6: case 21: return palette.color(QPalette::Shadow);
    case 7: return palette.color(QPalette::WindowText);
    case 8: return palette.color(QPalette::Text);
    case 9: case 14: return palette.color(QPalette::HighlightedText);
    case 12: return palette.color(QPalette::Mid);
    case 15: return palette.color(QPalette::Button);
    case 16: return palette.color(QPalette::Dark);
    case 17: return palette.color(QPalette::Disabled, QPalette::Text);
    case 18: return palette.color(QPalette::ButtonText);
    case 20: return palette.color(QPalette::Light);
    case 22: return palette.color(QPalette::Midlight);
    case 23: return palette.color(QPalette::ToolTipText);
    case 24: return palette.color(QPalette::ToolTipBase);
    // Indexes without a case, such as 0, 3 or 19, take the button colour too.
    default: return palette.color(QPalette::Button);
    }
}

quint32 ListGridOle::fromColor(const QColor& color)
{
    // Red 255, green 128 and blue 0 give 255 + 128 * 256 = 33023. Alpha is dropped and the top
    // byte stays 0, so the result cannot name a system colour.
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}

int ListGridOle::keyCode(int qtKey)
{
    // Qt numbers letters and digits by their upper-case ASCII codes (Key_A is 65), so they pass
    // through unchanged.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    // F1 gives 112, F5 gives 116 and F24 gives 135.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}
