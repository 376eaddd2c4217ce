#pragma once

#include <QColor>
#include <Qt>

class QPalette;

// The classic conventions of the grid's members: colour numbers (red in the lowest byte, a set
// high bit naming a system colour), key codes of key events, and twips (15 to a pixel). Shift
// states and mouse buttons are read as every control reads them (ControlCodes).
class ListGridOle
{
public:
    static constexpr int TwipsPerPixel = 15;

    static QColor toColor(quint32 value, const QPalette& palette);
    static quint32 fromColor(const QColor& color);

    // The key code of a key, 0 for a key that has none.
    static int keyCode(int qtKey);

    static int pixelsFromTwips(int twips) { return (twips + TwipsPerPixel / 2) / TwipsPerPixel; }
    static int twipsFromPixels(int pixels) { return pixels * TwipsPerPixel; }
};
