/*
 * Hands the parent to QWidget; a panel without one is a top-level window.
 */
#include "Panel.h"

Panel::Panel(QWidget* parent) : QWidget(parent)
{
}
