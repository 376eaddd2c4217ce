#pragma once

class QWidget;

// Makes a window translucent: Alpha is a percentage, capped at 100 (the caller's value too);
// 100 is opaque, 0 fully transparent. False when there is no window.
bool SetTranslucency(QWidget* hWnd, int& Alpha);
