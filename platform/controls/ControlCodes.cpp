/*
 * Turns colour numbers and Qt's modifier and button flags into the controls' numbers, keeping no
 * state between calls.
 */
#include "ControlCodes.h"

namespace ControlCodes {

QColor rgbColor(quint32 value)
{
    // 0x0000FF gives pure red and 0xFF0000 pure blue. The top byte is dropped, so the
    // system-colour bit is lost here.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

int shiftState(Qt::KeyboardModifiers modifiers)
{
    int state = 0;
    if (modifiers & Qt::ShiftModifier)
        state |= 1;
    if (modifiers & Qt::ControlModifier)
        state |= 2;
    if (modifiers & Qt::AltModifier)
        state |= 4;
    return state;
}

int buttonCode(Qt::MouseButtons buttons)
{
    int code = 0;
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return code;
}

}  // namespace ControlCodes
