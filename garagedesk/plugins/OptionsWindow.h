#pragma once

#include <QString>

class QWidget;
class SystemObject;

// The window menu's 选项 entry: writes the action record "点击进入[系统选项]" with the entry's program
// number and shows the options window modally over owner; returns when it closes.
void showOptionsWindow(QWidget* owner, SystemObject* system, int progId, const QString& caption);
