#include "bTransForm.h"

#include <QWidget>

bool SetTranslucency(QWidget* hWnd, int& Alpha)
{
    if (!hWnd)
        return false;
    if (Alpha > 100)
        Alpha = 100;
    if (Alpha < 0)
        Alpha = 0;
    // The opacity has always been a whole byte value, so 50 percent gives 127 of 255.
    const int byteValue = int(Alpha / 100.0 * 255);
    hWnd->setWindowOpacity(byteValue / 255.0);
    return true;
}
