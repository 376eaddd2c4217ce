#pragma once

#include <QColor>
#include <Qt>

// The numbers by which the classic control members speak of colours, shift keys and mouse
// buttons. Every control family reads them alike; only which palette role stands for a system
// colour is left to each family.
namespace ControlCodes {

// A colour number with the high bit set names a system colour (its low byte says which).
inline bool isSystemColor(quint32 value) { return (value & 0x80000000u) != 0; }
// The RGB colour of a colour number: red in the lowest byte, then green, then blue.
QColor rgbColor(quint32 value);

// 1 Shift, 2 Ctrl, 4 Alt, added together.
int shiftState(Qt::KeyboardModifiers modifiers);
// 1 left, 2 right, 4 middle, added together.
int buttonCode(Qt::MouseButtons buttons);

}  // namespace ControlCodes
